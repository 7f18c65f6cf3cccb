// The regular-works panel as the user meets it: the dock opened from the menu, the default
// firms and period, the list of the house's orders in the period with its sorting, the
// search windows, the layouts of a narrow and a wide desktop and the keyboard.
#include "regularworkharness.h"

#include "desktopwidth.h"
#include "dlgcontextsearch.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcontextsearch.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QStandardItemModel>

using namespace RegularWorkTest;

// Qt Test calls the private slots as tests, and a slot with a matching _data slot runs once for
// each of its rows. A failed QCOMPARE or QVERIFY returns from the slot at once, so anything that
// must be undone belongs in cleanup() or in a destructor, not at the end of a test.
class TestRegularWorkPanel : public QObject
{
    Q_OBJECT

private:
    // Made by the tests themselves, after they have written their rows and set the desktop width,
    // because the panel is checked as it stands right after construction. cleanup() destroys it,
    // so no panel lives on into the next init().
    std::unique_ptr<RegularWorkForm> form;

    // Clicks the middle of a column's header with a real mouse event, so sorting goes the way a
    // user's click does. The column must be visible and the table must hold a row, since scrolling
    // needs a valid index in row 0.
    void clickHeader(int column)
    {
        QPopTableView *table = form->panel->tblReference;
        // Scrolling comes before the position is read: a section scrolled out of sight has a
        // position outside the viewport, and the click would miss it.
        table->scrollTo(table->model()->index(0, column));
        QHeaderView *header = table->horizontalHeader();
        // The position is relative to the header's viewport, which is why the click goes to that
        // viewport and not to the header. A section starting at 300 and 80 wide is clicked at x =
        // 340.
        const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                           header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QApplication::processEvents();
    }

    // Finds the search window among the application's top-level widgets, as the panel gives the
    // tests no pointer to it. Returns the first visible one, or null when there is none; callers
    // poll it with QTRY_VERIFY both to await the opening and to await the closing.
    static DlgContextSearch *openSearch()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Hidden windows stay in topLevelWidgets() until they are destroyed, so without the
            // visibility test a dismissed search would still count as open.
            if (auto *search = qobject_cast<DlgContextSearch *>(widget); search && search->isVisible())
                return search;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        initMonthNames();
        registerShellResources();
        registerBuiltInWindows();
    }

    // Runs before each test and each data row. Tests delete firms, houses, reasons and plans, so
    // they count on the fixture being loaded anew here.
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        // The default period expected by the tests follows from these two values: with October
        // 2013 as the current month it is 201311 to 201312. Changing them means changing those
        // expectations too.
        currentYear = QStringLiteral("2013");
        currentMonth = QStringLiteral("10");
    }

    void cleanup()
    {
        // The form goes first, while the database is still open and the desktop width is still the
        // one it was built with.
        form.reset();
        // Done here and not in layouts(), so that a row failing midway does not leave its width to
        // the tests after it.
        setAvailableDesktopWidth(0);
    }

    void cleanupTestCase() { TestDb::closeMain(); }

    // Operations → "Наряды для регулярных работ" opens the dock with the panel, the
    // default period and the single customer and contractor, the start year focused;
    // bringing its tab to the front focuses the year again.
    void opensFromTheMenu()
    {
        MainWindow window(nullptr);
        window.show();
        // A widget holds the keyboard focus only inside the active window, so the focus checks
        // below need this.
        QApplication::setActiveWindow(&window);
        window.ui->actRegularWork->trigger();
        // panelCodes and dockWidgets run in parallel: the position of code "6" in the first is the
        // position of its dock in the second. The check that follows keeps a missing code, -1,
        // from being used as an index.
        const int index = window.panelCodes.indexOf(QStringLiteral("6"));
        QVERIFY(index >= 0);
        QCOMPARE(window.dockWidgets.at(index)->windowTitle(), QStringLiteral("Наряды для регулярных работ"));
        auto *panel = qobject_cast<PanelRegularWork *>(window.dockWidgets.at(index)->widget());
        QVERIFY(panel);
        QCOMPARE(panel->pnlPeriodStart->periodText(), QStringLiteral("201311"));
        QCOMPARE(panel->pnlPeriodEnd->periodText(), QStringLiteral("201312"));
        QCOMPARE(panel->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->cmbServiceFirm->currentCode(), QStringLiteral("2"));
        QLineEdit *year = panel->pnlPeriodStart->edYear;
        // Waits, because the focus may arrive only once events have been processed after the dock
        // is shown.
        QTRY_VERIFY(RegularWorkForm::holdsFocus(year));
        // Position 4 is just behind the four digits of the year.
        QCOMPARE(year->cursorPosition(), 4);

        // Takes the focus away from the year, or the next check would pass without the signal
        // doing anything. The qualified name picks QWidget's own setFocus whatever the field's
        // class declares under that name.
        panel->edVolume->QWidget::setFocus(Qt::OtherFocusReason);
        emit window.setFocusRegularWork();
        // No waiting here, unlike the first time: the focus has to be back by the time the emit
        // returns.
        QVERIFY(RegularWorkForm::holdsFocus(year));
        // Triggering the action again must reuse the open panel, so the code is still listed once.
        window.ui->actRegularWork->trigger();
        QCOMPARE(window.panelCodes.count(QStringLiteral("6")), 1);
    }

    // Each pair is (firm_code, contractor_type), where type 0 makes a customer and type 1 a
    // contractor. A firm is proposed only when it is the single one of its type: with (1, 0), (3,
    // 0), (2, 1) the customer stays blank and the contractor is 2. The two sides are decided
    // independently.
    void defaultFirms_data()
    {
        QTest::addColumn<QString>("contractors");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("contractor");
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("one of each") << "(1, 0), (2, 1)" << "1" << "2";
        QTest::newRow("two of each") << "(1, 0), (3, 0), (2, 1), (4, 1)" << "" << "";
        QTest::newRow("two customers, one contractor") << "(1, 0), (3, 0), (2, 1)" << "" << "2";
        // A firm deleted with its role left is never proposed; the one left of two is.
        QTest::newRow("the contractor gone") << "(1, 0), (9, 1)" << "1" << "";
        QTest::newRow("one of two customers gone") << "(9, 0), (1, 0), (2, 1)" << "1" << "2";
    }

    void defaultFirms()
    {
        QFETCH(QString, contractors);
        QFETCH(QString, customer);
        QFETCH(QString, contractor);
        // The fixture's own roles have to go first, or they would add to the row's pairs and
        // change how many firms of a type there are.
        TESTDB_EXEC("DELETE FROM zv_contractors;\n");
        // With no pairs the statement would end in a bare VALUES, which is not valid SQL, so the
        // table is just left empty.
        if (!contractors.isEmpty())
            TESTDB_EXEC(QStringLiteral("INSERT INTO zv_contractors (firm_code, contractor_type) VALUES %1;\n").arg(contractors));
        form.reset(new RegularWorkForm);
        QCOMPARE(form->panel->cmbUK->currentCode(), customer);
        QCOMPARE(form->panel->cmbServiceFirm->currentCode(), contractor);
    }

    // The list holds the orders of the chosen house and attributes whose month lies in the
    // period, across the year end; without a house, the orders that have none.
    void listedOrders()
    {
        // The third argument is the house, 0 meaning none. Against a period of November 2013 to
        // February 2014, order 61 is a day too early, 62 falls on the first day, 63 on the last,
        // and 64 is in the month after. Order 65 is in the period but belongs to house 2, and 60
        // has no house.
        TESTDB_EXEC(insertOrderSql(60, QDate(2013, 11, 4), 0) + insertOrderSql(61, QDate(2013, 10, 31), 1)
                    + insertOrderSql(62, QDate(2013, 11, 1), 1) + insertOrderSql(63, QDate(2014, 2, 28), 1)
                    + insertOrderSql(64, QDate(2014, 3, 3), 1) + insertOrderSql(65, QDate(2013, 12, 2), 2));
        // Order 66 matches house 1 and the period but has call reason 6, so it shows up only once
        // the reason is no longer chosen.
        TESTDB_EXEC("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, UK_code, "
                    "ServiseFirm_code, call_reason, service_code, expenditure_code) "
                    "VALUES (66, '" + dbDate(QDate(2013, 12, 2)) + "', '66', 1, 1, 2, 6, 1, 1);\n");
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        panel->cmbCallReason->select(QStringLiteral("5"));
        panel->cmbService->select(QStringLiteral("1"));
        panel->cmbExpenditure->select(QStringLiteral("1"));
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        // Order 65 is also in the period, yet it is absent: an empty house means orders without a
        // house, not orders of any house.
        QCOMPARE(form->listKeys(), QStringList{"60"});
        panel->cmbHouse->select(QStringLiteral("1"));
        QCOMPARE(form->listKeys(), (QStringList{"62", "63"}));
        QCOMPARE(form->listColumn(RegularWorkListDate), (QStringList{"01.11.2013", "28.02.2014"}));
        QCOMPARE(form->listColumn(RegularWorkListHouse), (QStringList{"ул. Ленина д. 12", "ул. Ленина д. 12"}));
        // An empty reason works differently from an empty house: it lifts the condition. Order 66
        // of 2 December then takes its place by date between 62 and 63.
        panel->cmbCallReason->select(QString());
        QCOMPARE(form->listKeys(), (QStringList{"62", "66", "63"}));
        // Choosing a listed order changes no input.
        QTest::mouseClick(panel->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier,
                          panel->tblReference->visualRect(panel->tblReference->model()->index(0, 2)).center());
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->pnlPeriodStart->periodText(), QStringLiteral("201311"));
    }

    // A house another user deleted while its orders are listed: the list read again keeps
    // them, the house marked «нет в списке».
    void ordersOfAGoneHouse()
    {
        TESTDB_EXEC(insertOrderSql(65, QDate(2013, 12, 2), 2));
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        panel->cmbHouse->select(QStringLiteral("2"));
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        QCOMPARE(form->listKeys(), QStringList{"65"});
        // Deleted behind the panel's back, after the house was chosen and its orders were listed;
        // the panel learns of it only when it reads again.
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 2;\n");
        // Moving the start from November to December changes the period and so makes the list be
        // read again, while order 65 of 2 December stays inside it.
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("12"), QStringLiteral("2014"), QStringLiteral("2"));
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(form->listKeys(), QStringList{"65"});
        QCOMPARE(form->listColumn(RegularWorkListHouse), QStringList{"нет в списке"});
        // Column 0 is hidden and holds the order's date, number and house in one text, so the mark
        // has to appear there as well.
        QCOMPARE(form->listColumn(0), QStringList{"02.12.2013, №65 / нет в списке"});
    }

    // A call reason or a plan gone since its orders were made: the list keeps them, what is
    // gone marked «нет в списке» beside the orders whose reason and plan are there.
    void ordersOfAGoneReasonOrPlan()
    {
        // Orders come with reason 5 unless changed. Order 65 keeps it and gets plan 7, and both
        // are then deleted; order 66 gets reason 6 and plan 8, which remain. One listing therefore
        // shows a gone and a present value side by side. The orders are pointed at the plans
        // before plan 7 is deleted.
        TESTDB_EXEC(insertOrderSql(65, QDate(2013, 12, 2), 2) + insertOrderSql(66, QDate(2013, 12, 3), 2)
                    + "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code) VALUES (7, '"
                    + dbDate(QDate(2013, 11, 1)) + "', '2', 2);\n"
                    + "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code) VALUES (8, '"
                    + dbDate(QDate(2013, 11, 15)) + "', '3', 2);\n"
                    + "UPDATE ZV_Orders SET plan_key = 7 WHERE order_key = 65;\n"
                    + "UPDATE ZV_Orders SET plan_key = 8, call_reason = 6 WHERE order_key = 66;\n"
                    + "DELETE FROM zv_call_reasons WHERE reason_key = 5;\n"
                    + "DELETE FROM zv_work_plans WHERE plan_key = 7;\n");
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        // The two orders have different reasons, so they can be listed together only while none is
        // chosen.
        panel->cmbCallReason->select(QString());
        panel->cmbHouse->select(QStringLiteral("2"));
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        QCOMPARE(form->listKeys(), (QStringList{"65", "66"}));
        QCOMPARE(form->listColumn(RegularWorkListReason), (QStringList{"нет в списке", "Засор канализации"}));
        QCOMPARE(form->listColumn(RegularWorkListPlan), (QStringList{"нет в списке", "15.11.2013, №3"}));
    }

    // "ascending" holds the order keys expected after the first click. By plan the sums are 100,
    // 99.55 and 1000 for orders 70, 71 and 72, giving 71, 70, 72; by fact they are 10, 1000 and
    // 9.55, giving 72, 70, 71. The date row equals the order before any click, so there it is the
    // second click that shows the sorting at work.
    void sortsByHiddenColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("date") << int(RegularWorkListDate) << QStringList{"70", "71", "72"};
        QTest::newRow("sum by plan") << int(RegularWorkListSumPlan) << QStringList{"71", "70", "72"};
        QTest::newRow("sum by fact") << int(RegularWorkListSumFact) << QStringList{"72", "70", "71"};
        QTest::newRow("house") << int(RegularWorkListHouse) << QStringList{"72", "71", "70"};
    }

    void sortsByHiddenColumns()
    {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        // Their texts order otherwise: "02.12.2013" before "04.11.2013", "100" before "99.55"
        // and "10" before "9.55" (as SQLite writes rounded numbers: "100.0", "99.55").
        TESTDB_EXEC(insertOrderSql(70, QDate(2013, 11, 4), 1, "100", "10")
                    + insertOrderSql(71, QDate(2013, 12, 2), 1, "99.55", "1000")
                    + insertOrderSql(72, QDate(2014, 1, 9), 1, "1000", "9.55"));
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        form->fill(QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("1"));
        // Fixes the starting order, which the house row relies on when it writes sort keys by row
        // number.
        QCOMPARE(form->listKeys(), (QStringList{"70", "71", "72"}));
        if (column == RegularWorkListHouse) {
            // One house is listed at a time: its sort key is made to differ here.
            auto *model = qobject_cast<QStandardItemModel *>(form->panel->tblReference->model());
            // Rows 0, 1 and 2 hold orders 70, 71 and 72 and get "c", "b" and "a", so ascending
            // order turns them into 72, 71, 70. The visible house text stays the same in all three
            // rows, which proves that the hidden key decides.
            for (int row = 0; row < 3; ++row)
                model->item(row, RegularWorkListHouseSort)->setText(QString(QChar('c' - row)));
        }
        clickHeader(column);
        QCOMPARE(form->listKeys(), ascending);
        clickHeader(column);
        // A plain reversal is enough because no two orders share a sort value; with ties the
        // descending order might differ from it.
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(form->listKeys(), ascending);
    }

    // The priorities are named as the order list names them, and a click on "Приоритет"
    // orders them by rank (высокий, средний, низкий), not by their names.
    void prioritiesNamedAndRanked()
    {
        // A desktop wide enough for the priority's column.
        struct WideDesktop
        {
            // The width must be set before the form is built. The destructor puts it back even
            // when a check returns early.
            WideDesktop() { setAvailableDesktopWidth(1920); }
            ~WideDesktop() { setAvailableDesktopWidth(0); }
        } wide;
        // Orders 70, 71 and 72 get priorities 2, 0 and 1, shown as низкий, высокий and средний. By
        // rank that sorts to 71, 72, 70, while by name it would be 71, 70, 72, so the two ways
        // cannot be mistaken for each other.
        const QStringList priorities = {"2", "0", "1"};
        for (int i = 0; i < priorities.size(); ++i)
            TESTDB_EXEC(insertOrderSql(70 + i, QDate(2013, 11, 4 + i), 1)
                        + QStringLiteral("UPDATE ZV_Orders SET priority = %1 WHERE order_key = %2;\n")
                              .arg(priorities.at(i), QString::number(70 + i)));
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        form->fill(QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(form->listColumn(RegularWorkListPriority), (QStringList{"низкий", "высокий", "средний"}));
        clickHeader(RegularWorkListPriority);
        QCOMPARE(form->listKeys(), (QStringList{"71", "72", "70"}));
    }

    // "Номер" orders the numbers by their figures (3 before 10 and 100), as the list's own
    // order does within a date, not by their texts ("10" before "3"); a second click
    // reverses it.
    void numberHeaderSortsByTheFigures()
    {
        // The dates are deliberately out of step with the numbers. By date the keys come as 70,
        // 73, 71, 74, 72; by number they come as 3, 10, 12-А, 100, Б-2, which is 71, 70, 72, 74,
        // 73. "12-А" goes by its leading 12, and "Б-2", which starts with a letter, comes after
        // the numbers that start with a figure.
        const QList<QPair<QDate, QString>> orders = {{QDate(2013, 11, 4), "10"},
                                                     {QDate(2013, 12, 2), "3"},
                                                     {QDate(2014, 1, 9), "12-А"},
                                                     {QDate(2013, 11, 20), "Б-2"},
                                                     {QDate(2013, 12, 20), "100"}};
        for (int i = 0; i < orders.size(); ++i)
            TESTDB_EXEC(insertOrderSql(70 + i, orders.at(i).first, 1)
                        + QStringLiteral("UPDATE ZV_Orders SET order_number = '%1' WHERE order_key = %2;\n")
                              .arg(orders.at(i).second, QString::number(70 + i)));
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        form->fill(QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(form->listKeys(), (QStringList{"70", "73", "71", "74", "72"}));
        clickHeader(RegularWorkListNumber);
        QStringList ascending{"71", "70", "72", "74", "73"};
        QCOMPARE(form->listKeys(), ascending);
        clickHeader(RegularWorkListNumber);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(form->listKeys(), ascending);
    }

    // The sums are shown to the kopeck with a comma on both databases ("1 500,00", never
    // SQLite's "1500.0"), rounded half away from zero; no sum stays empty.
    void sumsShownWithTwoDecimals()
    {
        // 1960.205 lies halfway between two kopecks and must go up to 1 960,21, while 1960.2 is
        // padded to 1 960,20. The NULL reaches the statement as an SQL null and must show as an
        // empty text, not as a zero sum.
        TESTDB_EXEC(insertOrderSql(70, QDate(2013, 11, 4), 1, "1500", "1960.2")
                    + insertOrderSql(71, QDate(2013, 12, 2), 1, "1960.205", "NULL"));
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        form->fill(QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(form->listKeys(), (QStringList{"70", "71"}));
        QCOMPARE(form->listColumn(RegularWorkListSumPlan), (QStringList{"1 500,00", "1 960,21"}));
        QCOMPARE(form->listColumn(RegularWorkListSumFact), (QStringList{"1 960,20", ""}));
    }

    // A search cancelled ("Отмена", or Esc on an empty fragment) changes nothing: the house
    // and the job chosen stay.
    void cancelledSearchKeepsTheChoice_data()
    {
        QTest::addColumn<bool>("house");
        QTest::addColumn<bool>("escape");
        QTest::newRow("house, Отмена") << true << false;
        QTest::newRow("house, Esc") << true << true;
        QTest::newRow("job, Отмена") << false << false;
        QTest::newRow("job, Esc") << false << true;
    }

    void cancelledSearchKeepsTheChoice()
    {
        QFETCH(bool, house);
        QFETCH(bool, escape);
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        // House and job are both set in every row, so a cancelled search is also checked for
        // leaving the other field alone.
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->pnlJob->setKey(QStringLiteral("101"));
        QTest::mouseClick(house ? panel->pbContextSearchAddress : panel->pbContextSearchJob, Qt::LeftButton);
        DlgContextSearch *search = nullptr;
        // The assignment sits inside the macro so that it is repeated on each poll; after the wait
        // the pointer is the window that was found.
        QTRY_VERIFY((search = openSearch()) != nullptr);
        // Confirms that the button opened the search over its own table, before that window is
        // dismissed.
        QCOMPARE(search->panel->searchTable, house ? QStringLiteral("houses") : QStringLiteral("zv_jobs"));
        if (escape)
            QTest::keyClick(search->panel->edSearch, Qt::Key_Escape);
        else
            QTest::mouseClick(search->panel->pbCancel, Qt::LeftButton);
        // Closing may take a turn of the event loop, so the choices are compared only after no
        // search is visible.
        QTRY_VERIFY(!openSearch());
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("101"));
    }

    void searchChoosesHouseAndJob()
    {
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        QTest::mouseClick(panel->pbContextSearchJob, Qt::LeftButton);
        DlgContextSearch *search = nullptr;
        QTRY_VERIFY((search = openSearch()) != nullptr);
        // Emitting the panel's closing signal with a key stands for picking a found row, so the
        // test needs no search text or results. The job is compared at once, so it has to be set
        // before the emit returns.
        emit search->panel->ContextSearchClose(QStringLiteral("102"));
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("102"));
        QTest::mouseClick(panel->pbContextSearchAddress, Qt::LeftButton);
        // openSearch() takes the first visible search it meets, so this step relies on the job
        // search having closed; otherwise key 2 would go to the job and not to the house.
        QTRY_VERIFY((search = openSearch()) != nullptr);
        emit search->panel->ContextSearchClose(QStringLiteral("2"));
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("2"));
    }

    // 1199 and 1200 stand on either side of the width at which the layout changes. The narrow one
    // also hides columns 6, 7, 8 and 10 and uses shorter or broken captions. The hidden columns
    // must be given in ascending order, as the test collects them that way and compares the lists
    // whole.
    void layouts_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("timeCaption");
        QTest::addColumn<QString>("flatTitle");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("narrow") << 1199 << "Время\nвыполнения, ч" << "Кв." << QList<int>{0, 1, 6, 7, 8, 10, 15, 17, 18, 19};
        QTest::newRow("wide") << 1200 << "Время выполнения, ч" << "Квартира" << QList<int>{0, 1, 15, 17, 18, 19};
    }

    void layouts()
    {
        QFETCH(int, desktop);
        QFETCH(QString, timeCaption);
        QFETCH(QString, flatTitle);
        QFETCH(QList<int>, hidden);
        // Set before the form is made, since captions and columns are checked without any later
        // resize.
        setAvailableDesktopWidth(desktop);
        TESTDB_EXEC(insertOrderSql(70, QDate(2013, 11, 4), 1));
        form.reset(new RegularWorkForm);
        form->fill(QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("1"));
        PanelRegularWork *panel = form->panel;
        QCOMPARE(panel->lblExecutionTime->text(), timeCaption);
        QCOMPARE(form->listKeys(), QStringList{"70"});
        QList<int> hiddenNow;
        for (int column = 0; column < RegularWorkListColumnCount; ++column) {
            if (panel->tblReference->isColumnHidden(column))
                hiddenNow << column;
        }
        QCOMPARE(hiddenNow, hidden);
        QCOMPARE(panel->tblReference->model()->headerData(5, Qt::Horizontal).toString(), flatTitle);
        QCOMPARE(panel->tblReference->model()->headerData(13, Qt::Horizontal).toString(), QStringLiteral("Сумма\nпо плану"));
        // The house and the reason share what the other columns leave of the desktop.
        const RegularWorkListLayout layout = regularWorkListLayout(desktop);
        int total = 0;
        for (int column = 0; column < RegularWorkListColumnCount; ++column) {
            // Hidden columns are left out of the sum because they take no room on the screen,
            // whatever width the layout gives them.
            if (!hidden.contains(column))
                total += layout.widths.at(column);
        }
        // The visible widths must add up to the desktop less 25, give or take 2: for 1200 that is
        // 1173 to 1177. On failure the message shows the total reached.
        QVERIFY2(qAbs(total - (desktop - 25)) <= 2, qPrintable(QString::number(total)));
    }

    // Esc starts anew: inputs emptied, the default period and firms back, the job gone;
    // Alt+D deletes nothing.
    void keyboard()
    {
        TESTDB_EXEC(insertOrderSql(70, QDate(2013, 11, 4), 1));
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        // The period, and later the customer, are moved off their defaults so that Esc has
        // something to bring back; left as they were, those checks would prove nothing.
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        QCOMPARE(form->listKeys(), QStringList{"70"});

        // In place before the key press, so that a question raised by Alt+D would be recorded in
        // titles. An empty list shows that none was asked, and the query after it shows that the
        // order is still there.
        MessageBoxAnswerer answerer;
        QTest::keyClick(panel->edVolume, Qt::Key_D, Qt::AltModifier);
        // Gives anything the key press may have queued a chance to run before its absence is
        // checked.
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(TestDb::rows("SELECT order_key FROM ZV_Orders"), QStringList{"70"});

        panel->cmbUK->select(QStringLiteral("3"));
        // Sent to the volume field and not to the form, so Esc has to work while an input holds
        // the focus.
        QTest::keyClick(panel->edVolume, Qt::Key_Escape);
        QCOMPARE(panel->edVolume->text(), QString());
        QCOMPARE(panel->edSumPlan->text(), QString());
        QCOMPARE(panel->cmbHouse->currentCode(), QString());
        QCOMPARE(panel->cmbCallReason->currentCode(), QString());
        QCOMPARE(panel->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->pnlJob->currentKey(), QString());
        QCOMPARE(panel->pnlPeriodStart->periodText(), QStringLiteral("201311"));
        QCOMPARE(panel->pnlPeriodEnd->periodText(), QStringLiteral("201312"));
        // Order 70 is still in the database and in the default period, but it belongs to house 1,
        // and with the house emptied only orders without one would be listed.
        QCOMPARE(form->listKeys(), QStringList());
        QVERIFY(RegularWorkForm::holdsFocus(panel->pnlPeriodStart->edYear));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included here,
// after the class; without it the Q_OBJECT members would be undefined at link time.
VELMORA_TEST_MAIN(TestRegularWorkPanel)
#include "tst_db_regularworkpanel.moc"
