#include "decimalfields.h"

#include "database.h"
#include "decimaltext.h"
#include "displaylayout.h"
#include "qdoubleedit.h"

#include <QVariant>

namespace DecimalFields {

namespace {

// The limit counts digits: the field's own.
int fittingLength(const QDoubleEdit *edit)
{
    return edit->digits();
}

// More decimals than any stored number of these tables carries.
const int maxStoredDecimals = 30;

} // namespace

QDoubleEdit *makeField(QWidget *parent, const QString &name, int digits, int decimals)
{
    auto *edit = new QDoubleEdit(digits, decimals, parent);
    edit->setObjectName(name);
    edit->setMaxLength(fittingLength(edit));
    return edit;
}

void setPrecision(QDoubleEdit *edit, int digits, int decimals)
{
    edit->setPrecision(digits, decimals);
    if (edit->maxLength() < fittingLength(edit))
        edit->setMaxLength(fittingLength(edit));
}

void putValue(QDoubleEdit *edit, const QString &value)
{
    // The field shows the value whole in its own way (its decimals, its decimal point); its
    // limit is then kept at least as long as what it shows.
    edit->setText(value);
    edit->setMaxLength(qMax(edit->maxLength(), QDoubleEdit::numberLength(edit->text())));
}

void putStored(QDoubleEdit *edit, const QString &value)
{
    edit->showStored(value);
    edit->setMaxLength(qMax(edit->maxLength(), QDoubleEdit::numberLength(edit->text())));
}

int anyScale()
{
    return maxStoredDecimals;
}

void putWithOwnDecimals(QDoubleEdit *edit, const QString &value)
{
    setPrecision(edit, 15, decimalPlaces(value));
    putValue(edit, value);
}

QString storedNumber(const QVariant &value)
{
    const QString text = variantText(value);
    if (text.isEmpty())
        return text;
    return formatDecimals(text, 0, maxStoredDecimals, false);
}

QString withComma(const QString &number)
{
    QString text = number;
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace DecimalFields
