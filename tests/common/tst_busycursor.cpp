// The busy cursor while the user waits: set by the guard, taken back on every way out,
// nested guards, and the ordinary cursor over a message that opens meanwhile.
#include "busycursor.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

// The shape the program shows now; Qt::ArrowCursor without an override.
Qt::CursorShape shownShape()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

class TestBusyCursor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

    void guardsNestAndGoOnEveryWayOut()
    {
        {
            const BusyCursor outer;
            QCOMPARE(shownShape(), Qt::WaitCursor);
            {
                const BusyCursor inner;
                QCOMPARE(shownShape(), Qt::WaitCursor);
            }
            QCOMPARE(shownShape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());

        QVERIFY_EXCEPTION_THROWN(whileBusy([]() -> int { throw std::runtime_error("failed"); }), std::runtime_error);
        QVERIFY(!QApplication::overrideCursor());

        const QString filled = whileBusy([] { return QStringLiteral("%1").arg(int(shownShape())); });
        QCOMPARE(filled, QString::number(Qt::WaitCursor));
    }

    void aMessageMeanwhileShowsTheOrdinaryCursor()
    {
        Qt::CursorShape overMessage = Qt::BlankCursor;
        const BusyCursor busy;
        QTimer::singleShot(0, [&overMessage] {
            QWidget *box = QApplication::activeModalWidget();
            overMessage = shownShape();
            if (box)
                box->close();
        });
        QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), QStringLiteral("Не найден файл шаблона"));
        QCOMPARE(overMessage, Qt::ArrowCursor);
        QCOMPARE(shownShape(), Qt::WaitCursor);
    }
};

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
