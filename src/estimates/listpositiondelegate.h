#pragma once
// The combo editor of a table cell that holds a position in a list (a job, a unit, a
// material) and shows the name at that position. An empty cell, or one whose position
// is not in the list, shows no name and opens with no name chosen, so that leaving its
// editor without a choice writes nothing (the plain delegate would show the first name
// of the list in an empty cell, leave it chosen and write its position back).
//
// A cell that names a key the list no longer holds (UnlistedKeyRole: a line's job deleted
// from the directory) shows, without a position, "нет в списке" and the key in the grey of
// a field's hint, as a drop-down marks a code it does not hold.
//
// Before an editor is made, `editorWanted` lets the owner bring the list up to date (a
// position once given keeps its name's key, as the cells hold positions); the editor
// offers the positions last given to setOffered in that order (every position before).
#include "comboboxdelegate.h"

#include <QVector>

class ListPositionDelegate : public ComboBoxDelegate
{
    Q_OBJECT
public:
    explicit ListPositionDelegate(QObject *parent = nullptr);

    // The key of a cell that the list does not hold (a text; none for other cells).
    static const int UnlistedKeyRole = Qt::UserRole + 743;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // An empty cell, or one without a position of the list, is drawn without a name.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The size of the name the cell shows, as paint lays it out: in one line, or wrapped
    // at its words into the width of the option's rectangle when the view wraps its texts
    // (the height a row needs to show the name whole).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The name the cell shows: the name at its position, "" for a cell without one.
    QString shownName(const QModelIndex &index) const;
    // What the cell shows: its name, or the mark of a key not in the list.
    QString shownText(const QModelIndex &index) const override;

    void setOffered(const QVector<int> &positions);

signals:
    void editorWanted();

protected:
    QList<int> offeredKeys() const override;

private:
    QVector<int> offered;
    bool offeredSet = false;
};
