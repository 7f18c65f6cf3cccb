#pragma once
// Harness of the order-lines tests: a test database with jobs, coefficients, payment
// sources, job-ticket elements with their prices and two orders; the tab "Состав"
// (PanelOrderLines with its job lines) opened offscreen on an order as the order dock
// hands it; the user's hands on it (typing numbers and leaving the field, picking combo
// items, choosing jobs, clicking list rows, keys) and the stored rows read back.
#include "defaultbuttons.h"
#include "refbookharness.h"
#include "russianlocale.h"

#include "appglobals.h"
#include "decimaltext.h"
#include "dlgcontextsearch.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelorderlines.h"
#include "panelzvorderjoblines.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QLabel>
#include <QMessageBox>

namespace OrderLinesTest {

// Jobs: section 1 with job 2 (labour norm 2.5, own coefficient 1.2), job 3 (norm 3, no
// own coefficient) and job 4 (norm 2.5, own coefficient expired); coefficients valid at
// 01.12.2026 and others; elements of every type, the resource lines of job 2 and dated
// prices of elements 1 and 2.
inline QString catalogueSql()
{
    return QStringLiteral(
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, 'м2');\n"
        "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (1, 'Содержание жилья');\n"
        "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (2, 'Капитальный ремонт');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (1, 'Коэффициент к норме', 1.2, '2020-01-01', NULL, 'норма');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (2, 'Страховые взносы', 1.302, '2023-01-01', NULL, 'страх');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (3, 'Страховые взносы по выполнению', 1.302, '2023-01-01', NULL, 'страх вып');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (4, 'Прочие расходы', 1.15, '2023-01-01', NULL, 'проч');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (5, 'Прочие по выполнению', 1.15, '2023-01-01', NULL, 'Проч вып');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (6, 'Старый коэффициент', 1.1, '2020-01-01', '2025-01-01', 'стар');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (7, 'Будущий коэффициент', 1.3, '2027-01-01', NULL, 'буд');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (8, 'С даты наряда', 1.05, '2026-12-01', NULL, 'с даты');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (9, 'До даты наряда', 1.07, '2025-01-01', '2026-12-01', 'до даты');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (10, 'После даты наряда', 1.08, '2025-01-01', '2026-12-02', 'после даты');\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) VALUES (1, 'Ремонт кровли', '58', 'Кровли', NULL);\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, labor_norm, job_name, hierarchy_key, koeff_vyp) VALUES (2, 'Смена рулонного покрытия', '58-1', 1, 2.5, 'Смена покрытия', 1, 1);\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, labor_norm, job_name, hierarchy_key, koeff_vyp) VALUES (3, 'Ремонт желобов', '58-2', 1, 3, 'Ремонт желобов', 1, NULL);\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, labor_norm, job_name, hierarchy_key, koeff_vyp) VALUES (4, 'Окраска ограждений', '62-1', 1, 2.5, 'Окраска', 1, 6);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (1, 'Рубероид', 1050, 5003, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (2, 'Мастика', 1050, 5006, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (3, 'Гвозди', 1050, 5005, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (4, 'Кран', 1051, 5010, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (5, 'Кровельщик', 1052, NULL, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (6, 'Маляр', 1052, NULL, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (7, 'Иванов', 1053, NULL, 5);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (8, 'Петров', 1053, NULL, 6);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, profession_key) VALUES (9, 'Алексеев', 1053, NULL, 5);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (1, 2, 2, 0.5, 5006);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (2, 2, 1, 1.25, 5003);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (3, 2, 5, 22.4, 5009);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (4, 2, 4, 0.61, 5010);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (1, 1, '2026-01-15', 68.90);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (2, 1, '2026-12-15', 70.00);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (3, 2, '2000-01-01', 100.00);\n");
}

// The catalogue with order 1 of 01.12.2026 and order 2 of 02.12.2026.
inline QString fixtureSql()
{
    return catalogueSql()
        + QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number) VALUES (1, '2026-12-01', '1');\n"
                         "INSERT INTO ZV_Orders (order_key, order_date, order_number) VALUES (2, '2026-12-02', '2');\n");
}

// Job 3 of order 1 stored as the panel writes it: volume 2, hour price 100, both sources 1.
inline QString storedJobSql()
{
    return QStringLiteral(
        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 1, 1, 3, 2, 3.0, 6, 100, 130.2, 115, 2071.2, NULL, 2071.2, 1, 6);\n"
        "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 2, 1, 3, 3, 3.0, 9, 100, 130.2, 115, 3106.8, NULL, 3106.8, 1, 9);\n"
        "UPDATE ZV_Orders SET sum_plan = 2071.2, sum_fact = 3106.8 WHERE order_key = 1;\n");
}

// The rows of a query, each as its values joined by "|" (NULL as ""), numbers without the
// trailing zeros of their scale, so that both databases give the same texts.
inline QStringList rows(const QString &sql)
{
    QStringList result;
    for (const QString &row : RefBookTest::RefBook::rows(sql)) {
        QStringList cells = row.split(QLatin1Char('|'));
        for (QString &cell : cells) {
            bool number = false;
            cell.toDouble(&number);
            if (number && cell.contains(QLatin1Char('.')))
                cell = formatDecimals(cell, 0, 30, false);
        }
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

inline QString value(const QString &sql)
{
    const QStringList all = rows(sql);
    return all.isEmpty() ? QString() : all.first();
}

// The order lines and the order's sums, as "plan|line_key|job|volume|...|sum_full|source|time".
inline QStringList orderLines(const QString &orderKey = QStringLiteral("1"))
{
    return rows(QStringLiteral("SELECT plan, line_key, job_key, volume, norm, norm_by, price, insurance, other, "
                               "sum_by_volume, cost_materials, sum_full, source_key, temp_by FROM ZV_Order_Lines "
                               "WHERE order_key = %1 ORDER BY line_key")
                    .arg(orderKey));
}

inline QString orderSums(const QString &orderKey = QStringLiteral("1"))
{
    return value(QStringLiteral("SELECT sum_plan, sum_fact FROM ZV_Orders WHERE order_key = %1").arg(orderKey));
}

// The tab "Состав" of an order in a window of its own, as the order dock keys it.
class LinesPanel : public RefBookTest::RefBook
{
public:
    explicit LinesPanel(const QString &orderKey = QStringLiteral("1"),
                        const QString &orderDate = QStringLiteral("01.12.2026"))
        : RefBook([orderKey, orderDate](QWidget *, const QString &, bool) {
            auto *window = new QModMainWindow(nullptr, 1400, 900);
            window->setupWindow(QStringLiteral("Состав"));
            auto *panel = new PanelOrderLines(window->centralWidget, QString(), false, QString(), QString());
            window->mainHLayout->addWidget(panel);
            // As the dock hands an order over.
            panel->orderKey = orderKey;
            panel->orderDate = orderDate;
            panel->populate();
            return window;
        })
    {
        lines = qobject_cast<PanelOrderLines *>(panel);
        jobLines = lines ? lines->jobLines : nullptr;
    }

    // Types a number into a field and leaves it with Tab, as the user does; a number field
    // gets the decimal point of the system's locale for ".".
    void typeNumber(QLineEdit *edit, QString text)
    {
        QVERIFY(edit);
        if (qobject_cast<QDoubleEdit *>(edit))
            text.replace(QLatin1Char('.'), QLocale().decimalPoint());
        // A closed popup may leave the window inactive, and an inactive window's fields
        // are never left.
        QApplication::setActiveWindow(window);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void typeNumber(const QString &name, const QString &text) { typeNumber(lineEditOf(name), text); }

    // Picks the combo item whose code is `code`.
    bool pickCode(const QString &name, const QString &code)
    {
        QComboBox *combo = comboOf(name);
        auto *pop = qobject_cast<QAbstractPopComboBox *>(combo);
        if (!pop)
            return false;
        for (int row = 0; row < combo->count(); ++row) {
            if (pop->codeAt(row) == code)
                return pick(name, combo->itemText(row));
        }
        qWarning("%s offers no code %s", qPrintable(name), qPrintable(code));
        return false;
    }

    // Codes of a combo's items, in their order.
    QStringList codes(const QString &name) const
    {
        QStringList result;
        auto *pop = qobject_cast<QAbstractPopComboBox *>(comboOf(name));
        for (int row = 0; pop && row < pop->count(); ++row)
            result << pop->codeAt(row);
        return result;
    }

    // Chooses a job through the picker, level by level, by the shown names.
    bool pickJob(const QStringList &names)
    {
        for (int level = 0; level < names.size(); ++level) {
            if (!pick(QStringLiteral("cmbName%1").arg(level), names.at(level)))
                return false;
        }
        return true;
    }

    // The job handed back by the name search.
    void chooseJob(const QString &jobKey)
    {
        lines->ContextJob(jobKey);
        QApplication::processEvents();
    }

    // Chooses a job through the button "Поиск": types a part of its name into the search
    // window and presses its OK; true when the window found exactly the job of `jobKey`.
    bool searchJob(const QString &fragment, const QString &jobKey)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        QTest::mouseClick(lines->pbContextSearchJob, Qt::LeftButton);
        QApplication::processEvents();
        DlgContextSearch *search = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && widget->isVisible() && qobject_cast<DlgContextSearch *>(widget))
                search = qobject_cast<DlgContextSearch *>(widget);
        }
        if (!search)
            return false;
        type(search->panel->edSearch, fragment);
        if (search->panel->cmbName->currentCode() != jobKey)
            return false;
        QTest::mouseClick(search->panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        return lines->jobHierarchy->currentKey() == jobKey;
    }

    bool openJob(const QString &jobKey) { return clickKey(jobKey, PanelOrderLines::JobKeyColumn); }

    // The text of a field as shown, a number field's with "." for the locale's point.
    QString shown(const QString &name) const
    {
        QString shownText = text(name);
        if (qobject_cast<QDoubleEdit *>(lineEditOf(name)))
            shownText.replace(QLocale().decimalPoint(), QLatin1String("."));
        return shownText;
    }

    // Rows of the job-lines list, their columns joined by "|".
    QStringList jobLineRows() const { return modelRows(jobLines->tblReference->model()); }

    // Clicks the job line of the key in the job-lines list.
    bool openJobLine(const QString &key)
    {
        QPopTableView *table = jobLines->tblReference;
        const QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, PanelZvOrderJobLines::KeyColumn).data().toString() != key)
                continue;
            const QModelIndex index = model->index(row, PanelZvOrderJobLines::ElementColumn);
            table->scrollTo(index);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
            QApplication::processEvents();
            return jobLines->cmbList->currentCode() == key;
        }
        return false;
    }

    PanelOrderLines *lines = nullptr;
    PanelZvOrderJobLines *jobLines = nullptr;
};

} // namespace OrderLinesTest
