#pragma once
// A row of inputs that scrolls sideways where it is wider than its place: as high as the
// inputs (and the scroll bar while that shows), as narrow as the place given to it. The
// inputs go into contents() and its layout; the row keeps the focused input in view.
#include <QScrollArea>

class RowScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit RowScrollArea(QWidget *parent = nullptr);

    // The widget that holds the inputs.
    QWidget *contents() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // Whether the inputs need more width than the row has.
    bool scrolls() const;
    int rowHeight() const;
    void showFocused(QWidget *focused);

    bool scrolled = false;
};
