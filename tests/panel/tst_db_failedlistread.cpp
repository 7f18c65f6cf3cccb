// A drop-down's, a list's or a table's read that fails (another user has its table away a
// moment) is told over the window the list stands in: the failure's dialog is that
// window's child, so that it stays above it and goes with it.
#include "database.h"
#include "errdialog.h"
#include "peerstatements.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qpoptableview.h"
#include "testdb.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The failure dialogs shown now, closed and freed; their parents in `parents`.
QStringList takeFailureDialogs(QList<QWidget *> *parents)
{
    QStringList texts;
    // A dialog is a window of its own even when it has a parent, so it is listed here together
    // with the parentless widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QErrDialog *>(widget);
        // Dialogs already closed but not yet freed are passed over, so a failure is not counted
        // twice.
        if (!dialog || !dialog->isVisible())
            continue;
        texts << dialog->lblMessage->text();
        *parents << dialog->parentWidget();
        dialog->close();
        dialog->deleteLater();
    }
    // Carries out the deleteLater() calls at once. Without it the dialogs would live on as
    // children of their window until the event loop ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

} // namespace

class TestFailedListRead : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_kinds (kind_key INTEGER PRIMARY KEY, kind_name VARCHAR(40));\n"
                    "INSERT INTO t_kinds VALUES (1, 'Кровля');\n");
    }
    // Runs after each data row, so that the next init() opens the database afresh.
    void cleanup() { TestDb::closeMain(); }

    void failureToldOverTheListsWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("drop-down") << "combo";
        QTest::newRow("table") << "table";
        QTest::newRow("list") << "list";
    }

    // Each kind of list goes through the same steps: a good read, a read while the table is away,
    // then a look at the dialog and its parent.
    void failureToldOverTheListsWindow()
    {
        QFETCH(QString, kind);
        QPointer<QWidget> window = new QWidget;
        // The list is put into this inner widget and not straight into the window, so that the
        // list's parent and its window are two different widgets.
        auto *inner = new QWidget(window);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(inner);
        auto *innerLayout = new QVBoxLayout(inner);
        // Reads the rows again and returns how many are shown; it hides the differences between
        // the three classes from the steps below.
        std::function<int()> readRows;
        if (kind == QLatin1String("combo")) {
            auto *combo = new QPopComboBox(inner);
            innerLayout->addWidget(combo);
            readRows = [combo] {
                combo->populate(QStringLiteral("SELECT kind_name, kind_key FROM t_kinds"));
                return combo->count();
            };
        } else if (kind == QLatin1String("table")) {
            auto *table = new QPopTableView(inner);
            innerLayout->addWidget(table);
            readRows = [table] {
                table->populate(QStringLiteral("SELECT kind_name, kind_key FROM t_kinds"));
                return table->model()->rowCount();
            };
        } else {
            auto *list = new QPopListWidget(0, inner);
            innerLayout->addWidget(list);
            readRows = [list] {
                list->populate(QStringLiteral("SELECT kind_name, kind_key FROM t_kinds"));
                return list->count();
            };
        }
        window->show();
        // A good read first: it proves the query itself is right, so that the failure below comes
        // from the missing table alone.
        QCOMPARE(readRows(), 1);
        QVERIFY(otherUserRuns("ALTER TABLE t_kinds RENAME TO t_kinds_away"));
        // The failed read leaves the list empty; the row shown before does not stay.
        QCOMPARE(readRows(), 0);
        QVERIFY(otherUserRuns("ALTER TABLE t_kinds_away RENAME TO t_kinds"));
        QList<QWidget *> parents;
        // readRows() has returned with the dialog still open, so the failure does not hold up the
        // caller. One failed read makes exactly one dialog.
        QCOMPARE(takeFailureDialogs(&parents).size(), 1);
        // The parent has to be the outer window; the inner widget would fail here.
        QCOMPARE(parents, QList<QWidget *>{window.data()});
        // Takes the inner widget and the list with it, as its children.
        delete window;
    }
};

VELMORA_TEST_MAIN(TestFailedListRead)
#include "tst_db_failedlistread.moc"
