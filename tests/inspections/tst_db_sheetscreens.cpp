// The inspection sheets on laptop screens, as the user opens them from the menu in a
// program started on its own start-up road (its style, style sheet and translation, the
// main window maximised by the window manager) on the demo database: the list of sheets
// stays within its width with each address whole; the lines of the demo sheet show every
// element, material and defect whole, and their figures in Russian form (a decimal comma,
// the decimals of their column, kopecks and thousands apart for the cost), none painted cut.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the inspections.sheetscreens.x* tests);
// elsewhere it skips and says why.
#include "database.h"

#include "../app/screenfitjudging.h"

#include "cutnames.h"
#include "cuttexts.h"
#include "dialoganswerer.h"
#include "panelis.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "qsumtablewidget.h"
#include "../app/shelltesting.h"
#include "textfitwidths.h"

#include <QDockWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>

using namespace ScreenFit;
using Column = PanelZvInspectionSheetLines::Column;

class TestSheetScreens : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void sheetAndLinesStandWhole()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QDockWidget *dock = program.openedDock(QStringLiteral("1"));
        auto *sheets = dock ? qobject_cast<PanelIS *>(dock->widget()) : nullptr;
        QVERIFY(sheets);
        PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
        QTRY_VERIFY(!head->firstClearing);
        // The demo's roof sheet, with the lines of most kinds of figures.
        head->cmbList->select(QStringLiteral("2"));
        settle();
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QStringList faults = CutNames::cutNames(head->tblReference, {4}, QStringLiteral("sheets"));
        if (head->tblReference->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("sheets: the list scrolls sideways");

        sheets->tabWidget->setCurrentIndex(1);
        settle();
        QSumTableWidget *lines = sheets->pnlInspectionSheetLines->tblReference;
        QVERIFY(lines->rowCount() > 0);
        faults << CutNames::cutNames(lines, {Column::ElementColumn, Column::MaterialColumn, Column::DefectColumn},
                                     QStringLiteral("lines"));
        // A figure with a point, or a cost without its kopecks.
        const QRegularExpression russian(QStringLiteral("^-?\\d{1,3}( \\d{3})*(,\\d+)?$"));
        const QRegularExpression money(QStringLiteral(",\\d{2}$"));
        int figures = 0;
        for (int row = 0; row < lines->rowCount(); ++row) {
            for (int column : {Column::WearColumn, Column::VolumeColumn, Column::WorkSumColumn}) {
                const QString text = shownCellText(lines, lines->model()->index(row, column));
                if (text.isEmpty())
                    continue;
                ++figures;
                if (!russian.match(text).hasMatch()
                    || (column == Column::WorkSumColumn && !money.match(text).hasMatch()))
                    faults << QStringLiteral("lines: row %1, column %2 shows \"%3\"").arg(row).arg(column).arg(text);
            }
        }
        QVERIFY(figures > 0);
        int rowsSeen = 0;
        faults << cutFigureTexts(sheets->pnlInspectionSheetLines, &rowsSeen);
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // A material of 289 characters: its name wraps in as many lines as it needs, whole,
    // and the cost and the comment beside it stay on the screen, the table scrolling
    // nowhere sideways.
    void longNameLeavesTheFiguresInView()
    {
        const QString longName = QStringLiteral("Кирпич керамический полнотелый одинарный марки М150 ").repeated(6).left(289);
        TESTDB_EXEC(QStringLiteral("UPDATE zv_materials SET material_name = '%1';\n").arg(longName));
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QDockWidget *dock = program.openedDock(QStringLiteral("1"));
        auto *sheets = dock ? qobject_cast<PanelIS *>(dock->widget()) : nullptr;
        QVERIFY(sheets);
        PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
        QTRY_VERIFY(!head->firstClearing);
        head->cmbList->select(QStringLiteral("2"));
        settle();
        sheets->tabWidget->setCurrentIndex(1);
        settle();
        QSumTableWidget *lines = sheets->pnlInspectionSheetLines->tblReference;
        QVERIFY(lines->rowCount() > 0);
        QCOMPARE(lines->item(0, Column::MaterialColumn)->text(), longName);
        QStringList faults = CutNames::cutNames(lines, {Column::MaterialColumn}, QStringLiteral("lines"));
        if (lines->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("lines: the table scrolls sideways");
        for (int column : {Column::WorkSumColumn, Column::CommentColumn}) {
            const int right = lines->columnViewportPosition(column) + lines->columnWidth(column);
            if (lines->columnViewportPosition(column) < 0 || right > lines->viewport()->width())
                faults << QStringLiteral("lines: column %1 reaches %2 of %3 pixels")
                              .arg(column)
                              .arg(right)
                              .arg(lines->viewport()->width());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestSheetScreens)
#include "tst_db_sheetscreens.moc"
