// The norm import's unit question in the program's own look (its style and style sheet)
// on the users' screens: it names the table and the material it is asked for, and a
// material of a long name wraps its text, so that the question and its buttons stand
// within the screen (jobs.importscreen.x1366x768 and .x1024x768 under an X server with a
// window manager; offscreen, on its small screen, otherwise).
#include "importharness.h"

#include "dlgunloadjobfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"
#include "startup.h"

#include <QInputDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace ImportTest;

namespace {

// The nails, kept in kilograms; the document gives them in tonnes under a long name.
const char *const nailsInKilograms =
    "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, stuff_number) "
    "VALUES (1, 'Гвозди строительные', 1050, 5005, '01.7.15.06-0111');\n";

const QString longName = QStringLiteral(
    "Гвозди строительные с плоской головкой 1,6x25 мм, оцинкованные, в упаковке по 25 кг, для кровельных, "
    "плотничных и опалубочных работ по ГОСТ 4028-63 с изменениями 1, 2 и 3");

// What the question showed: where it stood and where its buttons were, on the screen.
struct Seen
{
    QString text;
    QRect frame;
    QRect screen;
    QList<QRect> buttons;
};

} // namespace

class TestImportScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellResources();
        setApplicationStyle(*qApp);
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(QString::fromUtf8(sectionRows) + QString::fromUtf8(nailsInKilograms));
    }

    void cleanup() { TestDb::closeMain(); }

    void unitQuestionOfALongNameFits()
    {
        const QString document = variantOf(QStringLiteral("norms-other-unit.xml"),
                                           {{">Гвозди строительные 50 мм<", ">" + longName + "<"}});
        ImportFolder folder;
        ImportWindow<DlgUnloadJobFromXml> window(folder);
        window.panel()->cmbSection->select(QStringLiteral("2"));
        window.pickFile(document);

        // Looked at once the window manager has shown it, then answered.
        QList<Seen> seen;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            auto *question = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!question || !question->isVisible() || !QTest::qWaitForWindowExposed(question))
                return;
            QTest::qWait(200);  // the window manager places and frames it
            Seen now;
            now.text = question->labelText();
            now.frame = question->frameGeometry();
            now.screen = question->screen()->availableGeometry();
            for (QPushButton *button : question->findChildren<QPushButton *>()) {
                if (button->isVisible())
                    now.buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            }
            seen << now;
            question->setTextValue(QStringLiteral("1000"));
            question->accept();
        });
        poll.start();
        {
            Watchdog watchdog;
            QTest::mouseClick(window.panel()->pbOk, Qt::LeftButton);
        }
        poll.stop();

        QCOMPARE(seen.size(), 1);
        const Seen &question = seen.first();
        QVERIFY2(question.text.startsWith(QStringLiteral("Таблица ГЭСНр 51-01-003, материал 01.7.15.06-0111 «%1»")
                                              .arg(longName)),
                 qPrintable(question.text));
        QVERIFY2(question.screen.contains(question.frame),
                 qPrintable(QStringLiteral("the question at %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(question.frame.x())
                                .arg(question.frame.y())
                                .arg(question.frame.width())
                                .arg(question.frame.height())
                                .arg(question.screen.width())
                                .arg(question.screen.height())));
        QCOMPARE(question.buttons.size(), 2);
        for (const QRect &button : question.buttons)
            QVERIFY2(question.screen.contains(button), "a button of the question stands off the screen");
        QCOMPARE(queryRows("SELECT norm FROM zv_job_lines WHERE element_key = 1 ORDER BY job_line_key", 0),
                 (QStringList{"2.5", "3"}));
    }
};

VELMORA_TEST_MAIN(TestImportScreen)
#include "tst_db_importscreen.moc"
