#pragma once
// The user manual "Help/Velmora_help.docx" of the program folder, shown in a window of its
// own titled "Справка по работе с программой": converted to HTML by LibreOffice and shown
// in a web view; when it cannot be converted the desktop's viewer opens it, and the
// window stays empty. A manual that is not there is told in the window in words.
#include <QString>

#include <functional>

class QTemporaryDir;
class QWebView;
class QWidget;

// "<program folder>/Help/Velmora_help.docx".
QString helpDocumentPath();

// Converts a document to HTML into the folder; the HTML file's path, or an empty text.
QString convertDocumentToHtml(const QString &documentPath, const QString &outputFolder, QString *error = nullptr);

// Opens a new help window over the document (each call opens another window) and shows it;
// closing hides it, and it is deleted with its converted pages when the run's event loop ends.
QWebView *openHelpDocumentWindow(const QString &documentPath);

// The desktop's viewer for a document that could not be converted; replaceable for tests.
using DocumentOpener = std::function<bool(const QString &documentPath)>;
DocumentOpener setHelpDocumentOpener(DocumentOpener opener);
