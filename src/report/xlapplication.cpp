#include "xlapplication.h"

#include "automationerror.h"
#include "defaultprinter.h"
#include "filefaults.h"
#include "officeprocess.h"
#include "reportmessages.h"
#include "reportdom.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const char *const callCaption = "callDisp";

constexpr int lastPage = 32767;

// The box of a document the office program did not print or show, naming its file and
// why, through the road's one error box (so that a replaced handler receives it too).
void tellDocument(const QString &document, DocumentOutcome outcome, const QString &reason)
{
    showAutomationError(documentOutcomeTitle(outcome), QString(), documentOutcomeText(document, outcome, reason),
                        0, QString());
}

// False, after the box, when there is no default printer to print on: the office
// program would otherwise end as if it had printed.
bool checkPrinter(const QString &fileName)
{
    if (!defaultPrinterName().isEmpty())
        return true;
    tellDocument(fileName, DocumentOutcome::NotPrinted, QStringLiteral("Принтер по умолчанию не задан."));
    return false;
}

// The copies handed to a window of the office program: each goes when the program that
// showed it ends, or at the latest when the application does.
QStringList &shownCopies()
{
    static QStringList copies;
    return copies;
}

void keepUntilShown(const QString &copy)
{
    static bool atTheEnd = false;
    if (!atTheEnd && QCoreApplication::instance()) {
        qAddPostRoutine(removeShownCopies);
        atTheEnd = true;
    }
    shownCopies() << copy;
}

// LibreOffice marks a document it holds open with a lock file beside it.
bool heldOpen(const QString &file)
{
    const QFileInfo info(file);
    return QFileInfo::exists(info.dir().filePath(QStringLiteral(".~lock.%1#").arg(info.fileName())));
}

void removeShownCopy(const QString &copy)
{
    QFile::remove(copy);
    shownCopies().removeAll(copy);
}

} // namespace

void removeShownCopies()
{
    for (const QString &copy : qAsConst(shownCopies()))
        QFile::remove(copy);
    shownCopies().clear();
}

CXlApplication::CXlApplication()
{
    application = OfficeProcess::findProgram();
    if (application.isEmpty())
        showAutomationError(QStringLiteral("CXlApplication::CXlApplication"),
                            QStringLiteral("findExecutable"), QStringLiteral("soffice"),
                            AutomationCode::ClassNotRegistered,
                            QStringLiteral("LibreOffice не установлен"));
}

CXlApplication::~CXlApplication()
{
    if (!keepCopy)
        removeCopy();
}

bool CXlApplication::open(const QString &fileName)
{
    if (!isRunning())
        return false;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile() || !info.isReadable()) {
        showAutomationError(QLatin1String(callCaption), QStringLiteral("Workbooks.Open"), fileName,
                            AutomationCode::Exception,
                            QStringLiteral("Файл не найден или не читается"));
        return false;
    }
    removeCopy();
    workbook = info.absoluteFilePath();
    sheetName.clear();
    hasSheet = true;
    report.reset(new XmlReport);
    if (!report->load(workbook) || report->workbookElement.isNull())
        report.reset();  // no XML workbook: handed over as it is
    return true;
}

bool CXlApplication::activateSheet(const QString &name)
{
    if (!isRunning() || workbook.isEmpty())
        return false;
    if (name.isEmpty())
        return hasSheet;

    QString problem;
    if (!report) {
        problem = QStringLiteral("Лист выбирается только в книге XML Spreadsheet");
    } else {
        problem = QStringLiteral("В книге нет листа с таким именем");
        for (const QDomElement &sheet : ReportDom::worksheets(report->workbookElement)) {
            if (sheet.attribute(QStringLiteral("ss:Name")) == name)
                problem.clear();
        }
    }
    if (!problem.isEmpty()) {
        showAutomationError(QLatin1String(callCaption), QStringLiteral("Worksheets"), name,
                            AutomationCode::Exception, problem);
        hasSheet = false;
        sheetName.clear();
        return false;
    }
    sheetName = name;
    hasSheet = true;
    return true;
}

// The file the office program is handed: the XLSX copy of an XML workbook (of the
// chosen sheet alone) in the temporary folder, or any other workbook as it is. Empty,
// after the box, when the copy cannot be written.
QString CXlApplication::handOverFile()
{
    removeCopy();
    if (!report)
        return workbook;
    if (!sheetName.isEmpty()) {
        for (QDomElement sheet : ReportDom::worksheets(report->workbookElement)) {
            if (sheet.attribute(QStringLiteral("ss:Name")) != sheetName)
                sheet.parentNode().removeChild(sheet);
        }
    }
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("velmora-sheet-XXXXXX.xlsx")));
    copy.setAutoRemove(false);
    const bool reserved = copy.open();
    copy.close();
    if (reserved && report->save(copy.fileName(), true)) {
        // The writer makes the file anew, for its owner only.
        copyFile = copy.fileName();
        return copyFile;
    }
    const QString fault = reserved ? report->fileFault() : FileFaults::reason(copy, FileFaults::Access::Write);
    QFile::remove(copy.fileName());
    showAutomationError(QLatin1String(callCaption), QStringLiteral("Workbooks.Open"), workbook,
                        AutomationCode::Exception,
                        QStringLiteral("Не удалось записать копию книги во временную папку: %1").arg(fault));
    return QString();
}

void CXlApplication::removeCopy()
{
    if (!copyFile.isEmpty())
        QFile::remove(copyFile);
    copyFile.clear();
}

bool CXlApplication::setWindowState(int state)
{
    if (!isRunning())
        return false;
    windowState = state;
    return true;
}

bool CXlApplication::setVisible(bool visible)
{
    if (!isRunning() || workbook.isEmpty())
        return false;
    if (!visible)
        return true;
    const QString file = handOverFile();
    if (file.isEmpty())
        return false;
    QStringList arguments{QStringLiteral("--calc"), QStringLiteral("--norestore")};
    if (windowState == -4140)
        arguments << QStringLiteral("--minimized");
    arguments << file;
    OfficeProcess office(application);
    // A program that soon ends with an error has not shown the document: that is told
    // whenever it happens, and the copy it was to read goes.
    const QString document = workbook;
    const QString copy = copyFile;
    const bool started = office.startWatched(
        arguments,
        [document, copy](const QString &reason) {
            if (!copy.isEmpty())
                removeShownCopy(copy);
            tellDocument(document, DocumentOutcome::NotShown, reason);
        },
        30000,
        [copy] {
            // The window that read the copy is closed, unless the program handed it to a
            // window of its own earlier run, which holds it open: then it goes with the
            // application.
            if (!copy.isEmpty() && !heldOpen(copy))
                removeShownCopy(copy);
        });
    if (!started) {
        tellDocument(workbook, DocumentOutcome::NotShown, office.failureText());
        return false;
    }
    // The window reads the file after this object is gone.
    keepCopy = true;
    if (!copy.isEmpty())
        keepUntilShown(copy);
    return true;
}

bool CXlApplication::printOut(int copies, int fromPage, int toPage)
{
    if (!isRunning() || !checkPrinter(workbook))
        return false;
    if (workbook.isEmpty() || !hasSheet) {
        showAutomationError(QLatin1String(callCaption), QString(),
                            QStringLiteral("PrintOut: лист не выбран"), 0, QString());
        return false;
    }
    // LibreOffice prints whole documents only; printing more pages than asked for
    // would be worse than not printing.
    if (fromPage > 1 || toPage < lastPage) {
        showAutomationError(QLatin1String(callCaption), QStringLiteral("PrintOut"), workbook,
                            AutomationCode::ParamNotFound,
                            QStringLiteral("LibreOffice печатает только документ целиком, "
                                           "диапазон страниц %1-%2 не задать")
                                .arg(fromPage)
                                .arg(toPage));
        return false;
    }
    const QString file = handOverFile();
    if (file.isEmpty())
        return false;
    const QStringList arguments{QStringLiteral("--pt"), defaultPrinterName(), file};
    OfficeProcess office(application);
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        if (!office.runHeadless(arguments)) {
            QString reason = office.failureText();
            if (copy > 0)
                reason += QStringLiteral("\nНапечатано копий: %1 из %2.").arg(copy).arg(copies);
            tellDocument(workbook, copy > 0 ? DocumentOutcome::PartlyPrinted : DocumentOutcome::NotPrinted, reason);
            return false;
        }
    }
    return true;
}

bool CXlApplication::quit()
{
    return isRunning();
}

bool printWithExcel(const QString &fileName, bool preview, int copies, const QString &sheet,
                    int fromPage, int toPage)
{
    if (!preview && !checkPrinter(fileName))
        return false;
    // Without the office program the document is told, and nothing else happens.
    if (OfficeProcess::findProgram().isEmpty()) {
        tellDocument(fileName, preview ? DocumentOutcome::NotShown : DocumentOutcome::NotPrinted,
                     QStringLiteral("Программа электронных таблиц LibreOffice не установлена."));
        return false;
    }
    CXlApplication *excel = new CXlApplication;
    bool done = false;
    if (excel->open(fileName)) {
        if (!sheet.isEmpty())
            excel->activateSheet(sheet);
        if (preview) {
            excel->setWindowState(-4137);
            done = excel->setVisible(true);
        } else {
            if (fromPage == 0 || toPage == 0) {
                fromPage = 1;
                toPage = lastPage;
            }
            done = excel->printOut(copies, fromPage, toPage);
            excel->quit();
        }
    }
    delete excel;
    return done;
}

bool printWithExcel(const char *fileName, bool preview, int copies, const char *sheet,
                    int fromPage, int toPage)
{
    return printWithExcel(QString::fromLocal8Bit(fileName), preview, copies, QString::fromLocal8Bit(sheet),
                          fromPage, toPage);
}
