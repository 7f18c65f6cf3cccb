/*
 * Checks that a number field holds a positive, non-negative or whole positive value, and tells the
 * user the allowed range when it does not. The check functions return true silently; on a refusal
 * they go through refuse(), which shows the message and leads back to the field, so a caller only
 * has to stop on false. The range and refusal texts can also be had without a check.
 */
#include "positivefigure.h"

#include "columnfigures.h"
#include "decimaltext.h"
#include "qdoubleedit.h"
#include "shownnumbers.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>

namespace PositiveFigure {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PositiveFigure", text);
}

void refuse(QLineEdit *field, const QString &caption, const QString &range)
{
    WindowMessage::critical(field->window(), tr("Неверное значение"), refusalText(caption, range), QMessageBox::Ok);
    // The whole text is selected, so the next key typed replaces the refused value.
    field->setFocus();
    field->selectAll();
}

// "от <least> до <the largest number of the field>" as the user reads it: the largest its
// column keeps on the program's database (on SQLite 15 significant digits of it).
QString rangeFrom(const QString &least, int digits, int decimals)
{
    return tr("от %1 до %2").arg(shownNumber(least, decimals, true),
                                 ColumnFigures::largest(ColumnFigures::numeric(digits, decimals)));
}

} // namespace

QString rangeText(int digits, int decimals)
{
    // The least positive number is one unit of the last decimal place: 2 decimals give "0." + "0"
    // + "1" = "0.01", 1 gives "0.1", none gives "1".
    return rangeFrom(decimals > 0 ? QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) + QLatin1Char('1')
                                  : QStringLiteral("1"),
                     digits, decimals);
}

QString nonNegativeRangeText(int digits, int decimals)
{
    return rangeFrom(QStringLiteral("0"), digits, decimals);
}

QString refusalText(const QString &caption, const QString &range)
{
    // Both texts go in with one arg() call, so a "%2" inside a caption stays as it is.
    return tr("В поле «%1» должно быть число %2.").arg(caption, range);
}

bool check(QDoubleEdit *field, const QString &caption)
{
    const QString value = field->dbText();
    // An empty field is refused as well, before any comparison.
    if (!value.isEmpty() && compareNumbers(value, QStringLiteral(">"), QStringLiteral("0")))
        return true;
    refuse(field, caption, rangeText(field->digits(), field->decimals()));
    return false;
}

bool checkNotNegative(QDoubleEdit *field, const QString &caption)
{
    const QString value = field->dbText();
    if (!value.isEmpty() && compareNumbers(value, QStringLiteral(">="), QStringLiteral("0")))
        return true;
    refuse(field, caption, nonNegativeRangeText(field->digits(), field->decimals()));
    return false;
}

bool checkEmptyOrNotNegative(QDoubleEdit *field, const QString &caption)
{
    // An empty field passes without a message; otherwise checkNotNegative() decides and shows its
    // own.
    return field->dbText().isEmpty() || checkNotNegative(field, caption);
}

bool isPositiveCount(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    // A sign, a separator or an inner space refuses the text, so "-5" and "1.5" fail here. "000"
    // gets through the loop and is refused by the comparison with 0.
    for (const QChar c : digits) {
        if (!c.isDigit())
            return false;
    }
    return compareNumbers(digits, QStringLiteral(">"), QStringLiteral("0"));
}

bool checkCount(QLineEdit *field, const QString &caption, int maxDigits)
{
    if (isPositiveCount(field->text()))
        return true;
    // With maxDigits 3 the message reads "от 1 до 999".
    refuse(field, caption, tr("от 1 до %1").arg(QString(maxDigits, QLatin1Char('9'))));
    return false;
}

} // namespace PositiveFigure
