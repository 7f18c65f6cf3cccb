#pragma once
// What a line edit shows of the number it holds, judged as QLineEdit paints its text: the
// room is the contents rectangle its style leaves inside the frame, less the text margins
// and the edit's own 2 px on either side; the text takes the natural width of its line as
// the edit lays it out, a pixel for the cursor and the font's overhanging bearings. A text
// wider than its room is drawn from where the cursor keeps it in view: the end of the
// number, its beginning hidden, and nothing on the screen tells that digits are missing.
// A combo whose text begins with a number (a coefficient's value before its name) shows
// its text from the beginning: the number stands whole where its characters fit the room.
#include "qdoubleedit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace CutFields {

// The room QLineEdit gives its text, in the edit's coordinates: its contents rectangle
// less the text margins and its own 2 px on either side.
inline QRect textRoomRect(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const int ownMargin = 2;
    return contents.marginsRemoved(edit->textMargins()).adjusted(ownMargin, 0, -ownMargin, 0);
}

// The width QLineEdit gives its text.
inline int textRoom(const QLineEdit *edit)
{
    return textRoomRect(edit).width();
}

// The natural width of the text as the edit lays out its line.
inline int laidOutWidth(const QLineEdit *edit, const QString &text)
{
    QTextLayout layout(text, edit->font());
    QTextOption option = layout.textOption();
    option.setTextDirection(edit->layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qRound(line.naturalTextWidth());
}

// The width the edit's text takes in it.
inline int textNeed(const QLineEdit *edit)
{
    const QFontMetrics metrics = edit->fontMetrics();
    const int cursor = 1;
    return qMax(0, -metrics.minLeftBearing()) + laidOutWidth(edit, edit->displayText()) + cursor
           + qMax(0, -metrics.minRightBearing());
}

// The width the beginning of a longer text takes in the edit that shows the text from its
// beginning: its characters as the line lays them out, and the overhangs of its first and
// last character.
inline int beginningNeed(const QLineEdit *edit, const QString &beginning)
{
    const QFontMetrics metrics = edit->fontMetrics();
    return qMax(0, -metrics.leftBearing(beginning.front())) + laidOutWidth(edit, beginning)
           + qMax(0, -metrics.rightBearing(beginning.back()));
}

// A number as the fields show one: a sign, digits with blanks between their groups, a
// decimal point or comma and the fraction.
inline bool isNumberText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9 \\x{00A0}\\x{202F}]*([.,][0-9]*)?$"));
    return number.match(text.trimmed()).hasMatch();
}

// The number a combo's text begins with, as a coefficient's value before its name
// ("1.302" of "1.302 (страх)"); "" when the text begins with no number of its own (a
// date, a code "58-01-001", a name).
inline QString leadingNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[-+]?[0-9][0-9\\x{00A0}\\x{202F}]*([.,][0-9]+)?(?=$|\\s)"));
    return number.match(text).captured(0);
}

// A visible field that holds a number: a number edit, or a read-only line edit (not the
// text field of a combo or a spin box) showing an amount.
inline bool holdsNumber(const QLineEdit *edit)
{
    if (!edit->isVisible() || edit->displayText().isEmpty())
        return false;
    if (qobject_cast<const QDoubleEdit *>(edit))
        return true;
    for (const QWidget *above = edit->parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<const QComboBox *>(above) || qobject_cast<const QAbstractSpinBox *>(above))
            return false;
    }
    return edit->isReadOnly() && isNumberText(edit->displayText());
}

// The caption of a field in its grid: the label left of it in its row, else the nearest
// label above it in its column (labels that show a value, with digits, are no captions).
inline QString captionOf(const QWidget *field)
{
    const QWidget *owner = field->parentWidget();
    if (!owner)
        return QString();
    QList<QGridLayout *> grids = owner->findChildren<QGridLayout *>();
    if (auto *top = qobject_cast<QGridLayout *>(owner->layout()))
        grids.prepend(top);
    for (QGridLayout *grid : grids) {
        const int index = grid->indexOf(const_cast<QWidget *>(field));
        if (index < 0)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const auto labelAt = [grid](int r, int c) -> QString {
            QLayoutItem *item = grid->itemAtPosition(r, c);
            auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
            if (!label || !label->isVisible() || label->text().contains(QRegularExpression(QStringLiteral("[0-9]"))))
                return QString();
            return label->text().simplified();
        };
        if (column > 0 && !labelAt(row, column - 1).isEmpty())
            return labelAt(row, column - 1);
        for (int above = row - 1; above >= 0; --above) {
            if (!labelAt(above, column).isEmpty())
                return labelAt(above, column);
        }
    }
    return QString();
}

// The number the text field of a visible combo begins with (a coefficient's value before
// its name); "" for any other field.
inline QString comboNumber(const QLineEdit *edit)
{
    const auto *combo = qobject_cast<const QComboBox *>(edit->parentWidget());
    if (!combo || combo->lineEdit() != edit || !edit->isVisible())
        return QString();
    return leadingNumber(edit->displayText());
}

// Every visible number field below `area` that shows its number cut, and every combo whose
// value (the number its text begins with) is cut, as "<where>: field <objectName>
// "<caption>" shows <text> cut: needs N px, has M px"; a field already in `reported` with
// the same text and room is not told again.
inline QStringList cutNumberFields(QWidget *area, const QString &where, int *judged = nullptr,
                                   QSet<QString> *reported = nullptr)
{
    QStringList faults;
    for (QLineEdit *edit : area->findChildren<QLineEdit *>()) {
        // A combo's text (the number and a name) is shown from its beginning: its number
        // stands whole where its characters fit the room.
        const QString number = holdsNumber(edit) ? edit->displayText() : comboNumber(edit);
        if (number.isEmpty())
            continue;
        if (judged)
            ++*judged;
        const int need = holdsNumber(edit) ? textNeed(edit) : beginningNeed(edit, number);
        const int room = textRoom(edit);
        if (need <= room)
            continue;
        const QString field = QStringLiteral("%1 %2 %3 %4")
                                  .arg(QString::number(reinterpret_cast<quintptr>(edit)), edit->displayText())
                                  .arg(room)
                                  .arg(need);
        if (reported && reported->contains(field))
            continue;
        if (reported)
            reported->insert(field);
        // A combo is known by its own name (its text field has none).
        const QWidget *named = edit->objectName().isEmpty() && edit->parentWidget() ? edit->parentWidget() : edit;
        faults << QStringLiteral("%1: field %2 \"%3\" shows \"%4\" cut: needs %5 px, has %6 px (%7 px wide)")
                          .arg(where, named->objectName(), captionOf(named), edit->displayText())
                          .arg(need)
                          .arg(room)
                          .arg(edit->width());
    }
    return faults;
}

} // namespace CutFields
