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
// lines as the view wraps it. The advances of a text's characters, split into its lines
// where the layout may break them, tell how wide its widest line is but for kerning
// (see textadvances.h): the texts are laid out by the delegate the widest first, until
// the next could not need more than the column has by two pixels, and of texts whose
// lines come to the same advances one is laid out for all (the others count as wide as
// their advances, should the one be narrower by its kerning).
//
// What the delegate gave for a text in a font is kept from fill to fill: a text laid out
// once is not laid out again until the table's font, style or cell layout changes. At
// most 4,096 texts a column are kept so (then the column starts anew), and a column
// keeps none when columns come between others, go or move, or the table gets another
// model.
#include "textadvances.h"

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
    // The same for a figure text, with the text the row showed.
    struct KeptFigure : Kept
    {
        QString text;
    };
    // The texts of a column drawn in one font.
    struct FontGroup
    {
        QVariant cellFont;          // the cells' own font (Qt::FontRole); invalid: the table's
        // By the characters of each figure text (sortedCharacters), a row that showed it.
        QHash<QString, KeptFigure> rows;
        TextAdvances advances;      // of the characters in the font drawn now
        qreal widest = -1;          // the largest sum of advances of the figure texts
        QSet<qint64> laidOut;       // the sums (in 64ths of a pixel) whose text was laid out
        // A column of wrapped texts: by each text, a row that showed it; the widths (in
        // 64ths of a pixel) of the widest lines, by their advances, of the texts laid out.
        QHash<QString, Kept> wrapped;
        QSet<qint64> wrapsLaidOut;
    };
    // A wrapped text to be laid out if it may widen its column.
    struct WrappedCandidate
    {
        WrappedCandidate() = default;
        WrappedCandidate(const WrappedTextEstimate &estimate, QHash<QString, Kept>::const_iterator text);
        WrappedTextEstimate estimate;
        QHash<QString, Kept>::const_iterator text;
        uint order = 0;             // of texts alike wide, the same one comes first each time
    };
    // What the delegate gave for the texts of a column in the looks of now, kept from
    // fill to fill.
    struct Measured
    {
        QHash<QString, int> figures;    // by font key, NUL and text: the width of its cell
        QHash<QString, int> wrapped;    // the same for wrapped texts in their lines
        // By font key: what a cell adds to the width of its text's lines (margins, grid).
        QHash<QString, int> margins;
    };
    struct Column
    {
        RowSpan unread;             // rows whose texts are not read yet
        int longest = 0;            // length of the longest figure text
        QHash<QString, FontGroup> groups;  // by the cells' own font
        int title = -1;             // width of the title's lines; -1: to be measured
        int figures = 0;            // width of the widest figure text laid out
        bool remeasure = false;     // the figures are laid out anew from the texts kept
        int wrappedWidth = 0;       // the width the widest wrapped text needs in its lines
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
    // Every text to be read again and measured anew: the columns are others now.
    void forgetColumns();
    Column &column(int index);
    Measured &measuredOf(int index);
    // Reads the unread rows; the texts new to the column are laid out when among the
    // widest. Gives the number of the reading (0: nothing read).
    int readTexts(int index, Column &c);
    // Lays the widest of all kept texts out anew; false when a kept row no longer shows
    // its text (the column is then read again). The rows of the reading just done are
    // not looked at again.
    bool layOutWidest(int index, Column &c, int justRead);
    // Lays every kept wrapped text that may need more than the others out anew; false
    // when a kept row no longer shows its text (the column is then read again).
    bool layOutWrapped(int index, Column &c, int justRead);
    // Of the wrapped texts of the group, lays those out that may widen the column beyond
    // its wrapped width so far, the widest first; false as layOutWrapped.
    bool layOutWidestWrapped(int index, Column &c, const QString &fontKey, FontGroup &group,
                             QVector<WrappedCandidate> &candidates, int justRead);
    // The width of the cell that shows the figure text whole, kept or laid out now.
    int figureWidth(int index, const QString &fontKey, const QString &text, const QModelIndex &cell);
    // The lines a wrapped text of the column may take as the table draws it now.
    int linesNow(int index) const;
    // The advances in the font the group's cells are drawn in.
    TextAdvances &advances(FontGroup &group);
    qreal advance(FontGroup &group, const QString &text);
    void dropShorterThan(Column &c, int length);
    static void clearMeasures(FontGroup &group);
    // Keeps what the delegate gave for a text of the column (the column's kept widths
    // start anew when they are many).
    static void keepMeasured(QHash<QString, int> &kept, const QString &key, int width);

    QTableView *table;
    QPointer<QAbstractItemModel> model;
    QVector<Column> columns;
    CellLooks cellLooks;
    TitleLooks titleLooks;
    int sortSection = -1;
    int readings = 0;               // readings of unread rows so far
    QHash<int, int> wrappedLines;   // by column, the lines its texts may take
    QVector<Measured> measured;     // by column
};
