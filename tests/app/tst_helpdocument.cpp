// The help document converted by LibreOffice and shown in its own web view window; the
// desktop's viewer when it cannot be converted.
#include "environmentskips.h"
#include "helpdocument.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

// The shape the program shows now; Qt::ArrowCursor without an override.
static Qt::CursorShape shownShape()
{
    // Qt gives a null pointer while no override cursor is set.
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// The tests that swap the opener put the previous one back at their end, because their lambdas
// refer to local variables that die with the test.
class TestHelpDocument : public QObject
{
    Q_OBJECT

private:
    // Takes the converted pages in one test and serves as a PATH without the converter in another.
    QTemporaryDir dir;
    const QString document = QStringLiteral(VELMORA_SOURCE_DIR "/resources/help/Velmora_help.docx");

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            SKIP_MISSING("LibreOffice is not installed");
        QVERIFY(QFileInfo::exists(document));
    }

    void documentConvertsToHtml()
    {
        QString error;
        const QString html = convertDocumentToHtml(document, dir.path(), &error);
        // The error text is used just when the result is empty. The search below then shows that
        // the Russian text came through the conversion as UTF-8.
        QVERIFY2(!html.isEmpty(), qPrintable(error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("Резервные копии")));
    }

    void windowShowsTheConvertedDocument()
    {
        // Stays false as long as the desktop's viewer is not asked; a conversion that works must
        // not fall back to it.
        bool openerUsed = false;
        const DocumentOpener previous = setHelpDocumentOpener([&openerUsed](const QString &) {
            openerUsed = true;
            return true;
        });
        QWebView *view = openHelpDocumentWindow(document);
        QVERIFY(view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("Справка по работе с программой"));
        // Converted under the busy cursor, which stays until the pages have loaded.
        QCOMPARE(shownShape(), Qt::WaitCursor);
        // Loading goes on after the window has opened, so the text is awaited for up to 30
        // seconds. The busy cursor has to go after that.
        QTRY_VERIFY_WITH_TIMEOUT(view->page()->mainFrame()->toPlainText().contains(QStringLiteral("Главное окно")), 30000);
        QTRY_VERIFY(!QApplication::overrideCursor());
        QVERIFY(!openerUsed);
        delete view;
        setHelpDocumentOpener(previous);
    }

    void windowsAndTheirPagesGoWhenTheRunEnds()
    {
        const DocumentOpener previous = setHelpDocumentOpener([](const QString &) { return false; });
        QPointer<QWebView> view = openHelpDocumentWindow(document);
        // The address turns into a local file once the converted page is being shown; its folder
        // is noted here to check later that it is removed.
        QTRY_VERIFY_WITH_TIMEOUT(view->url().isLocalFile(), 30000);
        const QString pages = QFileInfo(view->url().toLocalFile()).absolutePath();
        // Only the converted pages stay beside the window, not the converter's profile.
        QCOMPARE(QDir(pages).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        view->close();
        QVERIFY(!view.isNull());  // closing only hides it
        // A quit() before exec() would have no effect, so it is queued and runs as soon as the
        // loop starts. The end of that loop is what must delete the hidden window and its folder.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        QVERIFY(view.isNull());
        QVERIFY(!QFileInfo::exists(pages));
        setHelpDocumentOpener(previous);
    }

    void withoutTheConverterTheDesktopViewerOpensIt()
    {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8());  // no soffice there
        QStringList opened;
        Qt::CursorShape whileOpening = Qt::ArrowCursor;
        const DocumentOpener previous = setHelpDocumentOpener([&opened, &whileOpening](const QString &path) {
            opened << path;
            whileOpening = shownShape();
            return true;
        });
        QWebView *view = openHelpDocumentWindow(document);
        // PATH is put back before the first check, since a failing check returns from the test at
        // once and would leave the later code without it.
        qputenv("PATH", path);
        QVERIFY(view->isVisible());
        QCOMPARE(opened, QStringList({document}));
        // The shape was noted inside the opener, so the busy cursor is proved for the moment of
        // the call, and the next check proves that it is gone afterwards.
        QCOMPARE(whileOpening, Qt::WaitCursor);
        QVERIFY(!QApplication::overrideCursor());  // nothing left to load
        QVERIFY(view->page()->mainFrame()->toPlainText().isEmpty());
        delete view;
        setHelpDocumentOpener(previous);
    }
};

VELMORA_TEST_MAIN(TestHelpDocument)
#include "tst_helpdocument.moc"
