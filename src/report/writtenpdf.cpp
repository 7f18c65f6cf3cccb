/*
 * Opens a finished PDF through the desktop and, if opening fails or xdg-mime names no handler for
 * PDF, shows a non-modal box with the path.
 */
#include "writtenpdf.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Longest wait for the desktop's answer.
const int queryTimeoutMs = 5000;

} // namespace

bool desktopHasPdfProgram()
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Being unable to ask counts as yes, so without xdg-mime the result of openUrl alone decides
    // in showWrittenPdf.
    if (query.isEmpty())
        return true;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    if (!process.waitForStarted(queryTimeoutMs) || !process.waitForFinished(queryTimeoutMs)) {
        // Also reached on a timeout, when the child may still run: it is killed and waited for
        // before the QProcess goes.
        process.kill();
        process.waitForFinished(-1);
        return true;
    }
    // The query can succeed and print nothing when no default is set, so both are tested.
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

QString pdfWrittenMessage(const QString &pdfPath)
{
    return QStringLiteral("Программа для просмотра файлов PDF не найдена.\nФайл PDF записан:\n%1")
        .arg(QDir::toNativeSeparators(pdfPath));
}

void showWrittenPdf(QWidget *parent, const QString &pdfPath)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(pdfPath)) && desktopHasPdfProgram())
        return;
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Просмотр"), pdfWrittenMessage(pdfPath),
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->show();
}
