#pragma once
// What a printer did not do with a document, in words for the user: each a sentence
// that follows "Документ "…" не напечатан." in the box that tells it (reportmessages.h).
// A printer writing a PDF file is spoken of as that file.
#include <QString>

class QPrinter;

namespace PrinterProblem {

// There is no printer at all ("В системе не установлен ни один принтер.").
QString noneInstalled();
// The printer named as the default one is not among the system's printers.
QString notFound(const QString &printerName);
// The printer took no painter: it refused the job, or its file could not be opened.
QString refused(const QPrinter *printer);
// The printer stopped before the page of that number, counted over the job.
QString stopped(const QPrinter *printer, int page);
// The printer took every page but did not close the job.
QString jobLost(const QPrinter *printer);

} // namespace PrinterProblem
