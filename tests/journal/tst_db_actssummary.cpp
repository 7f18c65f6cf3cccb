// The acts summary panel offscreen on the fixture: its form, the clearing when shown,
// the loaded table with its reason runs, house totals and "ИТОГО" (collapsed or not,
// "--" for lines without a reason, decimal commas), the criteria that empty it and the
// one that does not, the refused period and the failed load, and the two roads out:
// the printed act and the workbook handed to the spreadsheet program.
#include "journalfixtures.h"
#include "actsfiles.h"

#include "desktopwidth.h"
#include "panelactssummarity.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "russianwords.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

using namespace JournalFixture;

namespace {

using Summary = ShownReport<PanelActsSummarity>;

QWidget *gridWidget(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

} // namespace

class TestActsSummary : public QObject
{
    Q_OBJECT

private:
    ActsFiles::ProgramFolder folder;

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(baseRows() + actsRows());
        QVERIFY(folder.start());
        folder.clearReports();
        setAccountingPeriod(QStringLiteral("2013"), QStringLiteral("2"));
    }

    // The form: inputs in their grid cells, the buttons of the button row disabled until
    // a load, the bold buttons, the lists of single reasons, items and houses.
    void form()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        QGridLayout *grid = p.filterLayout;
        const QList<QWidget *> row0 = {p.lblStartPeriod, p.pnlStartPeriod, p.lblEndPeriod, p.pnlEndPeriod,
                                       p.lblCallReason, p.cmbCallReason, p.lblExpenditure, p.cmbExpenditure,
                                       p.lblHouse,      p.cmbHouse,      p.pbContextSearchAddress};
        for (int column = 0; column < row0.size(); ++column)
            QCOMPARE(gridWidget(grid, 0, column), row0.at(column));
        QCOMPARE(gridWidget(grid, 0, 12), p.chbColour);
        QCOMPARE(gridWidget(grid, 1, 0), p.lblJobs);
        QCOMPARE(gridWidget(grid, 1, 1), p.pnlJobs);
        QCOMPARE(gridWidget(grid, 1, 10), p.pbContextSearchJob);
        QCOMPARE(gridWidget(grid, 1, 12), p.chbCollapseReasons);
        QCOMPARE(p.lblStartPeriod->text(), QStringLiteral("Период с "));
        QCOMPARE(p.lblExpenditure->text(), QStringLiteral("Статья затрат"));
        QCOMPARE(p.chbCollapseReasons->text(), QStringLiteral("Cвернуть причины вызова"));
        QCOMPARE(p.chbCollapseReasons->text().at(0), QLatin1Char('C'));
        QCOMPARE(p.chbColour->focusPolicy(), Qt::NoFocus);
        QCOMPARE(p.pbGoToExcel->text(), QStringLiteral("Акты и сметы в Excel"));
        for (QPushButton *button : {p.pbGoToExcel, p.pbPrint, p.pbContextSearchJob, p.pbContextSearchAddress})
            QCOMPARE(button->font().weight(), 75);
        QVERIFY(p.pbContextSearchJob->property("buttonNoClickByEnter").toBool());
        QCOMPARE(p.pbOkLayout->indexOf(p.pbGoToExcel), p.pbOkLayout->indexOf(p.pbOk) + 1);
        QCOMPARE(p.pbOkLayout->indexOf(p.pbPrint), p.pbOkLayout->indexOf(p.pbGoToExcel) + 1);
        QVERIFY(!p.pbGoToExcel->isEnabled());
        QVERIFY(!p.pbPrint->isEnabled());
        QCOMPARE(p.focusProxy(), p.pbContextSearchJob);
        QCOMPARE(p.cmbCallReason->count(), 3);
        QCOMPARE(p.cmbExpenditure->count(), 4);
        QCOMPARE(p.cmbHouse->count(), 3);
        QCOMPARE(p.cmbHouse->itemText(0), QStringLiteral("пр. Мира д. 5"));
        QCOMPARE(p.table->horizontalHeaderItem(12)->text(), QStringLiteral("Отработанное\nвремя"));
        for (int c : {13, 14, 15})
            QVERIFY(p.table->isColumnHidden(c));
    }

    // Alt+R loads the summary anew with its criteria, the current row kept on its line (or
    // its total) when another user deleted a line listed above it; a line no longer listed
    // is said, naming it, and the row now at its place is current.
    void altRKeepsTheRowOnItsLine()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        p.chbCollapseReasons->setChecked(false);
        s.load();
        const QStringList numbers = s.column(1);
        const int row = numbers.indexOf(QStringLiteral("107"));
        QVERIFY(row > numbers.indexOf(QStringLiteral("102")));
        p.table->setFocus(Qt::OtherFocusReason);
        p.table->setCurrentCell(row, 7);
        asOtherUser(QStringLiteral("DELETE FROM ZV_Order_Lines WHERE line_key = 21"));
        {
            DialogAnswerer answerer;
            QTest::keyClick(p.table, Qt::Key_R, Qt::AltModifier);
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join('|')));
        }
        QVERIFY(!s.column(1).contains(QStringLiteral("102")));
        QCOMPARE(s.column(1).value(p.table->currentRow()), QStringLiteral("107"));
        QCOMPARE(p.table->currentColumn(), 7);

        const QString job = p.table->item(p.table->currentRow(), 7)->text();
        const int place = p.table->currentRow();
        asOtherUser(QStringLiteral("DELETE FROM ZV_Order_Lines WHERE line_key = 71"));
        DialogAnswerer answerer;
        QTest::sendKeyEvent(QTest::Click, p.table, Qt::Key(0x41A), QStringLiteral("к"), Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("Строку «№107, %1» удалил или изменил другой пользователь.").arg(job)});
        QCOMPARE(p.table->currentRow(), place);

        // A total row stays current by its words, its figures changed.
        const QString total = QStringLiteral("Итого по дому ул. Ленина д. 10");
        p.table->setCurrentCell(s.column(4).indexOf(total), 4);
        asOtherUser(QStringLiteral("DELETE FROM ZV_Order_Lines WHERE line_key = 11"));
        QTest::keyClick(p.table, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(!s.column(1).contains(QStringLiteral("101")));
        QCOMPARE(s.column(4).value(p.table->currentRow()), total);
    }

    // Shown (and by Esc): the current period, nothing chosen, reasons collapsed, no rows,
    // the focus in the start year.
    void clearing()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        QCOMPARE(p.pnlStartPeriod->periodText(), QStringLiteral("201302"));
        QCOMPARE(p.pnlEndPeriod->periodText(), QStringLiteral("201302"));
        QVERIFY(p.chbCollapseReasons->isChecked());
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        p.cmbHouse->select(QStringLiteral("1"));
        p.chbColour->setChecked(true);
        s.load();
        QVERIFY(p.table->rowCount() > 0);
        QTest::keyClick(p.cmbCallReason, Qt::Key_Escape);
        QCOMPARE(p.table->rowCount(), 0);
        QCOMPARE(p.table->totalTable->rowCount(), 0);
        QCOMPARE(p.cmbHouse->currentCode(), QString());
        QVERIFY(!p.chbColour->isChecked());
        QVERIFY(p.chbCollapseReasons->isChecked());
        QCOMPARE(p.pnlStartPeriod->periodText(), QStringLiteral("201302"));
        QCOMPARE(QApplication::focusWidget(), p.pnlStartPeriod->edYear);
    }

    // November 2012 to February 2013, reasons shown: each house under its total, each run
    // of one reason under its subtotal (the same reason twice when another lies between,
    // "--" without a reason), "ИТОГО" with the sums in the totals row. The line of a job
    // gone from the directory (order 108) is listed under the job's code and summed, as
    // the act prints it.
    void reasonRuns()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        p.chbCollapseReasons->click();
        QVERIFY(!p.chbCollapseReasons->isChecked());
        s.load();
        QCOMPARE(s.column(4), (QStringList{"Итого по дому пр. Мира д. 5", "", "пр. Мира д. 5",
                                           "Итого по дому ул. Ленина д. 2", "", "ул. Ленина д. 2, кв.15", "",
                                           "ул. Ленина д. 2", "", "ул. Ленина д. 2", "Итого по дому ул. Ленина д. 10",
                                           "", "ул. Ленина д. 10", "ул. Ленина д. 10"}));
        QCOMPARE(s.column(5), (QStringList{"", "--", "", "", "Течь в квартире", "Течь в квартире", "Засор канализации",
                                           "Засор канализации", "Течь в квартире", "Течь в квартире", "",
                                           "Холодные радиаторы", "Холодные радиаторы", "Холодные радиаторы"}));
        QCOMPARE(s.column(0), (QStringList{"", "", "1", "", "", "2", "", "3", "", "4", "", "", "5", "6"}));
        QCOMPARE(s.column(1).at(13), QStringLiteral("108"));
        QCOMPARE(s.column(7).at(13), QStringLiteral("работа с кодом 99 (нет в списке)"));
        QVERIFY(sameAmount(s.column(10).at(10), QStringLiteral("305.25")));
        QCOMPARE(s.column(1).at(5), QStringLiteral("101"));
        QCOMPARE(s.column(2).at(5), QStringLiteral("20.11.2012"));
        QCOMPARE(s.column(3).at(5), QStringLiteral("20.11.2012"));
        QCOMPARE(s.column(6).at(5), QStringLiteral("1.1"));
        QCOMPARE(s.column(8).at(5), QStringLiteral("шт"));
        QVERIFY(sameAmount(s.column(10).at(3), QStringLiteral("310.5")));
        QVERIFY(sameAmount(s.column(10).at(8), QStringLiteral("10")));
        QCOMPARE(s.totals(4), QStringList{"ИТОГО"});
        QVERIFY(sameAmount(s.totals(10).value(0), QStringLiteral("665.75")));
        QVERIFY(p.pbPrint->isEnabled());
        QVERIFY(p.pbGoToExcel->isEnabled());
    }

    // Collapsed: only the house totals and "ИТОГО".
    void collapsed()
    {
        Summary s;
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        s.load();
        QCOMPARE(s.column(4), (QStringList{"Итого по дому пр. Мира д. 5", "пр. Мира д. 5",
                                           "Итого по дому ул. Ленина д. 2", "ул. Ленина д. 2, кв.15",
                                           "ул. Ленина д. 2", "ул. Ленина д. 2", "Итого по дому ул. Ленина д. 10",
                                           "ул. Ленина д. 10", "ул. Ленина д. 10"}));
        QCOMPARE(s.column(5).filter(QStringLiteral("--")), QStringList());
        QCOMPARE(s.totals(4), QStringList{"ИТОГО"});
    }

    // An order whose house is gone from the houses is listed after the other houses, the
    // house marked «нет в списке», and counted in its house total and in "ИТОГО".
    void goneHouse()
    {
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 1;\n");
        Summary s;
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        s.load();
        QCOMPARE(s.column(4), (QStringList{"Итого по дому пр. Мира д. 5", "пр. Мира д. 5",
                                           "Итого по дому ул. Ленина д. 10", "ул. Ленина д. 10", "ул. Ленина д. 10",
                                           "Итого по дому нет в списке", "нет в списке, кв.15", "нет в списке",
                                           "нет в списке"}));
        QVERIFY(sameAmount(s.column(10).at(5), QStringLiteral("310.5")));
        QCOMPARE(s.totals(4), QStringList{"ИТОГО"});
        QVERIFY(sameAmount(s.totals(10).value(0), QStringLiteral("665.75")));
    }

    // Volume, sum, materials and working time of the lines show a decimal comma; the
    // totals row shows commas throughout.
    void decimalCommas()
    {
        Summary s;
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        s.load();
        const int line = s.column(1).indexOf(QStringLiteral("101"));
        QVERIFY(s.column(10).at(line).startsWith(QStringLiteral("100,5")));
        QVERIFY(s.column(12).at(line).startsWith(QStringLiteral("1,5")));
        const int other = s.column(1).indexOf(QStringLiteral("103"));
        QVERIFY(s.column(10).at(other).startsWith(QStringLiteral("300,25")));
        QVERIFY(s.totals(10).value(0).startsWith(QStringLiteral("665,75")));
        QVERIFY(s.totals(12).value(0).startsWith(QStringLiteral("7,25")));
        QVERIFY(!s.totals(10).value(0).contains(QLatin1Char('.')));
    }

    // The sums and materials of the lines, the reason subtotals, the house totals and
    // "ИТОГО" in kopecks, and the very figures the act and the lines' work orders print,
    // each line once: 1.505 and 10.005 of one order show as its work order prints them
    // (1,50 and 10,01), the halves of two jobs of one name that tie as they do (2,66 and
    // 2,65), a job with two plan lines once; the house's materials as the printed 440,09,
    // not a figure of three decimals.
    void figuresAsTheActPrintsThem()
    {
        TESTDB_EXEC(kopeckOrders());
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.setPeriods(QStringLiteral("2013"), QStringLiteral("1"), QStringLiteral("2013"), QStringLiteral("1"));
        p.ContextAddress(QStringLiteral("1"));
        p.chbCollapseReasons->click();
        s.load();
        // A figure as it reads, whatever the blanks between its thousands.
        auto figure = [](QString text) {
            text.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
            return text.replace(QLatin1Char(','), QLatin1Char('.'));
        };
        QHash<QString, QStringList> materials;
        QHash<QString, QHash<QString, QStringList>> lines;
        for (int row = 0; row < p.table->rowCount(); ++row) {
            for (const int column : {10, 11}) {
                const QString shown = figure(s.column(column).at(row));
                QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(shown).hasMatch(),
                         qPrintable(QStringLiteral("row %1, column %2: %3").arg(row).arg(column).arg(shown)));
            }
            if (s.column(0).at(row).isEmpty())
                continue;
            const QString order = s.column(1).at(row);
            const QString line = lineByVolume(figure(s.column(9).at(row)));
            QVERIFY2(!lines[order].contains(line), qPrintable(order + ": " + line));
            lines[order].insert(line, {figure(s.column(11).at(row)), figure(s.column(10).at(row))});
            materials[order] << figure(s.column(11).at(row));
        }
        for (const int order : {40, 41, 42, 43}) {
            int listed = 0;
            const QHash<QString, QStringList> workOrder = workOrderLines(order, &listed);
            QCOMPARE(workOrder.size() - 1, listed);
            const QHash<QString, QStringList> shown = lines.value(QString::number(100 + order));
            for (auto line = workOrder.cbegin(); line != workOrder.cend(); ++line) {
                if (!line.key().isEmpty())
                    QCOMPARE(shown.value(line.key()), line.value());
            }
        }
        QCOMPARE(materials.value(QStringLiteral("140")), (QStringList{"10.01", "1.50", "0.01"}));
        QCOMPARE(materials.value(QStringLiteral("142")), (QStringList{"2.66", "2.65"}));
        QCOMPARE(materials.value(QStringLiteral("143")), QStringList{"2.51"});
        const int house = s.column(4).indexOf(QStringLiteral("Итого по дому ул. Ленина д. 2"));
        QVERIFY(house >= 0);
        QCOMPARE(figure(s.column(11).at(house)), QStringLiteral("440.09"));
        QCOMPARE(figure(s.totals(11).value(0)), QStringLiteral("440.09"));
        QCOMPARE(figure(s.totals(10).value(0)), QStringLiteral("4028.48"));
    }

    void criteria_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("orders");
        QTest::newRow("house") << "house" << QStringList{"101", "102", "107"};
        QTest::newRow("reason") << "reason" << QStringList{"101", "107"};
        QTest::newRow("item") << "item" << QStringList{"104", "103", "108"};
        QTest::newRow("section of the directory: its own key only") << "section" << QStringList();
        QTest::newRow("job") << "job" << QStringList{"104", "102"};
    }

    // Each criterion empties a loaded table and disables the buttons; the next load
    // lists its lines only.
    void criteria()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, orders);
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        s.load();
        QVERIFY(p.table->rowCount() > 0);
        if (input == QLatin1String("house"))
            p.ContextAddress(QStringLiteral("1"));
        else if (input == QLatin1String("reason"))
            p.cmbCallReason->select(QStringLiteral("4"));
        else if (input == QLatin1String("item"))
            p.cmbExpenditure->select(QStringLiteral("1"));
        else if (input == QLatin1String("section"))
            p.ContextJob(QStringLiteral("1"));
        else
            p.ContextJob(QStringLiteral("3"));
        QCOMPARE(p.table->rowCount(), 0);
        QCOMPARE(p.table->totalTable->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
        QVERIFY(!p.pbGoToExcel->isEnabled());
        s.load();
        QStringList listed;
        for (int row = 0; row < p.table->rowCount(); ++row)
            if (!s.column(0).at(row).isEmpty())
                listed << s.column(1).at(row);
        QCOMPARE(listed, orders);
        QVERIFY(p.pbPrint->isEnabled());
        // A chosen reason keeps the workbook disabled: its groups are the reasons'.
        QCOMPARE(p.pbGoToExcel->isEnabled(), input != QLatin1String("reason"));
    }

    void unchangedPeriodKeepsTheReport_data()
    {
        QTest::addColumn<bool>("endYear");
        QTest::addColumn<bool>("typedAsItWas");
        QTest::newRow("back to the tab, the start year left by a click in the table") << false << false;
        QTest::newRow("the start year typed as it was, Enter") << false << true;
        QTest::newRow("the end year typed as it was, Enter") << true << true;
    }

    // Back from another tab the focus is in the start year: leaving it, or typing the year it
    // shows, changes no criterion, and the report stays with its buttons; a year typed
    // otherwise still empties it.
    void unchangedPeriodKeepsTheReport()
    {
        QFETCH(bool, endYear);
        QFETCH(bool, typedAsItWas);
        Summary s;
        PanelActsSummarity &p = s.panel;
        QVERIFY(QTest::qWaitForWindowActive(&p));
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        s.load();
        const int rows = p.table->rowCount();
        QVERIFY(rows > 0);
        QVERIFY(p.pbPrint->isEnabled());
        p.SetFocusFromMain();
        QSelLineEdit *year = endYear ? p.pnlEndPeriod->edYear : p.pnlStartPeriod->edYear;
        if (endYear)
            static_cast<QWidget *>(year)->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(year->hasFocus());
        if (typedAsItWas) {
            QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(year, endYear ? QStringLiteral("2013") : QStringLiteral("2012"));
            QVERIFY(year->isModified());
            QTest::keyClick(year, Qt::Key_Return);
        }
        const QRect cell = p.table->visualRect(p.table->model()->index(0, 1));
        QTest::mouseClick(p.table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTRY_VERIFY(!year->hasFocus());
        QCOMPARE(p.table->rowCount(), rows);
        QVERIFY(p.pbPrint->isEnabled());
        QVERIFY(p.pbGoToExcel->isEnabled());

        static_cast<QWidget *>(year)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year, QStringLiteral("2011"));
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(p.table->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
    }

    // The colour of the print is no criterion of the table; the collapse is.
    void checkBoxes()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.load();
        const int rows = p.table->rowCount();
        p.chbColour->click();
        QCOMPARE(p.table->rowCount(), rows);
        QVERIFY(p.pbPrint->isEnabled());
        s.setPeriods(QStringLiteral("2012"), QStringLiteral("11"), QStringLiteral("2013"), QStringLiteral("2"));
        s.load();
        QVERIFY(p.table->rowCount() > 0);
        p.chbCollapseReasons->click();
        QCOMPARE(p.table->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
    }

    // A start after the end: the warning, no load, the buttons disabled.
    void periodOrder()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.setPeriods(QStringLiteral("2013"), QStringLiteral("5"), QStringLiteral("2013"), QStringLiteral("3"));
        DialogAnswerer answerer;
        s.load();
        QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
        QCOMPARE(answerer.texts, QStringList{"Начальный период должен быть раньше конечного! Отчет не сформирован."});
        QCOMPARE(p.table->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
        QVERIFY(!p.pbGoToExcel->isEnabled());
        // Whole years without months.
        p.pnlStartPeriod->setPeriod(QStringLiteral("2013"), QString());
        p.pnlEndPeriod->setPeriod(QStringLiteral("2013"), QString());
        s.load();
        QCOMPARE(answerer.titles.size(), 1);
        QCOMPARE(s.column(1).filter(QRegularExpression(QStringLiteral("^10[0-9]$"))),
                 (QStringList{"104", "105", "103", "108"}));
    }

    // A statement that fails is reported; nothing can be printed after it.
    void failedLoad()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        TESTDB_EXEC("DROP TABLE zv_measures");
        DialogAnswerer answerer;
        s.load();
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QCOMPARE(p.table->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
        QVERIFY(!p.pbGoToExcel->isEnabled());
    }

    void print_data()
    {
        QTest::addColumn<bool>("withoutBreaks");
        QTest::newRow("pages") << false;
        QTest::newRow("without page breaks") << true;
    }

    // "Печать": the dialog with copies and options, none marked; the act of the criteria
    // goes to the chosen output, broken into pages unless the option says otherwise.
    void print()
    {
        QFETCH(bool, withoutBreaks);
        TESTDB_EXEC(sixtyLines("2013-02-15"));
        Summary s;
        PanelActsSummarity &p = s.panel;
        s.load();
        ActsFiles::StandInOffice office;
        PrintDialogDriver driver(ActionExcelShow, withoutBreaks ? OptionNoPageBreaks : 0);
        QTest::mouseClick(p.pbPrint, Qt::LeftButton);
        QCOMPARE(driver.title, QStringLiteral("Акты выполненных работ"));
        QCOMPARE(driver.markedAtStart, 0);
        QVERIFY(driver.copiesShown);
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("Reports/Acts_201302.xml"))));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(office.received()), 10000);
        const QStringList setups = ActsFiles::pageSetups(office.received());
        QCOMPARE(setups.size(), 1);
        const QStringList parts = setups.first().split(QLatin1Char('|'));
        QCOMPARE(parts.value(0), QStringLiteral("Acts"));
        QCOMPARE(parts.value(1), QStringLiteral("9"));
        QCOMPARE(parts.value(2).isEmpty(), withoutBreaks);
    }

    // A summary of whole years (no month) is listed, but its act needs the months: said
    // before the print dialog, nothing written.
    void printOfWholeYearsAsksForMonths()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        p.pnlStartPeriod->setPeriod(QStringLiteral("2013"), QString());
        p.pnlEndPeriod->setPeriod(QStringLiteral("2013"), QString());
        s.load();
        QVERIFY(p.pbPrint->isEnabled());
        PrintDialogDriver driver(ActionNone);
        DialogAnswerer answerer;
        QTest::mouseClick(p.pbPrint, Qt::LeftButton);
        QTRY_COMPARE(answerer.texts,
                     QStringList{"Укажите год и месяц начального и конечного периодов. Отчет не сформирован."});
        QCOMPARE(driver.title, QString());
        QCOMPARE(QDir(folder.filePath(QStringLiteral("Reports"))).entryList(QDir::Files), QStringList());
    }

    // A cancelled dialog prints nothing.
    void printCancelled()
    {
        Summary s;
        s.load();
        PrintDialogDriver driver(ActionNone);
        QTest::mouseClick(s.panel.pbPrint, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Reports/Acts_201302.xml"))));
    }

    // "Акты и сметы в Excel": the workbook, every sheet on A4, handed to the spreadsheet
    // program without a dialog.
    void workbook()
    {
        TESTDB_EXEC(sixtyLines("2013-02-15"));
        Summary s;
        s.load();
        ActsFiles::StandInOffice office;
        QTest::mouseClick(s.panel.pbGoToExcel, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("Reports/Acts_Full_201302.xml"))));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(office.received()), 10000);
        QStringList names;
        for (const QString &setup : ActsFiles::pageSetups(office.received())) {
            const QStringList parts = setup.split(QLatin1Char('|'));
            names << parts.value(0);
            QCOMPARE(parts.value(1), QStringLiteral("9"));
            // The sixty lines of February break the whole act and its reason's act.
            if (parts.value(0) == QStringLiteral("общ") || parts.value(0) == QStringLiteral("Водоснабжение и канализ… (акт)"))
                QVERIFY2(!parts.value(2).isEmpty(), qPrintable(setup));
        }
        // Heating has no line in February: no sheets of its own; the line without a
        // reason has the sheets of the reasons in no group.
        QCOMPARE(names, (QStringList{"общ", "смет", "проверка", "Водоснабжение и канализ… (акт)",
                                     "Водоснабжение и канализ… (смет)", "Без группы (акт)", "Без группы (смет)"}));
    }

    // The searches: a chosen house and job become the criteria; a cancelled house search
    // clears the house.
    void searches()
    {
        Summary s;
        PanelActsSummarity &p = s.panel;
        p.ContextAddress(QStringLiteral("2"));
        QCOMPARE(p.cmbHouse->currentText(), QStringLiteral("ул. Ленина д. 10"));
        p.ContextAddress(QString());
        QCOMPARE(p.cmbHouse->currentCode(), QString());
        p.ContextJob(QStringLiteral("2"));
        QCOMPARE(p.pnlJobs->currentKey(), QStringLiteral("2"));
        p.ContextJob(QString());
        QCOMPARE(p.pnlJobs->currentKey(), QString());
    }
};

VELMORA_TEST_MAIN(TestActsSummary)
#include "tst_db_actssummary.moc"
