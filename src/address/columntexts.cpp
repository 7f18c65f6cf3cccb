#include "columntexts.h"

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
        if (length <= 0 || text.text.size() <= length)
            continue;
        WindowMessage::critical(text.field, QCoreApplication::translate("ColumnTexts", "Ошибка ввода"),
                                tooLongText(text, length, text.text.size()), QMessageBox::Ok);
        if (text.field)
            text.field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

} // namespace ColumnTexts
