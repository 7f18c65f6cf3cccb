#pragma once
// Shared harness of the regular-works tests: a test database with the houses, firms,
// books, jobs and coefficients a series points at, the panel offscreen, and the user's
// hands on it (choosing, typing the period and numbers, pressing "Ok").
#include "dialoganswerer.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "regularworklist.h"
#include "russianwords.h"

#include <QApplication>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace RegularWorkTest {

// Houses, organisations with their roles, call reasons, services, expenditure items, a
// section of jobs with three jobs (with and without a labour norm, one naming its
// execution coefficient) and the coefficients: "стесн" (1.15) first of all, the
// plan's insurance changing on 01.04.2013, the fact's surcharges.
inline const char *fixtureSql()
{
    return "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Ленина д. 12', '12');\n"
           "INSERT INTO houses (house_code, house_name, house) VALUES (2, 'ул. Ленина д. 14', '14');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'УК Жилищный стандарт');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (2, 'Управдом-Сервис');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (3, 'ТСЖ Садовое');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (4, 'Чистый дом');\n"
           "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);\n"
           "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (2, 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) VALUES (1, 'Содержание', 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (5, 'Плановые работы', 0, 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (6, 'Засор канализации', 0, 1);\n"
           "INSERT INTO zv_Services (service_code, service_name) VALUES (1, 'Уборка лестничных клеток');\n"
           "INSERT INTO zv_Services (service_code, service_name) VALUES (2, 'Текущий ремонт');\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Санитарное содержание');\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Текущий ремонт');\n"
           "INSERT INTO zv_jobs (job_key, job_name, hierarchy_key) VALUES (100, 'Санитарное содержание', NULL);\n"
           "INSERT INTO zv_jobs (job_key, job_name, hierarchy_key, labor_norm, koeff_vyp) "
           "VALUES (101, 'Уборка лестничных клеток', 100, 0.5, NULL);\n"
           "INSERT INTO zv_jobs (job_key, job_name, hierarchy_key, labor_norm, koeff_vyp) "
           "VALUES (102, 'Мытье окон на лестницах', 100, 2, 1);\n"
           "INSERT INTO zv_jobs (job_key, job_name, hierarchy_key, labor_norm, koeff_vyp) "
           "VALUES (103, 'Осмотр подвала', 100, NULL, NULL);\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (1, 'Стесненные условия', 1.15, '2010-01-01', NULL, 'стесн');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (2, 'Страховые взносы', 0.3, '2010-01-01', '2013-04-01', 'страх');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (3, 'Страховые взносы', 0.302, '2013-04-01', NULL, 'Страх');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (4, 'Страховые взносы по выполнению', 0.31, '2010-01-01', NULL, 'страх вып');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (5, 'Прочие расходы', 0.15, '2010-01-01', NULL, 'проч');\n"
           "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
           "VALUES (6, 'Прочие расходы по выполнению', 0.2, '2010-01-01', NULL, 'проч вып');\n";
}

// A date as the database takes it in a literal.
inline QString dbDate(const QDate &date)
{
    return TestDb::isPostgres() ? date.toString(QStringLiteral("dd.MM.yyyy")) : date.toString(Qt::ISODate);
}

// An order head with the attributes of the default series (house, firms 1 and 2,
// reason 5, service 1, expenditure 1); `house` 0 for none.
inline QString insertOrderSql(int key, const QDate &date, int house, const QString &sumPlan = QStringLiteral("10"),
                              const QString &sumFact = QStringLiteral("10"))
{
    return QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, UK_code, "
                          "ServiseFirm_code, call_reason, service_code, expenditure_code, sum_plan, sum_fact) "
                          "VALUES (%1, '%2', '%1', %3, 1, 2, 5, 1, 1, %4, %5);\n")
        .arg(QString::number(key), dbDate(date), house ? QString::number(house) : QStringLiteral("NULL"), sumPlan,
             sumFact);
}

// Decimal texts as the database gives them back, made comparable ("100.0000" and "100"
// alike): every field of a row that is a number is rounded to `decimals`.
inline QStringList amounts(const QStringList &rows, int decimals = 4)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QStringList result;
    for (const QString &row : rows) {
        QStringList fields = row.split(QLatin1Char('|'));
        for (QString &field : fields) {
            if (number.match(field).hasMatch())
                field = roundNumber(field, decimals);
        }
        result << fields.join(QLatin1Char('|'));
    }
    return result;
}

// The panel offscreen as a dock shows it, its first clearing done.
class RegularWorkForm
{
public:
    RegularWorkForm()
    {
        if (monthNames.isEmpty())
            initMonthNames();
        window.reset(new QWidget);
        auto *layout = new QVBoxLayout(window.get());
        panel = new PanelRegularWork(window.get(), QString(), false);
        layout->addWidget(panel);
        window->resize(1200, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    ~RegularWorkForm()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces a text field's text by typing, as a user does, and leaves the field.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->QWidget::setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void setPeriod(const QString &startYear, const QString &startMonth, const QString &endYear,
                   const QString &endMonth)
    {
        type(panel->pnlPeriodStart->edYear, startYear);
        panel->pnlPeriodStart->cmbMonth->select(startMonth);
        type(panel->pnlPeriodEnd->edYear, endYear);
        panel->pnlPeriodEnd->cmbMonth->select(endMonth);
    }

    // The series of the house with the default attributes, the job, its volume and the
    // planned sum.
    void fill(const QString &house, const QString &job, const QString &volume, const QString &sum)
    {
        panel->cmbHouse->select(house);
        panel->cmbCallReason->select(QStringLiteral("5"));
        panel->cmbService->select(QStringLiteral("1"));
        panel->cmbExpenditure->select(QStringLiteral("1"));
        panel->pnlJob->setKey(job);
        type(panel->edVolume, volume);
        type(panel->edSumPlan, sum);
    }

    void ok()
    {
        panel->pbOk->click();
        QApplication::processEvents();
    }

    QStringList listColumn(int column) const
    {
        QStringList values;
        const QAbstractItemModel *model = panel->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }

    // True when the field is the one that gets the keyboard in its window (a message box
    // may have left no window active offscreen).
    static bool holdsFocus(QWidget *field) { return field->window()->focusWidget() == field; }

    QStringList listKeys() const { return listColumn(RegularWorkListKey); }

    std::unique_ptr<QWidget> window;
    PanelRegularWork *panel = nullptr;
};

} // namespace RegularWorkTest
