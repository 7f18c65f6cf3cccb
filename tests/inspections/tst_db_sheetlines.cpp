// The lines of an inspection sheet in tab "Состав": the table of the house's passport rows
// with the sheet's lines, and its save in one transaction (new, changed, emptied lines,
// numbers as typed with "," or ".", refusals that write nothing and keep the edits).
#include "inspectionfixtures.h"
#include "inspectionpanel.h"
#include "peerwrite.h"

#include "comboboxdelegate.h"
#include "decimaltext.h"
#include "loadedcells.h"
#include "qpopcombobox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>

using namespace InspectionTest;
using Column = PanelZvInspectionSheetLines::Column;
using RefBookTest::RefBook;

namespace {

// The tests find rows by these element names, so each must match the text the table shows in its
// first column for the base rows.
const QString Roof = QStringLiteral("Кровельное покрытие");
const QString Walls = QStringLiteral("Стены");
const QString Foundation = QStringLiteral("Фундамент");

// The lines of sheet 1 as "key|passport row|wear|volume|unit|cost|comment|defect", the
// numbers with two decimals.
QStringList sheetLines()
{
    // The result is in one fixed textual form, so a whole sheet is compared with a list of
    // literals and a missing, extra or altered line fails alike.
    QStringList result;
    for (const QString &row : RefBook::rows(QStringLiteral(
             "SELECT sheet_line_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, "
             "defect_key FROM zv_inspection_sheet_lines WHERE sheet_key = 1 ORDER BY sheet_line_key"))) {
        QStringList cells = row.split('|');
        // Positions 2, 3 and 5 are wear, volume and cost. Rounding gives a stored 12.5 and 12.50
        // the same text "12.50", while an empty cell stays empty, so a NULL is never mistaken for
        // a zero, which becomes "0.00".
        for (int i : {2, 3, 5}) {
            if (!cells.value(i).isEmpty())
                cells[i] = roundNumber(cells.at(i), 2);
        }
        result << cells.join('|');
    }
    return result;
}

// The two lines every test starts with. Most checks that nothing was written compare against this
// pair, so a change of the base rows or of the insert in init() must be repeated here.
const QString RoofLine = QStringLiteral("1|2|40.00|120.00|5003|186000.00|Над 2-м подъездом|2");
const QString WallsLine = QStringLiteral("2|3|10.00|||||1");

// One edit of a cell: the row of an element, a column and the text put there. The
// defect and unit cells take the position of a key in their lists ("#key").
struct Edit
{
    QString element;
    int column;
    QString text;
};

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, yet its caller
// runs on with the remaining edits not made.
void applyEdits(InspectionPanel &panel, const QList<Edit> &edits)
{
    for (const Edit &edit : edits) {
        const int row = panel.lineRow(edit.element);
        QVERIFY2(row >= 0, qPrintable(edit.element));
        QString text = edit.text;
        // Such a cell holds a position, not a key. With defectKeys {"", "2", "1"}, "#1" becomes
        // "2", and a bare "#" looks up the empty key and so chooses the blank entry. A key missing
        // from the list would give "-1".
        if (text.startsWith('#')) {
            const QStringList &keys = edit.column == Column::DefectColumn ? panel.lines->defectKeys
                                                                           : panel.lines->measureKeys;
            text = QString::number(keys.indexOf(text.mid(1)));
        }
        panel.setCell(row, edit.column, text);
    }
}

} // namespace

// Lets a test data column carry a list of edits through addColumn and QFETCH. It has to stand at
// global scope, after Edit is complete.
Q_DECLARE_METATYPE(QList<Edit>)

class TestSheetLines : public QObject
{
    Q_OBJECT

    // Opens sheet 1 (November) in the head; its lines fill tab "Состав".
    void openFirstSheet(InspectionPanel &panel)
    {
        // The month comes first because the head lists the sheets of the month shown, and sheet 1
        // is dated 16.11.2026. The three rows expected are the passport rows of the house, of
        // which only two have a line.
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

    void tableOfTheSheet()
    {
        InspectionPanel panel;
        QCOMPARE(panel.table()->rowCount(), 0);
        QVERIFY(!panel.container->tabWidget->isTabEnabled(1));
        openFirstSheet(panel);
        QVERIFY(panel.container->tabWidget->isTabEnabled(1));
        QCOMPARE(panel.lines->cmbSheet->currentText(), QStringLiteral("16.11.2026, №1 / ул. Ленина д. 12"));
        QVERIFY(!panel.lines->cmbSheet->isEnabled());
        const PanelZvInspectionSheetLines *lines = panel.lines;
        // The keys and the delegate's items run in parallel, the blank entry first. "Протечки"
        // (key 2) stands before "Трещины" (key 1), so a position must never be taken for a key.
        QCOMPARE(lines->defectKeys, (QStringList{"", "2", "1"}));
        QCOMPARE(lines->defectDelegate->items.values(), (QStringList{"", "Протечки", "Трещины"}));
        QCOMPARE(lines->measureKeys.size(), 11);
        QCOMPARE(lines->measureDelegate->items.value(lines->measureKeys.indexOf("5003")), QStringLiteral("м2"));

        QStringList rows;
        for (int row = 0; row < panel.table()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 12; ++column)
                cells << panel.cell(row, column);
            rows << cells.join('|');
        }
        // The unit cell holds a position too, and it is looked up here so that the check does not
        // depend on where "м2" stands among the eleven entries.
        const QString m2 = QString::number(lines->measureKeys.indexOf("5003"));
        // The roof row is compared in sections that leave out wear, volume and cost (columns 4, 5
        // and 7); figuresInRussianForm() checks how these are drawn.
        QCOMPARE(rows.value(0).section('|', 0, 3), QStringLiteral("Кровельное покрытие|1|Рулонная наплавляемая|1"));
        QCOMPARE(rows.value(0).section('|', 6, 6), m2);
        QCOMPARE(rows.value(0).section('|', 8, 11), QStringLiteral("Над 2-м подъездом|2|2|5003"));
        // Read by column: line key 2, then defect position 2, wear 10, four empty cells, passport
        // row 3, defect key 1 and no unit key. The defect is thus held twice, as a position in
        // column 3 and as a key in column 10.
        QCOMPARE(rows.value(1), QStringLiteral("Стены|2|Кирпич|2|10|||||3|1|"));
        // A passport row without a line has an empty line key but still carries its own key, 1, in
        // column 9, from which a new line can be written.
        QCOMPARE(rows.value(2), QStringLiteral("Фундамент||Бетон|||||||1||"));
        QCOMPARE(lines->pbGoWorkPlan->text(), QStringLiteral("Сформировать план работ"));
        // The hidden columns carry the line key, the passport row key and the stored defect and
        // unit keys. They are working data that the user is not meant to see.
        for (int column : {1, 9, 10, 11})
            QVERIFY(panel.table()->isColumnHidden(column));
        QVERIFY(!(panel.table()->item(0, Column::ElementColumn)->flags() & Qt::ItemIsEditable));
        QVERIFY(panel.table()->item(0, Column::WearColumn)->flags() & Qt::ItemIsEditable);
    }

    // Each row gives SQL run before the panel opens, the edits made in it and the lines expected
    // afterwards. New lines are expected with key 3 and passport row 1, those of the foundation.
    void savedLines_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("second save changes nothing") << QString() << QList<Edit>() << QStringList{RoofLine, WallsLine};
        QTest::newRow("wear alone") << QString() << QList<Edit>{{Foundation, Column::WearColumn, "15"}}
                                    << QStringList{RoofLine, WallsLine, "3|1|15.00|||||"};
        QTest::newRow("all cleared") << QString()
                                     << QList<Edit>{{Walls, Column::WearColumn, ""}, {Walls, Column::DefectColumn, "#"}}
                                     << QStringList{RoofLine};
        // Choosing the blank entry counts as input: the cell then holds a position where it had
        // been empty, so a line is written although all its values are empty.
        // dropDownOpenedAndLeftIsNoInput() covers the opposite case, where nothing is chosen.
        QTest::newRow("blank unit alone") << QString() << QList<Edit>{{Foundation, Column::MeasureColumn, "#"}}
                                          << QStringList{RoofLine, WallsLine, "3|1||||||"};
        // A stored zero is a value, not an empty cell: it is shown as "0", and a save without
        // edits must neither clear it nor delete its line.
        QTest::newRow("stored zero") << "UPDATE zv_inspection_sheet_lines SET wear = 0 WHERE sheet_line_key = 2;\n"
                                     << QList<Edit>() << QStringList{RoofLine, "2|3|0.00|||||1"};
        QTest::newRow("decimal comma") << QString() << QList<Edit>{{Foundation, Column::WearColumn, "12,5"}}
                                       << QStringList{RoofLine, WallsLine, "3|1|12.50|||||"};
        // Both ends of a range are allowed, and zero is stored as a number however it is typed:
        // "0" and "0,00" both come back as 0.00 while the untouched unit stays empty.
        QTest::newRow("the ends of the ranges")
            << QString()
            << QList<Edit>{{Foundation, Column::WearColumn, "100"}, {Foundation, Column::VolumeColumn, "0"},
                           {Foundation, Column::WorkSumColumn, "0,00"}}
            << QStringList{RoofLine, WallsLine, "3|1|100.00|0.00||0.00||"};
        // The cost has a space between thousands and a decimal comma, and must be stored as
        // 1500.50. The comment has an apostrophe, which would end an unescaped SQL literal, and
        // "%2", which a later QString::arg() would take for a placeholder.
        QTest::newRow("everything chosen")
            << QString()
            << QList<Edit>{{Foundation, Column::DefectColumn, "#1"}, {Foundation, Column::VolumeColumn, "3.25"},
                           {Foundation, Column::MeasureColumn, "#5003"}, {Foundation, Column::WorkSumColumn, "1 500,5"},
                           {Foundation, Column::CommentColumn, "Д'Артаньян %2"}}
            << QStringList{RoofLine, WallsLine, "3|1||3.25|5003|1500.50|Д'Артаньян %2|1"};
        QTest::newRow("changed line") << QString()
                                      << QList<Edit>{{Roof, Column::WearColumn, "45"}, {Roof, Column::DefectColumn, "#1"}}
                                      << QStringList{"1|2|45.00|120.00|5003|186000.00|Над 2-м подъездом|1", WallsLine};
        // Defect 99 is not in the list, so its cell has no position to show and stays empty. The
        // save must still keep 99 rather than read the empty cell as a cleared defect.
        QTest::newRow("defect no longer offered") << "UPDATE zv_inspection_sheet_lines SET defect_key = 99 WHERE sheet_line_key = 2;\n"
                                                  << QList<Edit>() << QStringList{RoofLine, "2|3|10.00|||||99"};
    }

    void savedLines()
    {
        QFETCH(QString, setup);
        QFETCH(QList<Edit>, edits);
        QFETCH(QStringList, expected);
        // The setup has to run before the panel is opened, because the lines are read when the
        // sheet is.
        if (!setup.isEmpty())
            TESTDB_EXEC(setup);
        InspectionPanel panel;
        openFirstSheet(panel);
        applyEdits(panel, edits);
        DialogAnswerer answerer;
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(sheetLines(), expected);
        // The table is read again: every line carries its key.
        for (int row = 0; row < panel.table()->rowCount(); ++row) {
            const QString key = panel.cell(row, Column::LineKeyColumn);
            // Two conditions are compared: the key cell is empty exactly when the database has no
            // line for that passport row. This catches both a new line left without its key and a
            // deleted one still showing its old key.
            QCOMPARE(key.isEmpty(), RefBook::value(QStringLiteral("SELECT COUNT(*) FROM zv_inspection_sheet_lines "
                                                                  "WHERE house_construction_key = %1 AND sheet_key = 1")
                                                       .arg(panel.cell(row, Column::ConstructionKeyColumn)))
                                        == "0");
        }
        if (setup.contains("wear = 0"))
            QCOMPARE(panel.cell(panel.lineRow(Walls), Column::WearColumn), QStringLiteral("0"));
        if (setup.contains("99"))
            QCOMPARE(panel.cell(panel.lineRow(Walls), Column::DefectColumn), QString());
    }

    // The figures of the lines as the table draws them, on either database: a decimal
    // comma, the decimals of their column, kopecks and thousands apart for the cost. An
    // editor opened on a figure and left changes nothing; a stored figure with more
    // decimals than its column shows goes back as stored when its line is saved.
    void figuresInRussianForm()
    {
        // The wear has one decimal more than its column shows, the volume fits its column, and the
        // cost has fewer decimals than the two always drawn.
        TESTDB_EXEC("UPDATE zv_inspection_sheet_lines SET wear = 12.345, work_volume = 2.125, work_sum = 1500.5 "
                    "WHERE sheet_line_key = 2;\n");
        InspectionPanel panel;
        openFirstSheet(panel);
        const int roof = panel.lineRow(Roof);
        const int walls = panel.lineRow(Walls);
        const QList<int> figures{Column::WearColumn, Column::VolumeColumn, Column::WorkSumColumn};
        QStringList shown;
        for (int row : {roof, walls}) {
            QStringList cells;
            for (int column : figures)
                cells << panel.shown(row, column);
            shown << cells.join('|');
        }
        // 12.345 is drawn rounded as "12,35", while 2.125 is drawn in full because the volume
        // allows four decimals. Whole wears and volumes get no decimals, but the cost always shows
        // kopecks.
        QCOMPARE(shown, (QStringList{"40|120|186 000,00", "12,35|2,125|1 500,50"}));

        // Calls the delegate directly to open an editor, fill it and write it back with nothing
        // typed. If the wear went back as the "12,35" that is drawn, the row would count as
        // changed and the next save would lose the stored 12.345.
        for (int column : figures) {
            const QModelIndex index = panel.table()->model()->index(walls, column);
            QAbstractItemDelegate *delegate = panel.table()->itemDelegate(index);
            QScopedPointer<QWidget> editor(delegate->createEditor(panel.table()->viewport(), QStyleOptionViewItem(), index));
            delegate->setEditorData(editor.data(), index);
            auto *line = qobject_cast<QLineEdit *>(editor.data());
            QVERIFY(line);
            QVERIFY2(!line->text().contains('.'), qPrintable(line->text()));
            delegate->setModelData(editor.data(), panel.table()->model(), index);
        }
        QVERIFY(!LoadedCells::rowChanged(panel.table(), walls));

        // Changing the comment makes the line one that has to be written, so the check below
        // covers figures that went through a save and not merely a line left alone.
        applyEdits(panel, {{Walls, Column::CommentColumn, "Трещины в кладке"}});
        DialogAnswerer answerer;
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList());
        const QStringList stored =
            RefBook::rows("SELECT wear, work_volume, work_sum, comment FROM zv_inspection_sheet_lines WHERE sheet_line_key = 2")
                .value(0)
                .split('|');
        // The figures are compared by value, since the text of a number read back can differ
        // between databases, as 1500.5 and 1500.50 do.
        QVERIFY2(compareNumbers(stored.value(0), "=", "12.345") && compareNumbers(stored.value(1), "=", "2.125")
                     && compareNumbers(stored.value(2), "=", "1500.5"),
                 qPrintable(stored.join('|')));
        QCOMPARE(stored.value(3), QStringLiteral("Трещины в кладке"));
    }

    // A statement that the database refuses rolls the whole save back; the table keeps
    // what the user typed.
    void refusedStatementWritesNothing()
    {
        // The same trigger in the two dialects; PostgreSQL needs a function for its body. It
        // refuses only an insert with the comment "отказ", so the update of the walls would pass
        // by itself.
        if (TestDb::isPostgres())
            TESTDB_EXEC("CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN IF NEW.comment = 'отказ' THEN "
                        "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_line BEFORE INSERT ON zv_inspection_sheet_lines FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_line();\n");
        else
            TESTDB_EXEC("CREATE TRIGGER refuse_line BEFORE INSERT ON zv_inspection_sheet_lines WHEN NEW.comment = 'отказ' BEGIN SELECT RAISE(ABORT, 'refused'); END;\n");
        InspectionPanel panel;
        openFirstSheet(panel);
        applyEdits(panel, {{Walls, Column::WearColumn, "11"},
                           {Foundation, Column::WearColumn, "5"},
                           {Foundation, Column::CommentColumn, "отказ"}});
        DialogAnswerer answerer;
        panel.saveLines();
        // The database-error dialog is not modal: it is answered once the events run.
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QVERIFY2(answerer.texts.value(0).contains("refused"), qPrintable(answerer.texts.value(0)));
        QCOMPARE(sheetLines(), (QStringList{RoofLine, WallsLine}));
        QCOMPARE(panel.cell(panel.lineRow(Walls), Column::WearColumn), QStringLiteral("11"));
        QCOMPARE(panel.cell(panel.lineRow(Foundation), Column::WearColumn), QStringLiteral("5"));
        // The key cell is still empty after the rollback, so the row still stands for a line that
        // is not stored.
        QCOMPARE(panel.cell(panel.lineRow(Foundation), Column::LineKeyColumn), QString());
    }

    // A figure that is no number, or one outside its column's range or decimals, is refused
    // naming it, with the column's rule; nothing of the save is written.
    void numbersOnly_data()
    {
        // The rule takes the typed text at %1. The percent sign in "(%)" has no digit after it, so
        // QString::arg() leaves it alone.
        const QString wear = QStringLiteral("«Износ (%)» «%1»: должно быть число от 0 до 100, не более 2 знаков после запятой");
        const QString volume =
            QStringLiteral("«Объем работ» «%1»: должно быть число от 0 до 99 999 999 999,9999, не более 4 знаков после запятой");
        const QString cost = QStringLiteral("«Стоимость работ» «%1»: должно быть число от 0 до 9 999 999 999 999,99, не более 2 "
                                            "знаков после запятой");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rule");
        QTest::newRow("letters in the wear") << int(Column::WearColumn) << "сорок" << wear;
        QTest::newRow("two points in the volume") << int(Column::VolumeColumn) << "1.2.3" << volume;
        // Its three decimals are allowed. It is refused for its size, with thirteen digits before
        // the point where the limit has eleven.
        QTest::newRow("sixteen digits") << int(Column::VolumeColumn) << "1234567890123.456" << volume;
        QTest::newRow("three decimals of money") << int(Column::WorkSumColumn) << "100,555" << cost;
        QTest::newRow("wear of 150 %") << int(Column::WearColumn) << "150" << wear;
        // The nearest wear above the limit that two decimals can express, so only the range can
        // refuse it; "-0,01" does the same below zero for the cost.
        QTest::newRow("wear just over 100 %") << int(Column::WearColumn) << "100,01" << wear;
        QTest::newRow("negative wear") << int(Column::WearColumn) << "-1" << wear;
        QTest::newRow("three decimals of wear") << int(Column::WearColumn) << "12,345" << wear;
        QTest::newRow("negative volume") << int(Column::VolumeColumn) << "-5" << volume;
        QTest::newRow("five decimals of volume") << int(Column::VolumeColumn) << "1,23456" << volume;
        QTest::newRow("negative cost") << int(Column::WorkSumColumn) << "-0,01" << cost;
    }

    void numbersOnly()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, rule);
        InspectionPanel panel;
        openFirstSheet(panel);
        // The comment of the walls is a valid change in the same save. It must stay unwritten as
        // well, which shows that one bad figure holds back every line.
        applyEdits(panel, {{Walls, Column::CommentColumn, "изменено"}, {Foundation, column, typed}});
        DialogAnswerer answerer;
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        // The typed text goes into the rule first and the finished rule into the sentence, giving
        // for example «Износ (%)» «150» followed by its range.
        QCOMPARE(answerer.texts.value(0),
                 QStringLiteral("В строке «Фундамент - Бетон» в графе %1. Изменения не сохранены.").arg(rule.arg(typed)));
        QCOMPARE(sheetLines(), (QStringList{RoofLine, WallsLine}));
        // The refusal also makes the offending cell current, so the user lands on the figure to be
        // mended.
        QCOMPARE(panel.table()->currentRow(), panel.lineRow(Foundation));
        QCOMPARE(panel.table()->currentColumn(), column);
    }

    // A figure typed into a cell stands as typed: a decimal more than the column keeps is
    // refused as it is typed, never shown rounded to a figure the user did not type.
    void typedFigureStandsAsTyped()
    {
        InspectionPanel panel;
        openFirstSheet(panel);
        panel.container->tabWidget->setCurrentIndex(1);
        QSumTableWidget *table = panel.table();
        const int row = panel.lineRow(Foundation);
        QVERIFY(row >= 0);
        const QModelIndex index = table->model()->index(row, Column::WorkSumColumn);
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentIndex(index);
        table->edit(index);
        QApplication::processEvents();
        const QList<QLineEdit *> editors = table->viewport()->findChildren<QLineEdit *>();
        QVERIFY(!editors.isEmpty());
        QLineEdit *editor = editors.last();
        editor->selectAll();
        // The keys arrive one by one as from a keyboard, so the editor can refuse the final "5"
        // and keep "12,34". numbersOnly() puts its text into the cell without an editor, which is
        // how "100,555" reaches the check made by the save.
        QTest::keyClicks(editor, QStringLiteral("12,345"));
        QCOMPARE(editor->text(), QStringLiteral("12,34"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(panel.cell(row, Column::WorkSumColumn), QStringLiteral("12,34"));
        QCOMPARE(panel.shown(row, Column::WorkSumColumn), QStringLiteral("12,34"));
    }

    void emptiedLineOfAPlanIsRefused()
    {
        TESTDB_EXEC("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, sheet_key) VALUES (4, '1', '2026-11-20', 1);\n"
                    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key) VALUES (1, 4, 2);\n");
        InspectionPanel panel;
        openFirstSheet(panel);
        applyEdits(panel, {{Foundation, Column::WearColumn, "5"},
                           {Walls, Column::WearColumn, ""},
                           {Walls, Column::DefectColumn, "#"}});
        DialogAnswerer answerer;
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
        QCOMPARE(answerer.texts,
                 QStringList{"Строка «Стены - Кирпич» используется в плане работ №1 от 20.11.2026. "
                             "Изменения не сохранены."});
        QCOMPARE(sheetLines(), (QStringList{RoofLine, WallsLine}));
    }

    // Alt+D on a line asks, naming it, "Нет" preselected; "Да" empties its cells, and "Ok"
    // then removes it from the sheet. An empty passport row has nothing to delete.
    void deletionKeyEmptiesTheLine_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("kept") << int(QMessageBox::No) << QStringList{RoofLine, WallsLine};
        QTest::newRow("emptied") << int(QMessageBox::Yes) << QStringList{RoofLine};
    }

    void deletionKeyEmptiesTheLine()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, expected);
        InspectionPanel panel;
        openFirstSheet(panel);
        panel.table()->setFocus();
        panel.table()->setCurrentCell(panel.lineRow(Foundation), Column::WearColumn);
        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        QTest::keyClick(panel.table(), Qt::Key_D, Qt::AltModifier);
        // The foundation has no line, so the key asks nothing there and the single prepared answer
        // is left for the walls.
        QCOMPARE(answerer.titles, QStringList());
        panel.table()->setCurrentCell(panel.lineRow(Walls), Column::WearColumn);
        QTest::keyClick(panel.table(), Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Очистить строку «Стены - Кирпич»? Из ведомости она удаляется кнопкой «Ok»."});
        // Even after "Да" the database still has the line: the key only empties cells, and the
        // deletion waits for the save.
        QCOMPARE(sheetLines(), (QStringList{RoofLine, WallsLine}));
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(sheetLines(), expected);
    }

    // Another user removed a line meanwhile: the save says so and writes nothing.
    void vanishedLineWritesNothing()
    {
        InspectionPanel panel;
        openFirstSheet(panel);
        // The line is deleted after the panel has read it, so the table still holds key 2 and the
        // save tries to change a line that is gone. The valid roof wear of 41 must not be written
        // either.
        TESTDB_EXEC("DELETE FROM zv_inspection_sheet_lines WHERE sheet_line_key = 2;\n");
        applyEdits(panel, {{Roof, Column::WearColumn, "41"}, {Walls, Column::WearColumn, "12"}});
        DialogAnswerer answerer;
        panel.saveLines();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(sheetLines(), QStringList{RoofLine});
    }

    // A defect chosen for a line that another user deleted before "Ok": refused naming it,
    // nothing written. A line that already named a defect no longer there (an earlier
    // release's) is saved with it when the user changes something else.
    void deletedDefect_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen, then deleted") << true;
        QTest::newRow("stored already, another cell changed") << false;
    }

    void deletedDefect()
    {
        QFETCH(bool, chosen);
        TESTDB_EXEC("UPDATE zv_inspection_sheet_lines SET defect_key = 77 WHERE sheet_line_key = 2;\n");
        InspectionPanel panel;
        openFirstSheet(panel);
        if (chosen)
            applyEdits(panel, {{Foundation, Column::WearColumn, "5"}, {Foundation, Column::DefectColumn, "#2"}});
        else
            applyEdits(panel, {{Walls, Column::WearColumn, "12"}});
        // The deletion follows the edits, so the list in the panel still offers defect 2. The roof
        // line stores that defect too, but it is not edited, and in neither case does it stand in
        // the way of the save or lose its key.
        PEER_WRITE(QStringLiteral("DELETE FROM zv_defects WHERE defect_key = 2"));
        DialogAnswerer answerer;
        panel.saveLines();
        if (chosen) {
            QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: другой пользователь удалил дефект «Протечки». "
                                                 "Обновите список и выберите другое значение."});
            QCOMPARE(sheetLines(), (QStringList{RoofLine, "2|3|10.00|||||77"}));
            QCOMPARE(panel.cell(panel.lineRow(Foundation), Column::WearColumn), QStringLiteral("5"));
        } else {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(sheetLines(), (QStringList{RoofLine, "2|3|12.00|||||77"}));
        }
    }

    // A drop-down of a cell opened on a row without a line and left as it was puts nothing
    // into the row: Alt+R then asks nothing, and "Ok" writes no line.
    void dropDownOpenedAndLeftIsNoInput_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("Дефект") << int(Column::DefectColumn);
        QTest::newRow("unit") << int(Column::MeasureColumn);
    }

    void dropDownOpenedAndLeftIsNoInput()
    {
        QFETCH(int, column);
        InspectionPanel panel;
        openFirstSheet(panel);
        panel.container->tabWidget->setCurrentIndex(1);
        QSumTableWidget *table = panel.table();
        const int row = panel.lineRow(Foundation);
        QVERIFY(row >= 0);
        const QModelIndex index = table->model()->index(row, column);
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentIndex(index);
        table->edit(index);
        QApplication::processEvents();
        // The cell's editor may not itself be a combo box; the last one found in the table's
        // viewport is then taken.
        auto *editor = qobject_cast<QComboBox *>(table->indexWidget(index));
        if (!editor) {
            const QList<QComboBox *> editors = table->viewport()->findChildren<QComboBox *>();
            QVERIFY(!editors.isEmpty());
            editor = editors.last();
        }
        editor->showPopup();
        QApplication::processEvents();
        editor->hidePopup();
        QApplication::processEvents();
        // Tab leaves the editor the way that normally commits its data. This is where the blank
        // entry's position could get into the empty cell and turn an untouched row into input.
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        QVERIFY(!LoadedCells::rowChanged(table, row));
        QVERIFY(!panel.lines->hasUnsavedLines());

        DialogAnswerer answerer;
        QTest::keyClick(table, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        panel.saveLines();
        QCOMPARE(sheetLines(), (QStringList{RoofLine, WallsLine}));
    }

    void workPlanButton()
    {
        TESTDB_EXEC("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, sheet_key) VALUES (4, '1', '2026-11-20', 1);\n");
        InspectionPanel panel;
        openFirstSheet(panel);
        // The plan's key is read along with the sheet, and having one changes the button from
        // making a plan to going to it.
        QCOMPARE(panel.lines->PlanKey, QStringLiteral("4"));
        QCOMPARE(panel.lines->pbGoWorkPlan->text(), QStringLiteral("Перейти к плану работ"));
        QSignalSpy asked(panel.container, SIGNAL(GoToWorkPlan(QString)));
        QTest::mouseClick(panel.lines->pbGoWorkPlan, Qt::LeftButton);
        QCOMPARE(asked.count(), 1);
        // The signal carries "1" and not the plan key "4", so a receiver must not treat its
        // argument as PlanKey.
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("1"));
    }
};

VELMORA_TEST_MAIN(TestSheetLines)
#include "tst_db_sheetlines.moc"
