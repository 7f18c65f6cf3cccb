#pragma once
// Row heights that follow the contents for the rows in view: a list of thousands of
// orders is not measured row by row (the header's own "resize to contents" measures
// every row at each layout), only the rows the user sees, again when the list scrolls
// or a column changes its width. Columns resized one after another (a set-up, another
// font) have the rows fitted once, when the events of the change are handled, before the
// list is painted.
#include <QObject>

class QTableView;

class VisibleRowsFitter : public QObject
{
    Q_OBJECT
public:
    explicit VisibleRowsFitter(QTableView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Fits the rows from the first one in view down to the bottom of the viewport.
    void fit();

private:
    // Fits the rows once the events of now are handled, unless they are fitted before.
    void fitSoon();

    QTableView *view;
    bool fitting = false;
    bool fitPending = false;
};
