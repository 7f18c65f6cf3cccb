/*
 * Keeps document numbers unique per date while several users save. A form first calls propose,
 * then claimInput inside its save transaction, and tellOutcome once that transaction is over.
 * claim takes the table's lock, looks for another holder and may move on to a new number. The
 * proposal, the last outcome and the shown and claimed numbers stay in the object between these
 * calls, so each form needs its own guard.
 */
#include "documentnumberguard.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "documentnumbers.h"
#include "preparedstatement.h"
#include "transactionlock.h"
#include "windowmessage.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QSqlQuery>

DocumentNumberGuard::DocumentNumberGuard(const QString &table, const QString &keyColumn, const QString &dateColumn,
                                         const QString &numberColumn)
    : table(table)
    , keyColumn(keyColumn)
    , dateColumn(dateColumn)
    , numberColumn(numberColumn)
{
}

QString DocumentNumberGuard::propose(const QDate &date)
{
    proposed = nextDocumentNumber(table, numberColumn, dateColumn, QStringLiteral("month"), date);
    return proposed;
}

void DocumentNumberGuard::forget()
{
    proposed.clear();
}

bool DocumentNumberGuard::lock(QWidget *parent) const
{
    // The lower-case table name gives the same lock name however the caller spells the table's
    // case.
    return lockForTransaction(parent, QStringLiteral("document numbers of ") + table.toLower());
}

QString DocumentNumberGuard::holder(QWidget *parent, const QDate &date, const QString &number, const QString &ownKey,
                                    bool *failed) const
{
    QSqlQuery query(mainDatabase);
    // Spaces around a number make no other number: "1 " is the "1" of the same date (a
    // number an earlier release stored with them included).
    if (!execPrepared(query,
                      QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 = ? AND TRIM(%5) = ?")
                          .arg(keyColumn, tablePrefix, table, dateColumn, numberColumn),
                      {DbDialect::dateText(date), number.trimmed()})) {
        errorMessage(parent, query);
        // The flag is only ever set, so the caller must start it at false.
        if (failed)
            *failed = true;
        return QString();
    }
    while (query.next()) {
        const QString key = variantText(query.value(0));
        // A document being saved again finds its own row, which does not count as a conflict; the
        // loop goes on to look for another.
        if (key != ownKey)
            return key;
    }
    return QString();
}

DocumentNumberGuard::Outcome DocumentNumberGuard::claim(QWidget *parent, const QDate &date, QString *number,
                                                        const QString &ownKey)
{
    // The lock must come before the lookup, or another writer could take the number between the
    // check and the save.
    if (!lock(parent))
        return Failed;
    bool failed = false;
    // An empty holder means either a free number or a failed query; only the flag tells them
    // apart.
    if (holder(parent, date, *number, ownKey, &failed).isEmpty())
        return failed ? Failed : Free;
    // Only a new document that still shows the number proposed to it moves on.
    if (!ownKey.isEmpty() || proposed.isEmpty() || *number != proposed)
        return Taken;
    // propose also replaces the remembered proposal. If 7 was taken and 8 is now shown, a repeated
    // save still recognises 8 as proposed and can move on again.
    const QString next = propose(date);
    if (next.isEmpty())
        return Failed;
    *number = next;
    return Renumbered;
}

QString DocumentNumberGuard::renumberedText(const QString &shownNumber, const QString &savedNumber)
{
    return QObject::tr("Номер %1 за это время занял другой пользователь. Документ сохранён под номером %2.")
        .arg(shownNumber, savedNumber);
}

bool DocumentNumberGuard::claimInput(QWidget *parent, const QDate &date, QLineEdit *number, const QString &ownKey)
{
    // The number is stored without the spaces typed around it.
    if (number->text() != number->text().trimmed())
        number->setText(number->text().trimmed());
    // The number is remembered before claim can change it, because the later message names both.
    shownNumber = number->text();
    claimedNumber = shownNumber;
    lastOutcome = claim(parent, date, &claimedNumber, ownKey);
    if (lastOutcome == Renumbered)
        number->setText(claimedNumber);
    return lastOutcome == Free || lastOutcome == Renumbered;
}

void DocumentNumberGuard::tellOutcome(QWidget *parent, bool saved, const QString &duplicateMessage,
                                      QWidget *dateInput)
{
    const Outcome outcome = lastOutcome;
    // The outcome is reset so that a later call does not report it again.
    lastOutcome = Free;
    // A failed save keeps the proposal, so the next attempt may still be renumbered.
    if (saved)
        forget();
    if (outcome == Taken) {
        WindowMessage::critical(parent, QObject::tr("Ошибка"), duplicateMessage, QMessageBox::Ok);
        if (dateInput)
            dateInput->setFocus();
    } else if (saved && outcome == Renumbered) {
        WindowMessage::information(parent, QObject::tr("Внимание!"), renumberedText(shownNumber, claimedNumber),
                                   QMessageBox::Ok);
    }
}
