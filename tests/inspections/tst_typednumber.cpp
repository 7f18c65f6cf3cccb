// Numbers typed into the sheet lines: what the save accepts and writes, and what the cell
// editor lets the user type.
#include "typednumber.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

// Checks typed numbers at two points: typedNumberForSql, which turns a whole text into the number
// written to SQL or refuses it, and the validator that NumberCellDelegate puts on its line edit.
// The first runs once per data row; the second needs only a one-cell model and no database.
class TestTypedNumber : public QObject
{
    Q_OBJECT

private slots:
    void readForSql_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty") << "" << 15 << true << "";
        QTest::newRow("whole") << "40" << 15 << true << "40";
        QTest::newRow("decimal comma") << "12,5" << 15 << true << "12.5";
        QTest::newRow("blanks and no-break spaces") << QString::fromUtf8("1 500\u00a0000,25") << 2 << true << "1500000.25";
        // The decimals stay as typed, so "0.00" is not shortened to "0"; only a bare point is
        // tidied, as in the ",5" and "7." rows.
        QTest::newRow("stored zero") << "0.00" << 2 << true << "0.00";
        QTest::newRow("negative") << "-3" << 15 << true << "-3";
        QTest::newRow("point first") << ",5" << 15 << true << "0.5";
        QTest::newRow("point last") << "7." << 15 << true << "7";
        QTest::newRow("fifteen digits") << "1234567890123.45" << 2 << true << "1234567890123.45";
        // 14 digits before the point and 2 after make 16, over the limit of 15 passed below,
        // though 2 decimals are well within the 15 allowed here.
        QTest::newRow("sixteen digits") << "12345678901234.56" << 15 << false << "";
        // Refused rather than rounded to 1.56 or cut to 1.55.
        QTest::newRow("three decimals of money") << "1,555" << 2 << false << "";
        QTest::newRow("letters") << "сорок" << 15 << false << "";
        QTest::newRow("two points") << "1.2.3" << 15 << false << "";
        QTest::newRow("sign only") << "-" << 15 << false << "";
        QTest::newRow("sql") << "1); DROP TABLE x; --" << 15 << false << "";
    }

    void readForSql()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(bool, accepted);
        QFETCH(QString, written);
        // A marker no row expects: an accepted number that leaves the output unwritten fails, even
        // in the "empty" row.
        QString sql = QStringLiteral("untouched");
        QCOMPARE(typedNumberForSql(typed, 15, decimals, &sql), accepted);
        if (accepted)
            QCOMPARE(sql, written);
    }

    void editorTakesOnlyNumbers()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("10"));
        NumberCellDelegate delegate;
        QWidget parent;
        // Declared after its parent, so the editor is destroyed first and the parent does not
        // delete it again.
        QScopedPointer<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto *line = qobject_cast<QLineEdit *>(editor.data());
        QVERIFY(line && line->validator());
        for (const QString &text : {QStringLiteral("12,5"), QStringLiteral("-1 000.5"), QString()}) {
            QString probe = text;
            int position = 0;
            // Intermediate passes too, since a half-typed number must remain typable.
            QVERIFY2(line->validator()->validate(probe, position) != QValidator::Invalid, qPrintable(text));
        }
        for (const QString &text : {QStringLiteral("abc"), QStringLiteral("1,2,3"), QStringLiteral("5%")}) {
            QString probe = text;
            int position = 0;
            QCOMPARE(line->validator()->validate(probe, position), QValidator::Invalid);
        }
    }
};

QTEST_MAIN(TestTypedNumber)
#include "tst_typednumber.moc"
