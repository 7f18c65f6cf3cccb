/*
 * Edits the organisations of Firms together with a customer or contractor mark, which is a row of
 * its own in zv_contractors. fillFields() reads both, and loadedMark and markFirm remember which
 * mark was read and for which organisation. After the organisation's row is written, postSave()
 * passes the remembered mark to writeMark(), which refuses the save if another user has changed it
 * meanwhile. markIsFree() refuses a second customer or a second contractor. The remembered mark
 * has to agree with the database, so saveRecord() restores it after a failed save and
 * clearForNew() empties it.
 */
#include "panelself.h"

#include "appglobals.h"
#include "database.h"
#include "guardedwrite.h"
#include "maintransaction.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"
#include "storedlinks.h"
#include "transactionlock.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>

namespace {

// The columns of Firms that the form writes, in the order of storedValues().
const char *const firmColumns =
    "Firm_Name, Firm_Name_Short, INN, KPP, Phone, OGRN, Bank_Name, Bank_Number, Korr_Number, BIK, First_Post, "
    "First_Name, Second_Post, Second_Name, fourth_Post, fourth_Name, Okopf_Code, EMail, Site, Fax, Archive, OKTMO, "
    "KBK, Firm_Comment, Fias_Region_Code, Fias_Area_Code, Fias_City_Code, Fias_Town_Code, Fias_Street_Code, "
    "Fias_House_Code, House, Building, Structure, Flat, firm_type";

// The comment is checked against this by RefBookForm::textFits() in fineFields(), apart from the
// texts that columnTexts() gathers.
const int commentLength = 1000;

QString text(const QSqlQuery &query, int column)
{
    return variantText(query.value(column));
}

} // namespace

// The two flag values differ by 4 alone (23 = 19 + 4), which is what notifySaved switches on.
// recordUses points at a member of this panel, the same object that okToDelete() asks.
PanelSelf::PanelSelf(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 23 : 19, code)
    , references(ReferencedBooks::firm)
{
    recordUses = &references;
    setObjectName(QStringLiteral("PanelSelf"));
    setupForm();
    setupTable();
    createActions();
}

// ---- the list and one organisation ----------------------------------------------------------

QString PanelSelf::listQuery()
{
    // The first column joins name and INN; COALESCE keeps an organisation without an INN from
    // getting a NULL text. The bare name comes again as column 2, which okToDelete() takes for its
    // question, so the order matters outside this query too.
    return QStringLiteral("SELECT Firm_Name || ' ' || COALESCE(INN, ''), Firm_Code, Firm_Name, INN, Phone FROM "
                          "%1Firms ORDER BY Firm_Name")
        .arg(tablePrefix);
}

// The order here is that of the indexes in fillFields() and not that of firmColumns:
// Firm_Name_Short stands at 15 here but second there. The two lists have to be kept in step with
// their own readers.
QString PanelSelf::selectQuery()
{
    return QStringLiteral("SELECT %1 FROM %2Firms WHERE Firm_Code = %3")
        .arg(QStringLiteral(
                 "Firm_Name, INN, KPP, Phone, OGRN, Bank_Name, Bank_Number, Korr_Number, BIK, First_Post, First_Name, "
                 "Second_Post, Second_Name, fourth_Post, fourth_Name, Firm_Name_Short, Okopf_Code, EMail, Site, Fax, "
                 "Archive, OKTMO, KBK, Firm_Comment, Fias_Region_Code, Fias_Area_Code, Fias_City_Code, "
                 "Fias_Town_Code, Fias_Street_Code, Fias_House_Code, House, Building, Structure, Flat, firm_type"),
             tablePrefix, sqlValue(cmbList->currentCode()));
}

void PanelSelf::fillFields(QSqlQuery query)
{
    QReferencePanel::fillFields(query);
    // The fifteen fields take columns 1 to 15 in this order, from INN to the short name; column 0,
    // the name, is left to the base class call. Moving a field in the list would show one column's
    // value in another's field, and the next save would store it there.
    const QList<QSelLineEdit *> edits{edInn,  edKpp,   edPhone,  edOgrn,    edBank,  edAccount,  edCorrAccount, edBik,
                                      edPost1, edPerson1, edPost2, edPerson2, edPost3, edPerson3, edShortName};
    for (int i = 0; i < edits.size(); ++i)
        edits.at(i)->setText(text(query, i + 1));
    cmbOkopf->select(text(query, 16));
    edEmail->setText(text(query, 17));
    edSite->setText(text(query, 18));
    edFax->setText(text(query, 19));
    chkArchive->setChecked(query.value(20).toInt() != 0);
    edOktmo->setText(text(query, 21));
    edKbk->setText(text(query, 22));
    teComment->setPlainText(text(query, 23));
    adrAddress->setAddressCodes(text(query, 24), text(query, 25), text(query, 26), text(query, 27), text(query, 28),
                                text(query, 29), text(query, 30), text(query, 31), text(query, 32), text(query, 33),
                                QString());
    cmbType->select(text(query, 34));

    // The mark is read by a second query, as it is not part of the Firms row. It is asked not to
    // show an error itself, because partNotRead() reports the failure below.
    const StoredMark mark = storedMark(cmbList->currentCode(), false);
    // A mark that could not be read would be stored as "Без отметки" by the next save.
    if (!mark.read)
        partNotRead(tr("отметку «Заказчик» или «Подрядчик»"));
    loadedMark = mark;
    // An unread mark leaves markFirm empty, so postSave() cannot take it for the loaded mark of
    // this organisation.
    markFirm = mark.read ? cmbList->currentCode() : QString();
    // An empty type covers both no row at all and a row whose type is empty. "0" is the customer,
    // and any other value is shown as contractor.
    if (mark.type.isEmpty())
        clearMark();
    else if (mark.type == QLatin1String("0"))
        rbCustomer->setChecked(true);
    else
        rbContractor->setChecked(true);
}

// Two outcomes must be kept apart: `read` false means that the query failed and nothing is known,
// while `read` true with `exists` false means that there is no mark. `row` keeps contractor_type
// as it was read, for the later check against other users' changes. `tell` chooses between a
// message to the user and a line in the debug log.
PanelSelf::StoredMark PanelSelf::storedMark(const QString &firmCode, bool tell)
{
    StoredMark mark;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT contractor_type FROM %2zv_contractors WHERE firm_code = %1")
                        .arg(sqlValue(firmCode), tablePrefix))) {
        if (tell)
            errorMessage(query, 2);
        else
            debugSqlFailure(query.lastQuery(), query.lastError().text());
        return mark;
    }
    mark.read = true;
    if (query.next()) {
        mark.exists = true;
        mark.type = text(query, 0);
        mark.row = LoadedRow::fromQuery(query, {QStringLiteral("contractor_type")});
    }
    return mark;
}

void PanelSelf::clearMark()
{
    rbNoMark->setChecked(true);
}

void PanelSelf::operateClearing(bool changeFocus)
{
    QReferencePanel::operateClearing(changeFocus);
    clearMark();
    // Comes after clearMark(), so that the mark just reset belongs to the state taken as shown and
    // does not count as a change by the user.
    takeInputsAsShown();
}

void PanelSelf::loadRecord()
{
    // The load has to finish first: partNotRead() is called during it, for an unreadable mark
    // among others, and formUnread() answers from that.
    QReferencePanel::loadRecord();
    // An organisation not read whole is not shown: the list stands on none.
    if (formUnread()) {
        reselectWithoutLoading(QString());
        tblReference->clearSelection();
    }
}

// The form of a new organisation (also when the chosen one is gone): no mark either.
void PanelSelf::clearForNew()
{
    QReferencePanel::clearForNew();
    clearMark();
    // With no organisation remembered, postSave() reads the mark of the new code instead of
    // relying on the mark of the one shown before.
    loadedMark = StoredMark();
    markFirm.clear();
}

// ---- saving ---------------------------------------------------------------------------------

QList<ColumnTexts::Text> PanelSelf::columnTexts() const
{
    const QString firms = QStringLiteral("Firms");
    QList<ColumnTexts::Text> texts;
    // Each entry joins the label for the message, the field and the column of Firms. The third
    // post and name are stored in the columns that begin with "fourth", as in firmColumns.
    const QList<std::tuple<QString, QSelLineEdit *, const char *>> fields{
        {tr("Наименование"), edName, "Firm_Name"},  {tr("Сокр. название"), edShortName, "Firm_Name_Short"},
        {tr("Телефон"), edPhone, "Phone"},           {tr("Банк"), edBank, "Bank_Name"},
        {tr("Должность 1"), edPost1, "First_Post"},  {tr("ФИО 1"), edPerson1, "First_Name"},
        {tr("Должность 2"), edPost2, "Second_Post"}, {tr("ФИО 2"), edPerson2, "Second_Name"},
        {tr("Должность 3"), edPost3, "fourth_Post"}, {tr("ФИО 3"), edPerson3, "fourth_Name"},
        {tr("E-Mail"), edEmail, "EMail"},            {tr("Сайт"), edSite, "Site"},
        {tr("Факс"), edFax, "Fax"}};
    for (const auto &field : fields) {
        texts << ColumnTexts::Text{std::get<0>(field), QString(), std::get<1>(field)->text(), firms,
                                   QLatin1String(std::get<2>(field)), std::get<1>(field)};
    }
    // The house numbers and flat as the address field keeps them.
    const FiasAddressRecord &address = adrAddress->address;
    // The address parts have no fields of their own on this form, so all four name the address
    // field, or its focus proxy where it has one.
    QWidget *addressField = adrAddress->focusProxy() ? adrAddress->focusProxy() : adrAddress;
    const QList<std::tuple<QString, QString, const char *>> parts{{tr("Дом"), address.house, "House"},
                                                                  {tr("Корпус"), address.building, "Building"},
                                                                  {tr("Строение"), address.structure, "Structure"},
                                                                  {tr("Квартира"), address.flat, "Flat"}};
    for (const auto &part : parts) {
        texts << ColumnTexts::Text{std::get<0>(part), tr("адреса"), std::get<1>(part), firms,
                                   QLatin1String(std::get<2>(part)), addressField};
    }
    return texts;
}

bool PanelSelf::fineFields()
{
    if (!QReferencePanel::fineFields() || !RefBookForm::textFits(teComment, commentLength, tr("Комментарий"))
        || !ColumnTexts::fit(columnTexts()))
        return false;
    // An address passes only with both a code and a house: a chosen street without a house is
    // refused, and so is a house without a code. Focus is moved before the message, so the user is
    // in the address field once it is closed.
    const FiasAddressRecord &address = adrAddress->address;
    if (address.hasCode() && !address.house.isEmpty())
        return true;
    adrAddress->setFocus(Qt::OtherFocusReason);
    WindowMessage::critical(window(), tr("Ошибка ввода"),
                            tr("Введите адрес (должны быть заполнены населенный пункт или улица и дом)"),
                            QMessageBox::Ok);
    return false;
}

// Gives 35 values in the order of firmColumns: 2 names, 14 plain fields, 8 from OKOPF to the
// comment, 10 address parts and the type. A value added or moved here needs the same change there,
// or it lands in another column. Only the two names are quoted directly; the archive mark is
// written as 1 or 0, so it is never NULL.
QStringList PanelSelf::storedValues() const
{
    const FiasAddressRecord &address = adrAddress->address;
    QStringList values{sqlQuoted(edName->text()), sqlQuoted(edShortName->text())};
    for (const QSelLineEdit *edit : {edInn, edKpp, edPhone, edOgrn, edBank, edAccount, edCorrAccount, edBik, edPost1,
                                     edPerson1, edPost2, edPerson2, edPost3, edPerson3})
        values << sqlValue(edit->text());
    values << sqlValue(cmbOkopf->currentCode()) << sqlValue(edEmail->text()) << sqlValue(edSite->text())
           << sqlValue(edFax->text()) << QString::number(chkArchive->isChecked() ? 1 : 0) << sqlValue(edOktmo->text())
           << sqlValue(edKbk->text()) << sqlValue(TextLimits::typedText(teComment));
    for (const QString &field : {address.regionCode, address.areaCode, address.cityCode, address.settlementCode,
                                 address.streetCode, address.houseCode, address.house, address.building,
                                 address.structure, address.flat})
        values << sqlValue(field);
    values << sqlValue(cmbType->currentCode());
    return values;
}

QString PanelSelf::updateQuery()
{
    // One arg() call fills the three places in a single pass, so a "%3" typed in the comment stays
    // plain text.
    return QStringLiteral("UPDATE Firms SET (%1) = (%2) WHERE Firm_Code = %3")
        .arg(QLatin1String(firmColumns), storedValues().join(QStringLiteral(", ")), sqlValue(cmbList->currentCode()));
}

QString PanelSelf::insertQuery()
{
    return QStringLiteral("INSERT INTO Firms (Firm_Code, %1) VALUES (%2, %3)")
        .arg(QLatin1String(firmColumns), recordCode, storedValues().join(QStringLiteral(", ")));
}

void PanelSelf::beforeInsert()
{
    // The code found here goes into the INSERT and later serves postSave() and writeMark() as the
    // key of the mark.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(Firm_Code) FROM %1Firms").arg(tablePrefix));
}

bool PanelSelf::saveRecord()
{
    // postSave() replaces loadedMark and markFirm with what it has just written. If the save fails
    // after that, the rollback removes the written mark, and a next try would compare with a state
    // that was never stored.
    const StoredMark kept = loadedMark;
    const QString keptFirm = markFirm;
    if (QReferencePanel::saveRecord())
        return true;
    loadedMark = kept;
    markFirm = keptFirm;
    return false;
}

// Runs once the organisation's row is written. If organisation 7 is copied and saved as 12,
// markFirm is "7" and recordCode "12", so the mark of 12 is read afresh instead of using the
// loaded one of 7. Should 7 be the customer and the copy be marked so too, markIsFree() finds 7
// and the save is refused.
bool PanelSelf::postSave()
{
    // A new organisation (a copy too) expects the mark its new code has now: none, as a rule.
    const bool shown = !markFirm.isEmpty() && markFirm == recordCode;
    const StoredMark expected = shown ? loadedMark : storedMark(recordCode);
    if (!expected.read)
        return false;
    // An empty type stands for "Без отметки". The other two are fixed digits, which is why
    // markIsFree() and the INSERT can put them into SQL without quoting.
    const QString type = rbContractor->isChecked() ? QStringLiteral("1")
                         : rbCustomer->isChecked() ? QStringLiteral("0")
                                                   : QString();
    if (!writeMark(expected, type))
        return false;
    // What the save leaves stored is what a next save of the shown organisation expects.
    const StoredMark stored = storedMark(recordCode);
    if (!stored.read)
        return false;
    loadedMark = stored;
    markFirm = recordCode;
    return true;
}

// Four cases follow from the loaded mark and the chosen one: the same mark is only locked, a mark
// taken off is deleted, a different one is updated, and one set where none was loaded is inserted.
// `state` starts as Unchanged and stays so on success; Deleted and Changed are turned into
// `refusal` at the end. A false result without `refusal` means that the error was already told.
bool PanelSelf::writeMark(const StoredMark &expected, const QString &type)
{
    const QString table = QStringLiteral("zv_contractors");
    const QString key = QStringLiteral("firm_code = %1").arg(sqlValue(recordCode));
    QSqlQueryWithLog query(mainDatabase);
    StoredRowState state = StoredRowState::Unchanged;
    // A row with an empty type also comes here when "Без отметки" is chosen: both types are empty,
    // so the row is left as it is.
    if (expected.exists && type == expected.type) {
        // Nothing to write; the mark is held as loaded until the save ends. A look-up that
        // failed is told as such and refuses the save (Failed).
        state = lockLoadedRowTold(tablePrefix + table, key, expected.row, window());
    } else if (expected.exists && type.isEmpty()) {
        // "Без отметки": the mark goes.
        const GuardedWrite::Result result =
            GuardedWrite::exec(query, GuardedWrite::deleteStatement(table, key, expected.row), table, key);
        if (result == GuardedWrite::Result::Failed) {
            errorMessage(query, 3);
            return false;
        }
        // Neither done nor failed means that the row was no longer as loaded: either it is gone or
        // it holds another value, and the user gets a different text for each.
        if (result != GuardedWrite::Result::Done)
            state = result == GuardedWrite::Result::Deleted ? StoredRowState::Deleted : StoredRowState::Changed;
    } else if (expected.exists) {
        // The shown mark as loaded first: another user's change of it is told as such.
        state = lockLoadedRowTold(tablePrefix + table, key, expected.row, window());
        if (state == StoredRowState::Failed)
            return false;
        if (state != StoredRowState::Unchanged) {
            refusal = state == StoredRowState::Deleted ? markRemovedText() : changedMeanwhileText();
            return false;
        }
        // Asked only after the row is known to be as loaded, so a change by another user is
        // reported before a conflict with another organisation. markIsFree() has set the refusal
        // or told the error itself.
        if (!markIsFree(type))
            return false;
        // expected.row goes into this statement as well, so the update itself depends on the row
        // still being as loaded.
        const GuardedWrite::Result result = GuardedWrite::exec(
            query,
            GuardedWrite::updateStatement(table, {QStringLiteral("contractor_type")}, {type}, key, expected.row),
            table, key);
        if (result == GuardedWrite::Result::Failed) {
            errorMessage(query, 1);
            return false;
        }
        if (result != GuardedWrite::Result::Done)
            state = result == GuardedWrite::Result::Deleted ? StoredRowState::Deleted : StoredRowState::Changed;
    } else {
        // None was loaded: another user may have set one meanwhile.
        const StoredMark now = storedMark(recordCode);
        if (!now.read)
            return false;
        // Any row found now counts as a change, even one with the very type chosen here, because
        // the user has not seen it. With no row and no type chosen neither branch below applies,
        // nothing is written and the save goes on.
        if (now.exists) {
            state = StoredRowState::Changed;
        } else if (!type.isEmpty() && !markIsFree(type)) {
            return false;
        } else if (!type.isEmpty()
                   && !query.exec(QStringLiteral("INSERT INTO zv_contractors (contractor_type, firm_code) VALUES (%1, %2)")
                                      .arg(type, recordCode))) {
            // A duplicate key means that a row appeared between the look-up above and this INSERT,
            // so it is handled as a change by another user and not as a database error.
            if (!isDuplicateKey(query.lastError())) {
                errorMessage(query, 1);
                return false;
            }
            state = StoredRowState::Changed;  // set by another user at the same moment
        }
    }
    if (state == StoredRowState::Deleted)
        refusal = markRemovedText();
    else if (state == StoredRowState::Changed)
        refusal = changedMeanwhileText();
    return state == StoredRowState::Unchanged;
}

QString PanelSelf::markRemovedText()
{
    return tr("Запись не сохранена: отметку заказчика или подрядчика удалил другой пользователь. Обновите список.");
}

// Answers whether no other organisation has this type. The lock is taken before the look-up:
// without it two users could both find the mark free and each write it. False comes either with
// `refusal` naming the present holder or after a failed lock or query.
bool PanelSelf::markIsFree(const QString &type)
{
    if (!lockForTransaction(this, QStringLiteral("marks of organisations")))
        return false;
    QSqlQuery query(mainDatabase);
    // The organisation being saved is left out by its code, so its own mark is no obstacle. LEFT
    // JOIN keeps a mark whose organisation is not in Firms; an inner join would hide it and the
    // mark would seem free.
    if (!query.exec(QStringLiteral("SELECT F.Firm_Name, ZC.firm_code FROM %1zv_contractors ZC LEFT JOIN %1Firms F ON "
                                   "F.Firm_Code = ZC.firm_code WHERE ZC.contractor_type = %2 AND ZC.firm_code <> %3 "
                                   "ORDER BY 2")
                        .arg(tablePrefix, type, sqlValue(recordCode)))) {
        errorMessage(query, 2);
        return false;
    }
    if (!query.next())
        return true;
    // A mark without an organisation row has no name to show, so it is named by its code, for
    // example "с кодом 12".
    const QString name = query.isNull(0) ? tr("с кодом %1").arg(variantText(query.value(1)))
                                         : variantText(query.value(0));
    // The brackets around the choice make arg() fill the name into whichever of the two texts was
    // taken.
    refusal = (type == QLatin1String("0")
                   ? tr("Запись не сохранена: заказчиком уже отмечена организация %1, а заказчик может быть только "
                        "один. Выберите у неё «Без отметки» и сохраните её, затем отметьте эту.")
                   : tr("Запись не сохранена: подрядчиком уже отмечена организация %1, а подрядчик может быть только "
                        "один. Выберите у неё «Без отметки» и сохраните её, затем отметьте эту."))
                  .arg(name);
    return false;
}

// ---- deleting -------------------------------------------------------------------------------

QString PanelSelf::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2Firms WHERE Firm_Code = %1").arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

bool PanelSelf::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(2));
    return references.allowDeletion(this, cmbList->currentCode());
}

// Removes the mark along with its organisation, so that markIsFree() does not go on finding a
// holder that no longer exists. The code is still taken from the list, which therefore has to
// stand on the deleted organisation until this has run. Having no mark to delete is not an error.
bool PanelSelf::afterDelete()
{
    QSqlQueryWithLog query(mainDatabase);
    if (query.exec(QStringLiteral("DELETE FROM %2zv_contractors WHERE firm_code = %1")
                       .arg(sqlValue(cmbList->currentCode()), tablePrefix)))
        return true;
    errorMessage(query, 3);
    return false;
}

void PanelSelf::afterInit()
{
    QReferencePanel::afterInit();
    // The book works without the address register too; the user is told so once.
    if (!FiasAddressRecord::registerAvailable())
        WindowMessage::warning(this, tr("Внимание!"), FiasAddressRecord::registerUnavailableText());
}
