#pragma once
// The number of one kind of document (inspection sheet, work plan, work order or
// request, estimate): unique for its date, proposed as the next number of the date's
// month, checked inside the save's transaction. The database keeps the rule with a
// unique index on (date, number); the guard serialises the writers of the table (a
// transaction lock, transactionlock.h) so that the check and the next number see every
// document saved before, and nobody meets the index's raw error.
//
// A form remembers the number the program proposed for a new document. When that number
// was kept and another user took it meanwhile, the save takes the period's next free
// number instead; a number the user typed (or a loaded document's) is refused.
#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;

class DocumentNumberGuard
{
public:
    DocumentNumberGuard(const QString &table, const QString &keyColumn, const QString &dateColumn,
                        const QString &numberColumn);

    // The next number of the date's month (nextDocumentNumber), remembered as proposed.
    QString propose(const QDate &date);
    // The form no longer shows a proposed number (a document was loaded or saved).
    void forget();
    const QString &proposal() const { return proposed; }

    // Takes the table's lock; inside the caller's transaction.
    bool lock(QWidget *parent) const;

    enum Outcome {
        Free,         // nobody else holds the number
        Renumbered,   // the proposed number was taken: *number is now the next free one
        Taken,        // another document holds the typed number: the save is refused
        Failed        // a statement failed and was reported
    };
    // Inside the save's transaction: the lock, then the check of `number` for `date`
    // against every document but `ownKey` (empty for a new one).
    Outcome claim(QWidget *parent, const QDate &date, QString *number, const QString &ownKey);

    // The key of a document other than `ownKey` with this date and number (spaces around
    // either not counted); empty when there is none; *failed is set when the lookup failed
    // (it is reported).
    QString holder(QWidget *parent, const QDate &date, const QString &number, const QString &ownKey,
                   bool *failed) const;

    // What the user is told after a save that took another number than the one shown.
    static QString renumberedText(const QString &shownNumber, const QString &savedNumber);

    // A form's save: claim() with the text of its number input, inside the transaction
    // (the form's beforeSave); the input loses the spaces around its number first (the
    // form stores what it shows), and a new number goes into it. False stops the save.
    bool claimInput(QWidget *parent, const QDate &date, QLineEdit *number, const QString &ownKey);
    // After the form's save, with the transaction gone: a refused number is told with
    // `duplicateMessage` (critical message "Ошибка", focus to `dateInput`); a saved
    // document that took another number, with renumberedText(). The proposal is
    // forgotten after a save.
    void tellOutcome(QWidget *parent, bool saved, const QString &duplicateMessage, QWidget *dateInput);

private:
    QString table;
    QString keyColumn;
    QString dateColumn;
    QString numberColumn;
    QString proposed;
    Outcome lastOutcome = Free;
    QString shownNumber;
    QString claimedNumber;
};
