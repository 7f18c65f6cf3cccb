#pragma once
// The tree table of every panel that shows amounts with totals. Its owner decides,
// in slots of the fill signals, which keys group the rows and which texts go into
// the cells; the table decides when groups close, in which order the owner is told,
// where the group-total rows go and how they look. The grand total may go into a
// one-row totals table laid over the bottom edge of the viewport.
//
// Fill cycle, per row: needCheckTotalData (the owner sets the level keys in
// totalModel), the changed levels close (finishTotal, output of the level,
// startTotal of the new group), getData (the owner writes level 0),
// insertCurrentRow (the owner outputs level 0). After the last row every level
// closes.
//
// The table can also print itself as a report built in code (qsumtablereport.cpp).
#include "proportionmap.h"
#include "qtotalmodel.h"
#include "qtreetablewidget.h"
#include "variantkeymap.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

struct PrintOptions;
class ColumnTextWidths;
class QProgressDialog;
class QProgressPanel;
class XmlReport;

class QSumTableWidget : public QTreeTableWidget
{
    Q_OBJECT
public:
    // Output flags of outputTotal and totalFlags.
    enum OutputFlag {
        OutputWriteRow = 2,  // write the level as rows
        OutputCarry = 4,     // add the level into the next level
        OutputSkipZero = 8   // write and carry only a level that passes the zero test
    };
    // Report block indexes of blockNames.
    enum ReportBlock {
        UpperTitleBlock,
        ReportHeaderBlock,
        PageHeaderBlock,
        DetailBlock,
        ReportFooterBlock,
        LowerTitleBlock
    };

    explicit QSumTableWidget(QWidget *parent = nullptr);
    ~QSumTableWidget() override;

    // --- Fill and totals ----------------------------------------------------------
    QList<QRgb> levelColours;     // text colour of the rows of each level
    int colourOffset;             // subtracted from a level before it indexes levelColours
    int indentColumn;             // its text of a written level row is indented; -1 none
    bool hasCheckColumns;         // checkColumns is not empty
    QProgressPanel *progressPanel;   // progress shown here when set
    QProgressDialog *progressDialog; // else in this dialog, between start and finish
    QTotalModel totalModel;
    int totalRowCount;            // rows of the totals table reserved below the viewport
    bool clearTotalRows;          // the totals table is emptied before each write into it
    int totalFlags;               // output flags of a level whose group closes
    QTreeTableWidget *totalTable; // the totals table
    int totalTableLevel;          // the level written into the totals table; -1 none

    void populateFromQuery(const QString &sql, bool clearFirst);
    void populateFromMatrix(VariantKeyMap *matrix, bool clearFirst, bool lastKeyFirst = false);
    void outputTotal(int level, int flags);
    void closeLevels(int n, QSqlQuery query);
    void closeLevels(int n, QMap<QList<QVariant>, QStringList>::iterator position, bool atRow);
    void closeChangedLevels(QSqlQuery query);
    void closeChangedLevels(QMap<QList<QVariant>, QStringList>::iterator position);
    void setTotalRowVisible(bool visible);
    bool isTotalRowVisible() const;
    void writeLevelRow(int level);
    void writeTotalRow();

    void startProgress(int maximum);
    void stepProgress();
    bool progressCanceled() const;
    void finishProgress();

    void setColumnWidths(QList<int> widths);
    void hideColumns(QList<int> columns);
    void setTotalCellText(int column, QString text);

    void setCheckColumns(QList<int> columns) override;
    // The texts of the column stand whole in at most `lines` lines as the table wraps
    // them (in one line where it does not), words uncut: the column is not made narrower
    // than its widest text needs for that, as it is not for its figures.
    void setColumnTextLines(int column, int lines);
    void applyColumnsInfo() override;
    void fitColumnsToWidth(bool always) override;

    // --- Report -------------------------------------------------------------------
    bool wrapCells;
    QStringList blockNames;       // six block names, see ReportBlock
    QStringList headerTexts;      // 0-2 upper title cells, 3-5 lower title cells
    int currentPart;
    int partCount;
    QList<int> partBounds;        // start and end (exclusive) position of each part
    int pageNumber;
    QStringList titles;           // title, subtitle, detail title
    QStringList signaturePositions;
    QStringList signatureNames;
    QList<int> reportSkipColumns;
    QList<int> reportWrapColumns;
    QList<int> reportColumnOrder; // printed position -> table column
    // Widths (per table column) the report shares its grid by, in place of the widths
    // on screen, for a table whose screen widths follow the desktop: its printed pages
    // are then the same on every screen. Empty, or a column beyond the list: the
    // column's width on screen. A hidden column is never printed.
    QList<int> reportColumnWidths;
    int reportMode;
    bool fitReportToTable;
    bool noPageBreaks;
    bool totalRowNotPrinted;
    bool numbersAsNumbers;
    ProportionMap reportLayout;   // [column] -> grid columns, in print order

    virtual void clearTitles();
    virtual void clearSignatures();
    virtual void setBlockName(int index, QString name);
    virtual void setHeaderText(int index, QString text);
    virtual void setTitle(int index, QString text);
    virtual void setSignature(int index, QString name, QString position);
    virtual void initReportBlocks();
    virtual void setDefaultHeaderTexts();
    virtual void buildReportTemplate(XmlReport *report);
    virtual int createDefaultStyles(XmlReport *report);
    virtual void createTitleBlock(XmlReport *report, bool upper, int gridColumns);
    virtual void createReportHeaderBlock(XmlReport *report, int gridColumns);
    virtual void setUpTable(XmlReport *report, int gridColumns);
    virtual void createPageHeaderBlock(XmlReport *report, int firstIndex, const ProportionMap &layout,
                                       bool lastPart);
    virtual int createDetailBlock(XmlReport *report, int firstIndex, const ProportionMap &layout,
                                  bool lastPart);
    virtual void createReportFooterBlock(XmlReport *report);
    virtual void fillReport(XmlReport *report);
    virtual void writeTitle(XmlReport *report, bool upper);
    virtual void writeReportHeader(XmlReport *report);
    virtual void writePageHeader(XmlReport *report);
    virtual void writeDetail(XmlReport *report);
    virtual void writeReportFooter(XmlReport *report);
    virtual void newPage(XmlReport *report);

    // Builds, fills and saves the report of the table in the given mode (8, 13, 16 to
    // 19) and hands every saved file to `output` before the next part is built.
    // action is the print action (3 and 4 are the Excel ones), optionBits the print
    // option bits. Nothing happens for a table without rows. A relative folder is one
    // of the program folder; the file name is cleaned to a name inside the folder
    // (safeFileNamePart). A report that cannot be saved is reported in a message box
    // and ends the road: nothing more is handed on.
    void writeSummary(const QString &folder, int mode, int action, int optionBits,
                      const QString &fileName, const std::function<void(const QString &)> &output);
    // The whole print road: writeSummary with the options' action and bits, every
    // saved file handed to printXmlReport with the options. A null options record
    // prints nothing; a null or empty file name gives each report a name of its own.
    void printSummary(QString folder, int mode, PrintOptions *options, QString *fileName);
    void splitIntoParts();
    int reportTableWidth(int flags) const;
    int reportColumnAt(int position) const;
    // The width a column is laid out with in the report (see reportColumnWidths); 0
    // for a hidden column.
    int reportColumnWidth(int column) const;
    // Column style of a detail cell of the column.
    QString reportColumnStyle(int column) const;
    // Grid columns and font size of a report mode; 0 for an unknown mode.
    static int modeGridColumns(int mode);
    static int modeFontSize(int mode);

signals:
    void needSetTitles();
    void beforeStartPopulateCycle(QSqlQuery qry);
    void beforeStartPopulateCycle(QMap<QList<QVariant>, QStringList> *matrix);
    void insertCurrentRow();
    void finishTotal(int totalIndex, QString totalCode);
    void dataPassedCheck(int totalIndex);
    void needCheckTotalData(QSqlQuery qry);
    void getData(QSqlQuery qry);
    void startTotal(int totalIndex, QSqlQuery qry);
    void needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator it);
    void getData(QMap<QList<QVariant>, QStringList>::iterator it);
    void startTotal(int totalIndex, QMap<QList<QVariant>, QStringList>::iterator it);
    void beforeSetUpTable(XmlReport *report, int cols);
    void afterSetUpTable(XmlReport *report, int cols);
    void beforePrintHeader(XmlReport *report);
    void afterPrintHeader(XmlReport *report);
    void beforePrintFooter(XmlReport *report);
    void afterPrintFooter(XmlReport *report);

public slots:
    void clearContents() override;
    void updateTotalTableGeometry();
    void setEnteredRow(QTableWidgetItem *enteredItem);
    void updateTotalTableColumnWidth(int index, int oldSize, int newSize);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createTotalTable();
    void syncTotalTableColumns();
    // Each shown column at least as wide as its title's lines and its and its total's
    // figures.
    void fitColumnsToTheirTexts();
    int highestChangedLevel() const;
    bool beginFill(bool clearFirst);
    void restoreAfterFill(bool sorting);
    void closeLevelsStarting(int n, const std::function<void(int)> &startGroup);
    QBrush levelBrush(int level) const;
    // Hands the steps counted since the last update to the progress display.
    void flushProgress();

    int pendingProgressSteps = 0; // steps not yet shown by the progress display
    QList<int> laidOutWidths;     // the widths the column set-up gave, before the texts widened them
    ColumnTextWidths *texts = nullptr;      // what the texts of the table need
    ColumnTextWidths *totalTexts = nullptr; // what the texts of the totals table need
};
