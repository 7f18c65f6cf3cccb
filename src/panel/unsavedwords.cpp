/*
 * Words unsaved input from a whole translatable pattern per case, then turns such words into a
 * sentence.
 */
#include "unsavedwords.h"

#include <QCoreApplication>

namespace UnsavedWords {

QString ofDocument(const QString &document, const QString &its, bool head, bool lines)
{
    // Tested before `head`, so two false flags still name the document.
    if (!lines)
        return QCoreApplication::translate("UnsavedWords", "изменения %1").arg(document);
    if (!head)
        return QCoreApplication::translate("UnsavedWords", "изменения строк %1 на вкладке «Состав»").arg(document);
    // Both values go in at one pass: a "%2" inside `document` stays text.
    return QCoreApplication::translate("UnsavedWords", "изменения %1 и %2 строк на вкладке «Состав»")
        .arg(document, its);
}

QString sentence(const QString &words)
{
    if (words.isEmpty())
        return QString();
    return QCoreApplication::translate("UnsavedWords", "%1 не сохранены").arg(words.left(1).toUpper() + words.mid(1));
}

} // namespace UnsavedWords
