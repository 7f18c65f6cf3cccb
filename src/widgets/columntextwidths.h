#pragma once
// The widths the columns of a table need to show their texts whole (each title's lines
// and its longest figure texts, as the header and the delegate draw them: see
// textfitwidths.h), kept between the fits that ask for them. A cell's text is read
// when it arrives or changes, and the texts are laid out again only when the table's
// font, style or cell layout changes (the texts read are kept for that): a fit with
// nothing changed reads and measures nothing, and a hidden column is read only once it
// is asked for, shown.
//
// Of the longest figure texts of a column (and those one shorter) only the widest are
// laid out by the delegate: their characters' advances in the cell's font, added up,
// tell which those are (figures differ in width only by their characters), and every
// text within two pixels of the widest sum is laid out, once for each sum. Of texts
// written with the same characters in another order one is kept for all.
//
// A text that a cell no longer shows keeps its column as wide until the table is
// emptied: a column does not narrow under single edits.
//
// A column may also ask that each of its texts (a name, an address) stand whole in a few
// lines as the view wraps it: each text is laid out once, when it first comes into the
// column, and again only when the table's font or style changes.
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;
class QModelIndex;
class QStyle;
class QTableView;

class ColumnTextWidths : public QObject
{
    Q_OBJECT
public:
    explicit ColumnTextWidths(QTableView *table);
    ~ColumnTextWidths() override;

    // The width the column needs now for its title and its figure texts (and, for a
    // column of wrapped texts, for each of its texts in its lines); reads and measures
    // only what changed since it was last asked.
    int width(int column);
    // Each text of the column is to stand whole in at most `lines` lines, its words
    // uncut (0: only its figure texts count).
    void setWrappedLines(int column, int lines);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Rows from first to last (empty when last < first), kept in place as rows come and go.
    struct RowSpan
    {
        int first = 0;
        int last = -1;
        bool isEmpty() const { return last < first; }
        void add(int from, int to);
        void inserted(int at, int count);
        void removed(int at, int count);
    };
    // A row that showed a text when read, and which reading that was.
    struct Kept
    {
        int row = 0;
        int reading = 0;
    };
    // The figure texts of a column drawn in one font.
    struct FontGroup
    {
        FontGroup();
        QVariant cellFont;          // the cells' own font (Qt::FontRole); invalid: the table's
        // By the characters of each text (sortedCharacters), a row that showed it.
        QHash<QString, Kept> rows;
        // Advances of the characters in the font drawn now: by code below 128 (-1 not yet
        // taken), the others by code.
        qreal asciiAdvances[128];
        QHash<ushort, qreal> otherAdvances;
        qreal widest = -1;          // the largest sum of advances of the texts
        QSet<qint64> laidOut;       // the sums (in 64ths of a pixel) whose text was laid out
    };
    struct Column
    {
        RowSpan unread;             // rows whose texts are not read yet
        int longest = 0;            // length of the longest figure text
        QHash<QString, FontGroup> groups;  // by the cells' own font
        int title = -1;             // width of the title's lines; -1: to be measured
        int figures = 0;            // width of the widest figure text laid out
        bool remeasure = false;     // the figures are laid out anew from the texts kept
        // A column of wrapped texts: by each text and its cells' font, a row that showed
        // it; the width the widest of them needs in its lines.
        QHash<QString, Kept> wrapped;
        int wrappedWidth = 0;
        bool rewrap = false;        // the wrapped texts are laid out anew
    };
    // What the widths of the cells depend on besides their texts.
    struct CellLooks
    {
        QFont font;
        const QStyle *style = nullptr;
        bool wordWrap = false;
        QSize iconSize;
        bool grid = false;
        bool operator==(const CellLooks &other) const;
    };
    // What the widths of the titles depend on besides their texts.
    struct TitleLooks
    {
        QFont font;
        const QStyle *style = nullptr;
        bool shown = false;
        bool sortShown = false;
        bool operator==(const TitleLooks &other) const;
    };

    void watchModel();
    CellLooks cellLooksNow() const;
    TitleLooks titleLooksNow() const;
    // Every text and title to be measured again (the texts read are kept).
    void forgetMeasures();
    void forgetTitles();
    // Every text to be read again.
    void forgetTexts();
    Column &column(int index);
    // Reads the unread rows; the texts new to the column are laid out when among the
    // widest. Gives the number of the reading (0: nothing read).
    int readTexts(int index, Column &c);
    // Lays the widest of all kept texts out anew; false when a kept row no longer shows
    // its text (the column is then read again). The rows of the reading just done are
    // not looked at again.
    bool layOutWidest(int index, Column &c, int justRead);
    // Keeps the text of a column of wrapped texts, laid out when it is new to the column.
    void keepWrapped(int index, Column &c, const QModelIndex &cell, const QString &text, int reading);
    // Lays every kept wrapped text out anew; false when a kept row no longer shows its
    // text (the column is then read again).
    bool layOutWrapped(int index, Column &c, int justRead);
    qreal advance(FontGroup &group, const QString &text);
    void dropShorterThan(Column &c, int length);
    static void clearMeasures(FontGroup &group);

    QTableView *table;
    QPointer<QAbstractItemModel> model;
    QVector<Column> columns;
    CellLooks cellLooks;
    TitleLooks titleLooks;
    int sortSection = -1;
    int readings = 0;               // readings of unread rows so far
    QHash<int, int> wrappedLines;   // by column, the lines its texts may take
};
