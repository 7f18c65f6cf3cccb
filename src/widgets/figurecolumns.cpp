/*
 * Looks up a column's figure format, turns a cell's text into its shown form, and reads back the
 * exact text behind it.
 */
#include "figurecolumns.h"

#include "shownnumbers.h"
#include "variantkeymap.h"

bool columnFigureFormat(const VariantKeyMap &formats, int column, FigureFormat *format)
{
    // The format is left untouched whenever the result is false; a null pointer merely asks
    // whether the column has one.
    if (formats.rows.isEmpty())
        return false;
    const VariantKeyMap::Rows::const_iterator entry = formats.rows.constFind(QList<QVariant>() << QVariant(column));
    if (entry == formats.rows.constEnd())
        return false;
    if (format) {
        // An entry missing from a short list reads as an empty text and so as 0: no decimals, no
        // grouping.
        const QStringList &texts = entry.value();
        format->minDecimals = texts.value(0).toInt();
        format->maxDecimals = texts.value(1).toInt();
        format->grouped = texts.value(2).toInt() != 0;
    }
    return true;
}

QString shownColumnFigure(const QString &text, const FigureFormat &format)
{
    const QLatin1Char slash('/');
    if (!text.contains(slash))
        return shownFigure(text, format.minDecimals, format.maxDecimals, format.grouped);
    // Two figures of one cell, "the first / the second" (an amount and its part, a plan
    // and its fact), each in the column's form.
    QStringList parts = text.split(slash);
    for (QString &part : parts) {
        part = part.trimmed();
        // One part that is no number leaves the whole text as it came, including parts already
        // formatted.
        if (!isShownNumberText(part))
            return text;
        part = shownFigure(part, format.minDecimals, format.maxDecimals, format.grouped);
    }
    return parts.join(QStringLiteral(" / "));
}

QString exactCellText(const QModelIndex &index)
{
    const QVariant exact = index.data(ExactTextRole);
    // Tests validity, not emptiness: an empty exact text is still returned as the exact one.
    return exact.isValid() ? exact.toString() : index.data(Qt::EditRole).toString();
}
