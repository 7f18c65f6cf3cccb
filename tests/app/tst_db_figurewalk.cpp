// Every window that stores figures, through the program started on the demo, on a stored
// record whose figures a recomputation would move: the books' coefficients changed under it,
// a figure stored with more places than its field shows by default, a figure stored beside
// one it is usually copied from. Each figure field of the form (or each figure cell of the
// record's row) is walked two ways: passed through (clicked into, Tab, nothing typed), and
// typed (another figure, Tab) and typed back (the figure shown, Tab). Ok then stores every
// figure of the record, and every figure
// made of it (the line's and the plan's tariff, the order's sums), exactly as before. Beside
// the walk, each window whose stored figures can have more places than its field shows by
// default shows such a figure whole, and keeps it whole when Ok stores another field changed.
// The regular works' form shows no stored record (each Ok issues a new series): it has no row.
// Nor has the materials calculator: its "Вставить в смету" is the user's command to take the
// calculation into the line (the estimate's own tests try its typed and typed-back roads).
#include "demoprogram.h"

#include "database.h"
#include "dlgworkplanlines.h"
#include "keyfilter.h"
#include "panelcalcultariffs.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorders.h"
#include "panelsmeta.h"
#include "panelsmetahead.h"
#include "panelsmetalines.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelwp.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplanmanageexps.h"
#include "qsumtablewidget.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>

using namespace FormDriving;

namespace {

// Where a window shows the record walked: its form (the panel whose fields are figures),
// its table with the record's row, and its "Ok".
struct Shown
{
    QWidget *form = nullptr;
    QTableWidget *table = nullptr;
    int row = -1;
    QPushButton *ok = nullptr;
};

// A window that stores figures: how the user reaches its record, what is changed under
// the record before, the statements that read the figures stored of it and made of it,
// its figure fields (by object name) or figure cells (by column), and where a stored figure
// can have more places than its field's default, that figure: its field (or column), what
// it shows, and another field changed beside it (with the text typed there).
struct FigureWindow
{
    const char *name;
    QString entry;
    QStringList beneath;
    QStringList stored;
    std::function<Shown(QWidget *)> show;
    QStringList fields;
    QList<QPair<int, QString>> cells;  // a column and its title
    QString wideField;
    QString wideShown;
    QString otherField;
    QString otherTyped;
};

// The coefficients of the books moved: a norm, insurance and other costs figured anew would
// differ from those stored.
const QStringList movedCoefficients = {
    QStringLiteral("UPDATE ZV_Koeff SET koef_value = 1.1 WHERE koef_key = 8"),
    QStringLiteral("UPDATE ZV_Koeff SET koef_value = 1.4 WHERE koef_key IN (1, 2, 3)"),
    QStringLiteral("UPDATE ZV_Koeff SET koef_value = 1.25 WHERE koef_key IN (4, 5)"),
    QStringLiteral("UPDATE ZV_Koeff SET koef_value = 0.97 WHERE koef_key = 6")};

// The figures of plan 1: its lines of every kind, its jobs and their resources, its tariff.
const QStringList planFigures = {
    QStringLiteral("SELECT plan_const_line_key, tariff_sum, total_sum, calc_monthes FROM zv_work_plan_const_exps "
                   "WHERE plan_key = 1 ORDER BY 1"),
    QStringLiteral("SELECT plan_manage_line_key, percent, tariff_sum, total_sum, calc_monthes FROM "
                   "zv_work_plan_manage_exps WHERE plan_key = 1 ORDER BY 1"),
    QStringLiteral("SELECT plan_defect_line_key, tariff_sum, work_sum, total_sum, calc_monthes FROM "
                   "zv_work_plan_defect_exps WHERE plan_key = 1 ORDER BY 1"),
    QStringLiteral("SELECT line_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, "
                   "sum_full, number_of_works, temp_by, unit_machines, unit_materials FROM ZV_Work_Plans_Lines "
                   "WHERE Plan_key = 1 ORDER BY 1"),
    QStringLiteral("SELECT Work_Plans_job_line_key, norm, norm_by, sum_plan, price FROM ZV_Work_Plans_Job_Lines "
                   "WHERE line_key IN (SELECT line_key FROM ZV_Work_Plans_Lines WHERE Plan_key = 1) ORDER BY 1"),
    QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")};

// Plan 1 shown in the work plans' dock, its tariffs' tab on the expense tab `tab`.
PanelWP *planTariffs(QWidget *opened, int tab)
{
    auto *plans = panelIn<PanelWP>(opened);
    if (!plans || !clickRow(plans->pnlWorkPlan, QStringLiteral("1")))
        return nullptr;
    settled(opened);
    plans->tabWidget->setCurrentIndex(1);
    plans->pnlCalculTariffs->tabExps->setCurrentIndex(tab);
    settled(opened);
    return plans;
}

// The window a call opened: the top-level window of class `Window` that was not there before.
template <class Window> Window *openedBy(const std::function<void()> &open)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    open();
    Window *window = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (!before.contains(each) && each->isVisible() && qobject_cast<Window *>(each))
                window = qobject_cast<Window *>(each);
        }
        return window != nullptr;
    });
    return window && settled(window) ? window : nullptr;
}

// "Работы плана работ" of plan 1's constant line 3 (a double click on it), its job 1 shown.
DlgWorkPlanLines *planJobs(QWidget *opened)
{
    PanelWP *plans = planTariffs(opened, 0);
    if (!plans)
        return nullptr;
    PanelWorkPlanConstExps *lines = plans->pnlCalculTariffs->pnlConstExps;
    const int row = listRow(lines, QStringLiteral("3"));
    if (row < 0)
        return nullptr;
    lines->tblReference->setCurrentIndex(lines->tblReference->model()->index(row, 0));
    auto *jobs = openedBy<DlgWorkPlanLines>([lines] { lines->TabDblClicked(); });
    if (!jobs || !clickRow(jobs->panel, QStringLiteral("1")))
        return nullptr;
    settled(jobs);
    return jobs;
}

// Estimate 1's lines shown in its "Состав".
PanelSmetaLines *estimateLines(QWidget *opened)
{
    auto *estimates = panelIn<PanelSmeta>(opened);
    if (!estimates || !clickRow(estimates->pnlSmetaHead, QStringLiteral("1")))
        return nullptr;
    settled(opened);
    estimates->tabWidget->setCurrentIndex(1);
    settled(opened);
    return estimates->pnlSmetaLines;
}

int rowOfKey(const QTableWidget *table, int keyColumn, const QString &key)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, keyColumn) && table->item(row, keyColumn)->text() == key)
            return row;
    }
    return -1;
}

const QList<FigureWindow> &figureWindows()
{
    static const QList<FigureWindow> windows = {
        // Order 5's first job (job 7): its plan row's hour price of four places as the regular
        // works write it.
        {"order jobs",
         QStringLiteral("actOrders"),
         movedCoefficients + QStringList{QStringLiteral("UPDATE ZV_Order_Lines SET price = 96.5624 WHERE line_key = 1")},
         {QStringLiteral("SELECT line_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, "
                         "cost_materials, sum_full, source_key, temp_by FROM ZV_Order_Lines WHERE order_key = 5 "
                         "ORDER BY 1"),
          QStringLiteral("SELECT order_job_line_key, norm, norm_by_plan, norm_by_fact, sum_plan, sum_fact, price_plan, "
                         "price_fact FROM ZV_Order_Job_Lines WHERE line_key IN (SELECT line_key FROM ZV_Order_Lines "
                         "WHERE order_key = 5) ORDER BY 1"),
          QStringLiteral("SELECT sum_plan, sum_fact FROM ZV_Orders WHERE order_key = 5")},
         [](QWidget *opened) {
             auto *orders = panelIn<PanelOrders>(opened);
             if (!orders || !clickRow(orders->head, QStringLiteral("5")))
                 return Shown();
             settled(opened);
             orders->tabs->setCurrentIndex(1);
             settled(opened);
             PanelOrderLines *lines = orders->lines;
             if (lines->cmbList->count() == 0 || !clickRow(lines, lines->cmbList->codeAt(0)))
                 return Shown();
             settled(opened);
             return Shown{lines, nullptr, -1, lines->pbOk};
         },
         {QStringLiteral("edVolumePlan"), QStringLiteral("edPricePlan"), QStringLiteral("edTimePlan"),
          QStringLiteral("edInsurancePlan"), QStringLiteral("edOtherPlan"), QStringLiteral("edSumByVolumePlan"),
          QStringLiteral("edCostMaterialsPlan"), QStringLiteral("edVolumeFact"), QStringLiteral("edPriceFact"),
          QStringLiteral("edTimeFact"), QStringLiteral("edInsuranceFact"), QStringLiteral("edOtherFact"),
          QStringLiteral("edSumByVolumeFact"), QStringLiteral("edCostMaterialsFact")},
         {},
         QStringLiteral("edPricePlan"),
         QStringLiteral("96,5624"),
         QStringLiteral("edVolumeFact"),
         QStringLiteral("1,5")},
        // Plan 1's job of its constant line 3 (job 10): its hour price of four places.
        {"plan jobs",
         QStringLiteral("actWorkPlan"),
         movedCoefficients + QStringList{QStringLiteral("UPDATE ZV_Work_Plans_Lines SET price = 96.5624 WHERE line_key = 1")},
         planFigures,
         [](QWidget *opened) {
             DlgWorkPlanLines *jobs = planJobs(opened);
             return jobs ? Shown{jobs->panel, nullptr, -1, jobs->panel->pbOk} : Shown();
         },
         {QStringLiteral("edNumberOfWorks"), QStringLiteral("edVolume"), QStringLiteral("edTime"),
          QStringLiteral("edPrice"), QStringLiteral("edInsurance"), QStringLiteral("edOther"),
          QStringLiteral("edMachines"), QStringLiteral("edMaterials")},
         {},
         QStringLiteral("edPrice"),
         QStringLiteral("96,5624"),
         QStringLiteral("edVolume"),
         QStringLiteral("3")},
        // The resource 1 (paint) of that job: its price as stored though the index moved.
        {"plan job resources",
         QStringLiteral("actWorkPlan"),
         movedCoefficients + QStringList{QStringLiteral("UPDATE zv_index_price SET koef_value = koef_value * 2")},
         planFigures,
         [](QWidget *opened) {
             DlgWorkPlanLines *jobs = planJobs(opened);
             if (!jobs || !clickRow(jobs->panel->pnlJobLines, QStringLiteral("1")))
                 return Shown();
             settled(jobs);
             return Shown{jobs->panel->pnlJobLines, nullptr, -1, jobs->panel->pbOk};
         },
         {QStringLiteral("edNorm"), QStringLiteral("edNormBy"), QStringLiteral("edPrice"), QStringLiteral("edSumPlan")},
         {}},
        // Plan 1's constant line 1 (no jobs): a tariff of four places.
        {"constant expenses",
         QStringLiteral("actWorkPlan"),
         movedCoefficients,
         planFigures,
         [](QWidget *opened) {
             PanelWP *plans = planTariffs(opened, 0);
             if (!plans || !clickRow(plans->pnlCalculTariffs->pnlConstExps, QStringLiteral("1")))
                 return Shown();
             PanelWorkPlanConstExps *lines = plans->pnlCalculTariffs->pnlConstExps;
             settled(opened);
             return Shown{lines, nullptr, -1, lines->pbOk};
         },
         {QStringLiteral("edMonths"), QStringLiteral("edTotalSum")},
         {}},
        // Plan 1's management line 1.
        {"management expenses",
         QStringLiteral("actWorkPlan"),
         movedCoefficients,
         planFigures,
         [](QWidget *opened) {
             PanelWP *plans = planTariffs(opened, 2);
             if (!plans || !clickRow(plans->pnlCalculTariffs->pnlManageExps, QStringLiteral("1")))
                 return Shown();
             PanelZvWorkPlanManageExps *lines = plans->pnlCalculTariffs->pnlManageExps;
             settled(opened);
             return Shown{lines, nullptr, -1, lines->pbOk};
         },
         {QStringLiteral("edPercent"), QStringLiteral("edMonths"), QStringLiteral("edTotalSum")},
         {}},
        // Plan 1's defect line 2 (no jobs): a total typed apart from its cost of works.
        {"defect expenses",
         QStringLiteral("actWorkPlan"),
         movedCoefficients
             + QStringList{QStringLiteral("UPDATE zv_work_plan_defect_exps SET work_sum = 30000.00 "
                                          "WHERE plan_defect_line_key = 2")},
         planFigures,
         [](QWidget *opened) {
             PanelWP *plans = planTariffs(opened, 1);
             if (!plans)
                 return Shown();
             PanelZvWorkPlanDefectExps *lines = plans->pnlCalculTariffs->pnlDefectExps;
             const int row = rowOfKey(lines->tblReference, PanelZvWorkPlanDefectExps::KeyColumn, QStringLiteral("2"));
             return Shown{lines, lines->tblReference, row, lines->pbOk};
         },
         {},
         {{PanelZvWorkPlanDefectExps::WorkColumn, QStringLiteral("Стоимость работ")},
          {PanelZvWorkPlanDefectExps::TotalColumn, QStringLiteral("Сумма затрат")},
          {PanelZvWorkPlanDefectExps::MonthsColumn, QStringLiteral("Месяцев")}}},
        // Estimate 1's first line (job 7) under a newer price index: wages of four places.
        {"estimate lines",
         QStringLiteral("actSmeta"),
         movedCoefficients
             + QStringList{QStringLiteral("UPDATE zv_index_price SET koef_value = koef_value * 2"),
                           QStringLiteral("UPDATE zv_Smeta_Lines SET wage_sum = 15558.8637, overhead_koef = 0.9375 "
                                          "WHERE smeta_line_key = 1")},
         {QStringLiteral("SELECT smeta_line_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, "
                         "material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum "
                         "FROM zv_Smeta_Lines WHERE smeta_key = 1 ORDER BY 1"),
          QStringLiteral("SELECT price_index FROM zv_Smeta WHERE smeta_key = 1")},
         [](QWidget *opened) {
             PanelSmetaLines *lines = estimateLines(opened);
             if (!lines)
                 return Shown();
             const int row = rowOfKey(lines->tblReference, PanelSmetaLines::ColLineKey, QStringLiteral("1"));
             return Shown{lines, lines->tblReference, row, lines->pbOk};
         },
         {},
         {{PanelSmetaLines::ColVolume, QStringLiteral("Объем")},
          {PanelSmetaLines::ColWage, QStringLiteral("ФОТ")},
          {PanelSmetaLines::ColMachines, QStringLiteral("Эксплуатация машин")},
          {PanelSmetaLines::ColMaterials, QStringLiteral("Материалы")},
          {PanelSmetaLines::ColOverheadShare, QStringLiteral("Доля накладных")},
          {PanelSmetaLines::ColProfitShare, QStringLiteral("Доля прибыли")}},
         QString::number(PanelSmetaLines::ColWage),
         QStringLiteral("15 558,8637"),
         QString::number(PanelSmetaLines::ColVolume),
         QStringLiteral("3")},
    };
    return windows;
}

const FigureWindow *windowNamed(const QString &name)
{
    for (const FigureWindow &window : figureWindows()) {
        if (name == QLatin1String(window.name))
            return &window;
    }
    return nullptr;
}

// The figures stored, each by its value: a row written again may give a figure another
// scale on PostgreSQL ("0.50" for "0.5"), which is the same figure.
QString storedFigures(const FigureWindow &window)
{
    static const QRegularExpression trailingZeros(QStringLiteral("(?<=\\d)\\.?0+(?=$|\\|)"));
    static const QRegularExpression fraction(QStringLiteral("^-?\\d+\\.\\d+$"));
    QStringList figures;
    for (const QString &statement : window.stored) {
        QStringList rows = TestDb::rows(statement);
        for (QString &row : rows) {
            QStringList values = row.split(QLatin1Char('|'));
            for (QString &value : values) {
                if (fraction.match(value).hasMatch())
                    value.remove(trailingZeros);
            }
            row = values.join(QLatin1Char('|'));
        }
        figures << rows.join(QLatin1Char('\n'));
    }
    return figures.join(QStringLiteral("\n--\n"));
}

// The figure typed over `shown` on the way: another one of the same kind.
QString otherFigure(const QString &shown)
{
    return shown.startsWith(QLatin1Char('7')) ? QStringLiteral("8") : QStringLiteral("7");
}

// A field of the form as the user meets it.
void passThroughField(QLineEdit *field)
{
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() / 2, field->height() / 2));
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_Tab);
    QApplication::processEvents();
}

void typeIntoField(QLineEdit *field, const QString &text)
{
    typeOver(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
}

QString cellShown(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// The cell's editor opened by its key, and what `text` types into it (nothing for null),
// ended by Tab; the steps its commit starts run.
void editCell(QTableWidget *table, int row, int column, const QString *text)
{
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentCell(row, column);
    QTest::keyClick(table, Qt::Key_F2);
    QApplication::processEvents();
    QWidget *editor = openCellEditor(QApplication::focusWidget());
    QVERIFY2(editor, "no editor opened");
    if (text) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, *text);
    }
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::qWait(50);
    QApplication::processEvents();
}

} // namespace

class TestFigureWalk : public QObject
{
    Q_OBJECT

    DemoProgram program;

    // The window's record shown, after what is changed beneath it.
    Shown showRecord(const FigureWindow &window)
    {
        for (const QString &statement : window.beneath) {
            QString error;
            if (!TestDb::exec(statement, &error))
                qWarning("%s: %s", qPrintable(statement), qPrintable(error));
        }
        QWidget *opened = program.open(window.entry);
        if (!opened)
            return Shown();
        bringIntoView(opened);
        return window.show(opened);
    }

    // "Ok", and what it asked or told: a question answered "Нет" (an estimate's lines kept
    // at their price index), a message closed.
    QStringList pressOk(const Shown &shown)
    {
        DialogAnswerer told({QMessageBox::No, QMessageBox::No, QMessageBox::No});
        QTest::mouseClick(shown.ok, Qt::LeftButton);
        QTest::qWait(100);
        QApplication::processEvents();
        return told.texts;
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }
    void init() { START_DEMO_PROGRAM(program); }
    void cleanup()
    {
        takeErrorDialogWarnings();
        program.stop();
    }

    void figuresStayOnTheirRoads_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("typedBack");
        for (const FigureWindow &window : figureWindows()) {
            // A field by its object name, a cell by its column (named by its title).
            QList<QPair<QString, QString>> fields;
            for (const QString &field : window.fields)
                fields << qMakePair(field, field);
            for (const auto &cell : window.cells)
                fields << qMakePair(QString::number(cell.first), cell.second);
            for (const auto &field : qAsConst(fields)) {
                for (bool typedBack : {false, true})
                    QTest::addRow("%s, %s, %s", window.name, qPrintable(field.second),
                                  typedBack ? "typed and typed back" : "passed through")
                        << QString::fromLatin1(window.name) << field.first << typedBack;
            }
        }
    }

    void figuresStayOnTheirRoads()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(bool, typedBack);
        const FigureWindow &walked = *windowNamed(window);
        const Shown shown = showRecord(walked);
        QVERIFY2(shown.form && shown.ok, "the record is not shown");
        const QString before = storedFigures(walked);
        bool cell = false;
        const int column = field.toInt(&cell);
        if (cell) {
            QVERIFY2(shown.table && shown.row >= 0, "the record's row is not listed");
            const QString figure = cellShown(shown.table, shown.row, column);
            if (typedBack) {
                const QString other = otherFigure(figure);
                editCell(shown.table, shown.row, column, &other);
                editCell(shown.table, shown.row, column, &figure);
            } else {
                editCell(shown.table, shown.row, column, nullptr);
            }
        } else {
            auto *edit = shown.form->findChild<QLineEdit *>(field);
            QVERIFY2(edit, qPrintable(field));
            if (!edit->isEnabled() || edit->isReadOnly())
                QSKIP("the field takes no typing on this record");
            const QString figure = edit->text();
            if (typedBack) {
                typeIntoField(edit, otherFigure(figure));
                typeIntoField(edit, figure);
            } else {
                passThroughField(edit);
            }
        }
        const QStringList told = pressOk(shown);
        QCOMPARE(storedFigures(walked), before);
        if (!told.isEmpty())
            qInfo("told: %s", qPrintable(told.join(QLatin1Char('|'))));
    }

    void wideFigureShownAndKept_data()
    {
        QTest::addColumn<QString>("window");
        // Where every field shows as many places as its column keeps (the expense lines), no
        // stored figure has more.
        for (const FigureWindow &window : figureWindows()) {
            if (!window.wideField.isEmpty())
                QTest::newRow(window.name) << QString::fromLatin1(window.name);
        }
    }

    void wideFigureShownAndKept()
    {
        QFETCH(QString, window);
        const FigureWindow &walked = *windowNamed(window);
        const Shown shown = showRecord(walked);
        QVERIFY2(shown.form && shown.ok, "the record is not shown");
        const QString before = storedFigures(walked);
        if (shown.table) {
            QVERIFY2(shown.row >= 0, "the record's row is not listed");
            QCOMPARE(cellShown(shown.table, shown.row, walked.wideField.toInt()), walked.wideShown);
            editCell(shown.table, shown.row, walked.otherField.toInt(), &walked.otherTyped);
            QCOMPARE(cellShown(shown.table, shown.row, walked.wideField.toInt()), walked.wideShown);
        } else {
            auto *wide = shown.form->findChild<QLineEdit *>(walked.wideField);
            auto *other = shown.form->findChild<QLineEdit *>(walked.otherField);
            QVERIFY(wide && other);
            QCOMPARE(wide->text(), walked.wideShown);
            typeIntoField(other, walked.otherTyped);
            // A figure made of the one typed may follow it; the wide one is no such figure.
            QCOMPARE(wide->text(), walked.wideShown);
        }
        const QStringList told = pressOk(shown);
        const QString after = storedFigures(walked);
        QVERIFY2(after != before, qPrintable(QStringLiteral("nothing stored; told: ") + told.join(QLatin1Char('|'))));
        // The wide figure's digits are stored as they were.
        QString digits = walked.wideShown;
        digits.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY2(after.contains(digits), qPrintable(digits + QStringLiteral(" not in ") + after));
    }
};

START_UP_ROAD_TEST_MAIN(TestFigureWalk)
#include "tst_db_figurewalk.moc"
