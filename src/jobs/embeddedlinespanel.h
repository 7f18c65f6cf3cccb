#pragma once
// A list of lines edited below the head record of another book (the resource lines of
// a job, the members of a brigade): no list combo, no name, no "Ok" of its own (the
// head's "Ok" saves the line after the head). Its clearing either just empties the
// table (after a saved line; the head lists the lines again) or lists the lines of the
// head anew with none chosen.
#include "qreferencepanel.h"

class EmbeddedLinesPanel : public QReferencePanel
{
    Q_OBJECT
public:
    EmbeddedLinesPanel(QWidget *parent, int flags, const QString &initialCode);

    // Key of the head record whose lines are listed; empty while there is none.
    virtual QString headKey() const = 0;

    // The head may have been chosen before this panel's own deferred first clearing
    // emptied the table: its lines are listed again then.
    void afterInit() override;

public slots:
    void populate();
    void operateClearing(bool changeFocus) override;
    // Lists the lines anew: operateClearing(false).
    void operateClearing() override;
    // The framework's deletion of the chosen line, then the lines listed anew.
    void operateDeletion() override;

protected:
    // Where the focus goes after the lines are listed anew; nowhere by default.
    virtual void focusAfterListing();
};
