// The amounts of an estimate as typed, stored and multiplied.
#include "smetaamounts.h"

#include <QtTest>

class TestSmetaAmounts : public QObject
{
    Q_OBJECT

private slots:
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("literal");
        QTest::newRow("comma") << "12,5" << true << "'12.5'";
        QTest::newRow("point and blanks") << " 1 234.50 " << true << "'1234.50'";
        QTest::newRow("no-break space") << QString::fromUtf8("1\u00A0000") << true << "'1000'";
        QTest::newRow("no integer digits") << ",5" << true << "'0.5'";
        QTest::newRow("negative without integer digits") << "-.5" << true << "'-0.5'";
        QTest::newRow("plus sign") << "+3" << true << "'3'";
        QTest::newRow("empty") << "" << true << "NULL";
        QTest::newRow("blanks only") << "  " << true << "NULL";
        QTest::newRow("exponent") << "1e3" << false << "";
        QTest::newRow("two separators") << "1,2.3" << false << "";
        QTest::newRow("sign alone") << "-" << false << "";
        QTest::newRow("point alone") << "." << false << "";
        QTest::newRow("sign after digits") << "5-" << false << "";
        QTest::newRow("quote") << "5'" << false << "";
        QTest::newRow("unit") << "12,5 м" << false << "";
    }

    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, literal);
        bool ok = !valid;
        QCOMPARE(SmetaAmounts::literal(typed, &ok), literal);
        QCOMPARE(ok, valid);
        ok = !valid;
        const QString stored = SmetaAmounts::stored(typed, &ok);
        QCOMPARE(ok, valid);
        QCOMPARE(stored, valid ? (literal == QLatin1String("NULL") ? QString() : literal.mid(1).chopped(1)) : typed);
    }

    void productRoundsTwice()
    {
        QCOMPARE(SmetaAmounts::product(QStringLiteral("1"), QStringLiteral("1.234951")), QStringLiteral("1.24"));
        QCOMPARE(SmetaAmounts::product(QStringLiteral("0,099"), QStringLiteral("0,05")), QStringLiteral("0.01"));
        QCOMPARE(SmetaAmounts::shown(QStringLiteral("1234.50")), QStringLiteral("1234,50"));
    }
};

QTEST_MAIN(TestSmetaAmounts)
#include "tst_smetaamounts.moc"
