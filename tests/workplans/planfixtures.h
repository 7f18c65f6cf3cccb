#pragma once
// Fixtures of the work-plan tests: plans of two houses with a jobs directory,
// coefficients, expenditure items and an inspection sheet, small readers of stored rows
// and of table cells, and the jobs window of an expense line.
#include "dialoganswerer.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"

#include "decimaltext.h"
#include "dlgworkplanlines.h"
#include "panelhierarchy.h"
#include "panelworkplanlines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

namespace PlanFixture {

inline QSqlDatabase db()
{
    return QSqlDatabase::database(QStringLiteral("ZV_BASE"));
}

// Plan 1 (15.03.2026, house 1, sheet 1) without a price index; plan 2 (the same day,
// house 2) whose house has the index 1.1. Jobs 2 and 3 under section 1; coefficients
// valid at the plan date and one that ended before it; the element types and elements
// of the jobs with a price of paint.
inline const char *planSql()
{
    return "INSERT INTO houses (house_code, house_name, house_type) VALUES (1, 'ул. Садовая, д. 1', 310);\n"
           "INSERT INTO houses (house_code, house_name, house_type) VALUES (2, 'ул. Садовая, д. 3', 310);\n"
           "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (2, 2, 270);\n"
           "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20000, '2026-01-01', 1.1);\n"
           "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
           "VALUES (1, '3', '2026-03-01', 1);\n"
           "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, sheet_key) "
           "VALUES (1, '1', '2026-03-15', 1, 1);\n"
           "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (2, '2', '2026-03-15', 2);\n"
           "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, '100 м2');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (11, 'Коэффициент к норме', 1.2, '2020-01-01', NULL, 'к норме');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (12, 'Коэффициент к норме, высота', 1.5, '2020-01-01', NULL, 'высота');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (13, 'Коэффициент старый', 1.7, '2010-01-01', '2020-01-01', 'старый');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (21, 'Страховые взносы', 0.3, '2020-01-01', NULL, 'Страх.');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (22, 'Страховые взносы выплаченные', 0.5, '2020-01-01', NULL, 'Страх. вып.');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (23, 'Страховые взносы льготные', 0.15, '2020-01-01', NULL, 'Страх. льгот.');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (31, 'Прочие расходы', 0.1, '2020-01-01', NULL, 'Проч');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (32, 'Прочие расходы прежние', 0.2, '2010-01-01', '2020-01-01', 'Проч');\n"
           "INSERT INTO zv_jobs (job_key, job_name, job_name_full, hierarchy_key) "
           "VALUES (1, 'Отделочные работы', 'Отделочные работы', NULL);\n"
           "INSERT INTO zv_jobs (job_key, job_name, job_name_full, hierarchy_key, labor_norm, koeff_2, worker_exp_sum, "
           "mechanic_exp_sum, mechanism_exp_sum, material_exp_sum, measure_key) "
           "VALUES (2, 'Окраска стен', 'Окраска стен масляной краской', 1, 2.5, 11, 90.5, 9.5, 15.25, 20.125, 1);\n"
           "INSERT INTO zv_jobs (job_key, job_name, job_name_full, hierarchy_key, labor_norm, koeff_2, worker_exp_sum, "
           "mechanic_exp_sum, mechanism_exp_sum, material_exp_sum, measure_key) "
           "VALUES (3, 'Штукатурка', 'Штукатурка потолков', 1, 1.8, NULL, 120, 0, 5, 30, 1);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (501, 'Краска масляная', 1050, NULL);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (502, 'Гипс', 1050, NULL);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (503, 'Подъемник', 1051, NULL);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (504, 'Маляр', 1052, NULL);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (505, 'Иванов И. И.', 1053, 504);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (506, 'Петров П. П.', 1053, 504);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (507, 'Штукатур', 1052, NULL);\n"
           "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
           "VALUES (508, 'Сидоров С. С.', 1053, 507);\n"
           "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (1, 2, 501, 0.25, 5005);\n"
           "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (2, 2, 503, 0.1, 5010);\n"
           "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (3, 2, 504, 2.5, 5009);\n"
           "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (4, 3, 502, 1.1, 5005);\n"
           "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (5, 3, 507, 1.8, 5009);\n"
           "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (1, 501, '2026-01-01', 150.5);\n"
           "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (2, 501, '2026-06-01', 170);\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Уборка лестничных клеток');\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Управление многоквартирным домом');\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (3, 'Вывоз мусора');\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) VALUES (1, 'Уборка', 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (2, 'Мусор в подъезде', 0, 1);\n";
}

// The inspection sheet of plan 1: three defect lines on two passport rows.
inline const char *sheetSql()
{
    return "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) "
           "VALUES (1, 'Кровля', 7301);\n"
           "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) "
           "VALUES (2, 'Фасад', 7301);\n"
           "INSERT INTO zv_materials (material_key, material_name) VALUES (1, 'Шифер');\n"
           "INSERT INTO zv_materials (material_key, material_name) VALUES (2, 'Кирпич');\n"
           "INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Протечки');\n"
           "INSERT INTO zv_defects (defect_key, defect_name) VALUES (2, 'Трещины');\n"
           "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) "
           "VALUES (1, 1, 1, 1);\n"
           "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) "
           "VALUES (2, 1, 2, 2);\n"
           "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) "
           "VALUES (1, 1, 1, 1);\n"
           "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) "
           "VALUES (2, 1, 2, 2);\n"
           "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) "
           "VALUES (3, 1, 2, 1);\n";
}

inline bool openPlanDatabase()
{
    QString error;
    if (!TestDb::openMain(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // One transaction: an SQLite file would otherwise be synced after every row.
    QSqlDatabase main = db();
    main.transaction();
    const bool filled = TestDb::exec(QString::fromUtf8(planSql()), &error)
                        && TestDb::exec(QString::fromUtf8(sheetSql()), &error);
    if (!filled) {
        qWarning("%s", qPrintable(error));
        main.rollback();
        return false;
    }
    return main.commit();
}

// Opens the test database with the plans' fixture, or skips the test.
#define PLAN_DB_OPEN()                                                                     \
    do {                                                                                   \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        QVERIFY(PlanFixture::openPlanDatabase());                                          \
    } while (0)

// The rows of a query, each as its values joined by "|"; NULL reads as "".
inline QStringList rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query(db());
    if (!query.exec(sql)) {
        qWarning("%s", qPrintable(sql));
        return {QStringLiteral("<failed>")};
    }
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.value(i).isNull() ? QString() : query.value(i).toString());
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

inline QString value(const QString &sql)
{
    const QStringList found = rows(sql);
    return found.value(0);
}

// A stored number with the given decimals, so that both databases read alike; "" for NULL.
inline QString number(const QString &sql, int decimals)
{
    const QString stored = value(sql);
    return stored.isEmpty() ? stored : roundNumber(stored, decimals);
}

inline bool exec(const QString &sql)
{
    QString error;
    QSqlDatabase main = db();
    main.transaction();
    const bool ok = TestDb::exec(sql, &error);
    if (!ok) {
        qWarning("%s", qPrintable(error));
        main.rollback();
        return false;
    }
    return main.commit();
}

// The shown text of a cell of a list model.
inline QString cell(const QAbstractItemModel *model, int row, int column)
{
    return model ? model->index(row, column).data(Qt::DisplayRole).toString() : QString();
}

// The shown texts of a column of a list model.
inline QStringList modelColumn(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; model && row < model->rowCount(); ++row)
        texts << cell(model, row, column);
    return texts;
}

// A window that holds one panel, as the panel's owner does, shown and active. The panel
// is made with `window` as its parent and handed to hold().
class PanelHost
{
public:
    QPointer<QWidget> window = new QWidget;

    PanelHost() = default;
    PanelHost(const PanelHost &) = delete;
    PanelHost &operator=(const PanelHost &) = delete;
    ~PanelHost()
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class Panel> Panel *hold(Panel *panel)
    {
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(panel);
        window->resize(1400, 600);
        window->show();
        QApplication::setActiveWindow(window);
        return panel;
    }
};

// The jobs window that an expense panel opened last.
inline DlgWorkPlanLines *openedJobsWindow()
{
    DlgWorkPlanLines *jobs = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<DlgWorkPlanLines *>(widget))
            jobs = window;
    }
    return jobs;
}

// The jobs window of a plan's expense line, shown and active, as the expense panel opens
// it.
struct JobsWindow
{
    QPointer<DlgWorkPlanLines> window;
    PanelWorkPlanLines *panel = nullptr;

    JobsWindow(const QString &planKey, const QString &kind, const QString &lineKey)
        : window(new DlgWorkPlanLines(nullptr, QString(), true, planKey, kind, lineKey))
        , panel(window->panel)
    {
        window->show();
        QApplication::setActiveWindow(window);
    }
    JobsWindow(const JobsWindow &) = delete;
    JobsWindow &operator=(const JobsWindow &) = delete;
    ~JobsWindow()
    {
        // A window closed with input on it asks first: the test is done with it.
        DialogAnswerer letGo({QMessageBox::Yes});
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The job picked level by level, from the top section down, as a user does.
    void pickJob(const QStringList &levels)
    {
        for (int level = 0; level < levels.size(); ++level)
            panel->pnlJob->cmbName[level]->select(levels.at(level));
    }

    QStringList listKeys() const
    {
        QStringList keys;
        const QAbstractItemModel *model = panel->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << cell(model, row, 1);
        return keys;
    }

    void chooseRow(const QString &key)
    {
        const int row = listKeys().indexOf(key);
        QVERIFY(row >= 0);
        panel->cmbList->select(row);
    }
};

// Types into a field as a user does (the old text selected and replaced) and leaves it;
// a number field gets the decimal point of the system's locale for ".".
inline void enter(QLineEdit *edit, QString text)
{
    if (qobject_cast<QDoubleEdit *>(edit))
        text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    // A message box that was answered may have left no window active.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    edit->clearFocus();
    QApplication::processEvents();
}

// A table of another process sharing the database refuses a statement: a trigger that
// aborts every UPDATE of `table` whose new row has `column` = `value`.
inline bool refuseUpdates(const QString &table, const QString &column, const QString &value)
{
    if (TestDb::isPostgres()) {
        return exec(QStringLiteral("CREATE FUNCTION refuse_update() RETURNS trigger AS $$\n"
                                   "BEGIN RAISE EXCEPTION 'refused by the test'; END;\n"
                                   "$$ LANGUAGE plpgsql;\n"
                                   "CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 FOR EACH ROW "
                                   "WHEN (NEW.%2 = %3) EXECUTE FUNCTION refuse_update();\n")
                        .arg(table, column, value));
    }
    return exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 FOR EACH ROW "
                               "WHEN NEW.%2 = %3 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;\n")
                    .arg(table, column, value));
}

} // namespace PlanFixture
