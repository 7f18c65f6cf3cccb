#pragma once
// The window of one reference book: window-modal, of a fixed size, titled with the
// book's name, hosting the book's panel. It closes when the panel reports a saved row
// (a window opened from a combo's reference button), takes the keyboard commands of
// every field and passes Esc and Alt+D on to the panel; Alt+D in lines kept below the
// book's record (a panel within the panel) goes to those lines.
#include "qmodmainwindow.h"

class QReferencePanel;

class RefBookWindow : public QModMainWindow
{
    Q_OBJECT
public:
    RefBookWindow(QWidget *parent, int width, int height, const QString &title);

public slots:
    void operateClearing() override;
    void operateDeletion() override;

protected:
    // Puts the panel into the window; the derived window calls it once, from its
    // constructor, with the panel it built on centralWidget.
    void hostPanel(QReferencePanel *referencePanel);

private:
    QReferencePanel *bookPanel = nullptr;
};
