#pragma once
// The words in which a question before a road that drops typed input names what goes with a
// document of lines (an estimate, a work order, a request): its head, its lines on the tab
// «Состав», or both.
#include <QString>

namespace UnsavedWords {

// What goes, in words that follow a window's name: "изменения сметы №1 от 03.12.2026",
// "изменения строк сметы №1 от 03.12.2026 на вкладке «Состав»", "изменения сметы №1 от
// 03.12.2026 и её строк на вкладке «Состав»". `document` names the document in the
// genitive ("сметы №1 от 03.12.2026"), `its` is the pronoun of its lines ("её", "его");
// `head` and `lines` tell which part holds input (the head alone when neither is given).
QString ofDocument(const QString &document, const QString &its, bool head, bool lines);

// Such words as the first sentence of a question: "Изменения сметы №1 … не сохранены";
// empty for none.
QString sentence(const QString &words);

} // namespace UnsavedWords
