// What the date, number and text fields give to SQL, stored and read back on
// the real database: dates in the driver's form, numbers with a full stop,
// typed texts exactly as typed.
#include "database.h"
#include "dbconnection.h"
#include "inputtesthelpers.h"
#include "qdatelineedit.h"
#include "qdoubleedit.h"
#include "qsellineedit.h"
#include "testdb.h"

#include <QtTest>

// Checks the path from keys to a table: a text is typed into a field, the field turns it into SQL
// text through dbText() or sqlValue(), and a query on t_fields shows what the database understood.
// init() opens the database and creates that table before each test. typeInto() borrows a field
// for a short-lived form and hands it back without a parent, so the test can use it afterwards.
class TestDbLineEdits : public QObject
{
    Q_OBJECT

    // Types a text into a fresh field of a form and leaves it with Tab.
    template <class W> void typeInto(W *field, const QString &typed)
    {
        KeyPolicyForm form;
        form.add(field);
        // Gives Tab a field to move to, so the typed one loses the focus and completes its text.
        form.add(new QLineEdit);
        form.finish();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        typeText(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!field->hasFocus());
        // The form would delete its child fields when it goes out of scope; the field belongs to
        // the caller's scoped pointer.
        field->setParent(nullptr);
    }

private slots:
    // The number test types a decimal comma, which means something only in a locale that uses it.
    void initTestCase() { QCOMPARE(QLocale().decimalPoint(), QChar(',')); }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_fields (k INTEGER PRIMARY KEY, d DATE, amount NUMERIC(15,2), name VARCHAR(100))");
    }

    void dateTextFollowsTheDriver()
    {
        QDateLineEdit edit;
        edit.setText("1.2.13");
        QCOMPARE(edit.dbText(false), QStringLiteral("01.02.2013"));
        // PostgreSQL gets the day first, the other driver the ISO form; false above asks for the
        // text as shown.
        QCOMPARE(edit.dbText(true), TestDb::isPostgres() ? QStringLiteral("01.02.2013") : QStringLiteral("2013-02-01"));

        edit.clear();
        QCOMPARE(edit.dbText(true), QString());
        // An empty date becomes NULL without quotes, not an empty literal.
        QCOMPARE(sqlValue(edit.dbText(true)), QStringLiteral("NULL"));
    }

    void typedDatesAreStoredAsTheDayMeant()
    {
        QScopedPointer<QDateLineEdit> early(new QDateLineEdit);
        QScopedPointer<QDateLineEdit> late(new QDateLineEdit);
        QScopedPointer<QDateLineEdit> none(new QDateLineEdit);
        // Day, month, year, with a one-digit year: 5 July 2009.
        typeInto(early.data(), "5-7-9");
        typeInto(late.data(), "1/2/2013");

        QVERIFY(execSql("INSERT INTO t_fields (k, d) VALUES (1, " + sqlValue(early->dbText(true)) + ")"));
        QVERIFY(execSql("INSERT INTO t_fields (k, d) VALUES (2, " + sqlValue(late->dbText(true)) + ")"));
        QVERIFY(execSql("INSERT INTO t_fields (k, d) VALUES (3, " + sqlValue(none->dbText(true)) + ")"));

        QCOMPARE(selectText("SELECT k FROM t_fields WHERE d = " + DbDialect::dateLiteral(QDate(2009, 7, 5))),
                 QStringLiteral("1"));
        QCOMPARE(selectText("SELECT k FROM t_fields WHERE d = " + DbDialect::dateLiteral(QDate(2013, 2, 1))),
                 QStringLiteral("2"));
        QCOMPARE(selectText("SELECT k FROM t_fields WHERE d IS NULL"), QStringLiteral("3"));
        // Dates compare as dates: the earlier day first, whatever its day number.
        QCOMPARE(selectText("SELECT k FROM t_fields WHERE d < " + sqlValue(late->dbText(true))), QStringLiteral("1"));
        // By date 2013 comes first, so key 2 is returned. As texts, "05.07.2009" would sort above
        // "01.02.2013" and give 1.
        QCOMPARE(selectText("SELECT k FROM t_fields WHERE d IS NOT NULL ORDER BY d DESC"), QStringLiteral("2"));
    }

    void typedNumbersReachSqlWithAFullStop()
    {
        QScopedPointer<QDoubleEdit> edit(new QDoubleEdit(15, 2));
        typeInto(edit.data(), "1234,5");
        QCOMPARE(edit->text(), QStringLiteral("1234,50"));
        QCOMPARE(edit->dbText(), QStringLiteral("1234.50"));

        // The number goes in without quotes, so a decimal comma would split it into two values.
        QVERIFY(execSql("INSERT INTO t_fields (k, amount) VALUES (1, " + edit->dbText() + ")"));
        QCOMPARE(selectText("SELECT count(*) FROM t_fields WHERE amount = 1234.5"), QStringLiteral("1"));
        QCOMPARE(selectText("SELECT amount * 2 FROM t_fields WHERE k = 1").toDouble(), 2469.0);
    }

    void typedTextsAreStoredExactlyAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote") << "ООО \"Д'Артаньян и К\"";
        QTest::newRow("percent signs") << "износ 100% по 50%";
        QTest::newRow("placeholders") << "%1 %2 '%3'";
        QTest::newRow("statement") << "x'); DELETE FROM t_fields; --";
    }

    void typedTextsAreStoredExactlyAsTyped()
    {
        QFETCH(QString, typed);
        QScopedPointer<QSelLineEdit> edit(new QSelLineEdit(nullptr, 0));
        typeInto(edit.data(), typed);
        QCOMPARE(edit->text(), typed);

        // A row the "statement" text would delete if it ran; the count of 2 below proves it is
        // still there.
        TESTDB_EXEC("INSERT INTO t_fields (k, name) VALUES (7, 'kept')");
        // Both values go into one arg() call, which replaces the markers in a single pass, so a
        // "%2" inside the typed text is left alone.
        QVERIFY(execSql(QStringLiteral("INSERT INTO t_fields (k, name) VALUES (%1, %2)")
                            .arg(QStringLiteral("1"), sqlValue(edit->text()))));
        QCOMPARE(selectText("SELECT name FROM t_fields WHERE k = 1"), typed);
        QCOMPARE(selectText("SELECT count(*) FROM t_fields"), QStringLiteral("2"));
        QCOMPARE(selectText("SELECT k FROM t_fields WHERE name = " + sqlValue(edit->text())), QStringLiteral("1"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestDbLineEdits)
#include "tst_db_lineedits.moc"
