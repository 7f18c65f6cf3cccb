#include "xlapplication.h"

#include "automationerror.h"
#include "officeprocess.h"
#include "reportxmlwriter.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace {

const char *const callCaption = "callDisp";

constexpr int lastPage = 32767;

QDomElement workbookOf(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    return root.tagName() == QLatin1String("Workbook") ? root : QDomElement();
}

} // namespace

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
        removeSheetCopy();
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
    removeSheetCopy();
    workbook = info.absoluteFilePath();
    sheetFile = workbook;
    hasSheet = true;
    return true;
}

bool CXlApplication::activateSheet(const QString &name)
{
    if (!isRunning() || workbook.isEmpty())
        return false;
    if (name.isEmpty())
        return hasSheet;

    const QString problem = writeSheetCopy(name);
    if (!problem.isEmpty()) {
        showAutomationError(QLatin1String(callCaption), QStringLiteral("Worksheets"), name,
                            AutomationCode::Exception, problem);
        hasSheet = false;
        sheetFile = workbook;
        return false;
    }
    hasSheet = true;
    return true;
}

// The office program opens a workbook on its own active sheet and prints all its
// sheets; a sheet is chosen by handing it a copy of the workbook that holds only that
// sheet. Only XML Spreadsheet workbooks can be cut so. The result is empty on success,
// else what went wrong.
QString CXlApplication::writeSheetCopy(const QString &name)
{
    const QString notXml = QStringLiteral("Лист выбирается только в книге XML Spreadsheet");
    QFile source(workbook);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("Файл не читается");
    QDomDocument document;
    if (!document.setContent(&source))
        return notXml;
    source.close();
    QDomElement book = workbookOf(document);
    if (book.isNull())
        return notXml;

    bool found = false;
    QList<QDomElement> others;
    for (QDomElement sheet = book.firstChildElement(QStringLiteral("Worksheet")); !sheet.isNull();
         sheet = sheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
        if (!found && sheet.attribute(QStringLiteral("ss:Name")) == name)
            found = true;
        else
            others << sheet;
    }
    if (!found)
        return QStringLiteral("В книге нет листа с таким именем");
    for (QDomElement &sheet : others)
        book.removeChild(sheet);
    // The sheet left is the first one: drop the stored choice of the active sheet.
    QDomElement options = book.firstChildElement(QStringLiteral("ExcelWorkbook"));
    for (const QString &tag : {QStringLiteral("ActiveSheet"), QStringLiteral("FirstVisibleSheet")}) {
        const QDomElement element = options.firstChildElement(tag);
        if (!element.isNull())
            options.removeChild(element);
    }

    removeSheetCopy();
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("velmora-sheet-XXXXXX.xml")));
    const QString writeFailed = QStringLiteral("Не удалось записать копию листа во временную папку");
    copy.setAutoRemove(false);
    if (!copy.open())
        return writeFailed;
    if (!ReportXmlWriter::write(document, &copy, 4) || copy.error() != QFileDevice::NoError) {
        copy.remove();
        return writeFailed;
    }
    sheetCopy = copy.fileName();
    sheetFile = sheetCopy;
    return QString();
}

void CXlApplication::removeSheetCopy()
{
    if (!sheetCopy.isEmpty())
        QFile::remove(sheetCopy);
    sheetCopy.clear();
    sheetFile = workbook;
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
    QStringList arguments{QStringLiteral("--calc"), QStringLiteral("--norestore")};
    if (windowState == -4140)
        arguments << QStringLiteral("--minimized");
    arguments << sheetFile;
    OfficeProcess office(application);
    if (!office.startDetached(arguments)) {
        showAutomationError(QLatin1String(callCaption), QStringLiteral("Visible"), sheetFile,
                            AutomationCode::Exception, office.errorText());
        return false;
    }
    keepCopy = true; // the window reads the file after this object is gone
    return true;
}

bool CXlApplication::printOut(int copies, int fromPage, int toPage)
{
    if (!isRunning())
        return false;
    if (workbook.isEmpty() || !hasSheet) {
        showAutomationError(QLatin1String(callCaption), QString(),
                            QStringLiteral("PrintOut: лист не выбран"), 0, QString());
        return false;
    }
    // LibreOffice prints whole documents only; printing more pages than asked for
    // would be worse than not printing.
    if (fromPage > 1 || toPage < lastPage) {
        showAutomationError(QLatin1String(callCaption), QStringLiteral("PrintOut"), sheetFile,
                            AutomationCode::ParamNotFound,
                            QStringLiteral("LibreOffice печатает только документ целиком, "
                                           "диапазон страниц %1-%2 не задать")
                                .arg(fromPage)
                                .arg(toPage));
        return false;
    }

    const QString printerName = QPrinterInfo::defaultPrinterName();
    QStringList arguments;
    if (printerName.isEmpty())
        arguments << QStringLiteral("-p");
    else
        arguments << QStringLiteral("--pt") << printerName;
    arguments << sheetFile;

    OfficeProcess office(application);
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        if (!office.runHeadless(arguments)) {
            showAutomationError(QLatin1String(callCaption), QStringLiteral("PrintOut"), sheetFile,
                                AutomationCode::Exception,
                                QStringLiteral("%1 - %2").arg(office.exitCode()).arg(office.errorText()));
            return false;
        }
    }
    return true;
}

bool CXlApplication::quit()
{
    return isRunning();
}

void printWithExcel(const QString &fileName, bool preview, int copies, const QString &sheet,
                   int fromPage, int toPage)
{
    CXlApplication *excel = new CXlApplication;
    if (excel->open(fileName)) {
        if (!sheet.isEmpty())
            excel->activateSheet(sheet);
        if (preview) {
            excel->setWindowState(-4137);
            excel->setVisible(true);
        } else {
            if (fromPage == 0 || toPage == 0) {
                fromPage = 1;
                toPage = lastPage;
            }
            excel->printOut(copies, fromPage, toPage);
            excel->quit();
        }
    }
    delete excel;
}

void printWithExcel(const char *fileName, bool preview, int copies, const char *sheet,
                    int fromPage, int toPage)
{
    printWithExcel(QString::fromLocal8Bit(fileName), preview, copies, QString::fromLocal8Bit(sheet),
                   fromPage, toPage);
}
