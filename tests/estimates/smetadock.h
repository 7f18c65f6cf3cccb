#pragma once
// Harness of the estimate tests: a small database of houses, jobs with and without
// overhead and profit coefficients, price indexes and material prices; the estimates
// dock opened from the main window's menu offscreen, and the user's hands on it (head
// fields typed, list rows chosen, line cells typed through the table's own editors,
// jobs chosen in the job column's combo).
//
// The house of estimate 1 (house 1: type 310, walls 271) has the price index 1.5 on
// 2026-12-05, so a job's unit costs come into a line multiplied by 1.5. Its stored line
// (job KR-1, volume 2) holds the direct expenses of an older index, 140.00 instead of
// 150.00, so that a refreshed line shows.
#include "dialoganswerer.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "dlgjobmaterials.h"
#include "paneljobmaterials.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelsmeta.h"
#include "panelsmetahead.h"
#include "panelsmetalines.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "russianwords.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace SmetaTest {

inline QString fixtureSql()
{
    return QStringLiteral(
        "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (1, 'ул. Заречная д. 1', '1', NULL, NULL, 310);\n"
        "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (2, 'ул. Заречная д. 2', '2', NULL, NULL, 310);\n"
        "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES (3, 'пр. Луговой д. 10', '10', NULL, NULL, 100);\n"
        "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (1, 1, 271);\n"
        "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (2, 2, 270);\n"
        "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (3, 3, NULL);\n"
        "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20001, '2020-01-01', 1.5);\n"
        "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (2, 20000, '2020-01-01', 2);\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (1, 'Накладные расходы', 0.9, '2020-01-01', NULL, 'НР');\n"
        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (2, 'Сметная прибыль', 0.6, '2020-01-01', NULL, 'СП');\n"
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (1, 'м2');\n"
        "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (2, '100 м2');\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, koeff_overhead, koeff_profit) VALUES (1, 'Ремонт кровли', 'KR-1', 1, 100.00, 40.00, 30.00, 10.00, 20.00, 1, 2);\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, koeff_overhead, koeff_profit) VALUES (2, 'Окраска стен', 'OK-2', 2, 200.00, 80.00, 20.00, 5.00, 50.00, NULL, NULL);\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, koeff_overhead, koeff_profit) VALUES (3, 'Смена водостоков', 'DUP-1', 1, 10.00, 4.00, 0.00, 0.00, 6.00, 1, 2);\n"
        "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, koeff_overhead, koeff_profit) VALUES (4, 'Смена желобов', 'DUP-1', 1, 12.00, 5.00, 0.00, 0.00, 7.00, 1, 2);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key) VALUES (1, 'Краска масляная', 1050, 5006);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key) VALUES (2, 'Олифа', 1050, 5006);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key) VALUES (3, 'Маляр', 1052, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key) VALUES (4, 'Гвозди', 1050, 5005);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (1, 2, 1, 0.022, 5006);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (2, 2, 2, 0.008, 5006);\n"
        "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, measure_key) VALUES (3, 2, 3, 28.5, 5009);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (1, 1, '2026-01-15', 180000.00);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (2, 1, '2027-01-15', 999999.00);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (3, 2, '2000-01-01', 20000.00);\n"
        "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (4, 4, '2026-11-01', 95000.00);\n"
        "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment) VALUES (1, '2026-12-05', '1', 1, NULL);\n"
        "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES (1, 1, 1, 2, 252.50, 140.00, 75.00, 30.00, 30.00, 0.9, 67.50, 0.6, 45.00, 505.00);\n");
}

// Estimate №2 of house 1, a day after №1, with one line of job 2 (full cost 484,88).
inline QString secondEstimateSql()
{
    return QStringLiteral(
        "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-12-06', '2', 1);\n"
        "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, full_sum) VALUES "
        "(2, 2, 2, 1, 484.88);\n");
}

// Opens a fresh database with the fixture rows (or skips the test on an absent server).
#define SMETA_OPEN()                                                                       \
    do {                                                                                   \
        TESTDB_OPEN();                                                                     \
        TESTDB_EXEC(SmetaTest::fixtureSql());                                              \
    } while (0)

inline QStringList rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query(mainDatabase);
    if (!query.exec(sql))
        return {QStringLiteral("error: ") + sql};
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells << variantText(query.value(i));
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

// Two decimal texts of the same number ("150,00" and "150", "0.900000" and "0,9").
inline bool sameNumber(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return compareNumbers(a, QStringLiteral("="), b);
}

#define QCOMPARE_NUMBER(actual, expected)                                                  \
    QVERIFY2(SmetaTest::sameNumber(actual, expected),                                     \
             qPrintable(QStringLiteral("%1 is not %2").arg(actual, expected)))

// Answers every question box shown while it lives with `answer` (a message without that
// button with its Ok), noting its text, the text of its "Нет" button and whether "Нет" was
// the button Enter would press; `meanwhile` runs once, when the first box is shown, before
// it is answered (another user acting while the question is open).
class QuestionWatch : public QObject
{
public:
    explicit QuestionWatch(QMessageBox::StandardButton answer, std::function<void()> meanwhile = {})
        : answer(answer)
        , meanwhile(std::move(meanwhile))
    {
        connect(&timer, &QTimer::timeout, this, &QuestionWatch::look);
        timer.start(10);
    }

    QStringList texts;
    QStringList noButtons;
    QList<bool> noPreselected;

private:
    void look()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || handled.contains(box))
                continue;
            handled << box;
            texts << box->text();
            noButtons << (box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString());
            noPreselected << (box->button(QMessageBox::No) && box->defaultButton() == box->button(QMessageBox::No));
            if (meanwhile) {
                const std::function<void()> act = std::move(meanwhile);
                meanwhile = {};
                act();
            }
            QAbstractButton *pressed = box->button(answer);
            if (!pressed)
                pressed = box->button(QMessageBox::Ok);
            if (pressed)
                pressed->click();
            else
                box->reject();
        }
    }

    QMessageBox::StandardButton answer;
    std::function<void()> meanwhile;
    QTimer timer;
    QList<QPointer<QMessageBox>> handled;
};

// Types the text into a cell of the table through the editor the table opens for it, and
// commits it with Enter.
inline void typeInTableCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->setFocus();
    table->setCurrentCell(row, column);
    const QModelIndex index = table->model()->index(row, column);
    if (!table->indexWidget(index))
        table->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(index));
    QVERIFY2(editor, "no line editor on the cell");
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// The estimates dock of a main window, opened from "Операции" → "Сметы".
class SmetaDock
{
public:
    SmetaDock()
    {
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
        userOkCode.clear();
        window.reset(new MainWindow(nullptr));
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!window->ui->actSmeta->isEnabled())
            return;
        window->ui->actSmeta->trigger();
        panel = window->findChild<PanelSmeta *>();
        if (!panel)
            return;
        head = panel->pnlSmetaHead;
        lines = panel->pnlSmetaLines;
        // Both deferred initialisations have run: the head is cleared, the lines have
        // their blank row.
        QTRY_VERIFY_WITH_TIMEOUT(!head->firstClearing && lines->tblReference->rowCount() == 1, 5000);
        ready = true;
    }

    ~SmetaDock()
    {
        window.reset();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<MainWindow> window;
    PanelSmeta *panel = nullptr;
    PanelSmetaHead *head = nullptr;
    PanelSmetaLines *lines = nullptr;
    bool ready = false;

    QSumTableWidget *table() const { return lines->tblReference; }
    QString cell(int row, int column) const { return lines->cellText(row, column); }
    QStringList row(int r, const QList<int> &columns) const
    {
        QStringList texts;
        for (int column : columns)
            texts << cell(r, column);
        return texts;
    }

    // Shows an estimate of the head's list (by key) and its lines on the tab "Состав".
    bool showEstimate(const QString &key)
    {
        head->cmbList->select(key);
        if (head->cmbList->currentCode() != key)
            return false;
        panel->tabWidget->setCurrentIndex(1);
        return lines->smetaKey == key;
    }

    // Types the text into the cell through the editor the table opens for it, and
    // commits it with Enter.
    void typeInCell(int r, int column, const QString &text) { typeInTableCell(table(), r, column, text); }

    // Picks the job at the position of the job list in the cell's combo editor.
    void chooseJob(int r, int position)
    {
        QTableWidget *t = table();
        t->setFocus();
        t->setCurrentCell(r, PanelSmetaLines::ColJob);
        const QModelIndex index = t->model()->index(r, PanelSmetaLines::ColJob);
        if (!t->indexWidget(index))
            t->edit(index);
        auto *editor = qobject_cast<QComboBox *>(t->indexWidget(index));
        QVERIFY2(editor, "no combo editor on the job cell");
        editor->setCurrentIndex(editor->findData(position));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Types into a line edit of the head, as a user replaces its text.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    // The house first: choosing it proposes a date and a number, which are then typed.
    void typeHead(const QString &date, const QString &number, const QString &houseCode, const QString &comment = {})
    {
        head->cmbHouse->select(houseCode);
        retype(head->edSmetaDate->edDate, date);
        retype(head->edSmetaNumber, number);
        typeOver(head->edComment, comment);
    }

    // The keys of the head's list, in its order.
    QStringList listedKeys() const
    {
        QStringList keys;
        QAbstractItemModel *model = head->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 1).data().toString();
        return keys;
    }

    void saveHead() { QTest::mouseClick(head->pbOk, Qt::LeftButton); }
    void saveLines() { QTest::mouseClick(lines->pbOk, Qt::LeftButton); }
};

// The calculator window of an estimate line, when one is shown.
inline DlgJobMaterials *openCalculator()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<DlgJobMaterials *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The user's double click on a cell of a table.
inline void doubleClickCell(QTableWidget *table, int row, int column)
{
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The calculator of the first line of the estimate `dock` shows, opened by the user's double
// click on its materials, once its panel is made; null when it did not open.
inline QPointer<DlgJobMaterials> openFirstLineCalculator(SmetaDock &dock)
{
    doubleClickCell(dock.table(), 0, PanelSmetaLines::ColMaterials);
    QPointer<DlgJobMaterials> window = openCalculator();
    if (!window || !QTest::qWaitFor([&window]() { return window && window->panel->actDelete != nullptr; }, 5000))
        return nullptr;
    return window;
}

// Alt+R as the keyboard gives it, in the widget that has the focus.
inline void pressAltR()
{
    pressInFocus(Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
}

// The month names, the shell's resources and the built-in panels, as the start-up makes
// them, once per test program.
inline void registerShell()
{
    initMonthNames();
    registerShellResources();
    registerBuiltInWindows();
}

} // namespace SmetaTest
