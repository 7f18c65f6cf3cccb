#include "helpdocument.h"

#include "busycursor.h"
#include "programfolder.h"
#include "screenplacing.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebView>

#include <memory>

namespace {

DocumentOpener documentOpener = [](const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};

// Longest wait for one conversion: a converter that hangs must not hang the program.
const int conversionTimeoutMs = 180000;

// A page of the help window that says in words why it shows no manual.
QString helpPageOfWords(const QString &words)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(words.toHtmlEscaped());
}

// The words for a manual that is not there.
QString missingHelpText(const QString &documentPath)
{
    return QObject::tr("Справка не найдена: нет файла «%1». Файл справки Help/Velmora_help.docx кладут в папку "
                       "программы (ту, в которой она запускается) при её подготовке; обратитесь к администратору.")
        .arg(QDir::toNativeSeparators(documentPath));
}

} // namespace

QString helpDocumentPath()
{
    return programPath(QStringLiteral("Help/Velmora_help.docx"));
}

QString convertDocumentToHtml(const QString &documentPath, const QString &outputFolder, QString *error)
{
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (converter.isEmpty()) {
        if (error)
            *error = QStringLiteral("LibreOffice (soffice) не найден");
        return QString();
    }
    // A profile of its own, so that a running LibreOffice does not take the conversion over;
    // it is removed again when the conversion ends.
    QTemporaryDir profileFolder;
    if (!profileFolder.isValid()) {
        if (error)
            *error = QStringLiteral("Документ не преобразован: %1").arg(documentPath);
        return QString();
    }
    const QString profile = QUrl::fromLocalFile(profileFolder.path()).toString();
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(converter, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                              QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"),
                              outputFolder, documentPath});
    if (!process.waitForStarted(-1) || !process.waitForFinished(conversionTimeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        if (error)
            *error = QStringLiteral("Документ не преобразован: %1").arg(documentPath);
        return QString();
    }
    const QString html = QDir(outputFolder).filePath(QFileInfo(documentPath).completeBaseName() + QStringLiteral(".html"));
    if (process.exitCode() != 0 || !QFileInfo::exists(html)) {
        if (error)
            *error = QString::fromLocal8Bit(process.readAll()).trimmed();
        return QString();
    }
    return html;
}

QWebView *openHelpDocumentWindow(const QString &documentPath)
{
    // The conversion takes seconds: the busy cursor stays until the view has loaded the
    // converted pages (or has nothing to load).
    auto loading = std::make_shared<BusyCursor>();
    auto *view = new QWebView(nullptr);
    // Closing only hides the window; it goes with its converted pages when the event loop
    // of the run ends.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, view, &QObject::deleteLater);
    // 1,200 × 600 at 100, 100, as far as a smaller screen has room: the window stays on it.
    placeWithinScreen(view, QPoint(100, 100), QSize(1200, 600));
    view->setWindowTitle(QStringLiteral("Справка по работе с программой"));
    if (QFileInfo(documentPath).isFile()) {
        // The converted pages live as long as the window.
        auto *pages = new QTemporaryDir();
        QObject::connect(view, &QObject::destroyed, [pages]() { delete pages; });
        const QString html = pages->isValid() ? convertDocumentToHtml(documentPath, pages->path()) : QString();
        if (!html.isEmpty()) {
            QObject::connect(view, &QWebView::loadFinished, view, [loading]() mutable { loading.reset(); });
            view->load(QUrl::fromLocalFile(html));
        } else if (documentOpener) {
            documentOpener(documentPath);
        }
    } else {
        view->setHtml(helpPageOfWords(missingHelpText(documentPath)));
    }
    view->show();
    return view;
}

DocumentOpener setHelpDocumentOpener(DocumentOpener opener)
{
    DocumentOpener previous = documentOpener;
    documentOpener = std::move(opener);
    return previous;
}
