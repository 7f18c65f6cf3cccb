// The pop item model filled from a real database: display texts of dates, decimals,
// check columns and alignments, and what a failing statement leaves behind.
#include "database.h"
#include "figurecolumns.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "testdb.h"

#include <QSignalSpy>
#include <QtTest>

// Fills QPopStandardItemModel from SQL statements and from flat string lists, then checks what a
// view, an attached combo or calling code reads back by role. QtTest runs init() before each test
// function and each data row, so a test starts from the three records of t_items and adds its own
// rows or tables on top. Statements ordered by item_key put key n into model row n - 1, and the
// row numbers in the checks rest on that. The same expectations serve SQLite and PostgreSQL; where
// the two differ, the test asks TestDb::isPostgres().
class TestDbPopModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void fillsRowsAndTexts();
    void alignsByType();
    void numbersReadAsOnSqlite();
    void columnAlignmentsWin();
    void decimalFormats_data();
    void decimalFormats();
    void checkColumns();
    void rowPopulatedReadsFurtherColumns();
    void filledRowsReachAnAttachedComboWithoutACode();
    void textDatesUnderSqlite_data();
    void textDatesUnderSqlite();
    void failingStatementLeavesModelEmpty();
    void emptyStatementClears();
    void otherDatabase();
    void flatList();
    void checkOperations();
};

void TestDbPopModel::init()
{
    TESTDB_OPEN();
    // A plain CREATE TABLE needs a database without t_items, so TESTDB_OPEN() has to come first.
    // Key 2 has a NULL date, key 3 a NULL price and a NULL active, and note holds a date-shaped
    // text, an impossible date and one a character short. Other tests compute with these values,
    // so a changed price also changes the sum expected in numbersReadAsOnSqlite().
    TESTDB_EXEC("CREATE TABLE t_items (item_key INTEGER PRIMARY KEY, item_name VARCHAR(100), "
                "price NUMERIC(12,4), made DATE, active INTEGER, note VARCHAR(40));\n"
                "INSERT INTO t_items VALUES (1, 'Кирпич', 12.5, '2023-01-31', 1, '2023-01-31');\n"
                "INSERT INTO t_items VALUES (2, 'Бетон', 1234567.125, NULL, 0, '2023-13-45');\n"
                "INSERT INTO t_items VALUES (3, 'Дерево', NULL, '2020-02-29', NULL, '2023-1-31');\n");
}

void TestDbPopModel::cleanupTestCase()
{
    TestDb::closeMain();
}

void TestDbPopModel::fillsRowsAndTexts()
{
    QPopStandardItemModel model;
    model.populate(QStringLiteral("SELECT item_name, item_key, made FROM t_items ORDER BY item_key"), false);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Кирпич"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("2"));
    // Dates are shown day first, so the stored 2023-01-31 has to read 31.01.2023.
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("31.01.2023"));
    QCOMPARE(model.index(1, 2).data().toString(), QString());  // NULL date
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("29.02.2020"));
    QVERIFY(!model.index(0, 0).data(Qt::TextAlignmentRole).isValid());  // not asked to align
}

// Numbers (integers, numerics whole or not, sums and counts) and dates go right, texts
// get no alignment, alike on both databases, although SQLite hands integers over as
// LongLong, whole numerics as integers and dates as texts, and PostgreSQL numerics as
// texts.
void TestDbPopModel::alignsByType()
{
    // A whole price joins the fractional ones, so the numeric column holds both kinds. The row
    // also changes the total and the count, but the loop below compares only their alignment.
    TESTDB_EXEC("INSERT INTO t_items VALUES (4, 'Песок', 7, '2024-05-06', 1, NULL)");
    QPopStandardItemModel model;
    model.populate(QStringLiteral("SELECT item_name, item_key, price, made, "
                                  "(SELECT sum(price) FROM t_items) AS total, "
                                  "(SELECT count(*) FROM t_items) AS items FROM t_items ORDER BY item_key"),
                   true);
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    // One entry for each selected column. The 0 for item_name is what toInt() gives when no
    // alignment is set, so a text column passes only without one.
    const QList<int> expected = {0, right, right, right, right, right};
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < expected.size(); ++column) {
            const QModelIndex cell = model.index(row, column);
            // Empty cells, such as the NULL date in row 1 and the NULL price in row 2, are passed
            // over: nothing is required of their alignment.
            if (cell.data().toString().isEmpty())
                continue;
            QVERIFY2(cell.data(Qt::TextAlignmentRole).toInt() == expected.at(column),
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(column).arg(cell.data().toString())));
        }
    }
    QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("7"));
}

// A number reads the same on both databases, although PostgreSQL writes a numeric out to
// its column's scale ("12.5000") where SQLite gives "12.5": in a column of its own, and as
// a sum. A text column keeps its zeros.
void TestDbPopModel::numbersReadAsOnSqlite()
{
    // The note now looks like a number. If zeros were trimmed by the look of the text and not by
    // the type of the column, it would turn into 1.5 and fail the check below.
    TESTDB_EXEC("UPDATE t_items SET note = '1.50' WHERE item_key = 1");
    QPopStandardItemModel model;
    model.populate(QStringLiteral("SELECT item_name, price, note, (SELECT sum(price) FROM t_items) FROM t_items "
                                  "ORDER BY item_key"),
                   true);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("12.5"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("1234567.125"));
    QCOMPARE(model.index(2, 1).data().toString(), QString());
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("1.50"));
    // 12.5 + 1234567.125 = 1234579.625; sum() skips the NULL price of key 3.
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("1234579.625"));
}

void TestDbPopModel::columnAlignmentsWin()
{
    QPopStandardItemModel model;
    // The list goes by position and covers column 0 only. Column 1 has no entry and falls back to
    // the alignment by type, which is right for an integer key.
    model.setColumnAlignments({int(Qt::AlignCenter)});
    model.populate(QStringLiteral("SELECT item_name, item_key FROM t_items"), true);
    QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

void TestDbPopModel::decimalFormats_data()
{
    QTest::addColumn<int>("minDecimals");
    QTest::addColumn<int>("maxDecimals");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QStringList>("shown");

    // The stored figures, by key: 12.5, 1234567.125, -0.005, 0, 1.2, NULL (PostgreSQL hands
    // them over with the scale of the column, "12.5000"; SQLite without it). Rounded half
    // away from zero to the most decimals, the zeros that end the fraction dropped down to
    // the least, a decimal comma, thousands grouped where asked.
    QTest::newRow("money") << 2 << 2 << true
                           << QStringList{"12,50", "1 234 567,13", "-0,01", "0,00", "1,20", ""};
    // Only zeros at the end of the fraction go: 0 loses its fraction altogether, while -0.005
    // keeps all three decimals.
    QTest::newRow("up to four decimals") << 0 << 4 << false
                                         << QStringList{"12,5", "1234567,125", "-0,005", "0", "1,2", ""};
    // The least count pads but never cuts: 12.5 becomes 12,50, and 1234567.125 keeps its third
    // decimal.
    QTest::newRow("two of four") << 2 << 4 << false
                                 << QStringList{"12,50", "1234567,125", "-0,005", "0,00", "1,20", ""};
    // 12.5 goes up to 13, as a half is rounded away from zero. -0.005 rounds to zero and must lose
    // its sign as well, reading 0 and not -0.
    QTest::newRow("whole") << 0 << 0 << true << QStringList{"13", "1 234 567", "0", "0", "1", ""};
}

void TestDbPopModel::decimalFormats()
{
    QFETCH(int, minDecimals);
    QFETCH(int, maxDecimals);
    QFETCH(bool, grouped);
    QFETCH(QStringList, shown);
    TESTDB_EXEC("CREATE TABLE t_figures (figure_key INTEGER PRIMARY KEY, amount NUMERIC(15,4), note VARCHAR(40));\n"
                "INSERT INTO t_figures VALUES (1, 12.5, '2023-01-31');\n"
                "INSERT INTO t_figures VALUES (2, 1234567.125, NULL);\n"
                "INSERT INTO t_figures VALUES (3, -0.005, NULL);\n"
                "INSERT INTO t_figures VALUES (4, 0, NULL);\n"
                "INSERT INTO t_figures VALUES (5, 1.2, NULL);\n"
                "INSERT INTO t_figures VALUES (6, NULL, NULL);\n");
    // The stored figures as texts, by key, with an empty text for the NULL of key 6. They are the
    // same for each data row, because a format may change only what is displayed.
    const QStringList exact{"12.5", "1234567.125", "-0.005", "0", "1.2", ""};

    QPopStandardItemModel model;
    model.setColumnsDecimals({1}, 9, 9, false);
    model.setColumnsDecimals({1}, minDecimals, maxDecimals, grouped);  // set again: replaces the format
    model.setColumnsDecimals({2}, 0, 0, false);
    model.populate(QStringLiteral("SELECT figure_key, amount, note FROM t_figures ORDER BY figure_key"), true);
    // Columns 1 and 2 hold one format each, so three calls leave two entries. A third entry would
    // mean that the repeated call for column 1 was added beside the first.
    QCOMPARE(model.columnFormats.rows.size(), 2);
    // Row n is compared with entry n of both lists, so shown must not be longer than exact, whose
    // at() needs an index within range.
    for (int row = 0; row < shown.size(); ++row) {
        const QModelIndex cell = model.index(row, 1);
        QCOMPARE(cell.data().toString(), shown.at(row));
        // What the code reads back stays exact, alike on both databases.
        QCOMPARE(cell.data(Qt::EditRole).toString(), exact.at(row));
        // QStandardItem::text() reads the item's own display value, while cell.data() goes through
        // the model. The formatted text therefore has to be made in the model's data() and must
        // not be stored in the item.
        QCOMPARE(model.item(row, 1)->text(), exact.at(row));
        QCOMPARE(exactCellText(cell), exact.at(row));
    }
    // A formatted column is never read as a date.
    QVERIFY(model.index(0, 2).data().toString() != QStringLiteral("31.01.2023"));
}

void TestDbPopModel::checkColumns()
{
    QPopStandardItemModel model;
    model.checkColumns = {1};
    model.populate(QStringLiteral("SELECT item_name, active FROM t_items ORDER BY item_key"), true);
    QVERIFY(model.isChecked(0, 1));
    QVERIFY(!model.isChecked(1, 1));
    QVERIFY(!model.isChecked(2, 1));  // NULL
    // The stored 1 appears only as a mark; its text stays hidden until hideCheckText is turned off
    // below.
    QCOMPARE(model.index(0, 1).data().toString(), QString());
    QCOMPARE(model.index(2, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The fill asks for alignment and the column holds an integer, yet a check column gets none.
    QVERIFY(!model.index(0, 1).data(Qt::TextAlignmentRole).isValid());

    model.hideCheckText = false;
    // The same model is filled again after the switch and now shows the 1 that the first fill hid.
    model.populate(QStringLiteral("SELECT item_name, active FROM t_items ORDER BY item_key"), true);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1"));
}

void TestDbPopModel::rowPopulatedReadsFurtherColumns()
{
    QPopStandardItemModel model;
    QStringList seen;
    // The slot reads item_key from the query it is handed, which works only while the query stands
    // on the record just put into that row. Sender and receiver live in one thread, so the call is
    // direct; a queued one would come after the fill had moved on. The pairs 0:1, 1:2 and 2:3 show
    // row and record advancing together.
    connect(&model, &QPopStandardItemModel::rowPopulated, this,
            [&seen](int row, QSqlQuery query) { seen << QStringLiteral("%1:%2").arg(row).arg(query.value(1).toString()); });
    model.populate(QStringLiteral("SELECT item_name, item_key FROM t_items ORDER BY item_key"), false);
    QCOMPARE(seen, (QStringList{"0:1", "1:2", "2:3"}));
}

// A combo's change handlers run while its list fills; none of them meets a code before
// the fill is over (the combo is left with no row).
void TestDbPopModel::filledRowsReachAnAttachedComboWithoutACode()
{
    QPopComboBox combo(nullptr, true);
    QStringList seen;
    // Qt 5 has this signal with an int and with a QString, so the overload is named. Each entry
    // keeps the index and the code as they stood at that moment: "0:1" would be a row met with its
    // code, "0:" one without.
    connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [&](int index) { seen << QStringLiteral("%1:%2").arg(index).arg(combo.currentCode()); });
    combo.populate(QStringLiteral("SELECT item_name, item_key FROM t_items ORDER BY item_key"));
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentIndex(), -1);
    // An entry ends with the colon only if the code was empty when the handler ran. The whole
    // sequence is printed on failure, since the order of the changes is what helps to find the
    // cause.
    for (const QString &entry : qAsConst(seen))
        QVERIFY2(entry.endsWith(QLatin1Char(':')), qPrintable(seen.join(QLatin1Char(' '))));
}

void TestDbPopModel::textDatesUnderSqlite_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("sqliteText");
    QTest::addColumn<QString>("postgresText");
    QTest::newRow("date-shaped text") << 0 << "31.01.2023" << "2023-01-31";
    // The text has the ten characters of a date, but there is no month 13, so under SQLite the
    // cell reads as empty.
    QTest::newRow("invalid date-shaped text") << 1 << "" << "2023-13-45";
    QTest::newRow("nine characters") << 2 << "2023-1-31" << "2023-1-31";
}

void TestDbPopModel::textDatesUnderSqlite()
{
    QFETCH(int, row);
    QFETCH(QString, sqliteText);
    QFETCH(QString, postgresText);
    QPopStandardItemModel model;
    model.populate(QStringLiteral("SELECT note FROM t_items ORDER BY item_key"), false);
    // SQLite delivers DATE and VARCHAR values alike as texts, so a date-shaped note is shown as a
    // date there. PostgreSQL tells the types apart and leaves the note as it is.
    QCOMPARE(model.index(row, 0).data().toString(), TestDb::isPostgres() ? postgresText : sqliteText);
}

void TestDbPopModel::failingStatementLeavesModelEmpty()
{
    QPopStandardItemModel model;
    // Three rows are put in first, so the zero after the failing statement shows that the old rows
    // were removed.
    model.populate(QStringLiteral("SELECT item_name FROM t_items"), false);
    QCOMPARE(model.rowCount(), 3);
    model.populate(QStringLiteral("SELECT no_such_column FROM t_items"), false);
    QCOMPARE(model.rowCount(), 0);
    // A cursor set for the time of the fill has to be taken back on the failing path too;
    // overrideCursor() is null when none is set.
    QVERIFY(!QApplication::overrideCursor());
    // populate() has returned while the error dialog is still visible, so the dialog does not
    // block the caller. It is found by its object name among the top-level widgets.
    const auto dialogs = QApplication::topLevelWidgets();
    bool dialogShown = false;
    for (QWidget *w : dialogs)
        dialogShown = dialogShown || (w->objectName() == QLatin1String("QErrDialog") && w->isVisible());
    QVERIFY(dialogShown);
    // Left alone, the dialog would still be among the top-level widgets when a later test looks
    // for one.
    for (QWidget *w : dialogs) {
        if (w->objectName() == QLatin1String("QErrDialog"))
            delete w;
    }
}

void TestDbPopModel::emptyStatementClears()
{
    QPopStandardItemModel model;
    model.populate(QStringLiteral("SELECT item_name FROM t_items"), false);
    // A null text as the statement removes the columns along with the rows.
    model.populate(QString(), false);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

void TestDbPopModel::otherDatabase()
{
    QPopStandardItemModel model;
    model.database = QSqlDatabase();  // no connection: the fill fails quietly into an empty model
    model.populate(QStringLiteral("SELECT item_name FROM t_items"), false);
    QCOMPARE(model.rowCount(), 0);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("QErrDialog"))
            delete w;
    }
    // Given a working connection, the same model fills normally: the failed attempt leaves nothing
    // behind that stops a later one.
    model.database = mainDatabase;
    model.populate(QStringLiteral("SELECT item_name FROM t_items"), false);
    QCOMPARE(model.rowCount(), 3);
}

void TestDbPopModel::flatList()
{
    QPopStandardItemModel model;
    model.checkColumns = {2};
    model.setColumnAlignments({int(Qt::AlignRight)});
    model.setColumnsDecimals({1}, 2, 2, false);
    // Seven entries at three columns give two full rows, (a, 1.5, 1) and (b, 2, 0); the c left
    // over makes no row. Checks, alignments and decimals set beforehand apply to a list just as
    // they do to a statement.
    model.populate(QStringList{"a", "1.5", "1", "b", "2", "0", "c"}, 3, true);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1,50"));
    QCOMPARE(model.index(0, 1).data(Qt::EditRole).toString(), QStringLiteral("1.5"));
    QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QVERIFY(model.isChecked(0, 2));
    QVERIFY(!model.isChecked(1, 2));
}

void TestDbPopModel::checkOperations()
{
    QPopStandardItemModel model;
    model.populate(QStringList{"1", "x", "0", "y", "", "z"}, 2, false);
    // Column 0 holds 1, 0 and an empty text, and only the 1 becomes a checked mark. After the call
    // with true the text is no longer displayed.
    model.setColumnChecksFromText(0, true);
    // The marks are read by role, because isChecked() answers for columns in checkColumns only and
    // column 0 is entered there further down.
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.index(0, 0).data().toString(), QString());

    // Not a check column: the marks are there, but the check operations ignore them.
    model.setColumnChecked(1, true);
    QVERIFY(!model.isChecked(0, 1));
    model.setChecked(0, 1, false);
    QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    model.checkColumns = {0};
    // Row 1 starts unchecked from its text 0, so two toggles lead to checked and back.
    model.toggleChecked(1, 0);
    QVERIFY(model.isChecked(1, 0));
    model.toggleChecked(1, 0);
    QVERIFY(!model.isChecked(1, 0));
    model.setChecked(99, 0, true);  // outside the model: nothing happens
    QVERIFY(!model.isChecked(99, 0));
}

VELMORA_TEST_MAIN(TestDbPopModel)
#include "tst_db_popmodel.moc"
