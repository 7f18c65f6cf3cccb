#pragma once
// Item delegate for a table cell that holds an integer key while the user sees and
// picks the text of that key from a plain combo box. The combo's list opens as wide as
// its widest text needs, as far as the screen has room; a text wider than that shows
// its beginning.
#include <QFont>
#include <QHash>
#include <QItemDelegate>
#include <QList>
#include <QMap>
#include <QString>

class QComboBox;

class ComboBoxDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit ComboBoxDelegate(QObject *parent = nullptr);
    ~ComboBoxDelegate() override;

    // The text the cell shows: the text of its key.
    virtual QString shownText(const QModelIndex &index) const;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Makes the list of an editor wide enough for its widest text (within the screen)
    // and has a wider text show its beginning; the editor does so when its list opens.
    void fitList(QComboBox *editor) const;

    QMap<int, QString> items;

protected:
    // The keys the editor offers, in its order: every key of `items`, ascending.
    virtual QList<int> offeredKeys() const;

private:
    // The advance of the text in the font, each text measured once per font.
    int advance(const QFont &font, const QString &text) const;

    mutable QFont measuredFont;
    mutable QHash<QString, int> advances;
};
