// Reads of an inspection sheet's lines in tab "Состав" on which a save relies: lines whose
// read fails (another user's session has their table renamed away) are told once and
// offered for nothing, "Ok" refusing; a lock of the sheet that fails is told and writes
// nothing; the defects and units of the cells are read again at Alt+R and wherever a line
// names one the lists lack; a line whose passport row, element, material, defect or unit
// another user deleted is shown, marked «нет в списке», and can be mended or deleted.
#include "inspectionfixtures.h"
#include "inspectionpanel.h"
#include "peerstatements.h"

#include "comboboxdelegate.h"
#include "decimaltext.h"

using namespace InspectionTest;
using Column = PanelZvInspectionSheetLines::Column;
using RefBookTest::RefBook;

namespace {

const QString Unlisted = QStringLiteral("нет в списке");

// Lines of sheet 1 as "key|passport row|wear|unit|defect", the wear with two decimals.
QStringList storedLines()
{
    QStringList result;
    for (const QString &row : RefBook::rows(QStringLiteral(
             "SELECT sheet_line_key, house_construction_key, wear, measure_key, defect_key "
             "FROM zv_inspection_sheet_lines WHERE sheet_key = 1 ORDER BY sheet_line_key"))) {
        QStringList cells = row.split('|');
        if (!cells.value(2).isEmpty())
            cells[2] = roundNumber(cells.at(2), 2);
        result << cells.join('|');
    }
    return result;
}

const QString RoofLine = QStringLiteral("1|2|40.00|5003|2");
const QString WallsLine = QStringLiteral("2|3|10.00||1");

// The row of the lines table that shows the line `key` (-1 when none does).
int rowOfLine(const InspectionPanel &panel, const QString &key)
{
    for (int row = 0; row < panel.table()->rowCount(); ++row) {
        if (panel.cell(row, Column::LineKeyColumn) == key)
            return row;
    }
    return -1;
}

// A key pressed in the lines table, the tab "Состав" shown.
void pressInLines(InspectionPanel &panel, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    panel.container->tabWidget->setCurrentIndex(1);
    QApplication::setActiveWindow(panel.window);
    panel.table()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(panel.table(), key, modifiers);
    QApplication::processEvents();
}

} // namespace

class TestSheetLineReads : public QObject
{
    Q_OBJECT

    void openFirstSheet(InspectionPanel &panel)
    {
        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        QCOMPARE(panel.table()->rowCount(), 3);
    }

private slots:
    void init()
    {
        InspectionFixture::setPeriod();
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
        TESTDB_EXEC("INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, defect_key) VALUES (2, 1, 3, 10, 1);\n");
    }

    // A table a failed check left renamed away is given its name back.
    void cleanup()
    {
        QString unused;
        TestDb::exec(QStringLiteral("ALTER TABLE lines_away RENAME TO zv_inspection_sheet_lines"), &unused);
        TestDb::exec(QStringLiteral("ALTER TABLE sheets_away RENAME TO zv_inspection_sheets"), &unused);
    }

    // The read fails as the lines are read anew (Alt+R) or as the sheet is opened with a
    // double click (which reads them twice): told once, the table empty; "Ok" refuses in
    // words and Alt+D deletes nothing; read again once the table is back.
    void linesNotRead_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("Alt+R") << "Alt+R";
        QTest::newRow("double click on the sheet") << "double click";
    }

    void linesNotRead()
    {
        QFETCH(QString, moment);
        InspectionPanel panel;
        openFirstSheet(panel);
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE zv_inspection_sheet_lines RENAME TO lines_away")));
        DialogAnswerer answerer;
        if (moment == QLatin1String("Alt+R")) {
            pressInLines(panel, Qt::Key_R, Qt::AltModifier);
        } else {
            QPopTableView *list = panel.head->tblReference;
            const int row = panel.listColumn(1).indexOf(QStringLiteral("1"));
            const QModelIndex index = list->model()->index(row, 2);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
            QApplication::processEvents();
            QCOMPARE(panel.container->tabWidget->currentIndex(), 1);
        }
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QTest::qWait(50);
        QCOMPARE(answerer.titles, QStringList{"database error"});
        QCOMPARE(panel.table()->rowCount(), 0);

        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE lines_away RENAME TO zv_inspection_sheet_lines")));
        answerer.titles.clear();
        answerer.texts.clear();
        panel.saveLines();
        QCOMPARE(answerer.texts,
                 QStringList{"Строки ведомости не прочитаны, сохранять нечего. Прочитайте их снова (Alt+R)."});
        pressInLines(panel, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(storedLines(), (QStringList{RoofLine, WallsLine}));

        pressInLines(panel, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(panel.table()->rowCount(), 3);
        QCOMPARE(answerer.texts.size(), 1);
    }

    // The sheet cannot be locked for the save (its table renamed away meanwhile): the
    // failure is told, nothing is written and the table keeps what the user typed.
    void failedLockOfTheSheet()
    {
        InspectionPanel panel;
        openFirstSheet(panel);
        const int walls = rowOfLine(panel, "2");
        panel.setCell(walls, Column::WearColumn, "11");
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE zv_inspection_sheets RENAME TO sheets_away")));
        DialogAnswerer answerer;
        panel.saveLines();
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE sheets_away RENAME TO zv_inspection_sheets")));
        QCOMPARE(storedLines(), (QStringList{RoofLine, WallsLine}));
        QCOMPARE(panel.cell(walls, Column::WearColumn), QStringLiteral("11"));
    }

    // Another user adds a defect and sets it on a line, and renames another: Alt+R shows
    // both by their names and offers the new one; a save without edits keeps them.
    void cellChoicesReadAgain()
    {
        InspectionPanel panel;
        openFirstSheet(panel);
        QVERIFY(otherUserRuns(QStringLiteral(
            "INSERT INTO zv_defects (defect_key, defect_name) VALUES (3, 'Сколы');\n"
            "UPDATE zv_inspection_sheet_lines SET defect_key = 3 WHERE sheet_line_key = 2;\n"
            "UPDATE zv_defects SET defect_name = 'Протечки кровли' WHERE defect_key = 2")));
        DialogAnswerer answerer;
        pressInLines(panel, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(panel.shown(rowOfLine(panel, "2"), Column::DefectColumn), QStringLiteral("Сколы"));
        QCOMPARE(panel.shown(rowOfLine(panel, "1"), Column::DefectColumn), QStringLiteral("Протечки кровли"));
        QVERIFY(panel.lines->defectDelegate->items.values().contains(QStringLiteral("Сколы")));
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedLines(), (QStringList{RoofLine, "2|3|10.00||3"}));
    }

    // A line whose record another user deleted is shown, that record marked; the line is
    // saved with its key kept, and Alt+D with "Ok" deletes it.
    void goneReferences_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("passport row") << "DELETE FROM zv_house_constructions WHERE house_construction_key = 3"
                                      << "2" << QList<int>{Column::ElementColumn, Column::MaterialColumn}
                                      << "2|3|33.00||1";
        QTest::newRow("element") << "DELETE FROM zv_constructions WHERE construction_key = 4"
                                 << "2" << QList<int>{Column::ElementColumn} << "2|3|33.00||1";
        QTest::newRow("material") << "DELETE FROM zv_materials WHERE material_key = 6"
                                  << "2" << QList<int>{Column::MaterialColumn} << "2|3|33.00||1";
        QTest::newRow("defect") << "DELETE FROM zv_defects WHERE defect_key = 1"
                                << "2" << QList<int>{Column::DefectColumn} << "2|3|33.00||1";
        QTest::newRow("unit") << "DELETE FROM Internal_Lists WHERE Internal_List_Key = 5003"
                              << "1" << QList<int>{Column::MeasureColumn} << "1|2|33.00|5003|2";
        // A passport row that names no material (as an older database holds one): nothing
        // is gone, nothing is marked.
        QTest::newRow("no material named")
            << "UPDATE zv_house_constructions SET material_key = NULL WHERE house_construction_key = 3"
            << "2" << QList<int>{} << "2|3|33.00||1";
    }

    void goneReferences()
    {
        QFETCH(QString, deletion);
        QFETCH(QString, line);
        QFETCH(QList<int>, marked);
        QFETCH(QString, stored);
        InspectionPanel panel;
        openFirstSheet(panel);
        QVERIFY(otherUserRuns(deletion));
        pressInLines(panel, Qt::Key_R, Qt::AltModifier);
        int row = rowOfLine(panel, line);
        QVERIFY(row >= 0);
        for (int column : {Column::ElementColumn, Column::MaterialColumn, Column::DefectColumn, Column::MeasureColumn}) {
            const QString shown = panel.shown(row, column);
            QVERIFY2((shown == Unlisted) == marked.contains(column), qPrintable(QString::number(column) + ": " + shown));
        }

        DialogAnswerer answerer({QMessageBox::Yes});
        panel.setCell(row, Column::WearColumn, "33");
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList());
        QStringList expected{RoofLine, WallsLine};
        expected[line.toInt() - 1] = stored;
        QCOMPARE(storedLines(), expected);

        row = rowOfLine(panel, line);
        QVERIFY(row >= 0);
        panel.table()->setCurrentCell(row, Column::WearColumn);
        pressInLines(panel, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles.size(), 1);  // the question, answered "Да"
        panel.saveLines();
        QCOMPARE(answerer.titles.size(), 1);
        expected.removeAt(line.toInt() - 1);
        QCOMPARE(storedLines(), expected);
    }
};

VELMORA_TEST_MAIN(TestSheetLineReads)
#include "tst_db_sheetlinereads.moc"
