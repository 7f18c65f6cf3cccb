#pragma once
// Read-only table over a pop item model: filled from an SQL text, columns laid out
// from the owner's lists after every fill, check-mark columns with context actions.
#include <QBrush>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>
#include <QTableView>

class ColumnTextWidths;
class QAction;
class QPopStandardItemModel;

class QPopTableView : public QTableView
{
    Q_OBJECT
public:
    explicit QPopTableView(QWidget *parent = nullptr);
    ~QPopTableView() override;

    virtual void populate(const QString &query);
    // Whether the last populate from an SQL text could not read it (told, the table empty).
    bool readFailed() const;
    virtual void setupColumns();
    void populate(const QStringList &list, int cols, bool align);

    void setCheckColumns(const QList<int> &columns);
    void setColumnAlignments(const QList<int> &alignments);
    void setColumnsDecimals(const QList<int> &columns, int minDecimals, int maxDecimals, bool grouping);
    void clearColumnsDecimals();
    void setHideCheckText(bool hide);
    void setRowsHeight(int height);
    QModelIndexList selectedRows(int column) const;
    QModelIndexList checkedIndexes(int column) const;
    void addCheckActions(QWidget *target);
    void setRowForeground(int row, const QBrush &brush);
    void setCellText(int row, int column, const QString &text);
    void setColumnAlignment(int column, int alignment);
    void setColumnData(int column, const QVariant &value, int role);
    void setColumnChecksFromText(int column, bool clearText);
    void setColumnChecksFromText(const QList<int> &columns, bool clearText);
    void setColumnChecked(int column, bool checked);
    void setChecked(int row, int column, bool checked);
    void deleteModel();
    // The texts of the column (a name, an address) stand whole in at most `lines` lines
    // as the list wraps them, their words uncut: the column is not narrowed below what
    // its widest text needs for that.
    void setColumnTextLines(int column, int lines);

    QSize minimumSizeHint() const override;

    bool reapplyOnResize = false;
    bool naturalWidthsTaken = false;
    QList<int> naturalWidths;
    int naturalTotal = 0;
    QStringList columnTitles;
    QList<int> columnWidths;
    QList<int> hiddenColumns;
    int fillColumn = 0;
    int widthMode = 0;
    int rowHeight = 20;
    // The rows the table keeps room for, its header with them, where a layout has less
    // height to give than all its parts want (0: the table may be squeezed to nothing).
    int leastRows = 0;
    QAction *actSelection = nullptr;
    QAction *actSelectionSelected = nullptr;
    QAction *actUnselection = nullptr;
    QAction *actUnselectionSelected = nullptr;
    QAction *actInvertion = nullptr;
    QAction *actSelectionAll = nullptr;
    QAction *actUnselectionAll = nullptr;
    QString query;
    QPopStandardItemModel *popModel = nullptr;

signals:
    void rightClicked(QModelIndex index);
    // The user moved the current row by the keys (an arrow, Page Up/Down, Ctrl+Home/End, a
    // row's first letters), not stretching a selection: the row chosen as a click chooses it;
    // the program's own moves do not tell it. Until its receivers are done (a question open
    // over the list), the keys pressed meanwhile (a key held down) move nothing.
    void rowChosenByKey(QModelIndex index);
    void columnsInfo();
    void checkStateChanged();

public slots:
    void clear();
    void isClicked(const QModelIndex &index);
    void operateSelection();
    void operateSelectionSelected();
    void operateUnselection();
    void operateUnselectionSelected();
    void operateInvertion();
    void operateSelectionAll();
    void operateUnselectionAll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum MarkFlag { MarkInvert = 1, MarkSelectedOnly = 2, MarkNotify = 4 };
    void markRows(Qt::CheckState state, int flags);
    void markRow(Qt::CheckState state, int row, bool invert);
    void applyFillColumn(int column);
    // The width, or the width the column's texts need when that is more.
    int fittedWidth(int column, int width) const;
    void scaleColumns(bool shrink);
    QAction *makeAction(const QString &text, void (QPopTableView::*slot)());

    // A row chosen by a key is being shown (or asked about): the keys wait for it.
    bool choosingByKey = false;

    // Takes textWidths from the texts the list holds now.
    void measureTexts();
    // Each shown column widened to its texts where it is narrower; the fill column gives
    // up the pixels the others took.
    void fitColumnsToTexts();
    // Fits the columns once the texts written now are all in.
    void textsChanged();
    // What the texts' widening put past the viewport comes off the columns with the most
    // room (shown lists only: the viewport is known).
    void giveBackWideningWhenShown();

    // Per column, the width its title's lines and its figure texts need; taken at each
    // setup of the columns, when the list is shown and when its texts change (measured
    // only where they changed, see ColumnTextWidths).
    QList<int> textWidths;
    bool textsPending = false;
    ColumnTextWidths *texts = nullptr;
    // The widths the column set-up gave, before the texts widened them.
    QList<int> laidOutWidths;
    int widthAtFit = -1;          // the list's width when its widening was last given back
};
