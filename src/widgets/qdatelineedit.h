#pragma once

#include "qsellineedit.h"

// Date field: the user types a date in almost any form (1.2.13, 01/02/2013,
// 5-7-9); the field rewrites it as "dd.MM.yyyy" and refuses to be left with
// a text that is no date: the message says why (a day that does not exist, as
// 31.02.2026, or a text that is no date at all), and the text stays for the user to
// correct. It is never narrower than a date in its own font.
class QDateLineEdit : public QSelLineEdit
{
    Q_OBJECT
public:
    explicit QDateLineEdit(QWidget *parent = nullptr);

    // The display text, or with forDatabase the text an SQL statement takes:
    // "yyyy-MM-dd" under the SQLite driver, "dd.MM.yyyy" otherwise (a date typed in
    // another form and not normalised yet is read as leaving the field reads it).
    QString dbText(bool forDatabase) const;

    // The free-form parse: the normalised "dd.MM.yyyy" text of str, or an
    // empty text when str makes no date.
    static QString normalizedDate(const QString &str);
    // What is wrong with a typed text as a date, as the message of its refusal tells it
    // ("Даты 31.02.2026 не существует…"); empty for a date and for an empty text.
    static QString dateRefusal(const QString &str);
    // Empty, or a date (what the user typed included): what a form may store.
    bool holdsDate() const;

public slots:
    void setText(QString str);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // At least 70 pixels, and never so narrow that a date is cut in the field's font.
    void fitWidthToADate();
};
