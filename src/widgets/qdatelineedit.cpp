#include "qdatelineedit.h"

#include "database.h"
#include "dbconnection.h"
#include "textfitwidths.h"
#include "windowmessage.h"

#include <QDate>
#include <QFocusEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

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

namespace {

// The parts of a typed date: the texts between its separators.
QStringList dateParts(const QString &str)
{
    static const QRegularExpression separators(QStringLiteral("[.,:/-]"));
    return str.split(separators, Qt::KeepEmptyParts);
}

bool isDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A day, a month and a year written in digits as the field reads them (the year of two
// digits or fewer, or four): a date if such a day exists.
bool hasDateShape(const QStringList &parts)
{
    if (parts.size() != 3)
        return false;
    const QString &day = parts.at(0);
    const QString &month = parts.at(1);
    const QString &year = parts.at(2);
    return !day.isEmpty() && day.size() <= 2 && !month.isEmpty() && month.size() <= 2 && year.size() != 3
           && year.size() <= 4 && isDigits(day) && isDigits(month) && isDigits(year);
}

} // namespace

QString QDateLineEdit::normalizedDate(const QString &str)
{
    const QStringList parts = dateParts(str);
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

QString QDateLineEdit::dateRefusal(const QString &str)
{
    const QString typed = str.trimmed();
    if (typed.isEmpty() || !normalizedDate(typed).isEmpty())
        return QString();
    if (hasDateShape(dateParts(typed)))
        return tr("Даты %1 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг.").arg(typed);
    return tr("«%1» — не дата. Введите дату в виде дд.мм.гггг.").arg(typed);
}

bool QDateLineEdit::holdsDate() const
{
    return text().trimmed().isEmpty() || !normalizedDate(text()).isEmpty();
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
    // A date the user typed and has not left the field with yet ("28.2.90") is read as
    // the field reads it on leaving.
    const QString date = normalizedDate(shown);
    if (DbDialect::isSqlite())
        return QDate::fromString(date, displayFormat).toString(sqliteFormat);
    return date.isEmpty() ? shown : date;
}

void QDateLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (focusOutToOwnPopup(event))
        return;
    if (text().isEmpty()) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }
    const QString date = normalizedDate(text());
    if (!date.isEmpty()) {
        // Written in its form, a typed date is still the user's.
        const bool typed = isModified();
        QLineEdit::setText(date);
        setModified(typed);
        QSelLineEdit::focusOutEvent(event);
        return;
    }

    // The text stays as typed, for the user to correct; the field is not left and
    // nothing is announced: no edit of the date happened yet.
    keepSavedTextAtFocusIn();
    // Another window (a message box over this one) takes the activation for a while: the
    // user comes back to the field as it is, and is told when leaving it.
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        completeFocusOut(event);
        return;
    }
    if (refuseAfterStep(event, [this] {
            return text().isEmpty() || !normalizedDate(text()).isEmpty() ? QString() : dateRefusal(text());
        }))
        return;
    const QString message = dateRefusal(text());
    // Over the field's window, whose closing while the box waits takes the field along.
    const QPointer<QDateLineEdit> field(this);
    WindowMessage::critical(this, tr("Ошибка ввода"), message);
    if (!field)
        return;
    event->ignore();
    takeFocusBack();
}
