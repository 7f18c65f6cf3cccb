/*
 * Edits the links from one order to its document files: a type, a path and a description each. The
 * table and the hidden cmbList share one model, so the combo's current code is the key of the
 * chosen link, and the queries below work on it. fillFields() puts a link into the inputs and
 * remembers it in loadedLink, which the checks before saving and deleting consult and whose clause
 * ends the UPDATE and DELETE. A new link takes its key in beforeInsert().
 */
#include "paneldocuments.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "documentopener.h"
#include "qpathlineedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "textlimits.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {

// "Все файлы (*.*)" would hide every file without an extension outside Windows.
const char *const allFilesFilter = "Все файлы (*)";

} // namespace

PanelDocuments::PanelDocuments(QWidget *parent)
    : QReferencePanel(parent, DeferredInit | RowHeight)
    , loadedLink(QStringLiteral("zv_scanned_documents"), QStringLiteral("document_key"),
                 {QStringLiteral("Document_Type"), QStringLiteral("File_Name"), QStringLiteral("comment")})
{
    setObjectName(QStringLiteral("PanelDocuments"));
    createWidgets();
    // The list and its combo share one model from the start, so that a link can be
    // picked before the deferred initialisation has run.
    shareListModel();
    deleteQuestion = tr("Удалить ссылку на документ?");
}

void PanelDocuments::createWidgets()
{
    // The inherited list and name widgets are hidden, not destroyed: cmbList still holds the key
    // of the chosen link for the queries.
    for (QWidget *hidden : {static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName)}) {
        gridLayout->removeWidget(hidden);
        hidden->hide();
    }
    pbOk->hide();
    mainVLayout->removeItem(pbOkLayout);

    lblDocumentType = RefBookForm::label(this, QStringLiteral("lblDocumentType"), tr("Тип документа"), true);
    cmbDocumentType = new QPopComboBox(this, false);
    cmbDocumentType->setObjectName(QStringLiteral("cmbDocumentType"));
    cmbDocumentType->setEditable(true);
    cmbDocumentType->setMaxVisibleItems(30);
    // A type longer than its column holds is refused with a word, never cut.
    TextLimits::limitToColumn(cmbDocumentType, QStringLiteral("zv_scanned_documents"), QStringLiteral("Document_Type"));

    lblFileName = RefBookForm::label(this, QStringLiteral("lblFileName"), tr("Имя файла"), true);
    edFileName = new QPathLineEdit(this, QPathLineEdit::ChooseFile, tr("Выберите документ"), tr(allFilesFilter));
    edFileName->edPath->setObjectName(QStringLiteral("edFileName"));
    // A path is kept whole, however deep its folder lies: the column holds any length.
    TextLimits::limit(edFileName->edPath, 0);
    edFileName->setProperty("necessary", tr("Введите имя файла"));

    lblDescription = RefBookForm::label(this, QStringLiteral("lblDescription"), tr("Описание"), false);
    lblDescription->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edDescription = new QPlainTextEdit(this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    edDescription->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 36px; }"));
    // Tab leaves the description for the next input instead of being typed into it.
    edDescription->setTabChangesFocus(true);

    // The table moves from the main layout into the grid's last row, so that it lies under the
    // inputs across all three columns.
    mainVLayout->removeWidget(tblReference);
    gridLayout->addWidget(lblDocumentType, 0, 0);
    gridLayout->addWidget(cmbDocumentType, 0, 1, 1, 2);
    gridLayout->addWidget(lblFileName, 1, 0);
    gridLayout->addWidget(edFileName, 1, 1);
    gridLayout->addWidget(lblDescription, 2, 0, Qt::AlignTop);
    gridLayout->addWidget(edDescription, 2, 1, 1, 2);
    gridLayout->addWidget(tblReference, 3, 0, 1, 3);
    RefBookForm::setColumnStretches(gridLayout, {0, 2, 0});
    gridLayout->setRowStretch(2, 1);
    gridLayout->setRowStretch(3, 1);

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    // Titles and widths follow the columns of listQuery(). Column 1 is the document key, hidden
    // from the user but read by cmbChange().
    tblReference->columnTitles = QStringList{tr("Тип документа"), QString(), tr("Имя файла"), tr("Описание")};
    tblReference->columnWidths = QList<int>{200, 1, 200, 300};
    tblReference->hiddenColumns = QList<int>{1};
    tblReference->setColumnAlignments({left, left, left});
    tblReference->widthMode = 1;

    connect(cmbDocumentType, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbChange()));
    connect(edFileName->pbPath, SIGNAL(clicked()), this, SLOT(pbFile_clicked()));
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
}

// ---- SQL -----------------------------------------------------------------------------

QString PanelDocuments::listQuery()
{
    // The column positions are relied on elsewhere: 1 is the key cmbChange() searches for and 2
    // the path TabDblClicked() opens. ORDER BY 3 sorts by file name.
    return QStringLiteral("SELECT Document_Type, document_key, File_Name, comment FROM %2zv_scanned_documents "
                          "WHERE Order_key = %1 ORDER BY 3")
        .arg(sqlValue(orderKey), tablePrefix);
}

QString PanelDocuments::selectQuery()
{
    // fillFields() reads these columns by position, so a change of their order has to be made
    // there too.
    return QStringLiteral("SELECT File_Name, comment, Document_Type FROM %2zv_scanned_documents WHERE document_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

// Type, path and description; a quote in any of them is stored as typed.
QString PanelDocuments::valueList() const
{
    // The order must match the column lists of both insertQuery() and updateQuery().
    return QStringLiteral("%1, %2, %3")
        .arg(sqlValue(cmbDocumentType->currentText()), sqlValue(edFileName->edPath->text()),
             sqlValue(TextLimits::typedText(edDescription)));
}

// Needs recordCode from beforeInsert(). The values go in through a single arg() call, so a file
// named "scan%3.pdf" keeps its name.
QString PanelDocuments::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_scanned_documents (Order_key, Document_Type, File_Name, comment, "
                          "document_key) VALUES (%1, %2, %3)")
        .arg(sqlValue(orderKey), valueList(), sqlValue(recordCode));
}

// The clause of loadedLink is added after arg() has run, so a percent sign in it is not taken for
// a placeholder. It continues the WHERE condition and must stay last.
QString PanelDocuments::updateQuery()
{
    return QStringLiteral("UPDATE zv_scanned_documents SET (Document_Type, File_Name, comment) = (%2) "
                          "WHERE document_key = %1")
               .arg(sqlValue(cmbList->currentCode()), valueList())
        + loadedLink.unchangedClause(cmbList->currentCode());
}

QString PanelDocuments::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_scanned_documents WHERE document_key = %1")
               .arg(sqlValue(cmbList->currentCode()), tablePrefix)
        + loadedLink.unchangedClause(cmbList->currentCode());
}

// The order itself is checked first, for new and changed links alike, so that no link is saved for
// an order that is gone. An empty lockFailure means the order was not found; otherwise it holds
// the reason the check failed.
bool PanelDocuments::beforeSave()
{
    QString lockFailure;
    if (!headRowThere(QStringLiteral("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(orderKey), &lockFailure)) {
        refusal = lockFailure.isEmpty() ? tr("Документ не сохранен: заявку удалил другой пользователь. Обновите список.")
                                        : lockFailure;
        return false;
    }
    // A new link has no stored row to compare, so the check of the loaded row is for updates only.
    if (!needUpdate())
        return true;
    refusal = refusalText(loadedLink.lockState(cmbList->currentCode()));
    return refusal.isEmpty();
}

// The question is set before the base class runs the deletion. Indexes 0 and 2 skip the hidden key
// in column 1.
void PanelDocuments::operateDeletion()
{
    // The question names the link as the list shows it: its type and its file.
    if (cmbList->currentIndex() >= 0)
        deleteQuestion = tr("Удалить ссылку на документ «%1» (%2)?").arg(currentListText(0), currentListText(2));
    QReferencePanel::operateDeletion();
}

// The base class is asked only when loadedLink raises no refusal.
bool PanelDocuments::beforeDelete()
{
    refusal = loadedLink.deletionRefusal(cmbList->currentCode());
    return refusal.isEmpty() && QReferencePanel::beforeDelete();
}

// The largest key is taken over the links of all orders, not just this one, because document_key
// alone identifies a link in the queries.
void PanelDocuments::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(document_key) FROM %1zv_scanned_documents").arg(tablePrefix));
}

// The types offered are those already used in stored links of any order. The column is selected
// twice because a type serves as both name and code.
void PanelDocuments::populateComboBox()
{
    cmbDocumentType->populate(QStringLiteral("SELECT distinct document_type, document_type FROM "
                                             "%1zv_scanned_documents ORDER BY 1")
                                  .arg(tablePrefix));
}

// ---- loading and clearing --------------------------------------------------------------

void PanelDocuments::fillFields(QSqlQuery query)
{
    // The loaded row is recorded under the current key first, so that later checks compare against
    // what was read and not against edited inputs.
    loadedLink.load(cmbList->currentCode(), query);
    // The file name comes first, so that choosing the type below looks nothing up.
    edFileName->setText(variantText(query.value(0)));
    edDescription->setPlainText(variantText(query.value(1)));
    const QString type = variantText(query.value(2));
    // A case-sensitive match is tried first, so that of two types differing only in case, such as
    // "Акт" and "акт", the stored one is chosen. selectByName() is the fallback.
    const int exact = cmbDocumentType->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        cmbDocumentType->setCurrentIndex(exact);
    else
        cmbDocumentType->selectByName(type);
}

void PanelDocuments::operateSelection(const QModelIndex &index)
{
    QReferencePanel::operateSelection(index);
    // The list takes no focus: the link clicked in it is edited in the inputs above it,
    // and the window's keys (Alt+D) act on it from there.
    if (!cmbList->currentCode().isEmpty())
        cmbDocumentType->setFocus();
}

// The remembered link is dropped too, so that a new entry is not tied to the one shown before.
void PanelDocuments::clearForNew()
{
    loadedLink.clear();
    QReferencePanel::clearForNew();
}

// The focus goes to the type whatever `changeFocus` says, and after the base class has run, so
// that it ends up there.
void PanelDocuments::operateClearing(bool changeFocus)
{
    QReferencePanel::operateClearing(changeFocus);
    cmbDocumentType->setFocus();
    emit op_Clear();
}

void PanelDocuments::operateClearing()
{
    operateClearing(false);
}

// Choosing a type while the file name is empty picks a link of that type already stored for this
// order. A file name already present stops the lookup, so a path being entered is not replaced. If
// several links share the type, the first row returned is taken.
void PanelDocuments::cmbChange()
{
    if (!edFileName->edPath->text().isEmpty())
        return;
    QSqlQuery query(mainDatabase);
    const QString statement =
        QStringLiteral("SELECT document_key FROM %3zv_scanned_documents WHERE Order_key = %1 AND Document_Type = %2")
            .arg(sqlValue(orderKey), sqlValue(cmbDocumentType->currentText()), tablePrefix);
    // A failed read (told) takes no link for none.
    if (!execRead(query, statement)) {
        ::errorMessage(this, query);
        return;
    }
    if (query.next()) {
        const QString key = variantText(query.value(0));
        QAbstractItemModel *list = tblReference->model();
        // The shared model makes a table row and a combo index the same number: a key found in row
        // 2 selects index 2. A key absent from the list selects nothing.
        for (int row = 0; list && row < list->rowCount(); ++row) {
            if (list->index(row, 1).data().toString() == key)
                cmbList->setCurrentIndex(row);
        }
        return;
    }
    edFileName->setText(QString());
}

// ---- the file ---------------------------------------------------------------------------

void PanelDocuments::pbFile_clicked()
{
    // A cancelled dialog empties the name, as a new choice that names nothing.
    edFileName->setText(QFileDialog::getOpenFileName(this, tr("Выберите документ"), QString(), tr(allFilesFilter)));
}

void PanelDocuments::edFileName_editingFinished()
{
}

// Whichever column is clicked, the path comes from column 2 of that row, so the listed file is
// opened and not a path still being edited above.
void PanelDocuments::TabDblClicked()
{
    const QModelIndex current = tblReference->currentIndex();
    if (!current.isValid())
        return;
    const QString path = current.sibling(current.row(), 2).data().toString();
    if (!path.isEmpty())
        DocumentOpener::open(this, path);
}
