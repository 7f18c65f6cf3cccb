#pragma once
// The tab "Состав" of the estimates dock: the lines of one estimate in an editable
// table of 18 columns (job, unit, volume, the unit costs under the house's price index,
// the overhead and profit shares and sums, the full cost), the estimate's total above
// it, rows added and deleted, the materials calculator on a double click of the
// materials cost, and the saving of the whole table in one transaction.
//
// A changed cell runs the step of its column (FromCellChange, panelsmetalines_calc.cpp):
// a typed job number fills the line from the jobs directory, and changed costs and
// shares run down to the cost per unit, the full cost and the total.
#include "currentrecordcell.h"
#include "loadedrow.h"
#include "recordlesspanel.h"
#include "rowlocks.h"
#include "smetaamounts.h"
#include "smetalinecosts.h"
#include "smetapriceindex.h"

#include <QHash>
#include <functional>
#include <QPersistentModelIndex>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class CellEditorDoubleClick;
class ListPositionDelegate;
class QLabel;
class QPopComboBox;
class QPushButton;
class QSumTableWidget;
class QGridLayout;
class SmetaLinesFit;

class PanelSmetaLines : public RecordlessPanel
{
    Q_OBJECT
public:
    // Columns of the lines table.
    enum Column {
        ColNumber = 0,         // line number
        ColLineKey = 1,        // smeta_line_key of a stored line (hidden)
        ColJobNumber = 2,      // job number
        ColJob = 3,            // position of the job in jobKeys (shown as its name)
        ColMeasure = 4,        // position of the job's unit in measureKeys (shown as its name)
        ColVolume = 5,         // work volume
        ColUnitSum = 6,        // cost per unit of volume
        ColDirect = 7,         // direct expenses per unit
        ColWage = 8,           // wages per unit
        ColMachines = 9,       // machine operation per unit
        ColMaterials = 10,     // materials per unit
        ColOverheadShare = 11, // overhead share of the wages
        ColOverhead = 12,      // overhead per unit
        ColProfitShare = 13,   // profit share of the wages
        ColProfit = 14,        // estimated profit per unit
        ColFull = 15,          // full cost of the line
        ColJobKey = 16,        // job_key (hidden)
        ColMeasureKey = 17,    // measure_key of the job (hidden)
        ColumnCount = 18
    };

    // Data of the cells besides their texts: on the wages', machines' and materials'
    // cells, whether the user typed the cost (true) or it is the job's under the index;
    // on the job key's cell, the price index the window priced the line at.
    enum CellRole { TypedRole = Qt::UserRole + 741, PricedIndexRole = Qt::UserRole + 742 };

    PanelSmetaLines(QWidget *parent, QString SmetaKey);

    QString smetaKey;    // the estimate whose lines are shown
    QString smetaDate;   // its date as the database shows it
    QString newLineKey;  // key of the line inserted next
    QStringList jobKeys;     // job_key of every job, in the order of the job delegate
    QStringList measureKeys; // Measure_key of every unit, in the order of the unit delegate

    QGridLayout *gridLayout = nullptr;
    QLabel *lblSmeta = nullptr;
    QPopComboBox *cmbSmeta = nullptr;
    QLabel *lblTotal = nullptr;
    QSumTableWidget *tblReference = nullptr;
    QPushButton *pbAddRow = nullptr;
    QPushButton *pbDelRow = nullptr;
    ListPositionDelegate *jobDelegate = nullptr;
    ListPositionDelegate *measureDelegate = nullptr;
    CellEditorDoubleClick *materialsDelegate = nullptr;
    SmetaLinesFit *linesFit = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc on the lines of an estimate: what the user typed into them goes, after the
    // question, and the lines are shown as stored; the head stays as it is.
    void dropTypedLines();
    void formContextMenu(QMenu *menu) override;
    QString listQuery() override;
    void beforeInsert() override;

    // The display text of a cell ("" for a cell without an item).
    QString cellText(int row, int column) const;

    // The table holds what the user typed and has not saved: a stored line changed, or a
    // new row that is not blank.
    bool hasUnsavedInput();
    // Alt+R, "Обновить" (panelsmetalines_refresh.cpp): the estimate's lines as stored now,
    // after the question when the table holds input not saved.
    bool editsUnsaved() override;
    void noteShownRecord() override;
    QString showStoredAnew() override;
    // Whether a saving asks, when the index in force for the estimate's date and house is
    // not the one its lines are priced at, to bring them to it (Ask), or stores them at
    // their index without a word (Keep: the head brings them to another index next).
    enum class IndexQuestion { Ask, Keep };
    // The saving of "Ok"; false when it was refused or failed (the table then keeps what
    // the user typed).
    bool saveLines(IndexQuestion question = IndexQuestion::Ask);
    // The index a line is priced at now: the one the estimate records, or while it records
    // none the index in force for its date and house.
    QString pricingIndex() const;
    // Reads the estimate's head (its recorded index, date and house) as stored now, for the
    // lines shown: after the head was saved in this window.
    void readEstimateHead();
    // Set by the dock: the lines were shown anew under the estimate's head as stored now
    // (another user changed its date or house while lines were typed); the head follows.
    std::function<void()> headShownAnew;

    // The lines could not be read when they were last read: the table is empty, and nothing
    // of it is saved until they are read (Alt+R).
    bool linesUnread() const { return unread; }

public slots:
    void populateTable();
    void operateColumnsInfo();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSaving() override;
    void populateComboBox();
    void FromCellChange(int row, int col);
    void ReSumTable();
    void pbAddRow_clicked();
    void pbDelRow_clicked();
    void CalcMaterials(int row, int col);
    void InsNewSumMaterials(QString NewSum);
    // A cell changed in the table: its recalculation waits until its editor has closed.
    void cellEdited(int row, int col);
    // Runs the recalculations of typed cells that wait for their editors to close.
    void runPendingSteps();
    // The jobs directory as it is now, for a job editor about to open: jobs imported or
    // renamed since the list was read are offered as they are (a unit new to the unit
    // list is read when a line takes a job of it).
    void refreshJobList();
    // The combo of the estimate as wide as the estimate it shows.
    void fitEstimateCombo();

private:
    // The estimate's lines as they were read: the cell texts (ColumnCount per row), the
    // typed marks by row (1 the wages, 2 the machines, 4 the materials), the rows whose job
    // is no longer in the directory, and the stored values of each line by its key.
    struct LinesRead
    {
        QVector<QString> cells;
        QVector<quint8> typedBits;
        QVector<int> unlistedJobRows;
        QHash<QString, LoadedRow> loaded;
    };
    // Reads the lines of the estimate chosen in the combo; false (reported) when the read
    // failed.
    bool readLines(LinesRead *read);
    // Shows the lines read: they become the rows of the table and the lines as loaded.
    void showLines(const LinesRead &read);
    // Reads the head and the lines anew; false (reported) when the lines could not be read:
    // the table is then emptied, and saving and adding rows refuse until a read succeeds.
    bool readTable();
    // While the lines are unread: says so and gives false.
    bool linesReadable();
    bool unread = false;

    void buildWidgets();
    // A blank row at the end of the table, numbered, current on its job number.
    void appendBlankRow();
    // Reads the names and keys of a list (jobs, units) into the positions of its
    // delegate: a key read before keeps its position (the cells hold positions) with its
    // name as it is now, a new key takes the next position; the editor offers them in
    // the order read. A failed query leaves the list as it was.
    void readList(const QString &statement, QStringList &keys, QHash<QString, int> &positions,
                  ListPositionDelegate *delegate);
    void readMeasureList();
    QString estimateDateQuery() const;
    void setCellValue(int row, int column, const QVariant &value);
    // Makes the rows of the table those of the cell texts (ColumnCount per row): the rows
    // of another estimate than the one shown are laid out anew, as its own.
    void setRows(const QVector<QString> &cells, bool anotherEstimate);
    // The flags of a line's cells by column: editable in the editable columns only.
    QVector<Qt::ItemFlags> cellFlags() const;
    // Gives the cells of a row their texts (ColumnCount of them) and flags.
    void fillRow(int row, const QString *texts, const QVector<Qt::ItemFlags> &flags);
    // The row's typed marks and priced index taken away: the row holds no line's.
    void forgetLineMarks(int row);
    // The row's unit cell marked «нет в списке» where the job names a unit that the list
    // of units does not hold (another user deleted it), as the job's form marks it.
    void markUnlistedMeasure(int row);
    void setCurrent(int row, int column);
    void connectRecalculation();
    void disconnectRecalculation();
    // Nothing in the row but its line number.
    bool rowIsBlank(int row) const;
    // The question before a row is deleted, naming it by its number and job; "Нет" is the
    // default.
    bool deletionConfirmed(int row);
    // Deletes one stored line at once; false (reported) when it failed or found no line.
    bool deleteStoredLine(const QString &lineKey);
    // Inside a writing transaction: the estimate held until it ends, as every writer of its
    // lines holds it (on PostgreSQL the row is locked); a failed statement is reported.
    HeadRowState lockEstimate();

    // The steps of the recalculation (panelsmetalines_calc.cpp); each one leaves the
    // current cell where its column's rule puts it.
    void runStep(int row, int col);
    void jobNumberStep(int row);
    void clearingRule(int row);
    void jobStep(int row);
    // How a line takes its job: a new job (volume 1), the first job of a row that had none
    // (what the user typed into the row before stays: its volume, shares and typed costs; the
    // volume 1 where none was typed), the same job refreshed from the directory, or the same
    // job repriced under the estimate's index now (its typed costs and its shares kept).
    enum class JobFill { NewJob, FirstJob, SameJob, Reprice };
    bool fillFromJob(int row, const QString &jobKey, JobFill fill, const QString &index);
    // The row's unit costs with the marks of those the user typed.
    SmetaLineCosts::UnitCosts unitCosts(int row) const;
    // Marks the costs of the row typed or not, as `costs` marks them.
    void setTyped(int row, const SmetaLineCosts::UnitCosts &costs);
    // The user typed the cost of the column (wages, machines, materials) of the row.
    void markTyped(int row, int column);
    // The typed marks of the row as stored: wage_typed, mechanic_exp_typed and
    // material_exp_typed, each 1 or 0.
    QStringList typedMarks(int row) const;
    // The row's typed marks differ from those of its stored line as loaded.
    bool typedMarksChanged(int row) const;
    void setPricedIndex(int row, const QString &index);
    // The rows priced again under `index`, their typed costs and shares kept.
    void repriceRows(const QList<int> &rows, const QString &index);
    void writeBackJobNumber(int row, const QString &jobKey);
    // The message for a job number that names several jobs of the directory.
    static QString severalJobsText(const QString &number, const QStringList &names);
    void blankRow(int row);
    // The form of the figures of a column; null for a column of no figures.
    static const SmetaAmounts::Form *formOf(int column);
    // A figure the user typed into the cell, shown in its column's form.
    void showTypedFigure(int row, int col);
    // The column's form with as many decimals as `figure` has (its trailing zeros aside),
    // where it has more: a stored figure is shown and kept whole.
    static SmetaAmounts::Form wholeForm(const QString &figure, const SmetaAmounts::Form &form);
    // The figure of the cell's column (or the job's key) that the row's stored line holds,
    // as loaded or as this window last wrote it ("" for none, "." form); false for a row of
    // no stored line.
    bool storedFigure(int row, int column, QString *figure) const;
    // The cell shows the figure its stored line holds.
    bool showsStoredFigure(int row, int column) const;
    // A figure is figured anew only from an input the user changed: where the inputs a
    // figure of the row is made of show their stored figures again (a value typed back),
    // it shows its stored figure. (A cost typed, even as it was, is the user's: its mark
    // stays.)
    void keepStoredFigures(int row);
    // The exact sum of three cells of the row, and the wages times a share; shown as money.
    QString sumOfCells(int row, int a, int b, int c) const;
    QString shareOfWages(int row, int shareColumn) const;
    // The entry of a list at a position text; a null text when the text is no position
    // of the list.
    static QString entryAt(const QStringList &list, const QString &position);
    // The position of a key in a list, the key given the next position with its name when
    // it joined the list after it was read.
    static int listPosition(const QString &key, const QString &name, QStringList &keys,
                            QHash<QString, int> &positions, ListPositionDelegate *delegate);
    // Makes a job found by its number part of the job list when it joined the
    // directory after the list was read; its position.
    int jobPosition(const QString &jobKey, const QString &jobName);
    // The position of a unit in the unit list, read again when the unit is new to it;
    // -1 when it is none.
    int measurePosition(const QString &measureKey);

    // One row of the table as the saving writes it.
    struct SavedRow
    {
        int row = 0;
        QString lineKey;
        QString jobKey;
        QStringList values;  // columns 5 to 15 and the typed marks as SQL literals
        QString amounts;     // the values joined by ", "
        bool empty = true;   // columns 2 to 15 all empty
        QString savedKey;    // the key the line is stored under once written
    };
    // The index the lines of a saving are stored at, as the user chose it before the
    // transaction; the transaction finds it so or refuses.
    struct IndexChoice
    {
        SmetaPriceIndex::Head head; // the estimate's head as stored when the saving began
        QString inForce;            // the index in force for its date and house then
        bool reprice = false;       // every line of the estimate brought to inForce
    };
    // Before the transaction: rows this window priced under another index than the
    // estimate's are repriced in the window and shown (false); when the estimate records
    // an index other than the one in force, the user chooses to reprice every line, to
    // keep them, or not to save (false).
    bool chooseIndex(const QList<SavedRow> &rows, IndexQuestion question, IndexChoice *choice);
    // What moved the estimate's index since `before` (and the index in force `inForceBefore`)
    // to `now`: another user's saving or repricing of its lines, a date or house changed,
    // another index in force; "" when nothing did. `meanwhile` opens the sentence.
    QString indexMoveText(const SmetaPriceIndex::Head &before, const QString &inForceBefore,
                          const SmetaPriceIndex::Head &now, const QString &inForceNow, const QString &meanwhile) const;
    // Writes the rows in one transaction (each written row learns its key), with the
    // estimate's index as chosen; false (reported, rolled back) on a failure.
    bool writeLines(QList<SavedRow> &rows, const IndexChoice &choice);
    // The rows to be written that this window priced from the directory under an index
    // other than `index` (with a cost not typed).
    QList<int> rowsPricedElsewhere(const QList<SavedRow> &rows, const QString &index) const;
    bool pricedElsewhere(int row, const QString &index) const;
    // Rows priced under another index than the estimate's `target` now
    // (panelsmetalines_repriced.cpp): the window shows the estimate's lines as stored now
    // with the user's input over them, the rows `stale` names brought to `target`, and says
    // so; or refuses, naming a stored line the user changed that another user changed
    // otherwise than by a repricing.
    void repriceUnderStored(const QList<SavedRow> &rows, const QList<int> &stale, const IndexChoice &choice,
                            const QString &target);
    // The lines as stored now, each row the user changed or added kept over them as typed;
    // those priced under another index than `target` repriced at it (`repriced` names them).
    // False (reported) when the lines could not be read: the table stays as the user left it.
    bool showStoredUnderInput(const QString &target, QList<int> *repriced);
    // Whether the stored line meets the condition now; false (reported) when the look-up
    // failed, with `failed` set.
    bool storedLineMeets(const QString &lineKey, const QString &condition, bool *failed);
    // After the rows were written: the table as the database now holds them.
    void takeSaved(const QList<SavedRow> &rows);
    // After the rows were written: true when a stored line of the estimate besides them
    // is not as the table holds it (another user changed, added or deleted it).
    bool othersChangedLines(const QList<SavedRow> &rows) const;
    // The columns of zv_Smeta_Lines that the saving writes after the estimate.
    static QStringList savedLineColumns();
    // Of them, the marks of the costs the user typed (wages, machines, materials).
    static QStringList typedLineColumns();
    // The condition that the stored line is still as it was loaded (the columns the saving
    // writes, or of them those `only` names); "1 = 0" for a line that was not loaded.
    QString unchangedLine(const QString &lineKey, const QStringList &only = QStringList()) const;
    // Whether the row keeps the job its stored line held when read (or last saved).
    bool holdsStoredJob(const SavedRow &line) const;
    // The columns of a stored line that another user's repricing leaves as they were loaded:
    // all but the priced ones, and of these the costs the line holds as typed.
    QStringList keptByRepricing(const QString &lineKey) const;
    // The refusal of a line that a guarded statement did not touch (deleted or changed by
    // another user meanwhile), told after the rollback.
    QString lineRefusal(int row, const QString &lineKey) const;
    // The condition a stored line must meet for a row of this saving to be written over it:
    // a row deleted, or one whose costs are all typed, stores nothing the index gives, so
    // another user's repricing of the line does not refuse it (the columns a repricing
    // leaves as they were must be as loaded); any other row needs the line as loaded.
    QString rowGuard(const SavedRow &line) const;
    // The row shows a line whose job was not in the jobs directory when the line was read,
    // and the row has been given no other job since.
    bool jobUnlisted(int row) const;

    // The estimate's head as the lines were read (or last saved): the index its lines are
    // priced at, its date and house; and the index in force for them then.
    SmetaPriceIndex::Head loadedHead;
    QString loadedInForce;
    // The head as the saving under way leaves it stored.
    SmetaPriceIndex::Head savedHead;

    // The stored lines as they were loaded, by smeta_line_key: a line is written only while
    // it still holds these values.
    QHash<QString, LoadedRow> loadedLines;
    // The lines this window stored since, by smeta_line_key: the SQL literals it wrote
    // (smeta_key and the columns of savedLineColumns), which the line holds while nobody
    // else changed it.
    QHash<QString, QStringList> writtenLines;
    // The current cell before Alt+R, kept by its row's line.
    CurrentRecordCell shownCell;
    // The estimate whose lines the rows show.
    QString rowsEstimate;

    // Positions of the keys in jobKeys and measureKeys (a directory holds thousands of
    // jobs, and every loaded line looks its job up).
    QHash<QString, int> jobPositions;
    QHash<QString, int> measurePositions;
    static int positionOf(const QHash<QString, int> &positions, const QString &key);

    // The materials cell of the line the calculator was opened for.
    QPersistentModelIndex calculatorCell;

    int recalculationDepth = 0;
    QList<QPair<int, int>> pendingSteps; // typed cells (row, column) not yet recalculated
};
