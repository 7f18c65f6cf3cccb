// A note typed into a line of "Состав" and the head's tab shown again: every road of the
// head that leaves the sheet (another month by its arrows, another house, another sheet
// clicked in the list or reached by the arrow keys, Alt+R, Esc) asks once, naming the
// sheet's lines; "Нет" keeps the sheet, its list and the note, "Да" drops the note and
// nothing else, and nothing is left to ask about afterwards.
#include "inspectionfixtures.h"
#include "inspectionpanel.h"
#include "usertyping.h"

#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"

#include <QLineEdit>
#include <QPushButton>

using namespace InspectionTest;
using RefBookTest::RefBook;

namespace {

const QString Note = QStringLiteral("трещины");

// Types `text` into a cell of the lines as the user does: the cell chosen, the text typed over
// in its editor, Enter.
void typeIntoCell(QSumTableWidget *table, int row, int column, const QString &text)
{
    const QModelIndex cell = table->model()->index(row, column);
    table->setFocus(Qt::OtherFocusReason);
    // The cell made current opens its editor.
    table->setCurrentIndex(cell);
    QApplication::processEvents();
    const QList<QLineEdit *> editors = table->viewport()->findChildren<QLineEdit *>();
    QVERIFY(!editors.isEmpty());
    editors.last()->selectAll();
    typeText(editors.last(), text);
    QTest::keyClick(editors.last(), Qt::Key_Return);
    QApplication::processEvents();
}

// Whether a cell of the lines shows the note.
bool linesShowNote(InspectionPanel &panel)
{
    for (int row = 0; row < panel.table()->rowCount(); ++row) {
        if (panel.cell(row, PanelZvInspectionSheetLines::CommentColumn) == Note)
            return true;
    }
    return false;
}

} // namespace

class TestSheetLineRoads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        InspectionFixture::setPeriod();
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
        TESTDB_EXEC("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
                    "VALUES (4, '2', '2026-11-20', 1);\n");
    }

    void everyRoadAsksOnceAboutTypedLines_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("answer");
        for (const char *road : {"previous month", "next month", "house", "list click", "arrow down", "Alt+R", "Esc"}) {
            QTest::addRow("%s, kept", road) << QString::fromLatin1(road) << int(QMessageBox::No);
            QTest::addRow("%s, dropped", road) << QString::fromLatin1(road) << int(QMessageBox::Yes);
        }
    }

    void everyRoadAsksOnceAboutTypedLines()
    {
        QFETCH(QString, road);
        QFETCH(int, answer);
        InspectionPanel panel;
        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        panel.container->tabWidget->setCurrentIndex(1);
        // The comment of the element without a line: the note alone makes a new line.
        const int walls = panel.lineRow(QStringLiteral("Стены"));
        QVERIFY(walls >= 0);
        typeIntoCell(panel.table(), walls, PanelZvInspectionSheetLines::CommentColumn, Note);
        QVERIFY(linesShowNote(panel));
        panel.container->tabWidget->setCurrentIndex(0);

        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        if (road == "previous month")
            QTest::mouseClick(panel.head->periodEdit->pbPrev, Qt::LeftButton);
        else if (road == "next month")
            QTest::mouseClick(panel.head->periodEdit->pbNext, Qt::LeftButton);
        else if (road == "house")
            RefBook::pick(panel.head->cmbHouse, QStringLiteral("ул. Ленина д. 14"));
        else if (road == "list click")
            panel.clickKey("4");
        else if (road == "arrow down") {
            panel.head->tblReference->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(panel.head->tblReference, Qt::Key_Down);
        } else if (road == "Alt+R")
            QTest::keyClick(panel.head->edDate->edDate, Qt::Key_R, Qt::AltModifier);
        else
            QTest::keyClick(panel.head->edDate->edDate, Qt::Key_Escape);
        QApplication::processEvents();

        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().startsWith(
                     "Изменения строк ведомости осмотра «16.11.2026, №1 / ул. Ленина д. 12» на вкладке «Состав» не "
                     "сохранены."),
                 qPrintable(answerer.texts.first()));
        if (answer == QMessageBox::No) {
            QCOMPARE(panel.currentKey(), QStringLiteral("1"));
            QCOMPARE(panel.head->SheetKey, QStringLiteral("1"));
            QCOMPARE(panel.head->periodEdit->periodText(), QStringLiteral("202611"));
            QCOMPARE(panel.code("cmbHouse"), QStringLiteral("1"));
            QCOMPARE(panel.lines->SheetKey, QStringLiteral("1"));
            QVERIFY(panel.container->tabWidget->isTabEnabled(1));
            QCOMPARE(panel.cell(walls, PanelZvInspectionSheetLines::CommentColumn), Note);
        } else {
            QVERIFY(!linesShowNote(panel));
            // Nothing is left to ask about: closing the tab or quitting names nothing, and the
            // sheet shown again shows its lines as stored.
            QCOMPARE(QAbstractBasePanel::windowUnsavedWords(panel.container), QString());
            panel.showMonth("2026", "11");
            if (road == "house")
                QVERIFY(RefBook::pick(panel.head->cmbHouse, QStringLiteral("ул. Ленина д. 12")));
            QVERIFY(panel.openSheet("1"));
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(panel.lines->SheetKey, QStringLiteral("1"));
            QVERIFY(!linesShowNote(panel));
            QCOMPARE(panel.cell(panel.lineRow(QStringLiteral("Кровельное покрытие")),
                                PanelZvInspectionSheetLines::CommentColumn),
                     QStringLiteral("Над 2-м подъездом"));
        }
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_inspection_sheet_lines").toInt(), 1);
    }
};

VELMORA_TEST_MAIN(TestSheetLineRoads)
#include "tst_db_sheetlineroads.moc"
