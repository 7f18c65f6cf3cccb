#pragma once
// Context help: the help index maps the object name of a panel or window to a page,
// which opens in a window of its own with a web view.
#include <QMainWindow>
#include <QString>
#include <QUrl>

class QWebView;

// Looks `topic` up in the help index file (helpIndexFile) and opens every page it
// names that exists in one of the help folders (helpFolders). Shows nothing when the
// index, the entry or the page is missing.
void showHelp(const QString &topic);

// The page path an index line gives for a topic in one of the folders, or an empty
// text when the line does not match or no folder holds the page.
QString helpPagePath(const QString &indexLine, const QString &topic, const QStringList &folders);

class QHelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    QHelpWindow(QWidget *parent, const QUrl &url);

    QWebView *webView = nullptr;
    QUrl url;
};
