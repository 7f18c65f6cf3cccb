#pragma once
// What the inputs of a panel's form show, read at one moment (a record shown as stored), so
// that what the user changed since can be told: typed input that reading the record anew
// would drop.
//
// The inputs are the panel's own: line edits (also those within a composite input: an
// address field, an identity document, a date with its calendar), combo boxes, check marks and
// radio buttons, text edits and spin boxes. Not those of a panel within it (lines below a
// head: that panel reads its own), nor those in a window of their own (a dialog an address
// field keeps hidden), nor the line edit inside a combo or a spin box (the combo counts), nor
// the ones the panel names as choosing rather than being typed (its list of records).
// An input is compared while it can be typed into: shown within the panel, enabled and not
// read-only. A figure the program computes and shows disabled does not count. What the user
// typed is known where it was typed (typedinput.h): an input counts as changed only when the
// user typed into it and it shows something else than when it was read, so that the
// program's own fills never count and a value typed back to what it was asks nothing (a
// number field shows the figure its text reads as: "4" typed over "4,0000" is no change).
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

class FormInputs
{
public:
    // What the inputs of `panel` show now; those in `choosing` are left out.
    static FormInputs read(const QWidget *panel, const QList<const QWidget *> &choosing);

    // Whether an input that was read and can be typed into was typed into and now shows
    // something else.
    bool changedIn(const QWidget *panel) const;
    // The same for the inputs among `among` (or within them) only: a part of the form (one
    // row of figures) that holds the user's change.
    bool changedIn(const QWidget *panel, const QList<const QWidget *> &among) const;
    // Whether the user typed into an input that was read and can be typed into, whatever it
    // shows now.
    bool typedIn(const QWidget *panel) const;
    // The inputs read are no input of the user's any more (a record loaded, saved, deleted,
    // the form cleared).
    void forgetTyping() const;

    bool isEmpty() const { return shown.isEmpty(); }

    // What the program proposed in `inputs` (or in the inputs within them) is what they show
    // now: a figure it puts there is no input of the user's.
    void retake(const QList<const QWidget *> &inputs);

private:
    QList<QPair<QPointer<const QWidget>, QString>> shown;
};
