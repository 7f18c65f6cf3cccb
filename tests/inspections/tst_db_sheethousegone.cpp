// An inspection sheet whose house is gone (deleted by an earlier release, or by another
// tool: houses have no foreign keys): the list of sheets shows it, the house marked
// «нет в списке»; chosen, it shows its house marked and its lines; Ok keeps the house the
// sheet held; another house chosen makes a new sheet of that house and leaves the sheet
// as stored; Alt+D deletes it with its lines. A house deleted while its sheet is shown
// leaves the sheet shown on Alt+R; the sheet's lines are saved as any sheet's.
#include "inspectionfixtures.h"
#include "inspectionpanel.h"
#include "peerwrite.h"
#include "usertyping.h"

#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "questionanswer.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace InspectionTest;
using RefBookTest::RefBook;

namespace {

const QString Unlisted = QStringLiteral("нет в списке");
// Sheet 2 of the fixture, of 03.12.2026, names house 2, which is deleted below.
const QString GoneSheet = QStringLiteral("03.12.2026, №1 / нет в списке");
const QString Stored = QStringLiteral("SELECT sheet_key, sheet_number, house_code, comment, house_state "
                                      "FROM zv_inspection_sheets ORDER BY 1");

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int row = 0; row < combo->count(); ++row)
        items << combo->itemText(row);
    return items;
}

} // namespace

class TestSheetHouseGone : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        InspectionFixture::setPeriod();
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
        // A sheet of a house that stays, in the same month, shown before the other; a line
        // of the sheet whose house goes; then the house goes, its passport row staying.
        TESTDB_EXEC("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, "
                    "house_state) VALUES (3, '2', '2026-12-10', 1, 'Осмотр кровли', 'Хорошее');\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) "
                    "VALUES (2, 2, 4, 15);\n"
                    "DELETE FROM houses WHERE house_code = 2;\n");
    }

    // The sheet is listed among the month's sheets, its house marked, in the list table
    // and the list combo; the tab «Состав» names it so as well.
    void sheetIsListedItsHouseMarked()
    {
        InspectionPanel panel;
        QCOMPARE(panel.listColumn(1), (QStringList{"2", "3"}));
        QCOMPARE(panel.list().value(0).section('|', 3, 5), QStringLiteral("1|нет в списке|2"));
        QCOMPARE(panel.items("cmbList"), (QStringList{GoneSheet, "10.12.2026, №2 / ул. Ленина д. 12"}));
        QVERIFY2(comboItems(panel.lines->cmbSheet).contains(GoneSheet),
                 qPrintable(comboItems(panel.lines->cmbSheet).join(" / ")));
    }

    // Chosen after another sheet, the sheet shows its own fields, the house drop-down
    // keeping its code marked «нет в списке», and its lines; nothing of the sheet before
    // is carried in, and no message comes.
    void chosenSheetShowsItsHouseMarked()
    {
        InspectionPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openSheet("3"));
        QCOMPARE(panel.code("cmbHouse"), QStringLiteral("1"));
        QVERIFY(panel.openSheet("2"));
        QCOMPARE(answerer.titles, QStringList());
        auto *house = qobject_cast<QAbstractPopComboBox *>(panel.comboOf("cmbHouse"));
        QVERIFY(house);
        QCOMPARE(house->currentCode(), QStringLiteral("2"));
        QVERIFY(house->showsUnlistedCode());
        QCOMPARE(house->lineEdit()->text(), QString());
        QCOMPARE(house->lineEdit()->placeholderText(), Unlisted);
        QCOMPARE(panel.head->edDate->edDate->text(), QStringLiteral("03.12.2026"));
        QCOMPARE(panel.text("edNumber"), QStringLiteral("1"));
        QCOMPARE(panel.head->edComment->toPlainText(), QString());
        QCOMPARE(panel.head->edHouseState->toPlainText(), QString());
        QVERIFY(!panel.head->editsUnsaved());
        // The tab «Состав» reads the sheet by its name in the list of sheets.
        QCOMPARE(panel.lines->SheetKey, QStringLiteral("2"));
        QCOMPARE(panel.lines->cmbSheet->currentText(), GoneSheet);
        const int row = panel.lineRow(QStringLiteral("Фундамент"));
        QVERIFY(row >= 0);
        QCOMPARE(panel.cell(row, PanelZvInspectionSheetLines::WearColumn), QStringLiteral("15"));
    }

    // The house of the sheet shown deleted meanwhile by another tool: Alt+R reads the sheet
    // again and keeps it shown, its house now marked; the sheet is not called deleted.
    void houseDeletedMeanwhileKeepsTheSheetShown()
    {
        TESTDB_EXEC("INSERT INTO houses (house_code, house_name, house) VALUES (2, 'ул. Ленина д. 14', '14');\n");
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        QCOMPARE(panel.text("cmbHouse"), QStringLiteral("ул. Ленина д. 14"));
        PEER_WRITE(QStringLiteral("DELETE FROM houses WHERE house_code = 2"));
        DialogAnswerer answerer;
        QTest::keyClick(panel.head->edComment, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(panel.currentKey(), QStringLiteral("2"));
        QCOMPARE(panel.head->SheetKey, QStringLiteral("2"));
        QCOMPARE(panel.items("cmbList").value(0), GoneSheet);
        QCOMPARE(panel.code("cmbHouse"), QStringLiteral("2"));
        QVERIFY(qobject_cast<QAbstractPopComboBox *>(panel.comboOf("cmbHouse"))->showsUnlistedCode());
        QCOMPARE(panel.lines->SheetKey, QStringLiteral("2"));
    }

    // The lines of the sheet are edited and saved as those of any sheet.
    void linesOfTheSheetAreSaved()
    {
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        const int row = panel.lineRow(QStringLiteral("Фундамент"));
        QVERIFY(row >= 0);
        panel.setCell(row, PanelZvInspectionSheetLines::WearColumn, "35");
        DialogAnswerer answerer;
        panel.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::value("SELECT wear FROM zv_inspection_sheet_lines WHERE sheet_line_key = 2").toDouble(), 35.0);
    }

    // The sheet of a gone house without passport rows left: chosen, no hint to fill the
    // passport of a house that is not there.
    void noPassportHintForAGoneHouse()
    {
        TESTDB_EXEC("DELETE FROM zv_house_constructions WHERE house_code = 2;\n");
        InspectionPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openSheet("2"));
        QCOMPARE(panel.code("cmbHouse"), QStringLiteral("2"));
        QCOMPARE(answerer.titles, QStringList());
    }

    // Ok keeps the house the sheet held (a reference the user did not touch stays as
    // stored): what was typed is saved, the sheet stays listed and shown, its house marked.
    // With nothing typed nothing changes.
    void okKeepsTheHouseTheSheetHeld_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a comment typed") << "Дом 'снесён'" << "2|1|2|Дом 'снесён'|";
        QTest::newRow("nothing typed") << QString() << "2|1|2||";
    }

    void okKeepsTheHouseTheSheetHeld()
    {
        QFETCH(QString, comment);
        QFETCH(QString, stored);
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        if (!comment.isEmpty())
            typeOver(panel.head->edComment, comment);
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(Stored),
                 (QStringList{"1|1|1|Плановый осмотр|Удовлетворительное", stored, "3|2|1|Осмотр кровли|Хорошее"}));
        QCOMPARE(panel.currentKey(), QStringLiteral("2"));
        QCOMPARE(panel.code("cmbHouse"), QStringLiteral("2"));
        QCOMPARE(panel.head->edComment->toPlainText(), comment);
        QVERIFY(!panel.head->editsUnsaved());
        QCOMPARE(panel.items("cmbList").value(0), GoneSheet);
    }

    // Another house chosen while the sheet is shown starts a new sheet of that house (the
    // house drop-down is the list's filter too): Ok stores the new sheet with the house
    // chosen, and the sheet of the gone house stays as stored, its line with it.
    void anotherHouseMakesANewSheet()
    {
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        DialogAnswerer answerer;
        QVERIFY(panel.pick("cmbHouse", "ул. Ленина д. 12"));
        QCOMPARE(panel.currentKey(), QString());
        QVERIFY(!qobject_cast<QAbstractPopComboBox *>(panel.comboOf("cmbHouse"))->showsUnlistedCode());
        QVERIFY(!panel.items("cmbHouse").contains(QString()));
        typeOver(panel.head->edComment, "Внеплановый осмотр");
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows("SELECT house_code, comment FROM zv_inspection_sheets WHERE sheet_key = 4"),
                 QStringList{"1|Внеплановый осмотр"});
        QCOMPARE(RefBook::rows("SELECT sheet_number, house_code, comment FROM zv_inspection_sheets WHERE sheet_key = 2"),
                 QStringList{"1|2|"});
        QCOMPARE(RefBook::rows("SELECT sheet_line_key FROM zv_inspection_sheet_lines WHERE sheet_key = 2"),
                 QStringList{"2"});
    }

    // Alt+D asks naming the sheet as the list shows it, «Нет» preselected: «Нет» keeps
    // everything, «Да» deletes the sheet with its lines and nothing else.
    void deletionNamesTheSheet_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }

    void deletionNamesTheSheet()
    {
        QFETCH(bool, yes);
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        const QStringList before = RefBook::rows(Stored);
        const AskedQuestion asked = answerQuestion([&panel]() { panel.press(Qt::Key_D, Qt::AltModifier); }, yes);
        QCOMPARE(asked.text, QStringLiteral("Удалить ведомость осмотра «%1»?").arg(GoneSheet));
        QVERIFY(asked.noPreselected);
        const QStringList lines = RefBook::rows("SELECT sheet_line_key FROM zv_inspection_sheet_lines ORDER BY 1");
        if (!yes) {
            QCOMPARE(RefBook::rows(Stored), before);
            QCOMPARE(lines, (QStringList{"1", "2"}));
            QCOMPARE(panel.currentKey(), QStringLiteral("2"));
            return;
        }
        QCOMPARE(RefBook::rows("SELECT sheet_key FROM zv_inspection_sheets ORDER BY 1"), (QStringList{"1", "3"}));
        QCOMPARE(lines, QStringList{"1"});
        QCOMPARE(panel.listColumn(1), QStringList{"3"});
        QCOMPARE(panel.currentKey(), QString());
    }
};

VELMORA_TEST_MAIN(TestSheetHouseGone)
#include "tst_db_sheethousegone.moc"
