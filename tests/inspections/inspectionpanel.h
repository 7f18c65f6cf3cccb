#pragma once
// The inspection panel (both tabs) opened offscreen in a window of its own, driven through
// the reference-book harness: its fields, list and "Ok" are those of the sheet head.
#include "refbookharness.h"

#include "panelis.h"
#include "panelperiodedit.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "qsumtablewidget.h"
#include "textfitwidths.h"

#include <QTabWidget>

namespace InspectionTest {

inline QModMainWindow *hostInspectionPanel(QWidget *, const QString &, bool)
{
    auto *window = new QModMainWindow(nullptr, 1300, 800);
    window->setupWindow(QStringLiteral("Ведомости осмотров"));
    window->mainHLayout->addWidget(new PanelIS(window->centralWidget, QString()));
    return window;
}

// The open panel and the user's hands on both tabs.
class InspectionPanel : public RefBookTest::RefBook
{
public:
    InspectionPanel()
        : RefBook(hostInspectionPanel)
    {
        container = window->findChild<PanelIS *>();
        head = container->pnlInspectionSheets;
        lines = container->pnlInspectionSheetLines;
        // Both tabs have run their deferred initialisation.
        QTRY_VERIFY(!head->firstClearing && lines->actDelete);
    }

    // Shows the sheets of a month in the head's list.
    void showMonth(const QString &year, const QString &month)
    {
        head->periodEdit->setPeriod(year, month);
        QApplication::processEvents();
    }

    // Opens a sheet of the month shown (a click in the head's list).
    bool openSheet(const QString &key) { return clickKey(key); }

    QSumTableWidget *table() const { return lines->tblReference; }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QString();
    }

    // The text the table draws in the cell (a figure in its column's form, a defect by name).
    QString shown(int row, int column) const
    {
        return shownCellText(table(), table()->model()->index(row, column));
    }

    void setCell(int row, int column, const QString &text)
    {
        QTableWidgetItem *item = table()->item(row, column);
        QVERIFY(item);
        item->setText(text);
    }

    // The row of the lines table whose element is `element`.
    int lineRow(const QString &element) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (cell(row, PanelZvInspectionSheetLines::ElementColumn) == element)
                return row;
        }
        return -1;
    }

    void saveLines()
    {
        QTest::mouseClick(lines->pbOk, Qt::LeftButton);
        QApplication::processEvents();
    }

    PanelIS *container = nullptr;
    PanelZvInspectionSheets *head = nullptr;
    PanelZvInspectionSheetLines *lines = nullptr;
};

} // namespace InspectionTest
