#pragma once

#include <QLineEdit>
#include <QPoint>
#include <QString>

#include <functional>

class QFocusEvent;
class QMouseEvent;

// Whether the user sees `widget`: shown, and no part of it moved out of its holder's view. A
// dock whose tab of a dock group is not the current one stays shown for Qt, put aside out of
// the main window's view. Only a widget the user sees takes the keyboard from the program.
bool seenByUser(const QWidget *widget);

// Text field that remembers the text it held when the user entered it,
// selects all of its text on a mouse press and announces a changed text
// when the user leaves it (optionally tidying it first). The selection of a
// click leaves the text where it stands, so that a double click takes the word
// under the pointer and a drag selects the text dragged over from where it began.
class QSelLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum TextFlag {
        CapitalFirstLetter = 1,
        SimplifiedSpaces = 2
    };

    explicit QSelLineEdit(QWidget *parent = nullptr, int textFlags = 0);

    // Sets the shown text and takes it as the unchanged text.
    void setText(QString text);

    QString savedText() const { return m_savedText; }
    int textFlags() const { return m_textFlags; }
    // The tidying of the text at focus-out (TextFlag bits) from now on.
    void setTextFlags(int textFlags) { m_textFlags = textFlags; }

public slots:
    void setFocus();
    void clear();

signals:
    void textEditingFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // Keeps the unchanged text; derived edits restore it after rewriting.
    void setSavedText(const QString &text) { m_savedText = text; }
    // The field refuses to be left and takes the focus back: the focus-in that follows is
    // no new start of the edit, the text the user found in the field stays the unchanged one.
    void keepSavedTextAtFocusIn() { m_keepSavedText = true; }

    // The first part of leaving the field: a text changed since the focus-in is
    // tidied and announced. Returns true when it was changed.
    bool finishEditing();
    // The second part: the line edit's own focus-out handling (the start of a
    // longer text comes into view by the program's rule for all line edits).
    void completeFocusOut(QFocusEvent *event);
    // The focus goes to the field's own context menu for a moment: that is no
    // leaving of the field. Runs the line edit's own handling and returns true then.
    bool focusOutToOwnPopup(QFocusEvent *event);
    // A field that refuses to be left takes the focus back. Where the step that would leave
    // it hid the field (another tab of the dock group clicked, another tab of its form), its
    // dock and tabs are shown again once that step is over, so that the click that would
    // leave does nothing else and no key lands in a field the user does not see.
    void takeFocusBack();
    // Where the keyboard left the field for another work tab than the field's (a dock of its
    // own, or none), taken there by a step of the program (a work tab shown, opened or made),
    // the refusal is told once that step is over, never in its middle: true then, and
    // `refusal` gives the message when the time comes (empty: nothing is refused any more).
    bool refuseAfterStep(QFocusEvent *event, const std::function<QString()> &refusal);

private:
    QString m_savedText;
    int m_textFlags;
    bool m_ownPopupOpen = false;
    bool m_keepSavedText = false;
    // The press of the left button that selected the whole text: where it was and the
    // position of the text under it, until the button is released; a drag from it
    // selects from that position on.
    QPoint m_pressPoint;
    int m_pressPosition = -1;
    bool m_dragging = false;
};
