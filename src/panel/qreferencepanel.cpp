#include "qreferencepanel.h"

#include "guifunctions.h"
#include "textlimits.h"
#include "unsavedwords.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <functional>

QReferencePanel::QReferencePanel(QWidget *parent, int flags, const QString &initialCode)
    : QAbstractBasePanel(parent, flags)
    , initialCode(initialCode)
{
    deleteQuestion = tr("Удалять запись из справочника?");
    setObjectName(QStringLiteral("QReferencePanel"));

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setColumnStretch(2, 1);

    lblList = new QLabel(this);
    lblList->setObjectName(QStringLiteral("lblList"));
    lblList->setMinimumSize(100, 0);
    lblList->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFont boldFont = font();
    boldFont.setWeight(75);

    cmbList = new QPopComboBox(this, true);
    cmbList->setObjectName(QStringLiteral("cmbList"));
    QSizePolicy listPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    listPolicy.setHeightForWidth(cmbList->sizePolicy().hasHeightForWidth());
    cmbList->setSizePolicy(listPolicy);
    cmbList->setEditable(true);
    cmbList->setMaxVisibleItems(30);
    cmbList->setModelColumn(0);
    // A name the list lacks chooses no record (a new one): it is no input of the form.
    cmbList->setRemembersUnmatchedText(false);
    // The record a name typed into the list chooses is shown before the focus reaches the next
    // field (showing it may put the focus elsewhere).
    cmbList->setChecksBeforeFocusMoves(true);

    int nameRow = 1;
    if (flags & HideListRow) {
        lblList->hide();
        cmbList->hide();
        nameRow = 0;
    } else {
        gridLayout->addWidget(lblList, 0, 0);
        gridLayout->addWidget(cmbList, 0, 1, 1, 2);
    }

    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setMinimumSize(100, 0);
    lblName->setFont(boldFont);
    lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblName->setText(tr("Наименование"));
    gridLayout->addWidget(lblName, nameRow, 0);

    edName = new QSelLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    TextLimits::limit(edName, 250);
    edName->setProperty("necessary", tr("Введите наименование"));
    gridLayout->addWidget(edName, nameRow, 1, 1, 2);

    mainVLayout->insertLayout(0, gridLayout);

    tblReference = new QPopTableView(this);
    tblReference->setObjectName(QStringLiteral("tblReference"));
    tblReference->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tblReference->columnTitles = QStringList{tr("Наименование"), QString()};
    tblReference->hiddenColumns = QList<int>{1};
    tblReference->fillColumn = 0;
    tblReference->setColumnAlignments(
        {int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignRight | Qt::AlignVCenter)});
    mainVLayout->addWidget(tblReference, 2);

    lblList->setBuddy(cmbList);
    lblName->setBuddy(edName);

    connectListSelection();
    connectComboToTable();
    connectTableClicks();
    connect(tblReference, SIGNAL(rightClicked(QModelIndex)), this, SLOT(operateSelection(QModelIndex)));
    // "Ok" over a list that could not be read reads it again first, so that every check of the
    // save knows the record shown as the list's current row.
    disconnect(pbOk, SIGNAL(clicked()), this, SLOT(operateSaving()));
    connect(pbOk, SIGNAL(clicked()), this, SLOT(saveAtUsersCommand()));
}

void QReferencePanel::saveAtUsersCommand()
{
    if (!formUnread() && !listHoldsFormRecord()) {
        if (!listReadFailed)
            formReadWhole();  // read without the record shown: told, kept
        return;
    }
    operateSaving();
}

// ---- connections (each kept unique: several steps take them down and put them back)

void QReferencePanel::connectListSelection()
{
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
}

void QReferencePanel::disconnectListSelection()
{
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
}

void QReferencePanel::connectTableClicks()
{
    connect(tblReference, SIGNAL(rowChosenByKey(QModelIndex)), this, SLOT(operateKeyedSelection(QModelIndex)),
            Qt::UniqueConnection);
    connect(tblReference, SIGNAL(clicked(QModelIndex)), this, SLOT(operateSelection(QModelIndex)),
            Qt::UniqueConnection);
}

void QReferencePanel::disconnectTableClicks()
{
    disconnect(tblReference, SIGNAL(clicked(QModelIndex)), this, SLOT(operateSelection(QModelIndex)));
    disconnect(tblReference, SIGNAL(rowChosenByKey(QModelIndex)), this, SLOT(operateKeyedSelection(QModelIndex)));
}

void QReferencePanel::connectComboToTable()
{
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(selectRowAlone(int)), Qt::UniqueConnection);
}

void QReferencePanel::disconnectComboToTable()
{
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(selectRowAlone(int)));
}

bool QReferencePanel::isUsable(const QWidget *widget) const
{
    return widget->isEnabled() && widget->isVisible();
}

// ---- list --------------------------------------------------------------------------

void QReferencePanel::shareListModel()
{
    cmbList->setModel(tblReference->model());
}

// A caption column of the grid may be squeezed below its text when the columns beside it
// stretch (the window is narrower than the form wants, or the fonts are wider than the
// ones the form was drawn with); the label then shows only the middle of its lines.
// The captions set by the book's form keep at least their whole text's width.
static void keepCaptionWhole(QLabel *label)
{
    const int textWidth = label->sizeHint().width();
    if (label->minimumWidth() < textWidth)
        label->setMinimumWidth(textWidth);
}

void QReferencePanel::createActions()
{
    keepCaptionWhole(lblList);
    keepCaptionWhole(lblName);
    shareListModel();
    QAbstractBasePanel::createActions();
}

void QReferencePanel::afterInit()
{
    if (initialCode.isEmpty())
        return;
    shareListModel();
    populateList();
    cmbList->select(initialCode);
}

void QReferencePanel::populateList()
{
    disconnectTableClicks();
    disconnectListSelection();
    const int keptRow = tblReference->currentIndex().row();
    const QString before = cmbList->currentCode();

    if (cmbList->model() == tblReference->model()) {
        // The combo does not see the model while the table rebuilds it. Taking a model
        // back makes the combo pass through its first row on the way to no row; the
        // table must not follow it there, or a row the user never chose stays marked.
        disconnectComboToTable();
        QStandardItemModel placeholder;
        cmbList->setModel(&placeholder);
        tblReference->populate(listQuery());
        cmbList->setModel(tblReference->model());
        connectComboToTable();
    } else {
        tblReference->populate(listQuery());
    }
    // Not read while the list held the record the form shows (or while it still lacked it
    // from a read that failed before): the form keeps that record, named by formCode.
    const bool unlisted = (listReadFailed || listLostForm) && before.isEmpty();
    listReadFailed = tblReference->readFailed() && !formCode.isEmpty() && (before == formCode || unlisted);
    // Read, the list names the record shown by its row again, or lacks it still.
    if (!tblReference->readFailed())
        listLostForm = listLostForm && !formCode.isEmpty() && !listHolds(formCode);

    connectTableClicks();
    connectListSelection();
    if (flags & RowHeight)
        tblReference->setRowsHeight(tblReference->rowHeight);
    if ((flags & KeepCurrentRow) && tblReference->model())
        tblReference->setCurrentIndex(tblReference->model()->index(keptRow, 0));
}

void QReferencePanel::populateComboBox()
{
}

// ---- clearing and selection --------------------------------------------------------

void QReferencePanel::clearFields()
{
    populateList();
    populateComboBox();
    disconnectListSelection();
    clearWidgets(this, cmbList, cmbList);
    operateSelection(-1);
    connectListSelection();
}

void QReferencePanel::clearForNew()
{
    // The form shows no record of the list any more.
    formCode.clear();
    clearWidgets(this, edName, nullptr);
    afterClear();
}

void QReferencePanel::afterClear()
{
}

void QReferencePanel::operateClearing(bool changeFocus)
{
    QAbstractBasePanel::operateClearing(changeFocus);
    if (!changeFocus)
        return;
    if (isUsable(cmbList))
        cmbList->setFocus();
    else if (isUsable(edName))
        edName->setFocus();
    else
        focusFirstField(this);
}

void QReferencePanel::operateClearing()
{
    operateClearing(true);
}

void QReferencePanel::operateSelection(int index)
{
    if (!listChoiceMayGo())
        return;
    showListedRecord(index);
    emit rowSelected(cmbList->currentCode());
}

bool QReferencePanel::listChoiceMayGo(QAbstractBasePanel *whole)
{
    // Only the user's choice in the list asks: the panel's own steps that move the list
    // (a clearing, a save, a record read anew) have settled what the form keeps.
    if (!usersListChoice() || cmbList->currentCode() == formCode)
        return true;
    // A list to look at, whose rows load no record into the form: nothing goes.
    if (selectQuery().isEmpty())
        return true;
    QAbstractBasePanel *parts = whole ? whole : this;
    // Weighed with the list on the record the form shows, as what tells that the form holds
    // input reads it (a save's UPDATE names the list's record, a new record has no row); the
    // list then goes on to the row chosen, or stays on the record shown.
    if (!holdsInputAsShown(parts))
        return true;
    const int chosen = cmbList->currentIndex();
    {
        // Asked with the list on the record shown, which the question names.
        const QSignalBlocker blocker(cmbList);
        cmbList->select(formCode);
    }
    if (!mayShowAnother(parts)) {
        keepListOnForm();
        return false;
    }
    const QSignalBlocker blocker(cmbList);
    cmbList->setCurrentIndex(chosen);
    return true;
}

bool QReferencePanel::holdsInputAsShown(QAbstractBasePanel *whole, QAbstractPopComboBox *criterion,
                                        const QString &criterionShown)
{
    if (!criterion || criterion->currentCode() == criterionShown)
        return partsHoldInput(whole ? whole : this, true);
    // The criterion just chosen is no input of the record shown: weighed as the record has it.
    const QString criterionChosen = criterion->currentCode();
    const QSignalBlocker criterionBlocker(criterion);
    criterion->select(criterionShown);
    const bool held = partsHoldInput(whole ? whole : this, true);
    criterion->select(criterionChosen);
    return held;
}

bool QReferencePanel::usersListChoice() const
{
    // The list moved again while a record is loaded is a step of the load.
    if (sender() != cmbList || loading > 0)
        return false;
    if (tableChoosing > 0)
        return true;
    // The combo's own handling of the user's keys, list and typed name, also the name
    // checked after the focus has left it for another field (Tab, Enter, a click elsewhere).
    return cmbList->changedByUser();
}

bool QReferencePanel::showListedRecord(int index)
{
    if (index < 0) {
        tblReference->clearSelection();
        clearForNew();
        formShowsNewRecord();
        takeInputsAsShown();
        return true;
    }
    loadRecord();
    return !lastReadFailed();
}

void QReferencePanel::loadRecord()
{
    const QString code = cmbList->currentCode();
    const QString before = formCode;
    // The form's picture, taken as the record is filled in, is that of the record loaded.
    formCode = code;
    ++loading;
    QAbstractBasePanel::loadRecord();
    --loading;
    switch (lastReadOutcome()) {
    case ReadOutcome::Shown:
        listLostForm = false;
        namedCode = code;
        formName = listedName(code);
        formRowTexts.clear();
        for (int column = 0; cmbList->model() && column < cmbList->model()->columnCount(); ++column)
            formRowTexts << currentListText(column);
        break;
    case ReadOutcome::NotStored:
        formCode.clear();
        break;
    case ReadOutcome::Failed:
        // The form still shows what it showed, unless the read emptied it (a record half read
        // leaves nothing of it): then it shows none.
        if (formUnread())
            formCode.clear();
        else
            formCode = before;
        keepListOnForm();
        break;
    }
}

void QReferencePanel::formShowsNewRecord()
{
    formCode.clear();
    forgetLoadedRecord();
}

void QReferencePanel::keepListOnForm()
{
    reselectWithoutLoading(formCode);
    if (cmbList->currentIndex() < 0)
        tblReference->clearSelection();
    else
        selectRowAlone(cmbList->currentIndex());
}

void QReferencePanel::selectRowAlone(int row)
{
    QItemSelectionModel *selection = tblReference->selectionModel();
    if (row < 0 || !selection || !tblReference->model() || row >= tblReference->model()->rowCount())
        return;
    // Chosen already by the user's click (a Shift or Ctrl click keeps the rows it selects).
    if (tblReference->currentIndex().row() == row && selection->isRowSelected(row, QModelIndex()))
        return;
    int column = tblReference->currentIndex().isValid() ? tblReference->currentIndex().column() : 0;
    while (column + 1 < tblReference->model()->columnCount() && tblReference->isColumnHidden(column))
        ++column;
    selection->setCurrentIndex(tblReference->model()->index(row, column),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QReferencePanel::operateSelection(const QModelIndex &index)
{
    ++tableChoosing;
    cmbList->select(index.isValid() ? index.row() : -1);
    --tableChoosing;
    edName->setFocus();
    emit rowSelected(cmbList->currentCode());
}

void QReferencePanel::operateKeyedSelection(const QModelIndex &index)
{
    ++tableChoosing;
    cmbList->select(index.isValid() ? index.row() : -1);
    --tableChoosing;
    tblReference->setFocus();
    emit rowSelected(cmbList->currentCode());
}

QString QReferencePanel::unsavedRecordNamed() const
{
    if (!namesRecordInQuestions)
        return QString();
    if (formCode.isEmpty())
        return tr("изменения новой записи");
    QString name = listedName(formCode);
    if (name.isEmpty() && namedCode == formCode)
        name = formName;
    return name.isEmpty() ? QString() : tr("изменения записи «%1»").arg(name);
}

bool QReferencePanel::listHolds(const QString &code) const
{
    const QAbstractItemModel *model = tblReference->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 1).data(Qt::DisplayRole).toString() == code)
            return true;
    }
    return false;
}

QString QReferencePanel::listedName(const QString &code) const
{
    const QAbstractItemModel *model = tblReference->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 1).data(Qt::DisplayRole).toString() != code)
            continue;
        // The name the list's combo shows; where it is empty (a short code not given), the
        // first text the table shows in the row.
        QString name = model->index(row, cmbList->modelColumn()).data(Qt::DisplayRole).toString();
        for (int column = 0; name.isEmpty() && column < model->columnCount(); ++column) {
            if (!tblReference->isColumnHidden(column))
                name = model->index(row, column).data(Qt::DisplayRole).toString();
        }
        return name;
    }
    return QString();
}

QString QReferencePanel::unsavedRecordWords() const
{
    return UnsavedWords::sentence(unsavedRecordNamed());
}

QString QReferencePanel::unsavedInputText()
{
    return unsavedRecordWords();
}

QString QReferencePanel::unsavedInputWords()
{
    return unsavedRecordNamed();
}

QString QReferencePanel::anotherRecordQuestion() const
{
    const QString words = unsavedRecordWords();
    return words.isEmpty() ? QAbstractBasePanel::anotherRecordQuestion()
                           : tr("%1. Показать другую запись и отказаться от них?").arg(words);
}

void QReferencePanel::operateSelectionTableRow(int index)
{
    QAbstractItemModel *model = tblReference->model();
    const QString code = cmbList->currentCode();
    if (index >= 0 && model && !code.isEmpty()) {
        // The code is in column 1 of the list.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data(Qt::DisplayRole).toString() == code) {
                tblReference->selectRow(row);
                return;
            }
        }
    }
    tblReference->clearSelection();
    emit rowSelected(code);
}

QList<const QWidget *> QReferencePanel::choosingInputs() const
{
    QList<const QWidget *> choosing{cmbList, tblReference};
    choosing += criteriaInputs;
    if (formCode.isEmpty())
        choosing += newRecordCriteria;
    return choosing;
}

QString QReferencePanel::shownFormCode()
{
    if (weighingInput() || formUnlisted())
        return formCode;
    return cmbList->currentCode();
}

QString QReferencePanel::formRefusal()
{
    if (!(listReadFailed || listLostForm) || formCode.isEmpty() || cmbList->currentCode() == formCode)
        return QString();
    if (!listReadFailed) {
        const QString name = namedCode == formCode && !formName.isEmpty() ? formName : edName->text();
        return tr("Ничего не сохранено и не удалено: записи «%1» в списке больше нет — другой пользователь изменил "
                  "или удалил её. Введённое осталось в форме; Esc очистит форму для новой записи.")
            .arg(name);
    }
    return tr("Ничего не сохранено и не удалено: список записей не удалось прочитать из базы данных, и форма "
              "показывает запись, которой в нём нет. Повторите действие позже; если ошибка повторится, "
              "обратитесь к администратору.");
}

bool QReferencePanel::listHoldsFormRecord()
{
    if (!formUnlisted() || formCode.isEmpty())
        return true;
    const QString code = formCode;
    refillKeepingShownRecord();
    if (cmbList->currentCode() == code) {
        selectRowAlone(cmbList->currentIndex());
        return true;
    }
    // Read, and the record is not in it: known by its key still, never taken for a new one.
    listLostForm = !listReadFailed;
    return false;
}

void QReferencePanel::readUnreadListKeepingInput()
{
    if (!listReadFailed || !formUnlisted() || formCode.isEmpty())
        return;
    // What the user typed is what the form weighs: the list's row of the record is no input.
    listHoldsFormRecord();
}

bool QReferencePanel::needUpdate()
{
    // The record shown is known by its key, also while the list, not read, holds no row of it:
    // its input is weighed, asked about and dropped as a listed record's is.
    return !shownFormCode().isEmpty();
}

void QReferencePanel::fillFields(QSqlQuery query)
{
    edName->setText(query.value(0).toString());
}

// ---- save, copy, delete --------------------------------------------------------------

bool QReferencePanel::saveRecord()
{
    if (!writeRecordUnannounced())
        return false;
    announceSaved();
    return true;
}

bool QReferencePanel::writeRecordUnannounced()
{
    // A record shown whose list could not be read is saved by its key once the list is read
    // again; a list that cannot be read is told by its read, and nothing more is said.
    if (!formUnread() && !listHoldsFormRecord()) {
        if (!listReadFailed)
            formReadWhole();
        return false;
    }
    recordCode = cmbList->currentCode();
    if (!QAbstractBasePanel::saveRecord())
        return false;
    // The form shows the record saved, known by its key (a new one's is taken by the save).
    if (!recordCode.isEmpty())
        formCode = recordCode;
    return true;
}

void QReferencePanel::announceSaved()
{
    if (!(flags & EmitSignals))
        return;
    // What was saved is what the form shows: a window that closes on the signal drops
    // nothing typed.
    takeInputsAsShown();
    if (!shownStatement.isEmpty())
        shownStatement = updateQuery();
    emit rowSaved(recordCode);
}

void QReferencePanel::beforeCopy()
{
}

void QReferencePanel::afterCopy()
{
}

void QReferencePanel::afterCopyConnect()
{
}

void QReferencePanel::operateCopying()
{
    if (!copyQuestion.isEmpty() && !confirmed(copyQuestion))
        return;
    beforeCopy();
    recordCode = QString();
    disconnectListSelection();
    disconnectComboToTable();
    cmbList->setCurrentIndex(-1);
    edName->setText(QStringLiteral("%1 (копия)").arg(edName->text()));
    afterCopy();
    operateSaving();
    connectListSelection();
    connectComboToTable();
    afterCopyConnect();
}

void QReferencePanel::operateDeletion()
{
    const QModelIndexList rows = tblReference->selectedRows(0);
    if ((flags & GroupDeletion) && rows.size() > 1) {
        if (!confirmed(tr("Будет произведено групповое удаление из справочника. Продолжать?"))
            || !confirmed(tr("Уверены?")))
            return;
        for (const QModelIndex &row : rows) {
            operateSelection(row);
            // A row whose record was not shown (its read failed): nothing else is deleted in
            // its place.
            if (cmbList->currentIndex() != row.row())
                return;
            if (!okToDelete())
                continue;
            if (!removeRecord())
                return;
        }
        operateClearing(true);
        if (flags & EmitSignals)
            emit deleted();
        return;
    }
    // A record shown whose list could not be read is deleted by its key once the list is
    // read again.
    if (!formUnread() && !listHoldsFormRecord()) {
        if (!listReadFailed)
            formReadWhole();  // read without the record shown: told, kept
        return;
    }
    if (!cmbList->currentCode().isEmpty())
        QAbstractBasePanel::operateDeletion();
}

UsedRecord QReferencePanel::usedRecord()
{
    return {recordUses, cmbList->currentCode()};
}

QString QReferencePanel::currentListText(int column) const
{
    const int row = cmbList->currentIndex();
    const QAbstractItemModel *list = cmbList->model();
    // The list, not read, holds no row of the record shown: its row as it was listed when
    // the record was loaded names it.
    if (formUnlisted() && !formCode.isEmpty())
        return formRowTexts.value(column);
    if (row < 0 || !list)
        return QString();
    return list->index(row, column).data().toString();
}
