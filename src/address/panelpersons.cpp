/*
 * Builds the form for one person and the SQL that lists, loads, checks and saves it, while
 * QReferencePanel drives the sequence. A chosen person goes from selectQuery() to fillFields(),
 * which reads the columns by position. A save first passes fineFields(), where a new person is
 * also compared with the stored ones; beforeSave() then writes the address and document rows,
 * because storedValues() takes their keys for the person's row. Those keys live in adrAddress and
 * edIdentityCard, so saveRecord() puts them back after a failed save and afterCopy() empties them.
 */
#include "panelpersons.h"

#include "database.h"
#include "dbconnection.h"
#include "kladrtables.h"
#include "preparedstatement.h"
#include "qaddresslineedit.h"
#include "qdatelineedit.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookdates.h"
#include "refbookform.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QDate>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQuery>

namespace {

// The same flags serve all three name fields: the surname's field comes from the base class and
// gets them through setTextFlags(), the other two through their constructor in nameEdit().
constexpr int nameTextFlags = QSelLineEdit::CapitalFirstLetter | QSelLineEdit::SimplifiedSpaces;

// The words of a duplicate level in the question.
QString duplicateWords(int level)
{
    // The levels are the sums that findDuplicate() builds: 1 for surname and first name, 4 more
    // for a middle name, 2 for a birth date, 1 for a document. So 6 = 1 + 4 + 1 names the middle
    // name and the document but no date. Level 8, with every detail, takes the default branch; 0
    // and -1 must not get here, as they would read as a full match.
    switch (level) {
    case 1:
        return QStringLiteral("фамилией, именем");
    case 2:
        return QStringLiteral("фамилией, именем, паспортными данными");
    case 3:
        return QStringLiteral("фамилией, именем, датой рождения");
    case 4:
        return QStringLiteral("фамилией, именем, датой рождения, паспортными данными");
    case 5:
        return QStringLiteral("фамилией, именем, отчеством");
    case 6:
        return QStringLiteral("фамилией, именем, отчеством, паспортными данными");
    case 7:
        return QStringLiteral("фамилией, именем, отчеством, датой рождения");
    default:
        return QStringLiteral("фамилией, именем, отчеством, датой рождения, паспортными данными");
    }
}

QLabel *fieldLabel(QWidget *parent, const QString &name, const QString &text, bool bold, int minimumWidth)
{
    QLabel *label = RefBookForm::label(parent, name, text, bold);
    label->setMinimumWidth(minimumWidth);
    return label;
}

// The characters a name takes at most.
const int nameLength = 50;

// A name field takes no more than its column of Persons holds.
void limitName(QLineEdit *edit, const QString &column)
{
    TextLimits::limitToColumn(edit, QStringLiteral("Persons"), column, nameLength);
}

QSelLineEdit *nameEdit(QWidget *parent, const QString &name, const QString &column)
{
    auto *edit = new QSelLineEdit(parent, nameTextFlags);
    edit->setObjectName(name);
    limitName(edit, column);
    return edit;
}

} // namespace

// EmitSignals is set only with notifySaved, and fineFields() tests it to decide what a refused
// duplicate leads to. In the body a bare schemaName or filterTable would mean the parameter, so
// the members are checked and changed through this->. A dot is refused on top of the identifier
// check because table() and listQuery() put the schema and its dot in front themselves.
PanelPersons::PanelPersons(QWidget *parent, QString filterTable, QString code, bool notifySaved, QString schemaName)
    : QReferencePanel(parent, notifySaved ? (DeferredInit | RowHeight | EmitSignals) : (DeferredInit | RowHeight),
                      code)
    , schemaName(schemaName)
    , filterTable(filterTable)
{
    setObjectName(QStringLiteral("PanelPersons"));
    // The names become part of every statement: only plain identifiers are taken.
    if (!isSqlIdentifier(this->schemaName) || this->schemaName.contains(QLatin1Char('.'))) {
        // An empty name just takes the dialect's default schema; only a name that was given and
        // refused is logged.
        if (!this->schemaName.isEmpty())
            qWarning() << "PanelPersons: not a schema name:" << this->schemaName;
        this->schemaName = DbDialect::isSqlite() ? QStringLiteral("main") : QStringLiteral("public");
    }
    if (!this->filterTable.isEmpty()
        && (!isSqlIdentifier(this->filterTable) || this->filterTable.contains(QLatin1Char('.')))) {
        qWarning() << "PanelPersons: not a table name:" << this->filterTable;
        // A refused filter is dropped, not replaced: listQuery() then adds no WHERE and the list
        // shows every person.
        this->filterTable.clear();
    }
    setupForm();
}

void PanelPersons::setupForm()
{
    // Six columns make three pairs of label and field in a row; only the fields, in the odd
    // columns, stretch with the window.
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1, 0, 1});
    lblList->setText(tr("ФИО"));
    gridLayout->removeWidget(cmbList);
    // The list starts beside its label and spans columns 1 to 5, the full width of the three pairs
    // below.
    gridLayout->addWidget(cmbList, 0, 1, 1, 5);

    lblName->setText(tr("Фамилия"));
    limitName(edName, QStringLiteral("Second_Name"));
    edName->setProperty("necessary", tr("Введите фамилию"));
    edName->setTextFlags(nameTextFlags);
    gridLayout->removeWidget(edName);
    gridLayout->addWidget(edName, 1, 1);

    lblFirstName = fieldLabel(this, QStringLiteral("lblFirstName"), tr("Имя"), true, 0);
    edFirstName = nameEdit(this, QStringLiteral("edFirstName"), QStringLiteral("First_Name"));
    edFirstName->setProperty("necessary", tr("Введите имя"));
    lblMiddleName = fieldLabel(this, QStringLiteral("lblMiddleName"), tr("Отчество"), false, 0);
    edMiddleName = nameEdit(this, QStringLiteral("edMiddleName"), QStringLiteral("Middle_Name"));
    gridLayout->addWidget(lblFirstName, 1, 2);
    gridLayout->addWidget(edFirstName, 1, 3);
    gridLayout->addWidget(lblMiddleName, 1, 4);
    gridLayout->addWidget(edMiddleName, 1, 5);

    lblBirthDate = fieldLabel(this, QStringLiteral("lblBirthDate"), tr("Дата рождения"), false, 100);
    edBirthDate = new QDateLineEdit(this);
    edBirthDate->setObjectName(QStringLiteral("edBirthDate"));
    lblSex = fieldLabel(this, QStringLiteral("lblSex"), tr("Пол"), false, 100);
    cmbSex = new QPopComboBox(this, true);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->setMaxVisibleItems(50);
    // The list is made of pairs, the shown text and its code, hence the 2. The code is what
    // storedValues() writes to Sex_Key and what fillFields() selects by, so changing a code here
    // would change the meaning of stored rows.
    cmbSex->populate(QStringList{tr("женский"), QStringLiteral("0"), tr("мужской"), QStringLiteral("1")}, 2);
    gridLayout->addWidget(lblBirthDate, 2, 0);
    gridLayout->addWidget(edBirthDate, 2, 1);
    gridLayout->addWidget(lblSex, 2, 2);
    gridLayout->addWidget(cmbSex, 2, 3);

    lblAddress = fieldLabel(this, QStringLiteral("lblAddress"), tr("Адрес"), false, 100);
    adrAddress = new QAddressLineEdit(&kladrTables, this, QAddressLineEdit::ButtonTakesFocus);
    gridLayout->addWidget(lblAddress, 3, 0);
    gridLayout->addWidget(adrAddress, 3, 1, 1, 5);

    edIdentityCard = new QIdentityCardEdit(this, QString(), QString());
    gridLayout->addWidget(edIdentityCard, 4, 0, 1, 6);

    // The address and document fields are composites: where one passes its focus on to an inner
    // widget, that widget has to stand in the tab order. The loop links each widget to the one
    // before it, so the eight entries give seven links and the array order is the order of the Tab
    // key.
    QWidget *chain[] = {cmbList, edName, edFirstName, edMiddleName, edBirthDate, cmbSex,
                        adrAddress->focusProxy() ? adrAddress->focusProxy() : adrAddress,
                        edIdentityCard->focusProxy() ? edIdentityCard->focusProxy() : edIdentityCard};
    for (size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // These settings follow the two columns of listQuery(): the full name, which fills the width,
    // and Person_Key, which is hidden. A column added to the query needs its title and width here.
    tblReference->columnTitles = QStringList{tr("ФИО"), QString()};
    tblReference->columnWidths = QList<int>{100, 5};
    tblReference->hiddenColumns = QList<int>{1};
    tblReference->fillColumn = 0;
}

QString PanelPersons::table() const
{
    return schemaName + QStringLiteral(".Persons");
}

// In SQL a NULL operand makes the whole concatenation NULL, so without COALESCE a person with no
// middle name would have no text in the list. The empty replacement leaves a space at the end, as
// in "Smith Ann ", which the trimming is there to remove. ORDER BY 1 sorts by this built name.
QString PanelPersons::listQuery()
{
    const QString names = DbDialect::trimSpaces(
        QStringLiteral("Second_Name || ' ' || First_Name || ' ' || COALESCE(Middle_Name, '')"));
    // The filter text ends with a space because ORDER BY follows %3 directly; with no filter table
    // it stays empty and the statement is still well formed.
    QString filter;
    if (!filterTable.isEmpty())
        filter = QStringLiteral("WHERE Person_Key IN (SELECT DISTINCT Person_Key FROM %1.%2) ")
                     .arg(schemaName, filterTable);
    return QStringLiteral("SELECT %1, Person_Key FROM %2 %3ORDER BY 1").arg(names, table(), filter);
}

// fillFields() reads these columns by number, from Second_Name at 0 to Card_Key at 6, so a column
// put in the middle shifts every index after it.
QString PanelPersons::selectQuery()
{
    return QStringLiteral("SELECT Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, Card_Key "
                          "FROM %1 WHERE Person_Key = %2")
        .arg(table(), sqlValue(cmbList->currentCode()));
}

// Column 0, the surname, is left to the base class call. A NULL birth date becomes an invalid
// QDate, whose text is empty, so the field is simply cleared. A failed address does not end the
// method: the document is still tried, and each unread part is reported by its own name.
void PanelPersons::fillFields(QSqlQuery query)
{
    QReferencePanel::fillFields(query);
    edFirstName->setText(query.value(1).toString());
    edMiddleName->setText(query.value(2).toString());
    edBirthDate->setText(query.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    cmbSex->select(variantText(query.value(4)));
    // Parts read apart: one that cannot be read leaves the person unshown (its key would go
    // with the next save).
    if (!adrAddress->loadAddress(variantText(query.value(5))))
        partNotRead(tr("адрес"));
    if (!edIdentityCard->loadCard(variantText(query.value(6))))
        partNotRead(tr("документ, удостоверяющий личность"));
}

void PanelPersons::loadRecord()
{
    // The base class loads first, since it is fillFields() that reports unread parts through
    // partNotRead(); asked earlier, formUnread() would not know of them.
    QReferencePanel::loadRecord();
    // A person not read whole is not shown: the list stands on no one.
    if (formUnread()) {
        reselectWithoutLoading(QString());
        tblReference->clearSelection();
    }
}

// The seven values stand in the order of the column lists in insertQuery() and updateQuery(), and
// all three must be changed together. The last two are read from the address and document fields
// at the moment of the call, so the list is right only after beforeSave() has given new rows their
// keys.
QStringList PanelPersons::storedValues() const
{
    // The surname and first name are stored as typed (an empty text as ''); every text
    // is one quoted literal.
    return {sqlQuoted(edName->text()),
            sqlQuoted(edFirstName->text()),
            sqlValue(edMiddleName->text()),
            sqlValue(edBirthDate->dbText(true)),
            sqlValue(cmbSex->currentCode()),
            sqlValue(adrAddress->addressKey),
            sqlValue(edIdentityCard->cardKey)};
}

QString PanelPersons::insertQuery()
{
    const QStringList values = storedValues();
    // All parts go in through one arg() call, which replaces the markers in a single pass. With
    // chained calls a "%3" typed in a name would itself be taken for a marker. recordCode has to
    // be set by beforeInsert() before this runs.
    return QStringLiteral("INSERT INTO %1 (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, "
                          "Address_Key, Card_Key) VALUES (%2, %3)")
        .arg(table(), recordCode, values.join(QStringLiteral(", ")));
}

QString PanelPersons::updateQuery()
{
    const QStringList values = storedValues();
    return QStringLiteral("UPDATE %1 SET (Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, Address_Key, "
                          "Card_Key) = (%2) WHERE Person_Key = %3")
        .arg(table(), values.join(QStringLiteral(", ")), sqlValue(cmbList->currentCode()));
}

QString PanelPersons::deleteQuery()
{
    return QStringLiteral("DELETE FROM %1 WHERE Person_Key = %2").arg(table(), sqlValue(cmbList->currentCode()));
}

// The highest key is looked for in the whole table, even when filterTable narrows the list,
// because a person who is not listed holds a key too.
void PanelPersons::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(Person_Key) FROM %1").arg(table()));
}

// The && stops at a refused address, so the document is not written after it. Both calls get
// `refusal` to put the reason in.
bool PanelPersons::beforeSave()
{
    // The address and the document first, so that a new person's row can name them. A row
    // that another user changed since it was loaded refuses the whole save.
    return adrAddress->saveAddress(&refusal) && edIdentityCard->saveCard(&refusal);
}

// The copies are taken before the base class runs beforeSave(), which may change them. Say a new
// address gets key 41 and the person's row then fails: the rollback removes row 41, and if the
// field kept that key the next save would treat a missing row as stored. Putting back the empty
// key makes the next try write the address anew.
bool PanelPersons::saveRecord()
{
    const QString addressKey = adrAddress->addressKey;
    const QString cardKey = edIdentityCard->cardKey;
    const LoadedRow address = adrAddress->loadedRow;
    const LoadedRow card = edIdentityCard->loadedCard;
    if (QReferencePanel::saveRecord())
        return true;
    // The rows written under new keys, and the values written into loaded rows, went with
    // the rollback.
    adrAddress->addressKey = addressKey;
    edIdentityCard->cardKey = cardKey;
    adrAddress->loadedRow = address;
    edIdentityCard->loadedCard = card;
    return false;
}

void PanelPersons::afterCopy()
{
    // Sharing the rows, an edit of the copy's address would change the original's.
    adrAddress->addressKey.clear();
    adrAddress->loadedRow.clear();
    // With the key empty, findDuplicate() also leaves the document out of its comparison until the
    // copy has one of its own.
    edIdentityCard->cardKey.clear();
    edIdentityCard->loadedCard.clear();
}

// Works in two steps. The first query asks for surname and first name alone and ends the search
// when nobody has them; the second adds a condition for each detail filled in and needs all of
// them to match one row. Values are bound, so quotes in a name need no care. Of several matching
// persons the first row returned is taken.
int PanelPersons::findDuplicate(QString *personKey)
{
    const QString select = QStringLiteral("SELECT Person_Key FROM %1 WHERE Second_Name = ? AND First_Name = ?")
                               .arg(table());
    QSqlQuery query(mainDatabase);
    if (!execPrepared(query, select, {edName->text(), edFirstName->text()})) {
        ::errorMessage(this, query);
        return -1;
    }
    if (!query.next())
        return 0;
    // The key is set already by the first step and stays set if the second finds nobody and 0 is
    // returned, so a caller may use it only with a level above 0.
    if (personKey)
        *personKey = variantText(query.value(0));

    // A middle name sets the level to 5 and must be handled first, since the others add to it.
    // Surname, first name, birth date and document without a middle name give 1 + 2 + 1 = 4. A
    // detail left empty adds no condition: a stored person with a middle name still matches one
    // typed without it.
    int level = 1;
    QString condition;
    QVariantList details;
    if (!edMiddleName->text().isEmpty()) {
        condition += QStringLiteral(" AND Middle_Name = ?");
        details << edMiddleName->text();
        level = 5;
    }
    if (!edBirthDate->text().isEmpty()) {
        condition += QStringLiteral(" AND Birth_Date = ?");
        details << edBirthDate->dbText(true);
        level += 2;
    }
    if (!edIdentityCard->cardKey.isEmpty()) {
        condition += QStringLiteral(" AND Card_Key = ?");
        details << edIdentityCard->cardKey.toLongLong();
        level += 1;
    }
    // With no detail to compare, the first query has already given the answer, and the level here
    // is 1.
    if (condition.isEmpty())
        return level;

    QSqlQuery detailed(mainDatabase);
    if (!execPrepared(detailed, select + condition, QVariantList{edName->text(), edFirstName->text()} + details)) {
        ::errorMessage(this, detailed);
        return -1;
    }
    // Someone has these names but differs in a typed detail, such as the birth date: that counts
    // as another person, and no question is asked.
    if (!detailed.next())
        return 0;
    if (personKey)
        *personKey = variantText(detailed.value(0));
    return level;
}

// Pairs each typed text with the table and column it goes to, so that ColumnTexts::fit() can judge
// it before anything is written. The house, flat and other address parts come from the address
// record and have no field of their own on this form, so they all point to the address field. Its
// focus proxy, if any, is given as the widget.
QList<ColumnTexts::Text> PanelPersons::columnTexts() const
{
    const QString persons = QStringLiteral("Persons");
    const QString addresses = QStringLiteral("Addresses");
    const QString cards = QStringLiteral("Identity_Cards");
    const QString ofAddress = tr("адреса");
    const AddressRecord &address = adrAddress->address;
    QWidget *addressField = adrAddress->focusProxy() ? adrAddress->focusProxy() : adrAddress;
    return {{lblName->text(), QString(), edName->text(), persons, QStringLiteral("Second_Name"), edName},
            {lblFirstName->text(), QString(), edFirstName->text(), persons, QStringLiteral("First_Name"), edFirstName},
            {lblMiddleName->text(), QString(), edMiddleName->text(), persons, QStringLiteral("Middle_Name"),
             edMiddleName},
            {tr("Дом"), ofAddress, address.house, addresses, QStringLiteral("House"), addressField},
            {tr("Корпус"), ofAddress, address.building, addresses, QStringLiteral("Building"), addressField},
            {tr("Квартира"), ofAddress, address.flat, addresses, QStringLiteral("Flat"), addressField},
            {tr("Комната"), ofAddress, address.room, addresses, QStringLiteral("Room"), addressField},
            {tr("Индекс"), ofAddress, address.postalIndex, addresses, QStringLiteral("Postal_Index"), addressField},
            // The address as one line, as the dialog built it or as pasted.
            {lblAddress->text(), QString(), adrAddress->edAddress->text(), addresses, QStringLiteral("Address"),
             addressField},
            {edIdentityCard->lblNumber->text(), QString(), edIdentityCard->edNumber->text(), cards,
             QStringLiteral("Paper_Number"), edIdentityCard->edNumber},
            {edIdentityCard->lblPlace->text(), QString(), edIdentityCard->cmbPlace->currentText(), cards,
             QStringLiteral("Paper_Place"), edIdentityCard->cmbPlace},
            {edIdentityCard->lblDepartment->text(), QString(), edIdentityCard->cmbDepartment->currentText(), cards,
             QStringLiteral("Department_Code"), edIdentityCard->cmbDepartment}};
}

// The checks are joined by ||, so the first that fails ends the method, and the database is
// searched for duplicates only once the form itself has passed.
bool PanelPersons::fineFields()
{
    // A birth date typed as a day that does not exist is corrected, not dropped.
    if (!QReferencePanel::fineFields() || !RefBookDates::typedDateExists(edBirthDate)
        || !edIdentityCard->checkFilled() || !ColumnTexts::fit(columnTexts()))
        return false;
    // An edited person must skip the search, because the stored row would be found as a duplicate
    // of itself.
    if (needUpdate())
        return true;  // a listed person is being edited
    QString existing;
    const int level = findDuplicate(&existing);
    // A look-up that failed was told: nothing is saved, and no question follows it.
    if (level < 0)
        return false;
    if (level == 0)
        return true;
    // "Нет" preselected: Enter adds no second person.
    if (WindowMessage::question(this, tr("Проверка дублей"),
                                tr("В базе физических лиц уже имеется человек с такими ") + duplicateWords(level)
                                    + tr(". Добавить нового человека в базу физических лиц?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        return true;
    // Nothing is saved. Where a caller waits for a person, the existing one is the one
    // meant: the caller takes it, and what was typed of the new one goes with the user's
    // answer (a window closing on the signal asks nothing more). Elsewhere the form keeps
    // what was typed.
    if (!(flags & EmitSignals)) {
        edName->setFocus();
        return false;
    }
    // This has to come before the signal: the receiver may close the window while handling it, and
    // the typed values must no longer count as unsaved by then. The result is still false, since
    // no row was written.
    takeInputsAsShown();
    emit rowSaved(existing);
    return false;
}

bool PanelPersons::okToDelete()
{
    // The question is set before the base class call, which is where it is used. Column 0 of the
    // list is the full name.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return QReferencePanel::okToDelete();
}
