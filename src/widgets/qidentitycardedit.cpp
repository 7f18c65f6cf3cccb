/*
 * Edits one row of Identity_Cards through a grid of inputs and writes it back. loadCard resets the
 * inputs, reads the row of cardKey through readCard and keeps its stored values in loadedCard.
 * saveCard inserts under a new key when cardKey is empty; otherwise it builds a guarded update
 * from loadedCard, so a change made by someone else in between is refused. The order of
 * cardColumns ties reading and writing together: the value indexes in loadCard and the value list
 * in saveCard both follow it. After a successful write the row is read back, which lets the same
 * frame save again without reloading.
 */
#include "qidentitycardedit.h"

#include "compositeinput.h"
#include "connectionrecovery.h"
#include "database.h"
#include "errdialog.h"
#include "guardedwrite.h"
#include "qdatelineedit.h"
#include "qpopcombobox.h"
#include "sqlquerywithlog.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QDate>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The columns of Identity_Cards that the frame writes.
const char *const cardColumns = "Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code";

// Matches an optional minus sign followed by digits: "42" and "-7" qualify, "" and "12a" do not.
bool isPlainKey(const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    return digits.match(key).hasMatch();
}

// Key as it goes into a statement: a plain number is written bare, while other text goes through
// sqlValue. readCard and saveCard both build their Card_Key condition with it, so a row is looked
// up the same way for reading and for writing.
QString keyText(const QString &key)
{
    return isPlainKey(key) ? key : sqlValue(key);
}

} // namespace

// Only the list of kinds is filled here. The lists of places and departments are filled by
// clear(), which loadCard calls first, so the owner has to call one of the two before the frame is
// used.
QIdentityCardEdit::QIdentityCardEdit(QWidget *parent, const QString &placeQuery, const QString &departmentQuery)
    : QFrame(parent)
    , placeQuery(placeQuery)
    , departmentQuery(departmentQuery)
{
    CompositeInput::initWidget(this, QStringLiteral("QIdentityCardEdit"), QSizePolicy::Expanding,
                               QSizePolicy::Fixed);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    // The columns of the inputs share the extra width; the label columns 0 and 3 keep a stretch of
    // 0.
    for (int column : {1, 2, 4})
        gridLayout->setColumnStretch(column, 2);

    lblType = makeLabel(tr("Вид документа"), QStringLiteral("lblType"));
    lblNumber = makeLabel(tr("Серия и № документа"), QStringLiteral("lblNumber"));
    lblDate = makeLabel(tr("от"), QStringLiteral("lblDate"));
    lblDepartment = makeLabel(tr("Код подразделения"), QStringLiteral("lblDepartment"));
    lblPlace = makeLabel(tr("Выдан"), QStringLiteral("lblPlace"));

    cmbType = makeCombo(true, QStringLiteral("cmbType"));
    // The second column is the code of an entry: loadCard selects by Paper_Key and saveCard stores
    // currentCode() as Paper_Key. The list is read once here, and clear() leaves it as it is.
    cmbType->populate(QStringLiteral("SELECT Paper_Code || ' ' || Paper_Name, Paper_Key FROM Identity_Card_Types"));
    setFocusProxy(cmbType);
    // Each field takes no more than its column of Identity_Cards holds.
    const QString table = QStringLiteral("Identity_Cards");
    // Place and department are free text with suggestions: saveCard stores what stands in their
    // line edits, not the code of a list entry.
    cmbPlace = makeCombo(false, QStringLiteral("cmbPlace"));
    TextLimits::limitToColumn(cmbPlace, table, QStringLiteral("Paper_Place"), 255);
    cmbDepartment = makeCombo(false, QStringLiteral("cmbDepartment"));
    TextLimits::limitToColumn(cmbDepartment, table, QStringLiteral("Department_Code"), 20);

    edNumber = new QLineEdit(this);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    TextLimits::limitToColumn(edNumber, table, QStringLiteral("Paper_Number"), 16);
    edDate = new QDateLineEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));

    gridLayout->addWidget(lblType, 0, 0);
    gridLayout->addWidget(cmbType, 0, 1, 1, 2);
    gridLayout->addWidget(lblNumber, 0, 3);
    gridLayout->addWidget(edNumber, 0, 4);
    gridLayout->addWidget(lblPlace, 1, 0);
    gridLayout->addWidget(cmbPlace, 1, 1, 1, 4);
    gridLayout->addWidget(lblDate, 2, 0);
    gridLayout->addWidget(edDate, 2, 1);
    gridLayout->addWidget(lblDepartment, 2, 3);
    gridLayout->addWidget(cmbDepartment, 2, 4);
}

QLabel *QIdentityCardEdit::makeLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setMinimumSize(100, 0);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPopComboBox *QIdentityCardEdit::makeCombo(bool clearInvalidateText, const QString &name)
{
    auto *combo = new QPopComboBox(this, clearInvalidateText);
    combo->setObjectName(name);
    combo->setMaxVisibleItems(30);
    return combo;
}

// Returns the frame to a new document: with cardKey empty the next saveCard inserts. The kind is
// merely deselected, but the place and department lists are read again, so values stored since the
// last call are offered too.
void QIdentityCardEdit::clear()
{
    cardKey.clear();
    loadedCard.clear();
    cmbType->setCurrentIndex(-1);
    edNumber->clear();
    // Without a query from the owner the suggestions are the distinct values already stored. The
    // column is selected twice because an entry needs a text and a code, and here they are the
    // same.
    cmbPlace->populate(placeQuery.isEmpty()
                           ? QStringLiteral("SELECT DISTINCT Paper_Place, Paper_Place FROM Identity_Cards")
                           : placeQuery);
    edDate->clear();
    cmbDepartment->populate(departmentQuery.isEmpty()
                                ? QStringLiteral("SELECT DISTINCT Department_Code, Department_Code FROM Identity_Cards")
                                : departmentQuery);
}

// False means either that the statement failed or that no row has this key; loadCard tells the two
// apart by the state of the query. On true the query stands on the row, with values 0 to 4 in the
// order of cardColumns.
bool QIdentityCardEdit::readCard(QSqlQuery &query) const
{
    return execRead(query, QStringLiteral("SELECT %1 FROM Identity_Cards WHERE Card_Key = %2")
                               .arg(QLatin1String(cardColumns), keyText(cardKey)))
           && query.next();
}

// clear() has to come first, since it empties cardKey as well, and the key has to be set before
// readCard, which takes it from the member.
bool QIdentityCardEdit::loadCard(const QString &key)
{
    clear();
    cardKey = key;
    if (cardKey.isEmpty())
        return true;
    QSqlQuery query(mainDatabase);
    if (readCard(query)) {
        cmbType->select(variantText(query.value(0)));
        edNumber->setText(query.value(1).toString());
        cmbPlace->select(query.value(2).toString());
        // A date of 5 March 2020 is shown as 05.03.2020; a NULL gives an invalid QDate, whose text
        // is empty.
        edDate->setText(query.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy")));
        cmbDepartment->select(query.value(4).toString());
        // Taken while the query still stands on the row; these are the values the next update is
        // checked against.
        loadedCard = LoadedRow::fromQuery(query);
        return true;
    }
    // The statement ran without an error but returned nothing. cardKey stays set and loadedCard
    // stays empty, so filling the inputs and saving takes the update branch, not the insert.
    if (!query.lastError().isValid() && query.isActive())
        return true;  // no such row: an empty document
    debugSqlFailure(query.lastQuery(), query.lastError().text());
    return false;
}

// The kind is tested by code and by text, so typed text that has no code still counts as content.
// Texts are not trimmed: a single space in the number makes the document non-empty.
bool QIdentityCardEdit::isEmpty() const
{
    return cmbType->currentCode().isEmpty() && cmbType->currentText().isEmpty() && edNumber->text().isEmpty()
           && cmbPlace->lineEdit()->text().isEmpty() && edDate->text().isEmpty()
           && cmbDepartment->lineEdit()->text().isEmpty();
}

// An entirely empty document is acceptable, so that case is answered first. The kind is asked for
// before the number, an order checkFilled relies on. Place, date and department are not required.
// The number is trimmed here, so one made of spaces counts as missing.
QString QIdentityCardEdit::missingField() const
{
    if (isEmpty())
        return QString();
    if (cmbType->currentCode().isEmpty())
        return tr("Выберите вид документа или очистите все поля документа.");
    if (edNumber->text().trimmed().isEmpty())
        return tr("Введите серию и № документа или очистите все поля документа.");
    return QString();
}

bool QIdentityCardEdit::checkFilled()
{
    const QString missing = missingField();
    if (missing.isEmpty())
        return true;
    // missingField reports the kind first, so if the kind has a code the missing field must be the
    // number. The cast gives both branches of the conditional one common type.
    QWidget *field = cmbType->currentCode().isEmpty() ? static_cast<QWidget *>(cmbType) : edNumber;
    field->setFocus(Qt::OtherFocusReason);
    WindowMessage::critical(window(), tr("Не введено обязательное поле"), missing, QMessageBox::Ok);
    return false;
}

// Runs in three stages: an empty document needs no statement, an incomplete one is turned down
// before the database is touched, and the rest is inserted or updated. cardKey and loadedCard take
// their new values only after the write is done, so a failed or refused save leaves the frame as
// it was and can be repeated.
bool QIdentityCardEdit::saveCard(QString *refusal)
{
    if (isEmpty()) {
        // A document emptied is no longer the owner's: its row stays as it is. A key whose row
        // was not there to show stays as stored, untouched.
        if (!loadedCard.isEmpty()) {
            // Letting go of the key protects the old row: if card 42 is emptied and saved, and new
            // data is then typed and saved, that data gets a key of its own and does not overwrite
            // 42.
            cardKey.clear();
            loadedCard.clear();
        }
        return true;
    }
    // Repeats the test of checkFilled for owners that did not call it, here without moving the
    // focus.
    const QString missing = missingField();
    if (!missing.isEmpty()) {
        if (refusal)
            *refusal = missing;
        else
            WindowMessage::critical(window(), tr("Не введено обязательное поле"), missing, QMessageBox::Ok);
        return false;
    }
    const QString type = cmbType->currentCode();

    const bool inserting = cardKey.isEmpty();
    // A new key is held in a local until the insert has succeeded; were it put into cardKey at
    // once, a retry after a failure would try to update a row that does not exist.
    QString key = cardKey;
    if (inserting) {
        key = nextKeyValue(QStringLiteral("SELECT MAX(Card_Key) FROM Identity_Cards"));
        if (key.isEmpty())
            return false;  // the failed key statement has been reported
    }
    // The order must match cardColumns, since the values are paired with the columns by position
    // in both statements. A column added there needs a value here and an index in loadCard.
    const QStringList values{sqlValue(type), sqlValue(edNumber->text()), sqlValue(cmbPlace->lineEdit()->text()),
                             sqlValue(edDate->dbText(true)), sqlValue(cmbDepartment->lineEdit()->text())};
    const QString table = QStringLiteral("Identity_Cards");
    const QString keyCondition = QStringLiteral("Card_Key = ") + keyText(key);
    // One pass each: a placeholder typed into a field is never filled in.
    const QString statement =
        inserting ? QStringLiteral("INSERT INTO Identity_Cards (Card_Key, %1) VALUES (%2, %3)")
                        .arg(QLatin1String(cardColumns), keyText(key), values.join(QStringLiteral(", ")))
                  : GuardedWrite::updateStatement(table, QString::fromLatin1(cardColumns).split(QStringLiteral(", ")),
                                                  values, keyCondition, loadedCard);
    QSqlQueryWithLog query(mainDatabase);
    const GuardedWrite::Result result = GuardedWrite::exec(query, statement, inserting ? QString() : table, keyCondition);
    // Called before the result is examined, because the Failed branch returns without a message of
    // its own.
    errorMessage(window(), query);
    if (result == GuardedWrite::Result::Failed)
        return false;
    if (result != GuardedWrite::Result::Done) {
        // Another user changed or removed the document since it was loaded: nothing was stored.
        if (refusal) {
            *refusal = GuardedWrite::refusal(result, changedMeanwhileText(), deletedMeanwhileText());
            return false;
        }
        // Both texts carry %1, so the key can be filled in after refusal() has picked one of them.
        // cardKey equals the key in the statement here, as a refusal concerns a loaded row.
        const QString details =
            GuardedWrite::refusal(result,
                                  tr("Документ с кодом %1 изменил другой пользователь; изменения не сохранены."),
                                  tr("Документ с кодом %1 не найден в таблице Identity_Cards; изменения не сохранены."))
                .arg(cardKey);
        qDebug() << statement;
        qDebug() << details;
        qDebug() << "";
        // The window's own, freed when closed (or with the window).
        auto *dialog = new QErrDialog(window(), details);
        // The refusal is the user's to read, not a fault for the support service.
        dialog->setMessage(details);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return false;
    }
    cardKey = key;
    // What this save stored is what the next one expects.
    QSqlQuery stored(mainDatabase);
    // The row is read back because `values` holds SQL literals, not column values, and the
    // database may store a value in another form than it was sent. If this read fails, loadedCard
    // becomes empty, yet the save still counts as done.
    loadedCard = readCard(stored) ? LoadedRow::fromQuery(stored) : LoadedRow();
    return true;
}
