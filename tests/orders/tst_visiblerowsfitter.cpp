// The rows in view of a list follow their contents: columns resized one after another
// (as a column set-up or another font resizes them) have the rows fitted once, and the
// rows come out as high as their wrapped texts.
#include "textmeasuring.h"
#include "visiblerowsfitter.h"

#include <QStandardItemModel>
#include <QtTest>

class TestVisibleRowsFitter : public QObject
{
    Q_OBJECT

private slots:
    void columnsResizedTogetherFitRowsOnce();
};

void TestVisibleRowsFitter::columnsResizedTogetherFitRowsOnce()
{
    QStandardItemModel model(300, 3);
    for (int row = 0; row < model.rowCount(); ++row) {
        model.setData(model.index(row, 0), QStringLiteral("ул. Садовая-Кудринская д. %1 корп. %2").arg(row + 1).arg(row % 4 + 1));
        model.setData(model.index(row, 1), QStringLiteral("Причина вызова номер %1").arg(row % 10 + 1));
        model.setData(model.index(row, 2), QStringLiteral("%1,00").arg(row * 1000));
    }
    QTableView view;
    // Scroll bars that come and go would resize the viewport, which fits the rows too.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setWordWrap(true);
    view.setModel(&model);
    CountingDelegate delegate;
    view.setItemDelegate(&delegate);
    view.resize(600, 600);
    view.setColumnWidth(0, 320);
    view.setColumnWidth(1, 180);
    view.setColumnWidth(2, 80);
    VisibleRowsFitter fitter(&view);
    view.show();
    fitter.fit();
    QTest::qWait(1);
    const int oneLine = view.rowHeight(0);

    delegate.reset();
    view.setColumnWidth(0, 130);
    view.setColumnWidth(1, 100);
    view.setColumnWidth(2, 90);
    QTest::qWait(1);
    const int sized = delegate.sized;

    int inView = 0;
    for (int row = view.rowAt(0); row < model.rowCount() && view.rowViewportPosition(row) <= view.viewport()->height();
         ++row)
        ++inView;
    QVERIFY(inView > 3);
    QVERIFY2(sized <= inView * 3, qPrintable(QStringLiteral("%1 cells laid out for %2 rows in view").arg(sized).arg(inView)));
    // The addresses take more lines in the narrower column; each row in view is as high as
    // its cells ask.
    QVERIFY(view.rowHeight(0) > oneLine);
    for (int row = view.rowAt(0); row < view.rowAt(0) + inView - 1; ++row) {
        const int fitted = view.rowHeight(row);
        view.resizeRowToContents(row);
        QCOMPARE(fitted, view.rowHeight(row));
    }
}

QTEST_MAIN(TestVisibleRowsFitter)
#include "tst_visiblerowsfitter.moc"
