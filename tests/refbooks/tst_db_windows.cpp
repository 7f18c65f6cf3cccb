// The windows of the books as their openers make them: title, fixed size, modality,
// the hosted panel, deleted when closed.
#include "refbookharness.h"

#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgzvconstructions.h"
#include "dlgzvdefects.h"
#include "dlgzvmaterials.h"

#include <QScreen>

using namespace RefBookTest;

// Opens each listed book through its factory and checks the window from opening to deletion.
// window_data() supplies the factory, title and nominal size, and window() runs once per row, with
// the database opened before and closed after it. The metatype declaration lets a factory travel
// through the data table and be fetched back by type.
Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }

    void window_data()
    {
        QTest::addColumn<WindowFactory>("open");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The explicit WindowFactory matters: Qt Test checks the type of each value against its
        // column, and a bare function would not match.
        QTest::newRow("structural elements")
            << WindowFactory(makeWindow<DlgZvConstructions>)
            << "Справочник конструктивных элементов и инженерного оборудования" << 1100 << 750;
        QTest::newRow("defects") << WindowFactory(makeWindow<DlgZvDefects>) << "Дефекты" << 1100 << 700;
        QTest::newRow("materials") << WindowFactory(makeWindow<DlgZvMaterials>)
                                   << "Материалы конструктивных элементов" << 1100 << 700;
        QTest::newRow("expenditure items") << WindowFactory(makeWindow<DlgExpenditures>) << "Статьи затрат" << 1100
                                           << 700;
        QTest::newRow("call reasons") << WindowFactory(makeWindow<DlgCallReasons>) << "Причины вызова" << 1100 << 700;
    }

    void window()
    {
        QFETCH(WindowFactory, open);
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(int, height);
        RefBook book(open);
        QCOMPARE(book.window->windowTitle(), title);
        QCOMPARE(book.window->windowModality(), Qt::WindowModal);
        QCOMPARE(book.window->objectName(), QStringLiteral("QModMainWindow"));
        QCOMPARE(book.panel->objectName(), QStringLiteral("QReferencePanel"));
        const QRect area = book.window->screen()->availableGeometry();
        // The nominal size shrinks to the screen, with 30 pixels of height held back: 1100 x 750
        // on an available area of 1024 x 768 gives 1024 x 738. The expected size is computed the
        // same way, so the test does not depend on the screen.
        const QSize expected(qMin(width, area.width()), qMin(height, area.height() - 30));
        QCOMPARE(book.window->size(), expected);
        // Equal minimum and maximum sizes are what make the window fixed.
        QCOMPARE(book.window->minimumSize(), expected);
        QCOMPARE(book.window->maximumSize(), expected);
        QVERIFY(book.window->testAttribute(Qt::WA_DeleteOnClose));

        book.window->close();
        // Closing only posts the deletion. Delivering the deferred deletes here runs it at once,
        // without returning to the event loop; after it neither the window nor its panel may be
        // used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(book.window.isNull());
    }

    void cleanup() { TestDb::closeMain(); }
};

VELMORA_TEST_MAIN(TestWindows)
#include "tst_db_windows.moc"
