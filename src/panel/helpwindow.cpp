#include "helpwindow.h"

#include "appglobals.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QWebView>

QString helpPagePath(const QString &indexLine, const QString &topic, const QStringList &folders)
{
    // The line end is kept: it belongs to the last field, so an entry closes its file
    // name with ";".
    const QStringList fields = indexLine.split(QLatin1Char(';'));
    if (fields.size() < 2 || fields.at(0) != topic)
        return QString();
    for (QString folder : folders) {
        if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        folder = programPath(folder);  // a relative folder lies in the program folder
        const QString path = QStringLiteral("%1/%2").arg(folder, fields.at(1));
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

void showHelp(const QString &topic)
{
    QFile index(helpIndexFile);
    if (helpIndexFile.isEmpty() || !index.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!index.atEnd()) {
        QByteArray bytes = index.readLine();
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        const QString path = helpPagePath(QString::fromUtf8(bytes), topic, helpFolders);
        if (!path.isEmpty())
            new QHelpWindow(nullptr, QUrl::fromLocalFile(path));
    }
}

QHelpWindow::QHelpWindow(QWidget *parent, const QUrl &url)
    : QMainWindow(parent)
    , url(url)
{
    // A help window belongs to nobody; it goes when the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Помощь"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QHelpWindow"));

    webView = new QWebView(this);
    webView->load(url);
    webView->setRenderHints(QPainter::RenderHints());
    setCentralWidget(webView);

    if (QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move((area.left() + area.right()) / 2 - (width() - 1) / 2,
             (area.top() + area.bottom()) / 2 - (height() - 1) / 2);
    }
    raise();
    showMaximized();
}
