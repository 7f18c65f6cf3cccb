#include "textsharingrow.h"

#include "lineeditwidths.h"
#include "qabstractpopcombobox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

// The text a field without one is given room for, and what a longer text keeps of its
// beginning before the shorter texts of its row give way too: a short name.
const QString emptyFieldText = QStringLiteral("Xxxxxxxx");

// What the layout gives the widget where it has room: its size hint within its least and
// largest sizes, as the layout reckons them.
int askedWidth(const QLayout *layout, QWidget *widget)
{
    const int index = layout->indexOf(widget);
    return index < 0 ? widget->sizeHint().width() : layout->itemAt(index)->sizeHint().width();
}

} // namespace

TextSharingRow::TextSharingRow(QWidget *owner, QHBoxLayout *row)
    : QObject(owner)
    , owner(owner)
    , row(row)
{
    owner->installEventFilter(this);
}

void TextSharingRow::addFixed(QWidget *widget)
{
    row->addWidget(widget, 0);
    fixed << widget;
}

void TextSharingRow::addCombo(QAbstractPopComboBox *combo, QWidget *shown)
{
    Field field;
    field.combo = combo;
    field.shown = shown ? shown : combo;
    row->addWidget(field.shown, 1);
    fields << field;
    connect(combo, &QComboBox::currentTextChanged, this, &TextSharingRow::shareSoon);
    connect(combo, &QComboBox::editTextChanged, this, &TextSharingRow::shareSoon);
}

void TextSharingRow::addEdit(QLineEdit *edit)
{
    Field field;
    field.edit = edit;
    field.shown = edit;
    row->addWidget(edit, 1);
    fields << field;
    connect(edit, &QLineEdit::textChanged, this, &TextSharingRow::shareSoon);
}

int TextSharingRow::wantedWidth(const Field &field, bool shortName) const
{
    const QString shown = field.edit ? field.edit->text() : field.combo->currentText();
    const QString text = shown.isEmpty() || shortName ? emptyFieldText : shown;
    if (field.edit)
        return lineEditWholeTextWidth(field.edit, text);
    int width = field.combo->lineEdit() ? lineEditWholeTextWidth(field.combo->lineEdit(), text)
                                               + field.combo->aroundEditField()
                                         : field.combo->widthForText(text);
    // The reference-book button beside the combo, and the room around and between them.
    if (field.shown != field.combo) {
        if (const QLayout *inner = field.shown->layout()) {
            const QMargins margins = inner->contentsMargins();
            width += margins.left() + margins.right();
            for (int i = 0; i < inner->count(); ++i) {
                QWidget *beside = inner->itemAt(i)->widget();
                if (beside && beside != field.combo && !beside->isHidden())
                    width += askedWidth(inner, beside) + qMax(0, inner->spacing());
            }
        }
    }
    return width;
}

QList<int> TextSharingRow::wantedWidths() const
{
    QList<int> wanted;
    for (const Field &field : fields)
        wanted << wantedWidth(field, false);
    return wanted;
}

QList<int> TextSharingRow::leastWidths() const
{
    QList<int> least;
    for (const Field &field : fields)
        least << wantedWidth(field, true);
    return least;
}

QList<int> TextSharingRow::largestWidths(const QList<int> &wanted, const QList<int> &least, int room)
{
    QList<int> widths = wanted;
    int total = 0;
    int highest = 0;
    for (int width : wanted) {
        total += width;
        highest = qMax(highest, width);
    }
    if (total <= room) {
        for (int &width : widths)
            width = QWIDGETSIZE_MAX;
        return widths;
    }
    // The longest text gives way first, down to room for a short name, then the next
    // longest: as few texts as may be are cut.
    int excess = total - room;
    QList<int> longestFirst;
    for (int i = 0; i < wanted.size(); ++i)
        longestFirst << i;
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [&wanted](int a, int b) { return wanted.at(a) > wanted.at(b); });
    for (int i : longestFirst) {
        const int given = qMin(excess, qMax(0, wanted.at(i) - least.value(i)));
        widths[i] -= given;
        excess -= given;
    }
    if (excess <= 0)
        return widths;
    // Not even short names fit: the widest give way alike, to the highest level that fits.
    int low = 0;
    int high = highest;
    while (low < high) {
        const int level = (low + high + 1) / 2;
        int atLevel = 0;
        for (int width : widths)
            atLevel += qMin(width, level);
        if (atLevel <= room)
            low = level;
        else
            high = level - 1;
    }
    for (int &width : widths)
        width = qMin(width, low);
    return widths;
}

void TextSharingRow::share()
{
    pending = false;
    if (fields.isEmpty())
        return;
    // The room of the fields: the row less its captions and the spaces between its items.
    const QMargins margins = row->contentsMargins();
    int room = row->geometry().width() - margins.left() - margins.right();
    for (QWidget *widget : fixed) {
        if (!widget->isHidden())
            room -= askedWidth(row, widget);
    }
    int items = 0;
    for (int i = 0; i < row->count(); ++i) {
        if (QWidget *widget = row->itemAt(i)->widget(); !widget || !widget->isHidden())
            ++items;
    }
    room -= qMax(0, items - 1) * qMax(0, row->spacing());
    const QList<int> wanted = wantedWidths();
    const QList<int> widths = largestWidths(wanted, leastWidths(), room);
    // Room for every text: the fields share what is left beyond their texts by their
    // lengths. Else each is held to its width, the longest sharing alike what is left.
    const bool allWhole = !widths.isEmpty() && widths.first() == QWIDGETSIZE_MAX;
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *shown = fields.at(i).shown;
        const int least = qMax(shown->minimumWidth(), shown->minimumSizeHint().width());
        const int largest = allWhole ? QWIDGETSIZE_MAX : qMax(least, widths.at(i));
        if (shown->maximumWidth() != largest)
            shown->setMaximumWidth(largest);
        row->setStretchFactor(shown, allWhole ? wanted.at(i) : 1);
    }
}

void TextSharingRow::shareSoon()
{
    if (pending)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (pending)
                share();
        },
        Qt::QueuedConnection);
}

bool TextSharingRow::eventFilter(QObject *watched, QEvent *event)
{
    // The row is laid out anew after its owner's resizing: its room is measured then.
    if (watched == owner && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        shareSoon();
    return QObject::eventFilter(watched, event);
}

