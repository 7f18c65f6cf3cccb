#pragma once
// Defect expenses of a work plan (table zv_work_plan_defect_exps): one row per defect line
// of the plan's inspection sheet with the cost of the works, the total expense, the months
// over which it is spread and the monthly tariff, edited in place. The table is the working
// copy: "Ok" checks the rows the user changed and writes them in one transaction, each
// only while what its user could change is as it was loaded and while the plan is there,
// and brings the plan's figures along in it (PlanTariffs), the tariffs and the costs of
// jobs among them; the table then shows what is stored. A line with jobs
// costs what they cost: its cost of works and its total are not typed, and the jobs
// window stores them with the jobs. Tab "Затраты по дефектам" of the tariff summary, which
// receives the sums through ChangeDefectExps.
#include "currentrecordcell.h"
#include "guardedwrite.h"
#include "loadedrow.h"
#include "qabstractbasepanel.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>

class QDivider;
class QGridLayout;
class QLabel;
class QSumTableWidget;

class PanelZvWorkPlanDefectExps : public QAbstractBasePanel
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, KeyColumn, SheetLineColumn, TariffColumn, WorkColumn, TotalColumn, MonthsColumn,
                  CommentColumn, OrderColumn };

    PanelZvWorkPlanDefectExps(QWidget *parent, QString PlanKey);

    int ColumnCount = 9;
    QGridLayout *gridLayout = nullptr;
    QString NewKey;
    QString PlanKey;
    QString Area;

    QLabel *lblSum = nullptr;
    QDivider *divider = nullptr;
    QSumTableWidget *tblReference = nullptr;
    QPushButton *pbGoOrder = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;

    // Whether a row holds edits not saved yet.
    bool hasUnsavedEdits() const;

signals:
    void ChangeDefectExps(QString ExpType, QString SumDefect, QString Tariff, bool need_tariff_change);
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);

public slots:
    void GetSum(bool need_tariff_change = true);
    void operateColumnsInfo();
    void populate();
    void populateTable();
    void operateSaving() override;
    void pbGoOrder_clicked();
    void TabDblClicked();
    void FromCellChange(int row, int col);
    void FromCellClick(int row, int col);
    bool RowEmpty(int row);
    void GetSumJobLine();
    void calc_tariff(int row);
    // Deletes the stored line of the current row with its jobs ("Удалить", Alt+D), after
    // a question that names it; refused while the table holds edits not saved.
    void operateDeletion() override;
    // Alt+R, "Обновить" (QAbstractBasePanel): the table as stored, asked about first when
    // it holds edits not saved.
    bool editsUnsaved() override;
    void noteShownRecord() override;
    QString showStoredAnew() override;

private:
    // The current cell before Alt+R, kept by its row's line (or the sheet's line a row
    // without one offers).
    CurrentRecordCell shownCell;

    void createWidgets();
    // The table read anew and its sums sent to the tariff summary, the first row's cost
    // made current; with `storeTariff` the sums are sent once more for the summary to
    // store the plan's tariff (after a save or a deletion).
    void showStored(bool storeTariff);
    QString text(int row, int column) const;
    // The tariff a row shows: that of its total and months at the current area, "0"
    // without an area.
    QString shownTariff(const QString &months, const QString &total) const;
    void setText(int row, int column, const QString &value);
    // The stored figure `figure` (a column of the line as loaded, "." form) of the row's
    // stored line while each of `inputs` (a cell and the stored column it shows) shows its
    // stored figure: a figure is figured anew only from an input the user changed, and one
    // passed through or typed back is none. Null for a row of no line or with an input
    // changed.
    QString storedFigureOf(int row, const QList<QPair<int, QString>> &inputs, const QString &figure) const;
    QStringList rowTexts(int row) const;
    // The sums shown and sent to the tariff summary ("," as decimal point, empty for none).
    void sendSums(QString total, QString tariff, bool needTariffChange);
    // What a row adds to the sums: its figures as shown, or as stored while a save would
    // refuse what was typed in it (a refused figure counts nowhere).
    void rowSums(int row, QString *total, QString *tariff) const;
    static bool isEmptyRow(const QStringList &texts);
    int refusedColumn(const QStringList &texts, QString *message) const;
    struct EditedRow
    {
        int row;
        QStringList texts;
    };
    // The first row whose values cannot be saved: the message, the cell made current;
    // false then.
    bool rowsAcceptable(const QVector<EditedRow> &rows);
    struct SaveState
    {
        bool keyFailed = false;     // a new key could not be read (reported already)
        bool linesChanged = false;  // a line was inserted or deleted
        QStringList written;        // keys of the lines updated
    };
    // Begins a transaction with the plan locked; false when it could not be begun, the plan
    // is gone or the lock failed (`told` set: the user was told why), the transaction then
    // rolled back.
    bool beginUnderPlan(bool *told = nullptr);
    bool writeRows(const QVector<EditedRow> &rows, SaveState *state);
    // The empty stored line the jobs of a row need, written at once: its key, or empty when
    // it could not be written (`told`: the plan was deleted or the sheet line lost its
    // defect meanwhile, and the user was told).
    QString insertEmptyLine(int row, bool *told);
    GuardedWrite::Result writeRow(class QSqlQueryWithLog &query, const QStringList &texts, SaveState *state);
    // A new line's sheet line still has its defect (locked until the save ends): Done, or
    // Changed when it lost it or is gone, Failed after a reported failure.
    GuardedWrite::Result lockSheetLine(const QString &sheetLineKey);
    QString sheetLineChangedText() const;
    // Reads the stored values of a line's written columns as the ones it was loaded with.
    bool readLoaded(const QString &key);
    // The row's cost of works and total are its jobs' (not typed) while it has jobs.
    void lockJobCosts(int row, bool hasJobs);
    // The plan's figures brought along inside the save's or deletion's transaction; false
    // after the user was told why not (the caller rolls back).
    bool bringPlanAlong();

    // The stored values of the plan's lines as the table shows them, by key.
    QHash<QString, LoadedRow> loadedLines;
    // The lines whose costs were their jobs' when the table was filled.
    QSet<QString> linesOfJobs;

    bool loading = false;  // the table is being filled: cell changes compute nothing
    // Whether the table shows the plan's lines as read (false after a read that failed:
    // the table is empty, and "Ok" refuses).
    bool linesRead = true;
    // The plan whose failed read was told (told once; a read that succeeds forgets it).
    QString failureToldOf;
};
