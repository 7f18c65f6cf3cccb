#pragma once
// The columns of an editable table of lines sized by what they show, as the lists of the
// program are: every shown column at least as wide as its title, a name column (an
// element, a material, a defect) as wide as its widest name needs in at most two lines,
// any other column as its widest text in one line (a figure, a unit), and the column of
// longer texts (a comment) takes the width left over, at least its title's. Names and
// comments wrap at their words and the rows are as high as their lines. Where the names
// in two lines leave the other columns no room, the widest names narrow (down to their
// titles) and wrap into more lines, so that the figures beside them stay on the screen.
// The table is fitted again after a fill, an edit of a cell and a change of its width; a
// table too narrow even so scrolls sideways rather than cut a name.
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class QTableWidget;
class QModelIndex;

class TableColumnsFit : public QObject
{
    Q_OBJECT
public:
    // `restColumn` takes what the others leave; `nameColumns` may wrap into two lines.
    TableColumnsFit(QTableWidget *table, const QList<int> &nameColumns, int restColumn);

    // Texts a column must show whole besides its cells' (the choices of a unit's editor).
    void setChoices(int column, const QStringList &texts);

public slots:
    // Sizes the columns and rows now.
    void fit();
    // Sizes them once the events at hand are done (several changes, one fit).
    void fitSoon();

public:

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The width the cell's text needs in at most `lines` lines, and its height in `width`.
    int textWidth(const QString &text, int lines) const;
    int textHeight(const QString &text, int width) const;
    // What a cell keeps around its text: the delegate's margins and the grid line.
    int margins() const;
    // The width the column needs for its title, its choices and its cells, names in at
    // most `nameLineCount` lines.
    int neededWidth(int column, int nameLineCount) const;
    // Narrows the name columns of `widths` where the table lacks `room` (below zero) for
    // them: the widest first, none below its title. The width given up.
    int narrowedNames(QHash<int, int> *widths, int room) const;
    // The text of a cell whose delegate draws a text of its own (a choice by its key).
    bool drawsOwnText(const QModelIndex &index, QString *text) const;

    QTableWidget *table;
    QList<int> nameColumns;
    int restColumn;
    QHash<int, QStringList> choices;
    bool pending = false;
    bool fitting = false;
};
