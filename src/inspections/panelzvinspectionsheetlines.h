#pragma once
// The lines of an inspection sheet (zv_inspection_sheet_lines), edited together in one
// table: one row per construction of the sheet's house, with the sheet's line for it where
// there is one (defect, wear, volume and unit of the work, its cost, a comment). "Ok"
// writes the rows the user changed in one transaction: a line that was emptied is deleted,
// a filled row without a line gets one; a line is written only while it is as it
// was loaded, and only while the sheet is there. A line that a work plan costs is neither
// emptied nor left without its defect.
#include "currentrecordcell.h"
#include "guardedwrite.h"
#include "loadedrow.h"
#include "qabstractbasepanel.h"

#include <QHash>
#include <QStringList>

class ComboBoxDelegate;
class QGridLayout;
class QLabel;
class QPopComboBox;
class QPushButton;
class QSumTableWidget;
class TableColumnsFit;

class PanelZvInspectionSheetLines : public QAbstractBasePanel
{
    Q_OBJECT
public:
    // The table's columns.
    enum Column {
        ElementColumn = 0,
        LineKeyColumn = 1,
        MaterialColumn = 2,
        DefectColumn = 3,     // position in defectKeys
        WearColumn = 4,
        VolumeColumn = 5,
        MeasureColumn = 6,    // position in measureKeys
        WorkSumColumn = 7,
        CommentColumn = 8,
        ConstructionKeyColumn = 9,
        DefectKeyColumn = 10,
        MeasureKeyColumn = 11
    };

    // One row of the table as the save reads it.
    struct Line;

    PanelZvInspectionSheetLines(QWidget *parent, QString SheetKey, QString PlanKey);

    QString SheetKey;
    QString PlanKey;
    QStringList defectKeys;  // "" and the defect keys in the order of their names
    QStringList measureKeys; // "" and the unit keys in the order of their names
    int columnCount = 12;

    QGridLayout *gridLayout = nullptr;
    QLabel *lblSheet = nullptr;
    QPopComboBox *cmbSheet = nullptr;
    QPushButton *pbGoWorkPlan = nullptr;
    QSumTableWidget *tblReference = nullptr;
    ComboBoxDelegate *defectDelegate = nullptr;
    ComboBoxDelegate *measureDelegate = nullptr;
    TableColumnsFit *columnsFit = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;

signals:
    void GoToWorkPlan(QString SheetKey);

public slots:
    void populateComboBox();
    void populateTable();
    void operateColumnsInfo();
    void operateSaving() override;
    // Alt+D: the current line's cells emptied after a question that names it, "Нет"
    // preselected; "Ok" then removes the line from the sheet.
    void operateDeletion() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void pbGoWorkPlan_clicked();
    QString FindInQStringList(QStringList StrList, QString StrForFind);

    // Whether the table holds a row the user changed since it was loaded or saved.
    bool hasUnsavedLines() const;
    // Alt+R, "Обновить" (panelzvinspectionsheetlines_refresh.cpp): the sheet's lines as
    // stored now, after the question when a row was changed and not saved.
    bool editsUnsaved() override;
    void noteShownRecord() override;
    QString showStoredAnew() override;
    // The button's words for the sheet's plan (PlanKey).
    void showPlanButton();

private:
    QString newLineKey; // the key beforeInsert chose for the next insert
    // The stored values of the sheet's lines as the table shows them, by key.
    QHash<QString, LoadedRow> loadedLines;
    // The cell current before Alt+R, found again by its line's key (or its construction's).
    CurrentRecordCell shownCell;

    // Whether the table shows the lines of its sheet as read (false after a read that
    // failed: the table is empty, and "Ok" refuses).
    bool linesRead = true;
    // The sheet whose failed read was told (told once; a read that succeeds forgets it).
    QString failureToldOf;
    // Whether a failed read of the defects or the units was told.
    bool choicesFailureTold = false;

    void createWidgets();
    // The defects and the units of the cells' editors read (again); a list that cannot be
    // read stays as it was, its failure told once.
    void readCellChoices();
    bool readChoices(ComboBoxDelegate *delegate, QStringList *keys, const QString &statement);
    QList<Line> tableLines() const;
    bool checkNumbers(QList<Line> *lines);
    // Inside the save's transaction: a line that a plan's defect expenses cost keeps its
    // defect and its values (the line is locked, so that no plan takes it meanwhile); else
    // false with the refusal naming the plan in `refusal` and the line's row in `row`.
    bool checkPlanUses(const QList<Line> &lines, QString *refusal, int *row);
    // In the save's transaction: the refusal naming the passport row or the defect that the
    // line names and another user deleted (recordreferences.h); empty when both are there.
    QString goneReference(const Line &line) const;
    bool writeLines(const QList<Line> &lines);
    GuardedWrite::Result writeLine(class QSqlQueryWithLog &query, const Line &line);
    void showCell(int row, int column);
};
