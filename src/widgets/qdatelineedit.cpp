#include "qdatelineedit.h"

#include "database.h"
#include "dbconnection.h"
#include "textfitwidths.h"

#include <QDate>
#include <QFocusEvent>
#include <QMessageBox>
#include <QRegularExpression>

namespace {
const QString displayFormat = QStringLiteral("dd.MM.yyyy");
const QString sqliteFormat = QStringLiteral("yyyy-MM-dd");
}

QDateLineEdit::QDateLineEdit(QWidget *parent)
    : QSelLineEdit(parent, 0)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitWidthToADate();
}

void QDateLineEdit::fitWidthToADate()
{
    setMinimumWidth(qMax(70, lineEditTextWidth(this, FitText::date())));
}

void QDateLineEdit::changeEvent(QEvent *event)
{
    QSelLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWidthToADate();
}

QString QDateLineEdit::normalizedDate(const QString &str)
{
    static const QRegularExpression separators(QStringLiteral("[.,:/-]"));
    const QStringList parts = str.split(separators, Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return QString();

    const QString &day = parts.at(0);
    const QString &month = parts.at(1);
    const QString &year = parts.at(2);

    // One pass over both placeholders: a typed part may itself hold "%2".
    QString pattern = QStringLiteral("%1.%2.").arg(QString(day.size(), QLatin1Char('d')),
                                                   QString(month.size(), QLatin1Char('M')));
    QString dateText = QStringLiteral("%1.%2.").arg(day, month);
    if (year.size() > 2) {
        pattern += QString(year.size(), QLatin1Char('y'));
        dateText += year;
    } else {
        pattern += QStringLiteral("yyyy");
        dateText += QStringLiteral("2%1%2").arg(QString(3 - year.size(), QLatin1Char('0')), year);
    }

    const QDate date = QDate::fromString(dateText, pattern);
    if (!date.isValid())
        return QString();
    return date.toString(displayFormat);
}

void QDateLineEdit::setText(QString str)
{
    QLineEdit::setText(normalizedDate(str));
}

QString QDateLineEdit::dbText(bool forDatabase) const
{
    const QString shown = text();
    if (shown.isEmpty() || !forDatabase)
        return shown;
    if (DbDialect::isSqlite())
        return QDate::fromString(shown, displayFormat).toString(sqliteFormat);
    return shown;
}

void QDateLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (focusOutToOwnPopup(event))
        return;
    if (text().isEmpty()) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }
    setText(text());
    if (!text().isEmpty()) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }

    const QString atFocusIn = savedText();
    QMessageBox::critical(nullptr, tr("Ошибка ввода"), tr("Введите дату"), QMessageBox::Ok);
    event->ignore();
    setFocus();
    // When the window came back at once, the field already had its focus-in,
    // which took the emptied text as unchanged: the emptying is still an edit
    // of the text the user found when entering the field.
    setSavedText(atFocusIn);
    finishEditing();
    if (hasFocus())
        setSavedText(text());
    else
        completeFocusOut(event);
}
