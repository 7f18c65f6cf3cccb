/*
 * Edits the entries of one list type at a time: the type chosen in cmbType decides which rows
 * listQuery reads, whether the code field is shown and under which type insertQuery stores a new
 * entry. The constructor settles the schema and the task filter first, because buildForm already
 * queries the types with them. Without a usable schema the type list stays empty, listQuery builds
 * no statement and fineFields refuses. Entries are read, changed and deleted by their key alone,
 * whatever their type.
 */
#include "panelsimplelists.h"

#include "database.h"
#include "guifunctions.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// An entry's name or code between quotes, an empty text as '' (not NULL).
QString quotedText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("''") : sqlValue(text);
}

} // namespace

PanelSimpleList::PanelSimpleList(QWidget *parent, QString typeKey, QString code, bool notifySaved,
                                 QString schemaName, QString taskKey)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
{
    // Set before buildForm(), which puts the filter into the query of the types; with an empty
    // task key it stays empty and the types of all tasks are listed.
    if (!taskKey.isEmpty())
        taskFilter = QStringLiteral("WHERE Task_Key = %1 ").arg(sqlValue(taskKey));
    this->schemaName = schemaName;
    // The name goes into the statements without quotes, so only a single identifier is accepted. A
    // dot is refused because qualified() adds its own: "a.b" would give "a.b.Simple_Lists".
    schemaUsable = !schemaName.isEmpty() && isSqlIdentifier(schemaName) && !schemaName.contains(QLatin1Char('.'));
    buildForm();
    this->typeKey = typeKey;
}

QString PanelSimpleList::qualified(const QString &table) const
{
    // Joins the two names as they are; whether the schema can be used is decided by schemaUsable,
    // not here.
    return QStringLiteral("%1.%2").arg(schemaName, table);
}

void PanelSimpleList::buildForm()
{
    lblType = RefBookForm::label(this, QStringLiteral("lblType"), tr("Тип"), true);
    lblType->setMinimumWidth(100);
    cmbType = new QPopComboBox(this, true);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setEditable(true);
    cmbType->setMaxVisibleItems(50);
    cmbType->setProperty("necessary", tr("Выберите тип справочника"));
    lblCode = RefBookForm::label(this, QStringLiteral("lblCode"), tr("Код"), true);
    edCode = new QLineEdit(this);
    edCode->setObjectName(QStringLiteral("edCode"));
    TextLimits::limit(edCode, 50);

    lblList->setText(tr("Запись"));
    gridLayout->addWidget(lblType, 0, 0);
    gridLayout->addWidget(cmbType, 0, 1, 1, 3);
    gridLayout->addWidget(lblList, 1, 0);
    gridLayout->addWidget(cmbList, 1, 1, 1, 3);
    gridLayout->addWidget(lblName, 2, 0);
    // The name spans columns 1 to 3 and so lies over the cells of lblCode and edCode. That works
    // only while those two are hidden; typeChanged() narrows the name before it shows them.
    gridLayout->addWidget(edName, 2, 1, 1, 3);
    gridLayout->addWidget(lblCode, 2, 2);
    gridLayout->addWidget(edCode, 2, 3);
    lblCode->hide();
    edCode->hide();
    setTabOrder(cmbType, cmbList);
    setTabOrder(cmbList, edName);
    setTabOrder(edName, edCode);
    setTabOrder(edCode, pbOk);

    // Titles, widths and hidden columns follow the column order of listQuery(): name, key
    // (hidden), code.
    tblReference->columnTitles = QStringList{tr("Наименование"), QString(), tr("Код")};
    tblReference->columnWidths = QList<int>{100, 5, 100};
    tblReference->hiddenColumns = QList<int>{1};
    tblReference->fillColumn = 0;
    connect(tblReference, SIGNAL(columnsInfo()), this, SLOT(operateColumnsInfo()));

    if (schemaUsable) {
        cmbType->populate(QStringLiteral("SELECT Simple_List_Type_Name, Simple_List_Type_Key FROM %1 %2 ORDER BY 1")
                              .arg(qualified(QStringLiteral("Simple_List_Types")), taskFilter));
    }
    // Connected after the types are filled in, so that filling the combo does not start
    // typeChanged() on a half-built form.
    connect(cmbType, SIGNAL(currentIndexChanged(int)), this, SLOT(typeChanged()));
}

bool PanelSimpleList::typeNeedsCode()
{
    const QString type = cmbType->currentCode();
    if (!schemaUsable || type.isEmpty())
        return false;
    QSqlQuery query(mainDatabase);
    // A failed query, a missing type and a NULL flag all read as "no code needed", without a
    // message.
    if (!query.exec(QStringLiteral("SELECT Need_External_Code FROM %1 WHERE Simple_List_Type_Key = %2")
                        .arg(qualified(QStringLiteral("Simple_List_Types")), sqlValue(type)))
        || !query.next())
        return false;
    return query.value(0).toBool();
}

void PanelSimpleList::typeChanged()
{
    // needCode is renewed first, since the layout below and operateColumnsInfo() depend on it. The
    // clearing gets false so that the focus is not moved while the user is choosing a type.
    needCode = typeNeedsCode();
    operateClearing(false);
    gridLayout->removeWidget(edName);
    if (needCode) {
        gridLayout->addWidget(edName, 2, 1);
        lblCode->show();
        edCode->show();
        edCode->setProperty("necessary", tr("Введите код"));
    } else {
        gridLayout->addWidget(edName, 2, 1, 1, 3);
        lblCode->hide();
        edCode->hide();
        // The text is emptied along with hiding the field, so that a code the user cannot see is
        // not demanded.
        edCode->setProperty("necessary", QString());
    }
    operateColumnsInfo();
}

void PanelSimpleList::operateColumnsInfo()
{
    tblReference->setColumnHidden(2, !needCode);
}

void PanelSimpleList::operateClearing(bool changeFocus)
{
    // Calls QAbstractBasePanel directly, past QReferencePanel, and then puts the focus on the
    // type, on which the rest of the form depends.
    QAbstractBasePanel::operateClearing(changeFocus);
    if (changeFocus)
        cmbType->setFocus();
}

void PanelSimpleList::afterInit()
{
    // The type is selected before the list is filled, because listQuery() filters by it: the
    // initial entry can be found only in the list of its own type. A type fixed by the opener is
    // locked against change.
    if (!typeKey.isEmpty()) {
        cmbType->select(typeKey);
        cmbType->setEnabled(false);
    }
    if (!initialCode.isEmpty()) {
        shareListModel();
        populateList();
        cmbList->select(initialCode);
    }
}

void PanelSimpleList::clearForNew()
{
    clearWidgets(this, edName, edName);
    clearWidgets(this, edCode, nullptr);
    afterClear();
}

void PanelSimpleList::fillFields(QSqlQuery query)
{
    QReferencePanel::fillFields(query);
    // Column 1 is the code in selectQuery(); in listQuery() the same position holds the key.
    edCode->setText(query.value(1).toString());
}

bool PanelSimpleList::fineFields()
{
    // Checked before the fields, as insertQuery() and updateQuery() do not test schemaUsable
    // themselves.
    if (!schemaUsable) {
        WindowMessage::critical(this, tr("Мелкие справочники"),
                                tr("Не задана схема таблиц справочника: запись невозможна."), QMessageBox::Ok);
        return false;
    }
    return QReferencePanel::fineFields();
}

QString PanelSimpleList::listQuery()
{
    if (!schemaUsable)
        return QString();
    return QStringLiteral("SELECT Simple_List_Name, Simple_List_Key, Simple_List_Code FROM %2 WHERE "
                          "Simple_List_Type_Key = %1 ORDER BY Simple_List_Name")
        .arg(sqlValue(cmbType->currentCode()), qualified(QStringLiteral("Simple_Lists")));
}

QString PanelSimpleList::selectQuery()
{
    return QStringLiteral("SELECT Simple_List_Name, Simple_List_Code FROM %2 WHERE Simple_List_Key = %1")
        .arg(sqlValue(cmbList->currentCode()), qualified(QStringLiteral("Simple_Lists")));
}

QString PanelSimpleList::updateQuery()
{
    // Needs a selected entry, whose key goes in bare. The type is not written, so saving does not
    // move an entry to another type. One arg() call fills all the places in a single pass: a name
    // such as "Rate %1" stays as typed, while chained calls would replace inside it.
    return QStringLiteral("UPDATE %4 SET (Simple_List_Name, Simple_List_Code) = (%2, %3) WHERE Simple_List_Key = %1")
        .arg(cmbList->currentCode(), quotedText(edName->text()), quotedText(edCode->text()),
             qualified(QStringLiteral("Simple_Lists")));
}

QString PanelSimpleList::insertQuery()
{
    return QStringLiteral("INSERT INTO %5 (Simple_List_Type_Key, Simple_List_Key, Simple_List_Name, "
                          "Simple_List_Code) VALUES (%1, %2, %3, %4)")
        .arg(sqlValue(cmbType->currentCode()), recordCode, quotedText(edName->text()), quotedText(edCode->text()),
             qualified(QStringLiteral("Simple_Lists")));
}

QString PanelSimpleList::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2 WHERE Simple_List_Key = %1")
        .arg(sqlValue(cmbList->currentCode()), qualified(QStringLiteral("Simple_Lists")));
}

void PanelSimpleList::beforeInsert()
{
    // The maximum is taken over all types, since the key alone identifies an entry: a key used
    // under one type must not come back under another. insertQuery() reads recordCode, so this has
    // to run before it.
    recordCode = nextKeyValue(
        QStringLiteral("SELECT MAX(Simple_List_Key) FROM %1").arg(qualified(QStringLiteral("Simple_Lists"))));
}

bool PanelSimpleList::okToDelete()
{
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return QReferencePanel::okToDelete();
}
