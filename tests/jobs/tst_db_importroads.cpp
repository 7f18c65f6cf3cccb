// The two import windows on the roads that clear or close them. They keep no record: the
// section and the file chosen are what the next run reads, not input that a save would
// write, so no road asks about them; Esc empties them, closing closes, Alt+R reads the
// sections anew and keeps the one chosen. A section's name half typed into its drop-down
// when the window closes says nothing over a window gone.
#include "importharness.h"
#include "jobstesting.h"
#include "questionanswer.h"
#include "usertyping.h"

#include "dlgunloaddirectexpfromxml.h"
#include "dlgunloadjobfromxml.h"
#include "panelunloaddirectexpfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>

using namespace ImportTest;

namespace {

// The message boxes shown while `step` runs (each answered by Enter, its preselected button).
QStringList boxesDuring(const std::function<void()> &step)
{
    QStringList texts;
    answerEachBox(step,
                  [&texts](QMessageBox *box) {
                      texts << box->text();
                      QTest::keyClick(box, Qt::Key_Return);
                  },
                  100);
    return texts;
}

void pressIn(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
        QTest::sendKeyEvent(action, target, key, text, modifiers);
    QApplication::processEvents();
}

} // namespace

class TestImportRoads : public QObject
{
    Q_OBJECT

    // What the user has done in the window before the road: nothing, a section picked from
    // its list, a file chosen, a section's name half typed, a run made.
    template <class Window> void prepare(ImportWindow<Window> &window, const QString &done)
    {
        QWidget *focus = window.panel()->pbFromFile;
        if constexpr (std::is_same_v<Window, DlgUnloadJobFromXml>) {
            QPopComboBox *section = window.panel()->cmbSection;
            if (done == "section" || done == "run") {
                QVERIFY(JobsTesting::choose(section, QStringLiteral("Сборник 51. Кровли")));
                QCOMPARE(section->currentCode(), QStringLiteral("2"));
                focus = section;
            }
            if (done == "half typed") {
                section->setFocus();
                typeText(section->lineEdit(), QStringLiteral("Сборник 5"));
                focus = section->lineEdit();
            }
        }
        if (done == "file" || done == "run")
            window.pickFile(fixturePath(std::is_same_v<Window, DlgUnloadJobFromXml> ? "norms-worked-example.xml"
                                                                                      : "direct-expenses-three-rows.xml"));
        if (done == "run")
            window.run({"1000"});
        QApplication::setActiveWindow(window.window);
        focus->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    template <class Window> void roads()
    {
        QFETCH(QString, done);
        QFETCH(QString, road);
        ImportFolder folder;
        ImportWindow<Window> window(folder);
        prepare(window, done);
        const QString file = window.panel()->lblFile->text();
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target && window.window->isAncestorOf(target));
        const QStringList asked = boxesDuring([&] {
            if (road == "Esc")
                pressIn(target, Qt::Key_Escape);
            else if (road == "Alt+R")
                pressIn(target, Qt::Key_R, Qt::AltModifier, "r");
            else if (road == "Alt+К")
                pressIn(target, Qt::Key(0x41A), Qt::AltModifier, QString(QChar(0x43A)));
            else if (road == "Alt+D")
                pressIn(target, Qt::Key_D, Qt::AltModifier, "d");
            else
                window.window->close();
        });
        QCOMPARE(asked, QStringList());
        if (road == "close") {
            QVERIFY(!window.window || !window.window->isVisible());
            return;
        }
        QVERIFY(window.window->isVisible());
        QCOMPARE(window.panel()->lblFile->text(), road == "Esc" ? QString() : file);
        if (road == "Esc")
            QCOMPARE(window.panel()->edLog->toPlainText(), QString());
    }

    void roads_data(const QStringList &steps)
    {
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("road");
        for (const QString &done : steps) {
            for (const char *road : {"Esc", "Alt+R", "Alt+К", "Alt+D", "close"})
                QTest::addRow("%s, %s", qPrintable(done), road) << done << road;
        }
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
    }

    void cleanup() { TestDb::closeMain(); }

    void normImport_data() { roads_data({"nothing", "section", "file", "half typed", "run"}); }
    void normImport() { roads<DlgUnloadJobFromXml>(); }

    void directExpenses_data() { roads_data({"nothing", "file", "run"}); }
    void directExpenses() { roads<DlgUnloadDirectExpFromXml>(); }
};

VELMORA_TEST_MAIN(TestImportRoads)
#include "tst_db_importroads.moc"
