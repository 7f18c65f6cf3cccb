// Help lookup: the index file maps a topic (an object name) to a page that is shown in
// a help window; the window's F11 and Alt+F1 ask for the topic of its object name.
#include "appglobals.h"
#include "helpwindow.h"
#include "keyfilter.h"
#include "programfolder.h"
#include "qmodmainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebView>
#include <QtTest>

namespace {

// The file is closed when the QFile goes out of scope, so the bytes are on disk by the time the
// caller reads them. A failed QVERIFY leaves only this helper: the failure is recorded, but the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Finds the open help windows among the application's top-level widgets. The list is a snapshot of
// pointers it does not own, so it must be fetched again after a window closes.
QList<QHelpWindow *> helpWindows()
{
    QList<QHelpWindow *> result;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<QHelpWindow *>(widget))
            result.append(window);
    }
    return result;
}

void closeHelpWindows()
{
    // Safe to delete while looping, since helpWindows() returns a list of its own that does not
    // shrink with the windows.
    for (QHelpWindow *window : helpWindows())
        delete window;
}

} // namespace

// Two page folders serve all the tests: panel.html lies in both, window.html just in the second. A
// path therefore tells which folder was used, and whether the search went on when the first one
// had no such page.
class TestHelp : public QObject
{
    Q_OBJECT

    QTemporaryDir first;
    QTemporaryDir second;

private slots:
    void initTestCase()
    {
        QVERIFY(first.isValid() && second.isValid());
        writeFile(first.filePath(QStringLiteral("panel.html")), "<html><body>first</body></html>");
        writeFile(second.filePath(QStringLiteral("panel.html")), "<html><body>second</body></html>");
        writeFile(second.filePath(QStringLiteral("window.html")), "<html><body>window</body></html>");
    }

    // Runs after each test and each data row. The index file and the folders are globals, so
    // without this reset one test's settings and windows would show up in the next one's counts.
    void cleanup()
    {
        closeHelpWindows();
        helpIndexFile.clear();
        helpFolders.clear();
    }

    void pagePathOfAnIndexLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("folderOfPage");  // "" = no page found
        QTest::newRow("entry closed by a semicolon") << "QReferencePanel;panel.html;\n" << "QReferencePanel" << "first";
        // Without the closing semicolon the line end belongs to the second field, so the name
        // looked for is "panel.html\n", which is no file. The next row has no line end and is
        // found.
        QTest::newRow("file name carries the line end") << "QReferencePanel;panel.html\n" << "QReferencePanel" << "";
        QTest::newRow("last line without line end") << "QReferencePanel;panel.html" << "QReferencePanel" << "first";
        QTest::newRow("topic compared with its case") << "qreferencepanel;panel.html;\n" << "QReferencePanel" << "";
        QTest::newRow("one field only") << "QReferencePanel\n" << "QReferencePanel" << "";
        QTest::newRow("page only in the second folder") << "QModMainWindow;window.html;\n" << "QModMainWindow" << "second";
        QTest::newRow("missing page") << "QModMainWindow;nowhere.html;\n" << "QModMainWindow" << "";
    }

    void pagePathOfAnIndexLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, topic);
        QFETCH(QString, folderOfPage);
        // The first folder is written with a trailing separator, as the index allows.
        const QStringList folders{first.path() + QLatin1Char('/'), second.path()};
        const QString path = helpPagePath(line, topic, folders);
        // An empty path is the answer for no page, whether the topic differs, the field is missing
        // or the file does not exist.
        if (folderOfPage.isEmpty()) {
            QVERIFY2(path.isEmpty(), qPrintable(path));
            return;
        }
        const QString folder = folderOfPage == QLatin1String("first") ? first.path() : second.path();
        // For "QReferencePanel;panel.html;\n" section 1 is panel.html, and the expected path has
        // one slash before it, although the first folder was passed with a slash at its end.
        QCOMPARE(path, folder + QLatin1Char('/') + line.section(QLatin1Char(';'), 1, 1).trimmed());
    }

    void relativeFolderWithBackslashLiesInTheProgramFolder()
    {
        QTemporaryDir program;
        setProgramFolder(program.path());
        const QString appDir = programFolder();
        // QTemporaryDir replaces the XXXXXX with random characters, so the folder lies directly in
        // the program folder and its relative path is just its name.
        QTemporaryDir local(appDir + QStringLiteral("/helpXXXXXX"));
        QVERIFY(local.isValid());
        writeFile(local.filePath(QStringLiteral("p.html")), "<html/>");
        const QString relative = QDir(appDir).relativeFilePath(local.path());
        QCOMPARE(helpPagePath(QStringLiteral("T;p.html;"), QStringLiteral("T"), {relative + QLatin1Char('\\')}),
                 appDir + QLatin1Char('/') + relative + QStringLiteral("/p.html"));
        // The setting outlives this test while the temporary folder does not, so it is taken back
        // here.
        setProgramFolder(QString());
    }

    void showHelpOpensEveryMatchingPage()
    {
        QTemporaryDir indexDir;
        helpIndexFile = indexDir.filePath(QStringLiteral("help.idx"));
        // Windows line ends read as plain ones; a NUL byte ends what is read of a line.
        static const char index[] = "QModMainWindow;window.html;\r\n"
                                    "QReferencePanel;panel.html;\r\n"
                                    "QReferencePanel;window.html;\0garbage\r\n"
                                    "Other;panel.html;\r\n";
        // The length is given because the data holds a NUL byte, where a plain C string would end.
        // The 1 taken off is the terminator the compiler adds.
        writeFile(helpIndexFile, QByteArray(index, sizeof(index) - 1));
        helpFolders = QStringList{first.path(), second.path()};

        showHelp(QStringLiteral("QReferencePanel"));
        const QList<QHelpWindow *> windows = helpWindows();
        // Two of the four lines carry the topic. The first gives panel.html from the first folder,
        // the second window.html, which just the second folder has.
        QCOMPARE(windows.size(), 2);
        QStringList urls;
        for (QHelpWindow *window : windows) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Помощь"));
            QCOMPARE(window->objectName(), QStringLiteral("QHelpWindow"));
            QVERIFY(window->isVisible());
            QVERIFY(window->isMaximized());
            QCOMPARE(window->centralWidget(), window->webView);
            urls << window->url.toLocalFile();
        }
        QStringList expected{first.filePath(QStringLiteral("panel.html")), second.filePath(QStringLiteral("window.html"))};
        // The order of the top-level widgets is not fixed, so both lists are sorted before they
        // are compared.
        urls.sort();
        expected.sort();
        QCOMPARE(urls, expected);

        // A help window belongs to nobody: closing it frees it.
        QPointer<QHelpWindow> closed = windows.first();
        closed->close();
        // Closing frees the window through the event loop and not within close(), so the test
        // waits. The pointer in the windows list dangles from then on; the QPointer turns null
        // instead.
        QTRY_VERIFY(closed.isNull());
        QCOMPARE(helpWindows().size(), 1);
    }

    // Takes away one condition at a time: first the index file is missing while a folder is set,
    // then the index is there and the folders are empty.
    void nothingShownWithoutIndexOrFolders()
    {
        helpIndexFile = QStringLiteral("/nonexistent/help.idx");
        helpFolders = QStringList{first.path()};
        showHelp(QStringLiteral("QReferencePanel"));
        QVERIFY(helpWindows().isEmpty());

        QTemporaryDir indexDir;
        helpIndexFile = indexDir.filePath(QStringLiteral("help.idx"));
        writeFile(helpIndexFile, "QReferencePanel;panel.html;\n");
        helpFolders.clear();
        showHelp(QStringLiteral("QReferencePanel"));
        QVERIFY(helpWindows().isEmpty());
    }

    void helpKeyOfAWindowAsksForItsObjectName_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F11") << int(Qt::Key_F11) << int(Qt::NoModifier);
        QTest::newRow("Alt+F1") << int(Qt::Key_F1) << int(Qt::AltModifier);
    }

    void helpKeyOfAWindowAsksForItsObjectName()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTemporaryDir indexDir;
        helpIndexFile = indexDir.filePath(QStringLiteral("help.idx"));
        writeFile(helpIndexFile, "QModMainWindow;window.html;\n");
        helpFolders = QStringList{second.path()};

        auto *window = new QModMainWindow(nullptr, 300, 200);
        window->setupWindow(QStringLiteral("Окно"));
        auto *edit = new QLineEdit(window->centralWidget);
        window->mainHLayout->addWidget(edit);
        // The key press goes to the line edit and not to the window, so the filter has to cover
        // the children as well.
        installFilterRecursive(window, window);
        window->show();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(helpWindows().size(), 1);
        // The window's object name is never set in this test, yet the index line for
        // QModMainWindow matches, so the window must already carry that name.
        QCOMPARE(helpWindows().first()->url, QUrl::fromLocalFile(second.filePath(QStringLiteral("window.html"))));
        window->close();
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
