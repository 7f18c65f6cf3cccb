/*
 * Judges a text by walking its UTF-16 units and pairing a high surrogate with the low one right
 * after it. isWhole and characters do the walking; refusal and fault combine them in the same
 * order (NUL, half a pair, length), so a text with several faults is told only the first. An empty
 * result means that nothing was found, and no state is kept between calls.
 */
#include "storabletext.h"

#include <QCoreApplication>

namespace StorableText {

int characters(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

bool isWhole(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

QString refusal(const QString &caption, const QString &text, int length)
{
    // size() counts UTF-16 units and is never below the number of characters, so a text within it
    // needs no counting. Three emoji are 6 units but 3 characters: they fail the size test for a
    // length of 4 and pass the count.
    if (isWhole(text) && (length <= 0 || text.size() <= length || characters(text) <= length))
        return QString();
    // The leading blank belongs to the field text, so that without a caption the sentences close
    // up with no double blank.
    const QString field = caption.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(caption);
    if (text.contains(QChar(0))) {
        if (caption.isEmpty())
            return QCoreApplication::translate("StorableText",
                                               "Текст содержит недопустимый символ NUL (код 0). Уберите его: "
                                               "информация не сохранена.");
        return QCoreApplication::translate("StorableText",
                                           "Поле%1 содержит недопустимый символ NUL (код 0). Уберите его: "
                                           "информация не сохранена.")
            .arg(field);
    }
    // NUL was answered above, so only an unpaired surrogate can fail here.
    if (!isWhole(text))
        return QCoreApplication::translate("StorableText",
                                           "В поле%1 есть половина знака (часть символа, которую нельзя "
                                           "сохранить). Уберите её или введите знак заново: информация не "
                                           "сохранена.")
            .arg(field);
    const int typed = characters(text);
    if (length > 0 && typed > length)
        return QCoreApplication::translate("StorableText",
                                           "Поле%1 вмещает не более %2 знаков, а введено %3. Сократите текст.")
            .arg(field)
            .arg(length)
            .arg(typed);
    return QString();
}

QString fault(const QString &text, int length)
{
    if (text.contains(QChar(0)))
        return QCoreApplication::translate("StorableText", "недопустимый символ NUL (код 0)");
    if (!isWhole(text))
        return QCoreApplication::translate("StorableText", "половина знака (часть символа, которую нельзя сохранить)");
    const int given = characters(text);
    if (length > 0 && given > length)
        return QCoreApplication::translate("StorableText", "%1 знаков, а помещается не более %2")
            .arg(given)
            .arg(length);
    return QString();
}

} // namespace StorableText
