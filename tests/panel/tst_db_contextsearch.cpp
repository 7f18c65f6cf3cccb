// The context search over a real table: the list and the status line after every
// typed character, Cyrillic in any case, texts with quotes, percent signs and "%1",
// and the key handed back by "OK", "Отмена" and Esc.
#include "database.h"
#include "panelcontextsearch.h"
#include "qpopcombobox.h"
#include "testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "poptesting.h"

namespace {

// Returns the item texts in list order, so a comparison with it checks the sorting as well as the
// content.
QStringList shownNames(QComboBox *combo)
{
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

// A shown panel over t_houses with the cursor in the fragment field. A test makes it after init()
// has filled the table, since the list already holds its rows once the constructor is done.
struct Search
{
    explicit Search(const QString &orderColumn = QString())
        : panel(nullptr, QStringLiteral("t_houses"), QStringLiteral("house_name"), QStringLiteral("house_code"),
                orderColumn)
    {
        panel.resize(800, 60);
        panel.show();
        // The window is made active first: in Qt a field of an inactive window does not get the
        // keyboard focus yet.
        QApplication::setActiveWindow(&panel);
        panel.edSearch->setFocus();
    }
    void type(const QString &text) { PopTesting::typeText(panel.edSearch, text); }
    QString status() const { return panel.lblStatus->text(); }

    PanelContextSearch panel;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before each test
// function and before each row of its _data table. The class has Q_OBJECT inside a .cpp file, so
// the .moc include at the end is needed to link it.
class TestDbContextSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void opensWithWholeTable();
    void narrowsAsTheUserTypes_data();
    void narrowsAsTheUserTypes();
    void tooManyRows();
    void nothingFoundKeepsPreviousRows();
    void typedTextTakenLiterally_data();
    void typedTextTakenLiterally();
    void okHandsBackTheKey();
    void pickFromSeveral();
    void cancelAndClearing();
    void orderColumn();
    void endingOfWord_data();
    void endingOfWord();
    void incompleteArgumentsBuildNothing();
};

// Fills the table anew for each run, so rows deleted by one test are there again for the next.
// CREATE TABLE makes no allowance for an existing table, so TESTDB_OPEN has to leave a database
// without t_houses.
void TestDbContextSearch::init()
{
    TESTDB_OPEN();
    // Houses 1 and 2 match the same fragment in different case, and their sort_key runs against
    // their key order. Houses 5, 6, 8 and 9 carry a quote (doubled for SQL, stored as one), a
    // percent sign, placeholders and an underscore; 7 and 10 are the names a wildcard reading
    // would wrongly match.
    QString sql = QStringLiteral(
        "CREATE TABLE t_houses (house_code INTEGER PRIMARY KEY, house_name VARCHAR(100), sort_key VARCHAR(20));\n"
        "INSERT INTO t_houses VALUES (1, 'ул. Ленина, д. 5', 'c');\n"
        "INSERT INTO t_houses VALUES (2, 'УЛ. ЛЕНИНА, Д. 7', 'b');\n"
        "INSERT INTO t_houses VALUES (3, 'пр. Мира, д. 1', 'a');\n"
        "INSERT INTO t_houses VALUES (4, 'ул. Ёлочная, д. 2', 'd');\n"
        "INSERT INTO t_houses VALUES (5, 'пер. Д''Артаньяна, д. 3', 'e');\n"
        "INSERT INTO t_houses VALUES (6, 'Корпус 50% готовности', 'f');\n"
        "INSERT INTO t_houses VALUES (7, 'Корпус 500', 'g');\n"
        "INSERT INTO t_houses VALUES (8, 'Литера %1 и %2', 'h');\n"
        "INSERT INTO t_houses VALUES (9, 'Дом_1', 'i');\n"
        "INSERT INTO t_houses VALUES (10, 'Дом 11', 'j');\n");
    // For i = 5 this adds code 105, "Садовая, д. 5" and sort key "z05". arg() works on this
    // literal alone, before it is appended: applied to the whole of sql, it would also replace the
    // "%1" and "%2" in the name of house 8.
    for (int i = 0; i < 25; ++i)
        sql += QStringLiteral("INSERT INTO t_houses VALUES (%1, 'Садовая, д. %2', 'z%3');\n").arg(100 + i).arg(i).arg(i, 2, 10, QLatin1Char('0'));
    TESTDB_EXEC(sql);
}

void TestDbContextSearch::cleanupTestCase()
{
    TestDb::closeMain();
}

void TestDbContextSearch::opensWithWholeTable()
{
    Search search;
    // The 10 separate houses and the 25 on Садовая, with none chosen yet, so "OK" has no key to
    // give.
    QCOMPARE(search.panel.cmbName->count(), 35);
    QCOMPARE(search.panel.cmbName->currentIndex(), -1);
    QCOMPARE(search.status(), QStringLiteral("Введите часть строки для поиска"));
    QVERIFY(!search.panel.pbOk->isEnabled());
    // The box is on but hidden: case is ignored and the user is not offered the choice.
    QVERIFY(search.panel.chkIgnoreCase->isChecked());
    QVERIFY(search.panel.chkIgnoreCase->isHidden());
    QCOMPARE(search.panel.cmbName->objectName(), QStringLiteral("cmbName"));
}

void TestDbContextSearch::narrowsAsTheUserTypes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("okEnabled");
    // Houses 1 and 2. Several matches leave "OK" disabled; the rows below with a single match
    // expect it enabled.
    QTest::newRow("two in both cases") << "ленина"
                                       << "Найдено 2 записи. Введите ещё символы или выберите нужную запись из списка"
                                       << 2 << false;
    QTest::newRow("upper-case fragment") << "ЛЕНИНА, Д. 5" << "Поиск завершен успешно" << 1 << true;
    // Ё and ё stand outside the contiguous А to я range of Unicode, so a case conversion by a
    // fixed offset within that range would miss this house.
    QTest::newRow("capital Io") << "ЁЛОЧ" << "Поиск завершен успешно" << 1 << true;
    // The fragment also matches the beginning of a longer number: house 1 and houses 10 to 19 make
    // 11.
    QTest::newRow("eleven")
        << "садовая, д. 1"
        << "Найдено 11 записей. Введите ещё символы или выберите нужную запись из списка" << 11 << false;
    QTest::newRow("middle of a name") << "мира" << "Поиск завершен успешно" << 1 << true;
}

void TestDbContextSearch::narrowsAsTheUserTypes()
{
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(int, rows);
    QFETCH(bool, okEnabled);
    Search search;
    search.type(typed);
    QCOMPARE(search.status(), status);
    QCOMPARE(search.panel.cmbName->count(), rows);
    QCOMPARE(search.panel.pbOk->isEnabled(), okEnabled);
    // A single match is chosen for the user, at index 0; with several the list stays without a
    // choice.
    QCOMPARE(search.panel.cmbName->currentIndex(), okEnabled ? 0 : -1);
}

void TestDbContextSearch::tooManyRows()
{
    Search search;
    search.type(QStringLiteral("садов"));
    QCOMPARE(search.status(), QStringLiteral("Найдено слишком много записей (25). Введите ещё символы или выберите "
                                             "нужную запись из списка"));
    // "Too many" changes the status line only; the list still offers all 25 rows.
    QCOMPARE(search.panel.cmbName->count(), 25);

    // Codes 100 to 119 stay, which makes 20 rows. That is still too many, while the 11 rows found
    // by "садовая, д. 1" are not.
    TESTDB_EXEC("DELETE FROM t_houses WHERE house_code > 119;");
    search.panel.edSearch->clear();
    search.type(QStringLiteral("садов"));
    QCOMPARE(search.status(), QStringLiteral("Найдено слишком много записей (20). Введите ещё символы или выберите "
                                             "нужную запись из списка"));
}

void TestDbContextSearch::nothingFoundKeepsPreviousRows()
{
    Search search;
    search.type(QStringLiteral("ленина"));
    // No name in the table has this letter. The status line says so, but the list keeps the two
    // rows of the fragment before it, and "OK" stays disabled.
    search.type(QStringLiteral("Ж"));
    QCOMPARE(search.status(), QStringLiteral("Не найдено ни одной записи"));
    QCOMPARE(shownNames(search.panel.cmbName).size(), 2);
    QVERIFY(!search.panel.pbOk->isEnabled());
}

void TestDbContextSearch::typedTextTakenLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("single quote") << "д'арт" << QStringList{"пер. Д'Артаньяна, д. 3"};
    QTest::newRow("lone quote") << "'" << QStringList{"пер. Д'Артаньяна, д. 3"};
    // Read as a LIKE wildcard, the percent sign would let "Корпус 500" in as well.
    QTest::newRow("percent sign") << "50%" << QStringList{"Корпус 50% готовности"};
    // Text with these markers would be changed if QString::arg() were applied to it after it was
    // put into the query.
    QTest::newRow("placeholders") << "%1 и %2" << QStringList{"Литера %1 и %2"};
    // Read as a LIKE wildcard, the underscore would also match the space in "Дом 11".
    QTest::newRow("underscore") << "дом_" << QStringList{"Дом_1"};
    // No name has a backslash; the empty list tells the test to expect the "nothing found" status.
    QTest::newRow("backslash") << "\\" << QStringList{};
}

void TestDbContextSearch::typedTextTakenLiterally()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Search search;
    search.panel.edSearch->setText(typed);
    if (found.isEmpty()) {
        QCOMPARE(search.status(), QStringLiteral("Не найдено ни одной записи"));
    } else {
        QCOMPARE(shownNames(search.panel.cmbName), found);
        QCOMPARE(search.status(), QStringLiteral("Поиск завершен успешно"));
    }
    // A query that fails is told in a top-level QErrDialog, so its absence shows that the text
    // reached the database as a valid query.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w->objectName() != QLatin1String("QErrDialog"), "database error");
    // All 35 rows are still there: the typed text changed nothing in the table.
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM t_houses")), QStringLiteral("35"));
}

void TestDbContextSearch::okHandsBackTheKey()
{
    Search search;
    QSignalSpy spy(&search.panel, &PanelContextSearch::ContextSearchClose);
    // One match is already chosen, so "OK" works without a pick. The key is the house_code, 3, and
    // it comes both as the signal's argument and in foundKey.
    search.type(QStringLiteral("мира"));
    QVERIFY(search.panel.pbOk->isEnabled());
    QTest::mouseClick(search.panel.pbOk, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("3"));
    QCOMPARE(search.panel.foundKey, QStringLiteral("3"));
}

void TestDbContextSearch::pickFromSeveral()
{
    Search search;
    QSignalSpy spy(&search.panel, &PanelContextSearch::ContextSearchClose);
    search.type(QStringLiteral("ленина"));
    QVERIFY(!search.panel.pbOk->isEnabled());
    QVERIFY(PopTesting::pickFromPopup(search.panel.cmbName, QStringLiteral("ул. Ленина, д. 5")));
    QVERIFY(search.panel.pbOk->isEnabled());
    // Choosing a row is enough for currentKey(); the signal waits for "OK".
    QCOMPARE(search.panel.currentKey(), QStringLiteral("1"));
    QTest::mouseClick(search.panel.pbOk, Qt::LeftButton);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("1"));
}

void TestDbContextSearch::cancelAndClearing()
{
    Search search;
    // A cancelled search hands back no key (an empty one would empty the opener's field):
    // it only says it was cancelled.
    QSignalSpy spy(&search.panel, &PanelContextSearch::ContextSearchClose);
    QSignalSpy cancelled(&search.panel, &PanelContextSearch::ContextSearchCancelled);
    search.type(QStringLiteral("мира"));
    // operateClearing() works in two stages. With text in the field it empties the field and
    // brings back the whole list; called again on the empty field, it cancels.
    search.panel.operateClearing();
    QCOMPARE(search.panel.edSearch->text(), QString());
    QCOMPARE(search.panel.cmbName->count(), 35);  // every row again
    QCOMPARE(cancelled.count(), 0);
    search.panel.operateClearing();
    QCOMPARE(cancelled.count(), 1);

    search.type(QStringLiteral("мира"));
    // The button cancels at once, even with text in the field and a match chosen.
    QTest::mouseClick(search.panel.pbCancel, Qt::LeftButton);
    QCOMPARE(cancelled.count(), 2);
    QCOMPARE(spy.count(), 0);
    // isNull() asks for more than isEmpty(): not even an empty string is left as a key.
    QVERIFY(search.panel.foundKey.isNull());
}

void TestDbContextSearch::orderColumn()
{
    Search byName;
    // House 1 and "Садовая, д. 5" both match. By key house 1 would come first; by name "С" goes
    // before "у", so the first item tells the two orders apart.
    byName.type(QStringLiteral("д. 5"));
    QCOMPARE(shownNames(byName.panel.cmbName).first(), QStringLiteral("Садовая, д. 5"));  // sorted by name

    Search byKey(QStringLiteral("sort_key"));
    byKey.type(QStringLiteral("ленина"));
    // House 2 has sort key "b" and house 1 has "c", so the order is the reverse of the keys.
    QCOMPARE(shownNames(byKey.panel.cmbName), (QStringList{"УЛ. ЛЕНИНА, Д. 7", "ул. Ленина, д. 5"}));
}

// The endings complete "запис" in the status line: 1 запись, 3 записи, 5 записей. The last digit
// is not enough: 12 takes "ей" although 24 takes "и".
void TestDbContextSearch::endingOfWord_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("ending");
    QTest::newRow("1") << 1 << "ь";
    QTest::newRow("3") << 3 << "и";
    QTest::newRow("5") << 5 << "ей";
    QTest::newRow("12") << 12 << "ей";
    QTest::newRow("21") << 21 << "ь";
    QTest::newRow("24") << 24 << "и";
    QTest::newRow("10") << 10 << "ей";
    QTest::newRow("111") << 111 << "ь";
}

void TestDbContextSearch::endingOfWord()
{
    QFETCH(int, n);
    QFETCH(QString, ending);
    // The ending depends on the number alone, so a panel without a table or columns will do.
    PanelContextSearch panel(nullptr, QString(), QString(), QString(), QString());
    QCOMPARE(panel.EndingOfWord(n), ending);
}

// Without the name column the panel builds no layout, yet its methods must still bear being
// called.
void TestDbContextSearch::incompleteArgumentsBuildNothing()
{
    PanelContextSearch panel(nullptr, QStringLiteral("t_houses"), QString(), QStringLiteral("house_code"), QString());
    QVERIFY(!panel.layout());
    QSignalSpy spy(&panel, &PanelContextSearch::ContextSearchCancelled);
    panel.edChange();
    panel.populateComboBox();
    QCOMPARE(panel.currentKey(), QString());
    // There is no text to clear here, so the first call already cancels.
    panel.operateClearing();
    QCOMPARE(spy.count(), 1);
}

VELMORA_TEST_MAIN(TestDbContextSearch)
#include "tst_db_contextsearch.moc"
