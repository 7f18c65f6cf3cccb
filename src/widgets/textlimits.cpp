#include "textlimits.h"

#include "qdoubleedit.h"
#include "storabletext.h"
#include "textcolumnlength.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QValidator>

namespace {

const char limitProperty[] = "_velmora_textLimit";
// The characters the field's column holds, which the save checks (TextLimits::columnLength).
const char columnLengthProperty[] = "_velmora_columnLength";

void tellLimit(QWidget *field, int length)
{
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), TextLimits::limitMessage(length), field);
}

// Refuses a text longer than the limit (in characters, an emoji one) whole: a key or a
// paste that would make it so is taken back (the line edit tells it by inputRejected), and
// so is a paste with half a character. A longer text the program put in stays editable,
// but the user makes it no longer. A field that judges its text itself (digits only, a
// time) keeps its judge: the text that fits is judged by it in turn.
class LengthValidator : public QValidator
{
public:
    LengthValidator(QLineEdit *edit, int length, QValidator *own)
        : QValidator(edit)
        , length(length)
        , own(own)
        , edit(edit)
    {
        programLength = StorableText::characters(edit->text());
    }

    State validate(QString &input, int &position) const override
    {
        // A text the program sets is judged before the user edits it (the line edit is
        // unmodified then): it stands whole.
        if (!edit->isModified())
            programLength = StorableText::characters(input);
        const bool broken = edit->isModified() && !StorableText::isWhole(input);
        nul = broken && input.contains(QChar(0));
        halfCharacter = broken && !nul;
        tooLong = !broken && StorableText::characters(input) > qMax(length, programLength);
        if (broken || tooLong)
            return Invalid;
        return own ? own->validate(input, position) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (own)
            own->fixup(input);
    }

    int length;
    // The field's own judge, or null.
    QPointer<QValidator> own;
    // The last input was refused for a NUL (which no column stores), half a character, or
    // its length (else, when refused, by the field's own judge, which tells nothing of a
    // limit).
    mutable bool nul = false;
    mutable bool halfCharacter = false;
    mutable bool tooLong = false;

private:
    QLineEdit *edit;
    mutable int programLength = 0;
};

// Keeps a multi-line field within its limit: a change that makes the text longer is taken
// back whole, the cursor where the change was made.
class MultiLineLimit : public QObject
{
public:
    MultiLineLimit(QWidget *field, QTextDocument *document, int length)
        : QObject(field)
        , length(length)
        , field(field)
        , document(document)
    {
        kept = TextLimits::typedText(document);
        connect(document, &QTextDocument::contentsChange, this,
                [this](int position, int removed, int) { changedAt = position + removed; });
    }

    void textChanged()
    {
        const QString text = TextLimits::typedText(document);
        // The program's own longer text (a record loaded) stands as it is.
        if (StorableText::characters(text) <= length || !field->hasFocus()) {
            kept = text;
            return;
        }
        if (restoring)
            return;
        // Taken back once the edit that made the text longer is over (the document is still
        // inside it now).
        restoring = true;
        const int at = qBound(0, changedAt, kept.size());
        QMetaObject::invokeMethod(this, [this, at]() { restore(at); }, Qt::QueuedConnection);
    }

    int length;

private:
    void restore(int at)
    {
        {
            const QSignalBlocker blocker(field);
            document->setPlainText(kept);
        }
        QTextCursor back(document);
        back.setPosition(qBound(0, at, kept.size()));
        if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->setTextCursor(back);
        else if (auto *rich = qobject_cast<QTextEdit *>(field))
            rich->setTextCursor(back);
        restoring = false;
        tellLimit(field, length);
    }

    QWidget *field;
    QTextDocument *document;
    QString kept;
    int changedAt = 0;
    bool restoring = false;
};

template <typename Edit>
void limitMultiLine(Edit *edit, int length)
{
    MultiLineLimit *existing = nullptr;
    for (QObject *child : edit->children()) {
        if (auto *limit = dynamic_cast<MultiLineLimit *>(child))
            existing = limit;
    }
    if (length <= 0) {
        delete existing;
        return;
    }
    if (existing) {
        existing->length = length;
        return;
    }
    if (edit->property(columnLengthProperty).toInt() <= 0)
        edit->setProperty(columnLengthProperty, length);
    auto *limit = new MultiLineLimit(edit, edit->document(), length);
    QObject::connect(edit, &Edit::textChanged, limit, &MultiLineLimit::textChanged);
}

} // namespace

namespace TextLimits {

QString limitMessage(int length)
{
    return QCoreApplication::translate("TextLimits", "В поле помещается не больше %1 знаков").arg(length);
}

void limit(QLineEdit *edit, int length)
{
    if (!edit)
        return;
    auto *existing = dynamic_cast<LengthValidator *>(const_cast<QValidator *>(edit->validator()));
    if (existing) {
        if (length > 0) {
            existing->length = length;
        } else {
            // The field's own judge stays with it.
            edit->setValidator(existing->own);
            delete existing;
        }
        return;
    }
    if (length <= 0)
        return;
    if (edit->property(columnLengthProperty).toInt() <= 0)
        edit->setProperty(columnLengthProperty, length);
    // A number field counts its own digits (the sign and the separators take no room) and
    // refuses what it cannot hold itself.
    if (qobject_cast<QDoubleEdit *>(edit)) {
        static_cast<QDoubleEdit *>(edit)->setMaxLength(length);
        return;
    }
    // The validator judges alone: a length the line edit keeps itself would cut a longer
    // paste before any validator could refuse it whole, and would count an emoji as two.
    edit->setMaxLength(32767);
    edit->setValidator(new LengthValidator(edit, length, const_cast<QValidator *>(edit->validator())));
    if (!edit->property(limitProperty).toBool()) {
        edit->setProperty(limitProperty, true);
        QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit]() {
            if (const auto *judge = dynamic_cast<const LengthValidator *>(edit->validator())) {
                if (judge->nul || judge->halfCharacter)
                    QToolTip::showText(
                        edit->mapToGlobal(QPoint(0, edit->height())),
                        judge->nul ? QCoreApplication::translate(
                                         "TextLimits", "Вставленный текст не взят: в нём недопустимый символ NUL (код 0)")
                                   : QCoreApplication::translate("TextLimits",
                                                                 "Вставленный текст не взят: в нём половина знака"),
                        edit);
                else if (judge->tooLong)
                    tellLimit(edit, judge->length);
            }
        });
    }
}

void limit(QPlainTextEdit *edit, int length)
{
    if (edit)
        limitMultiLine(edit, length);
}

void limit(QTextEdit *edit, int length)
{
    if (edit)
        limitMultiLine(edit, length);
}

int limitToColumn(QWidget *field, const QString &table, const QString &column, int most)
{
    const int declared = textColumnLength(table, column);
    const int length = declared > 0 && (most <= 0 || declared < most) ? declared : most;
    if (length <= 0 || !field)
        return 0;
    // The save holds the text to what the column stores (a longer text of a record stored
    // before a lower limit of the field is kept when the column holds it).
    QWidget *holder = field;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        holder = combo->lineEdit();
    if (holder)
        holder->setProperty(columnLengthProperty, declared > 0 ? declared : length);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        limit(combo->lineEdit(), length);
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        limit(edit, length);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        limit(plain, length);
    else if (auto *rich = qobject_cast<QTextEdit *>(field))
        limit(rich, length);
    return length;
}

int columnLength(const QWidget *field)
{
    return field ? field->property(columnLengthProperty).toInt() : 0;
}

QString typedText(const QTextDocument *document)
{
    // The document's own text keeps a no-break space and a line separator (U+2028) as they
    // were typed or pasted; only the ends of its paragraphs, which the editor makes of a
    // line break typed or pasted, are line breaks.
    QString text = document ? document->toRawText() : QString();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1)
            c = QLatin1Char('\n');
    }
    return text;
}

QString typedText(const QPlainTextEdit *edit)
{
    return edit ? typedText(edit->document()) : QString();
}

QString typedText(const QTextEdit *edit)
{
    return edit ? typedText(edit->document()) : QString();
}

} // namespace TextLimits
