// A record's UPDATE taken apart: the table, the columns it sets and its WHERE are found
// outside quoted texts and brackets (a typed value holding "WHERE", commas, brackets or
// quotes changes nothing), the guarded statement keeps the whole condition together, and
// a text of another shape is not taken for a record's UPDATE.
#include "updatestatement.h"

#include <QtTest>

// Parses statement texts and asks the resulting UpdateStatement for its parts, for the SELECT and
// the guarded UPDATE built from them, and for how it relates to other statements; no database is
// opened. A text that does not fit shows as isValid() being false. The two deletion tests use the
// same UPDATE of Firms with key 12: one asks whether a DELETE hits that record, the other whether
// it names a different one. A DELETE can be neither, as one on another table is.
class TestUpdateStatement : public QObject
{
    Q_OBJECT
private slots:
    void takesTheStatementApart_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("condition");
        QTest::newRow("bracketed columns")
            << "UPDATE zv_Brigades SET (Brigade_name, Comment) = ('a', 'b') WHERE Brigade_key = 1" << "zv_Brigades"
            << QStringList{"Brigade_name", "Comment"} << "Brigade_key = 1";
        // Four times the word WHERE appears, and only the third stands outside quotes, so the
        // condition starts there. The doubled quote in O''Neil does not end its text.
        QTest::newRow("texts that look like SQL")
            << "UPDATE t SET (a, b) = ('x) WHERE y = (1', 'O''Neil, \"WHERE\"') WHERE k = 2 AND p = 'WHERE'" << "t"
            << QStringList{"a", "b"} << "k = 2 AND p = 'WHERE'";
        // The commas inside coalesce(5, 6) and 'a,b' do not separate assignments, so there are two
        // columns. The double blank in the condition is kept as written.
        QTest::newRow("assignments") << "update zv_Brigade_lines set element_key = coalesce(5, 6), x = 'a,b' "
                                        "where line_key = 1  AND Brigade_key = 2"
                                     << "zv_Brigade_lines" << QStringList{"element_key", "x"}
                                     << "line_key = 1  AND Brigade_key = 2";
        // The inner WHERE is within brackets and is passed over. The closing semicolon is allowed
        // but is not part of the condition.
        QTest::newRow("schema and subquery") << "UPDATE s.t SET (a) = ((SELECT max(v) FROM u WHERE u.k = 1)) WHERE k = 3;"
                                             << "s.t" << QStringList{"a"} << "k = 3";
    }

    void takesTheStatementApart()
    {
        QFETCH(QString, statement);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QString, condition);
        const UpdateStatement update = UpdateStatement::parse(statement);
        QVERIFY(update.isValid());
        QCOMPARE(update.table(), table);
        QCOMPARE(update.columns(), columns);
        QCOMPARE(update.condition(), condition);
        QCOMPARE(update.selectStatement(),
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(", "), table, condition));
    }

    void guardedStatementKeepsTheConditionWhole()
    {
        // The value holds "%1" and "OR": filling placeholders one after another could write into
        // it, and it must come out untouched.
        const UpdateStatement update =
            UpdateStatement::parse("UPDATE t SET a = '%1 OR' WHERE k = 1 OR k = 2");
        // AND binds tighter than OR, so without the first pair of brackets the row with k = 1
        // would be updated whatever the guard says.
        QCOMPARE(update.guarded("a IS NULL"), QStringLiteral("UPDATE t SET a = '%1 OR' WHERE (k = 1 OR k = 2) AND (a IS NULL)"));
        // The table and the condition decide, whatever the letter case of the table and the number
        // of blanks; the columns being set do not count.
        QVERIFY(update.sameRecord(UpdateStatement::parse("update T set b = 1 where k = 1  OR k = 2")));
        QVERIFY(!update.sameRecord(UpdateStatement::parse("UPDATE t SET a = 1 WHERE k = 3 OR k = 2")));
        QVERIFY(!update.sameRecord(UpdateStatement::parse("UPDATE u SET a = 1 WHERE k = 1 OR k = 2")));
    }

    void otherShapesAreNotARecordsUpdate_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("empty") << "";
        QTest::newRow("insert") << "INSERT INTO t (a) VALUES (1)";
        QTest::newRow("no where") << "UPDATE t SET a = 1";
        QTest::newRow("where only in a text") << "UPDATE t SET a = 'x WHERE k = 1'";
        // After a semicolon nothing more may follow, or the second statement would end up in the
        // condition.
        QTest::newRow("two statements") << "UPDATE t SET a = 1 WHERE k = 1; DELETE FROM t WHERE k = 2";
        // The condition ties two tables together and does not pick out one record.
        QTest::newRow("join") << "UPDATE t SET a = u.b FROM u WHERE t.k = u.k";
        // The text is never closed, so its WHERE still counts as quoted.
        QTest::newRow("open quote") << "UPDATE t SET a = 'x WHERE k = 1";
        // What stands left of the equals sign must be a plain column name.
        QTest::newRow("expression for a column") << "UPDATE t SET a + 1 = 2 WHERE k = 1";
    }

    void otherShapesAreNotARecordsUpdate()
    {
        QFETCH(QString, statement);
        QVERIFY(!UpdateStatement::parse(statement).isValid());
    }

    // A deletion is checked against the loaded values only when it removes the very row
    // the record's UPDATE writes; the check then uses the deletion's own condition.
    void deletionOfTheSameRecord_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("condition");
        QTest::newRow("the update's key") << "DELETE FROM Firms WHERE Firm_Code = 12" << "Firm_Code = 12";
        QTest::newRow("the update's whole condition") << "DELETE FROM Firms WHERE Firm_Code = 12 AND Fax IS NULL"
                                                      << "Firm_Code = 12 AND Fax IS NULL";
        // The key 12 matches '12', and letter case and blanks do not matter. The condition still
        // comes back as typed, without the semicolon.
        QTest::newRow("case, spaces, quoted key") << "delete from firms  where Firm_Code =  '12';"
                                                  << "Firm_Code =  '12'";
        QTest::newRow("another record") << "DELETE FROM Firms WHERE Firm_Code = '1'" << "";
        QTest::newRow("a key that only begins alike") << "DELETE FROM Firms WHERE Firm_Code = 1" << "";
        QTest::newRow("another table") << "DELETE FROM zv_contractors WHERE Firm_Code = '12'" << "";
        // The key agrees, but Phone IS NULL is no part of the update's condition, so the result is
        // empty, as for another record.
        QTest::newRow("condition of its own") << "DELETE FROM Firms WHERE Firm_Code = '12' AND Phone IS NULL" << "";
        // The first statement alone would match; the second makes the whole text unfit.
        QTest::newRow("two statements") << "DELETE FROM Firms WHERE Firm_Code = 12; DELETE FROM Firms WHERE 1 = 1"
                                        << "";
        QTest::newRow("an update") << "UPDATE Firms SET Phone = NULL WHERE Firm_Code = 12" << "";
    }

    void deletionOfTheSameRecord()
    {
        QFETCH(QString, deletion);
        QFETCH(QString, condition);
        // The condition has two parts, the key and Fax IS NULL; a deletion may repeat the key
        // alone or both.
        const UpdateStatement update = UpdateStatement::parse(
            QStringLiteral("UPDATE Firms SET (Phone, Fax) = ('1', NULL) WHERE Firm_Code = 12 AND Fax IS NULL"));
        QCOMPARE(update.deletionCondition(deletion), condition);
    }

    // A deletion of another record of the table by its key: refused where a record was
    // loaded (the list moved on while the form shows another). Any other shape is no such
    // deletion, and is judged as before.
    void deletionOfAnotherRecord_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("another");
        QTest::newRow("another key") << "DELETE FROM Firms WHERE Firm_Code = 5" << true;
        QTest::newRow("another key quoted") << "delete from firms where firm_code = '5';" << true;
        // Values are compared whole: 1 is another key although 12 begins with it.
        QTest::newRow("a key that begins alike") << "DELETE FROM Firms WHERE Firm_Code = 1" << true;
        QTest::newRow("the same key") << "DELETE FROM Firms WHERE Firm_Code = '12'" << false;
        QTest::newRow("another table") << "DELETE FROM zv_contractors WHERE Firm_Code = 5" << false;
        // A different column does not tell which record is meant, so it does not count as another
        // key.
        QTest::newRow("another column") << "DELETE FROM Firms WHERE Owner_Code = 5" << false;
        // The key differs, but with a further condition this is no longer a deletion by key alone.
        QTest::newRow("a condition of its own") << "DELETE FROM Firms WHERE Firm_Code = 5 AND Fax IS NULL" << false;
    }

    void deletionOfAnotherRecord()
    {
        QFETCH(QString, deletion);
        QFETCH(bool, another);
        const UpdateStatement update = UpdateStatement::parse(
            QStringLiteral("UPDATE Firms SET (Phone, Fax) = ('1', NULL) WHERE Firm_Code = 12 AND Fax IS NULL"));
        QCOMPARE(update.deletesAnotherRecord(deletion), another);
    }
};

QTEST_MAIN(TestUpdateStatement)
#include "tst_updatestatement.moc"
