/*
 * Runs an import of an XML document from a small panel and hosts that panel in a window. The path
 * shown in the file label is the only record of the choice: the file button writes it, Ok tests
 * it, and runImport reads the document from it. The derived panel supplies LoadFromFile, and
 * runImport takes the check of the document and the import itself as functions. The window passes
 * its clear, delete and refresh commands on to the hosted panel.
 */
#include "xmlimportpanel.h"

#include "filechoosers.h"
#include "importdocument.h"
#include "importlog.h"
#include "importstatement.h"
#include "keyfilter.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

XmlImportPanel::XmlImportPanel(QWidget *parent)
    : QAbstractBasePanel(parent, DeferredInit)
{
    grid = new QGridLayout();
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    // Columns 1 and 3 share the spare width, while 0, 2 and 4 keep the size of what stands in
    // them.
    const int stretches[] = {0, 1, 0, 1, 0};
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, stretches[column]);
    // Index 0 puts the grid above whatever the base panel has already laid out.
    mainVLayout->insertLayout(0, grid);

    QFont bold = font();
    bold.setWeight(75);
    pbFromFile = new QPushButton(tr("Из файла"), this);
    pbFromFile->setObjectName(QStringLiteral("pbFromFile"));
    pbFromFile->setFont(bold);
    pbFromFile->setProperty("buttonNoClickByEnter", true);
    lblFile = new QLabel(QString(), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setFont(bold);
    edLog = new QPlainTextEdit(this);
    edLog->setObjectName(QStringLiteral("edLog"));
    edLog->setReadOnly(true);

    connect(pbFromFile, SIGNAL(clicked()), this, SLOT(pbFromFile_clicked()));
    connect(pbOk, SIGNAL(clicked()), this, SLOT(pbOk_clicked()));
}

void XmlImportPanel::addFileAndLogRows(int row, int logRow)
{
    grid->addWidget(pbFromFile, row, 0);
    grid->addWidget(lblFile, row, 1, 1, 4);
    grid->addWidget(edLog, logRow, 0, 1, 5);
}

void XmlImportPanel::operateSaving()
{
}

void XmlImportPanel::operateDeletion()
{
}

// With the label emptied, the next Ok is refused until a file is chosen again.
void XmlImportPanel::operateClearing(bool changeFocus)
{
    QAbstractBasePanel::operateClearing(changeFocus);
    edLog->clear();
    lblFile->setText(QString());
}

void XmlImportPanel::pbFromFile_clicked()
{
    // Starts in the folder of the file chosen before, else in the program folder.
    lblFile->setText(chooseFile(this, lblFile->text(), tr("Открыть файл"),
                                tr("Файл с описанием работ ГЭСН-р (*.xml);;All files (*.*)"), true));
}

void XmlImportPanel::pbOk_clicked()
{
    if (readyToLoad())
        LoadFromFile();
}

// The base check asks only for a chosen path; whether the file can be read is found out later, in
// runImport. The focus goes to the file button so that the user can put the refusal right at once.
bool XmlImportPanel::readyToLoad()
{
    if (!lblFile->text().isEmpty())
        return true;
    showImportError(tr("Не выбран файл"));
    pbFromFile->setFocus(Qt::OtherFocusReason);
    return false;
}

// Both refusals return before the ImportLog is made, so the import function sees only a document
// that was loaded and accepted. An empty text from documentFault means the document is accepted;
// any other text goes into the message.
void XmlImportPanel::runImport(int indentWidth, const std::function<QString(const QDomDocument &)> &documentFault,
                               const QString &advice,
                               const std::function<void(const QDomDocument &, ImportLog &)> &import)
{
    // A new run starts with an empty log: what stands there is this run's, also when the
    // document cannot be read.
    edLog->clear();
    QDomDocument document;
    QString fault;
    if (!ImportDocument::load(lblFile->text(), &document, &fault)) {
        WindowMessage::critical(this, tr("Ошибка открытия файла"), fault, QMessageBox::Ok);
        return;
    }
    // A document of another kind (a spreadsheet, the other import's document) would run
    // through without a word and change nothing.
    const QString wrongKind = documentFault(document);
    if (!wrongKind.isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка открытия файла"),
                                ImportDocument::wrongDocumentText(lblFile->text(), wrongKind, advice), QMessageBox::Ok);
        return;
    }
    ImportLog log(edLog, indentWidth);
    log.start();
    import(document, log);
    log.finish();
}

void XmlImportPanel::createActions()
{
}

void XmlImportPanel::afterInit()
{
    initialised = true;
}

void XmlImportPanel::fillFields(QSqlQuery)
{
}

// This and the other statement methods return an empty string, as the panel has no record to read
// or write.
QString XmlImportPanel::updateQuery()
{
    return QString();
}

QString XmlImportPanel::insertQuery()
{
    return QString();
}

QString XmlImportPanel::selectQuery()
{
    return QString();
}

QString XmlImportPanel::deleteQuery()
{
    return QString();
}

QString XmlImportPanel::listQuery()
{
    return QString();
}

void XmlImportPanel::beforeInsert()
{
}

// ---- window -------------------------------------------------------------------------------

XmlImportWindow::XmlImportWindow(QWidget *parent, const QString &title)
    : QModMainWindow(parent, 1200, 800)
{
    setupWindow(title);
    // Qt applies a change of modality only to a window that is not shown yet, so it is set here,
    // in the constructor.
    setWindowModality(Qt::WindowModal);
}

// The panel must be complete before this call: the recursive filter is installed on the widgets
// found now. Until the call importPanel is null, which is why the commands below test it.
void XmlImportWindow::hostPanel(XmlImportPanel *panel)
{
    importPanel = panel;
    mainHLayout->addWidget(panel);
    installFilterRecursive(this, this);
    centreWindow();
}

void XmlImportWindow::operateClearing()
{
    if (importPanel)
        importPanel->operateClearing(true);
}

void XmlImportWindow::operateDeletion()
{
    if (importPanel)
        importPanel->operateDeletion();
}

void XmlImportWindow::operateRefreshing()
{
    if (importPanel)
        importPanel->operateRefreshing();
}
