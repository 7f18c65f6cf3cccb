#include "columntexts.h"

#include "storabletext.h"
#include "textcolumnlength.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

// The message for a text of `typed` characters in a field that takes at most `length`.
QString tooLongText(const ColumnTexts::Text &text, int length, int typed)
{
    const QString owner = text.owner.isEmpty() ? QString() : QLatin1Char(' ') + text.owner;
    return QCoreApplication::translate("ColumnTexts", "Поле «%1»%2 вмещает не более %3 знаков, а введено %4. "
                                                      "Сократите текст.")
        .arg(text.caption, owner)
        .arg(length)
        .arg(typed);
}

} // namespace

namespace ColumnTexts {

bool fit(const QList<Text> &texts)
{
    for (const Text &text : texts) {
        const int length = textColumnLength(text.table, text.column);
        // Half a character or NUL: refused whole, as every save refuses it.
        const QString broken = StorableText::refusal(text.caption, text.text, 0);
        const int typed = StorableText::characters(text.text);
        if (broken.isEmpty() && (length <= 0 || typed <= length))
            continue;
        WindowMessage::critical(text.field, QCoreApplication::translate("ColumnTexts", "Ошибка ввода"),
                              broken.isEmpty() ? tooLongText(text, length, typed) : broken, QMessageBox::Ok);
        if (text.field)
            text.field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

} // namespace ColumnTexts
