// Every text input of the books holds no more characters than its column: a longer
// text is cut where the column ends as it is typed, instead of being refused by
// PostgreSQL with a raw error or stored whole by SQLite.
#include "refbookharness.h"

#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgkoeff.h"
#include "dlgpaymentsources.h"
#include "dlgzvmeasures.h"
#include "dlgzvservices.h"

using namespace RefBookTest;

Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

class TestTextLengths : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void inputHoldsItsColumn_data()
    {
        QTest::addColumn<WindowFactory>("open");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        const WindowFactory expenditures(makeWindow<DlgExpenditures>);
        const WindowFactory coefficients(makeWindow<DlgKoeff>);
        const WindowFactory services(makeWindow<DlgZvServices>);
        QTest::newRow("expenditure name") << expenditures << "edName" << 250;
        QTest::newRow("expenditure short name") << expenditures << "edShortName" << 250;
        QTest::newRow("expenditure group") << expenditures << "cmbGroup" << 250;
        QTest::newRow("coefficient name") << coefficients << "cmbKoefName" << 250;
        QTest::newRow("coefficient short name") << coefficients << "edShortName" << 250;
        QTest::newRow("service name") << services << "edServiceName" << 250;
        QTest::newRow("service short name") << services << "edShortName" << 250;
        QTest::newRow("service code") << services << "edServiceId" << 5;
        QTest::newRow("call reason") << WindowFactory(makeWindow<DlgCallReasons>) << "edName" << 250;
        QTest::newRow("payment source") << WindowFactory(makeWindow<DlgPaymentSources>) << "edName" << 250;
        QTest::newRow("unit") << WindowFactory(makeWindow<DlgMeasures>) << "edName" << 250;
    }

    void inputHoldsItsColumn()
    {
        QFETCH(WindowFactory, open);
        QFETCH(QString, field);
        QFETCH(int, length);
        RefBook book(open);
        book.type(field, QString(length + 10, QChar(0x416)));
        QCOMPARE(book.text(field), QString(length, QChar(0x416)));
    }

    // The fields of the expenditure book that had no limit, filled beyond their columns,
    // store their first 250 characters on both databases.
    void longExpenditureIsStored()
    {
        RefBook book(makeWindow<DlgExpenditures>);
        DialogAnswerer answerer;
        book.type("edName", QString(260, QChar(0x418)));
        book.type("edShortName", QString(260, QChar(0x41A)));
        book.type("cmbGroup", QString(260, QChar(0x413)));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Expenditure_Name, Group_name, expenditure_name_short FROM Expenditures"),
                 QStringList{QString(250, QChar(0x418)) + "|" + QString(250, QChar(0x413)) + "|"
                             + QString(250, QChar(0x41A))});
    }
};

VELMORA_TEST_MAIN(TestTextLengths)
#include "tst_db_textlengths.moc"
