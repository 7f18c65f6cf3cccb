#pragma once
// A PDF the program wrote for the user to look at: handed to the desktop's program for
// PDF files; when the desktop has none, a message (which leaves the work free) says
// where the file was written, so that the user can open it some other way.
#include <QString>

class QWidget;

void showWrittenPdf(QWidget *parent, const QString &pdfPath);

// The text of that message for the file.
QString pdfWrittenMessage(const QString &pdfPath);

// Whether the desktop names a program for PDF files ("xdg-mime query default
// application/pdf"); true when it cannot be asked, the opening's own result decides then.
bool desktopHasPdfProgram();
