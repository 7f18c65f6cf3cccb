#pragma once
// A caption beside an input that keeps its text on one line wherever its row has the room,
// and breaks it into lines (down to a word a line) where the row is short of width: a row
// of inputs then grows higher instead of squeezing its inputs or widening its window.
#include <QLabel>

class WrappingCaption : public QLabel
{
    Q_OBJECT
public:
    explicit WrappingCaption(const QString &text, QWidget *parent = nullptr);

    // The text on one line (a word-wrapped label would ask for a few short lines).
    QSize sizeHint() const override;
};
