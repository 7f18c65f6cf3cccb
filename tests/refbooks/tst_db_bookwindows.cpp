// The windows of the books of services, simple lists, coefficients, price indexes,
// payment sources and units as their openers make them: title, fixed size, modality,
// the hosted panel, deleted when closed; and the demo rows of these books.
#include "refbookharness.h"

#include "dlgkoeff.h"
#include "dlgpaymentsources.h"
#include "dlgsimplelists.h"
#include "dlgsmetaindex.h"
#include "dlgzvmeasures.h"
#include "dlgzvservices.h"

#include <QScreen>

using namespace RefBookTest;

// Each row of window_data() pairs a factory with a title and a wished size; window() opens the
// book through that factory, checks the finished window, closes it and checks that it is gone.
// demoRows() opens the demo database instead and compares stored rows with what two of the books
// show. Both open their own database and cleanup() closes it, so no row depends on an earlier one.
// The factory type is declared to the meta-type system because test data columns and QFETCH carry
// their values as meta-types.
Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

namespace {

// Gives DlgSimpleList the signature of a WindowFactory, as its constructor takes more than parent,
// code and notify. The schema name has to fit the database in use: "public" on PostgreSQL, "main"
// otherwise.
QModMainWindow *openSimpleList(QWidget *parent, const QString &code, bool notify)
{
    return new DlgSimpleList(parent, QString(), code, notify, TestDb::isPostgres() ? "public" : "main", QString());
}

} // namespace

class TestBookWindows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row too, also when the row has failed.
    void cleanup() { TestDb::closeMain(); }

    void window_data()
    {
        // The order of the columns is the order of the values streamed into each row below.
        QTest::addColumn<WindowFactory>("open");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("services") << WindowFactory(makeWindow<DlgZvServices>) << "Справочник типов услуг" << 1100
                                  << 700;
        QTest::newRow("simple lists") << WindowFactory(openSimpleList) << "Мелкие справочники" << 1024 << 768;
        QTest::newRow("coefficients") << WindowFactory(makeWindow<DlgKoeff>) << "Коэффициенты" << 1100 << 700;
        QTest::newRow("price indexes") << WindowFactory(makeWindow<DlgSmetaIndex>)
                                       << "Индексы к ФЕР-2001 по объектам строительства - Ивановская область"
                                       << 1200 << 800;
        QTest::newRow("payment sources") << WindowFactory(makeWindow<DlgPaymentSources>)
                                         << "Источники средств оплаты работ" << 1024 << 768;
        QTest::newRow("units") << WindowFactory(makeWindow<DlgMeasures>) << "Измерители объема работ" << 1024 << 768;
    }

    void window()
    {
        QFETCH(WindowFactory, open);
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(int, height);
        TESTDB_OPEN();
        RefBook book(open);
        QCOMPARE(book.window->windowTitle(), title);
        QCOMPARE(book.window->windowModality(), Qt::WindowModal);
        QCOMPARE(book.panel->objectName(), QStringLiteral("QReferencePanel"));
        const QRect area = book.window->screen()->availableGeometry();
        // The wished size gives way to a small screen, with 30 pixels of height kept free: 1200 x
        // 800 on an available area of 1024 x 768 becomes 1024 x 738.
        const QSize expected(qMin(width, area.width()), qMin(height, area.height() - 30));
        QCOMPARE(book.window->size(), expected);
        QCOMPARE(book.window->minimumSize(), expected);
        QCOMPARE(book.window->maximumSize(), expected);
        QVERIFY(book.window->testAttribute(Qt::WA_DeleteOnClose));
        book.window->close();
        // close() only schedules the deletion; no event loop runs here, so the deferred delete is
        // delivered by hand, or the pointer would still be set below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(book.window.isNull());
    }

    void demoRows()
    {
        TESTDB_OPEN_DEMO();
        QCOMPARE(RefBook::rows("SELECT Measure_Name FROM zv_Measures WHERE Measure_key <= 4 ORDER BY Measure_key"),
                 (QStringList{"м2", "м3", "шт", "п.м"}));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_index_price"), QStringLiteral("10"));
        RefBook indexes(makeWindow<DlgSmetaIndex>);
        // The ten stored values make two lines in the list, one for each start date, the later
        // date first.
        QCOMPARE(indexes.listColumn(0), (QStringList{"01.01.2025", "01.01.2024"}));
        RefBook services(makeWindow<DlgZvServices>);
        QCOMPARE(services.items("cmbParent"),
                 (QStringList{"Платные услуги населению", "Содержание общего имущества",
                              "Текущий ремонт общего имущества"}));
    }
};

VELMORA_TEST_MAIN(TestBookWindows)
#include "tst_db_bookwindows.moc"
