// The head of an inspection sheet in the inspection panel: the month's list, numbers within
// the month, the save of a new and of a shown sheet, the refused duplicate, the house
// without a passport, the deletion with its lines or its refusal for planned sheets, and
// the print of a sheet with unsaved input asked about first; the lines out of reach while
// the head announces no sheet.
#include "inspectionfixtures.h"
#include "inspectionpanel.h"
#include "otherwriter.h"
#include "peerwrite.h"
#include "searchcancel.h"
#include "usertyping.h"

#include "calendardays.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "printdialogdriver.h"
#include "questionanswer.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace InspectionTest;
using RefBookTest::RefBook;

namespace {

const QString Duplicate = QStringLiteral("Ведомость с таким номером и такой датой уже существует. Информация не сохранена! ");

int sheetCount()
{
    return RefBook::value(QStringLiteral("SELECT COUNT(*) FROM zv_inspection_sheets")).toInt();
}

// Fills the form of a new sheet.
void fillNewSheet(InspectionPanel &panel, const QString &date, const QString &number, const QString &house)
{
    // Choosing the house proposes the month's date and number again: they come after it.
    QVERIFY(panel.pick("cmbHouse", house));
    panel.head->edDate->setText(date);
    panel.type("edNumber", number);
}

} // namespace

class TestSheetHead : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        InspectionFixture::setPeriod();
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
    }

    // The lines belong to the sheet the head shows. With none (the panel opened, Esc, the
    // sheet deleted, a new sheet typed and not saved, another month chosen) tab "Состав" is
    // closed and lists nothing.
    void linesWithoutSheetTakeNoInput_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("linesSheet");
        QTest::newRow("opened") << "opened" << QString();
        QTest::newRow("Esc") << "Esc" << QString();
        QTest::newRow("sheet deleted") << "deleted" << QString();
        QTest::newRow("new sheet typed") << "new" << QString();
        QTest::newRow("another month") << "month" << QString();
    }

    void linesWithoutSheetTakeNoInput()
    {
        QFETCH(QString, road);
        QFETCH(QString, linesSheet);
        InspectionPanel panel;
        if (road != QLatin1String("opened")) {
            QVERIFY(panel.openSheet("2"));
            QVERIFY(panel.container->tabWidget->isTabEnabled(1));
            DialogAnswerer answerer({QMessageBox::Yes});
            if (road == QLatin1String("deleted")) {
                panel.press(Qt::Key_D, Qt::AltModifier);
            } else if (road == QLatin1String("month")) {
                panel.showMonth("2026", "11");
            } else {
                panel.press(Qt::Key_Escape);
                if (road == QLatin1String("new"))
                    fillNewSheet(panel, "05.12.2026", "7", "ул. Ленина д. 12");
            }
        }
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.lines->SheetKey, linesSheet);
        QCOMPARE(panel.lines->cmbSheet->currentCode(), linesSheet);
        QCOMPARE(panel.container->tabWidget->isTabEnabled(1), !linesSheet.isEmpty());
        QCOMPARE(panel.lines->isEnabled(), !linesSheet.isEmpty());
        QCOMPARE(panel.lines->tblReference->rowCount() > 0, !linesSheet.isEmpty());
    }

    void listShowsTheMonthsSheets()
    {
        InspectionPanel panel;
        QCOMPARE(panel.listColumn(1), QStringList{"2"});
        QCOMPARE(panel.items("cmbList"), QStringList{"03.12.2026, №1 / ул. Ленина д. 14"});
        panel.showMonth("2026", "11");
        QCOMPARE(panel.listColumn(1), QStringList{"1"});
        QCOMPARE(panel.list().value(0).section('|', 3, 7),
                 QStringLiteral("1|ул. Ленина д. 12|1|Плановый осмотр|Удовлетворительное"));
    }

    void numberWithinTheMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("number");
        QTest::newRow("a month with one sheet") << QDate(2026, 12, 28) << "2";
        QTest::newRow("the month before") << QDate(2026, 11, 1) << "2";
        QTest::newRow("an empty month") << QDate(2027, 1, 1) << "1";
        QTest::newRow("the same month a year before") << QDate(2025, 12, 3) << "1";
    }

    void numberWithinTheMonth()
    {
        QFETCH(QDate, date);
        QFETCH(QString, number);
        InspectionPanel panel;
        panel.head->SetSheetDateAndNumber(date);
        QCOMPARE(panel.head->edDate->edDate->text(), date.toString("dd.MM.yyyy"));
        QCOMPARE(panel.text("edNumber"), number);
    }

    // A new sheet is stored as typed (texts of 500 characters, all their columns hold)
    // under the next key, shown again from the list and announced twice: by its reload,
    // then as new.
    void newSheetSaved()
    {
        InspectionPanel panel;
        DialogAnswerer answerer;
        QSignalSpy announced(panel.head, SIGNAL(SheetKeyChanged(QString, bool, QString)));
        fillNewSheet(panel, "05.12.2026", "7'%2", "ул. Ленина д. 12");
        typeOver(panel.head->edComment, QString(500, QLatin1Char('x')));
        typeOver(panel.head->edHouseState, "Хорошее, 'без замечаний'");
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT sheet_number, house_code, length(comment), house_state FROM zv_inspection_sheets "
                               "WHERE sheet_key = 3"),
                 QStringList{"7'%2|1|500|Хорошее, 'без замечаний'"});
        QCOMPARE(RefBook::value("SELECT sheet_date FROM zv_inspection_sheets WHERE sheet_key = 3").left(10),
                 QStringLiteral("2026-12-05"));
        QCOMPARE(panel.currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.head->SheetKey, QStringLiteral("3"));
        QCOMPARE(announced.count(), 2);
        QCOMPARE(announced.at(0), (QList<QVariant>{"3", false, QString()}));
        QCOMPARE(announced.at(1), (QList<QVariant>{"3", true, QString()}));
    }

    void duplicateRefused_data()
    {
        QTest::addColumn<QString>("shown");  // the sheet edited; empty for a new one
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new with a stored date and number") << QString() << "03.12.2026" << "1" << true;
        QTest::newRow("new with another number") << QString() << "03.12.2026" << "2" << false;
        QTest::newRow("new, the stored number and a space") << QString() << "03.12.2026" << "1 " << true;
        QTest::newRow("new, a space and the stored number") << QString() << "03.12.2026" << " 1" << true;
        QTest::newRow("new, another number between spaces") << QString() << "03.12.2026" << " 2 " << false;
        QTest::newRow("new, same number, another day") << QString() << "04.12.2026" << "1" << false;
        QTest::newRow("shown sheet unchanged") << "2" << "03.12.2026" << "1" << false;
        QTest::newRow("shown sheet onto another's") << "1" << "03.12.2026" << "1" << true;
    }

    void duplicateRefused()
    {
        QFETCH(QString, shown);
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        InspectionPanel panel;
        if (!shown.isEmpty()) {
            panel.showMonth("2026", shown == "1" ? "11" : "12");
            QVERIFY(panel.openSheet(shown));
            panel.head->edDate->setText(date);
            panel.type("edNumber", number);
        } else {
            fillNewSheet(panel, date, number, "ул. Ленина д. 14");
        }
        const QStringList before = RefBook::rows("SELECT * FROM zv_inspection_sheets ORDER BY 1");
        DialogAnswerer answerer;
        panel.save();
        if (refused) {
            QCOMPARE(answerer.titles, QStringList{"Ошибка"});
            QCOMPARE(answerer.texts, QStringList{Duplicate});
            QCOMPARE(RefBook::rows("SELECT * FROM zv_inspection_sheets ORDER BY 1"), before);
            QCOMPARE(panel.window->focusWidget(), panel.head->edDate->edDate);
        } else {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(sheetCount(), shown.isEmpty() ? 3 : 2);
            // Stored without the spaces around it.
            if (shown.isEmpty())
                QCOMPARE(RefBook::value("SELECT sheet_number FROM zv_inspection_sheets WHERE sheet_key = 3"),
                         number.trimmed());
        }
    }

    void copyOfAnUnchangedSheetIsRefused()
    {
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        DialogAnswerer answerer;
        panel.copy();
        QCOMPARE(answerer.texts, QStringList{Duplicate});
        QCOMPARE(sheetCount(), 2);
    }

    // Another user removed the shown sheet: the save says so and adds nothing.
    void vanishedSheetIsNotSaved()
    {
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        TESTDB_EXEC("DELETE FROM zv_inspection_sheets WHERE sheet_key = 2;\n");
        typeOver(panel.head->edComment, "Новый текст");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(sheetCount(), 1);
    }

    void loadedSheetAndItsPlan()
    {
        TESTDB_EXEC("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, sheet_key) VALUES (7, '3', '2026-12-10', 2, 2);\n");
        InspectionPanel panel;
        QSignalSpy announced(panel.head, SIGNAL(SheetKeyChanged(QString, bool, QString)));
        QVERIFY(panel.openSheet("2"));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0), (QList<QVariant>{"2", false, "7"}));
        QCOMPARE(panel.head->pbGoWorkPlan->text(), QStringLiteral("Перейти к плану работ"));
        QCOMPARE(panel.head->edDate->edDate->text(), QStringLiteral("03.12.2026"));
        QCOMPARE(panel.text("edNumber"), QStringLiteral("1"));
        QCOMPARE(panel.code("cmbHouse"), QStringLiteral("2"));

        QSignalSpy planAsked(panel.head, SIGNAL(GoToWorkPlan(QString)));
        QTest::mouseClick(panel.head->pbGoWorkPlan, Qt::LeftButton);
        QCOMPARE(planAsked.count(), 1);
        QCOMPARE(planAsked.at(0).at(0).toString(), QStringLiteral("2"));

        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        QCOMPARE(panel.head->pbGoWorkPlan->text(), QStringLiteral("Сформировать план работ"));
        QCOMPARE(panel.head->PlanKey, QString());
    }

    void houseWithoutPassportIsPointedOut()
    {
        InspectionPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.pick("cmbHouse", "ул. Ленина д. 14"));
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(panel.pick("cmbHouse", "пр. Мира д. 27"));
        QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
        QVERIFY(answerer.texts.value(0).startsWith("По выбранному дому нет информации о конструктивных элементах"));
    }

    void deletionTakesTheLines()
    {
        TESTDB_EXEC("INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) VALUES (2, 1, 1, 5);\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) VALUES (3, 2, 4, 5);\n");
        InspectionPanel panel;
        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Удалить ведомость осмотра «16.11.2026, №1 / ул. Ленина д. 12»?"});
        QCOMPARE(RefBook::rows("SELECT sheet_key FROM zv_inspection_sheets"), QStringList{"2"});
        QCOMPARE(RefBook::rows("SELECT sheet_line_key FROM zv_inspection_sheet_lines"), QStringList{"3"});
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.head->SheetKey, QString());
    }

    void deletionRefusedForPlannedSheets_data()
    {
        QTest::addColumn<QStringList>("plans");
        QTest::addColumn<QString>("costedLines");
        QTest::addColumn<QString>("message");
        QTest::newRow("one plan") << QStringList{"(7, '3', '2026-12-10', 2)"} << QString()
                                  << "Имеется план работ, связанный с удаляемой ведомостью: №3 от 10.12.2026. "
                                     "Удалите сначала указанный документ.";
        QTest::newRow("two plans") << QStringList{"(7, '3', '2026-12-10', 2)", "(8, '4-А', '2026-12-11', 2)"}
                                   << QString()
                                   << "Имеются планы работ, связанные с удаляемой ведомостью: №3 от 10.12.2026, "
                                      "№4-А от 11.12.2026. Удалите сначала указанные документы.";
        // A plan moved on to another sheet still costs a line of this one.
        QTest::newRow("a plan costing a line of the sheet")
            << QStringList{"(7, '3', '2026-12-10', 1)"}
            << "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) "
               "VALUES (5, 2, 4, 5);\n"
               "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, total_sum) "
               "VALUES (1, 7, 5, 100);\n"
            << "Имеется план работ, связанный с удаляемой ведомостью: №3 от 10.12.2026. "
               "Удалите сначала указанный документ.";
    }

    void deletionRefusedForPlannedSheets()
    {
        QFETCH(QStringList, plans);
        QFETCH(QString, costedLines);
        QFETCH(QString, message);
        for (const QString &plan : plans)
            TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, sheet_key) "
                                       "VALUES %1;\n")
                            .arg(plan));
        if (!costedLines.isEmpty())
            TESTDB_EXEC(costedLines);
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(sheetCount(), 2);
        QCOMPARE(panel.currentKey(), QStringLiteral("2"));
    }

    // A plan made from the sheet, or one costing a line of it, saved by the other user at
    // the same moment (locking the sheet or the line first, as the program's saves do) and
    // committed while the deletion waits after its question: the sheet and its lines stay,
    // the refusal names the plan.
    void deletionSeesAPlanMadeMeanwhile_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("plan");
        QTest::newRow("plan made from the sheet")
            << "SELECT 1 FROM zv_inspection_sheets WHERE sheet_key = 2 FOR KEY SHARE"
            << "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, sheet_key) VALUES (7, '3', '2026-12-10', 2)";
        QTest::newRow("plan costing a line of the sheet")
            << "SELECT 1 FROM zv_inspection_sheet_lines WHERE sheet_line_key = 5 FOR UPDATE"
            << "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, sheet_key) VALUES (7, '3', '2026-12-10', "
               "1);\n"
               "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, total_sum) "
               "VALUES (1, 7, 5, 100)";
    }

    void deletionSeesAPlanMadeMeanwhile()
    {
        QFETCH(QString, lock);
        QFETCH(QString, plan);
        TESTDB_EXEC("INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) "
                    "VALUES (5, 2, 4, 5);\n");
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        QString error;
        OtherWriter other(TestDb::isPostgres() ? lock + QStringLiteral(";\n") + plan : plan, 700);
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.texts.at(1), QStringLiteral("Имеется план работ, связанный с удаляемой ведомостью: №3 от "
                                                      "10.12.2026. Удалите сначала указанный документ."));
        QCOMPARE(sheetCount(), 2);
        QCOMPARE(RefBook::rows("SELECT sheet_line_key FROM zv_inspection_sheet_lines WHERE sheet_key = 2"), QStringList{"5"});
    }

    // Another month chosen while a sheet is shown: the form is emptied for a new sheet of
    // that month (the house too), the list shows the month's sheets; the lines go with the
    // sheet left, and the windows that follow the sheet are told nothing.
    void anotherMonthEmptiesTheForm()
    {
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        QSignalSpy announced(panel.head, SIGNAL(SheetKeyChanged(QString, bool, QString)));
        panel.showMonth("2026", "11");
        QCOMPARE(panel.listColumn(1), QStringList{"1"});
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.code("cmbHouse"), QString());
        QCOMPARE(panel.head->edDate->edDate->text(), defaultDocumentDate("2026", "11").toString("dd.MM.yyyy"));
        QCOMPARE(panel.text("edNumber"), QStringLiteral("2"));
        QCOMPARE(announced.count(), 0);
        QCOMPARE(panel.lines->SheetKey, QString());
        QVERIFY(!panel.container->tabWidget->isTabEnabled(1));
        QCOMPARE(panel.head->SheetKey, QString());
    }

    // The comment and the state of the house take no more than their columns hold: a
    // longer text is refused with its length and the room, and stays for a correction.
    void textsLongerThanTheirColumnsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");
        QTest::newRow("a comment of 520 characters")
            << "edComment" << 520
            << "Поле «Примечание» вмещает не более 500 знаков, а введено 520. Сократите текст.";
        QTest::newRow("a state of 501 characters")
            << "edHouseState" << 501
            << "Поле «Состояние дома» вмещает не более 500 знаков, а введено 501. Сократите текст.";
        QTest::newRow("a comment of 500 characters") << "edComment" << 500 << QString();
    }

    void textsLongerThanTheirColumnsRefused()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(QString, message);
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        auto *edit = panel.head->findChild<QPlainTextEdit *>(field);
        QVERIFY(edit);
        edit->setPlainText(QString(length, QChar(0x044F)));
        DialogAnswerer answerer;
        panel.save();
        const QString stored = RefBook::value(QStringLiteral("SELECT length(%1) FROM zv_inspection_sheets WHERE "
                                                             "sheet_key = 2")
                                                  .arg(field == "edComment" ? "comment" : "house_state"));
        if (message.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(stored, QString::number(length));
            return;
        }
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(stored, QString());
        QCOMPARE(edit->toPlainText().size(), length);
        QCOMPARE(panel.window->focusWidget(), edit);
    }

    // Another house, another month or another sheet of the list chosen while the sheet
    // shown holds typed input: asked first, "Нет" keeps the sheet, its input and the list
    // as they were; "Да", or no input typed, goes on (a house chosen stays chosen, for a new
    // sheet of that house). Nothing is stored either way.
    void typedInputIsNotLostWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shownKey");   // the list's sheet afterwards
        QTest::addColumn<QString>("shownHouse"); // the form's house afterwards
        for (const QString &choice : {QStringLiteral("house"), QStringLiteral("month"), QStringLiteral("sheet")}) {
            const QString key = choice == "sheet" ? "3" : QString();
            const QString house = choice == "house" ? "1" : choice == "sheet" ? "1" : QString();
            QTest::addRow("%s, typed, kept", qPrintable(choice)) << choice << true << int(QMessageBox::No) << "2" << "2";
            QTest::addRow("%s, typed, dropped", qPrintable(choice))
                << choice << true << int(QMessageBox::Yes) << key << house;
            QTest::addRow("%s, nothing typed", qPrintable(choice))
                << choice << false << int(QMessageBox::Yes) << key << house;
        }
    }

    void typedInputIsNotLostWithoutAQuestion()
    {
        QFETCH(QString, choice);
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(QString, shownKey);
        QFETCH(QString, shownHouse);
        TESTDB_EXEC("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
                    "VALUES (3, '2', '2026-12-10', 1);\n");
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        if (typed)
            typeOver(panel.head->edComment, "Трещина в цоколе");
        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        if (choice == "house")
            QVERIFY(panel.pick("cmbHouse", "ул. Ленина д. 12") || answer == QMessageBox::No);
        else if (choice == "month")
            panel.showMonth("2026", "11");
        else
            panel.clickKey("3");
        const QStringList question{
            "Изменения ведомости осмотра «03.12.2026, №1 / ул. Ленина д. 14» не сохранены. Отказаться от них?"};
        QCOMPARE(answerer.texts, typed ? question : QStringList());
        QCOMPARE(panel.currentKey(), shownKey);
        QCOMPARE(panel.code("cmbHouse"), shownHouse);
        const bool kept = answer == QMessageBox::No;
        QCOMPARE(panel.head->edComment->toPlainText(), kept ? QStringLiteral("Трещина в цоколе") : QString());
        QCOMPARE(panel.head->periodEdit->periodText(), QString(kept || choice != "month" ? "202612" : "202611"));
        QCOMPARE(panel.listColumn(1).contains("2"), kept || choice == "sheet");
        QCOMPARE(RefBook::value("SELECT comment FROM zv_inspection_sheets WHERE sheet_key = 2"), QString());
    }

    // A new sheet keeps what was typed into it when a house is chosen: only the proposed
    // date and number follow the choices.
    void newSheetKeepsTypedInput()
    {
        InspectionPanel panel;
        panel.type("edNumber", "7-А");
        typeOver(panel.head->edComment, "Плановый осмотр");
        DialogAnswerer answerer;
        QVERIFY(panel.pick("cmbHouse", "ул. Ленина д. 12"));
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(panel.text("edNumber"), QStringLiteral("7-А"));
        QCOMPARE(panel.head->edComment->toPlainText(), QStringLiteral("Плановый осмотр"));
    }

    // The lines of "Состав" changed and not saved: the head's save of the same sheet keeps
    // them, another sheet chosen asks about them first.
    void unsavedLinesAreKept()
    {
        TESTDB_EXEC("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) "
                    "VALUES (4, '2', '2026-11-20', 1);\n");
        InspectionPanel panel;
        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        const int roof = panel.lineRow(QStringLiteral("Кровельное покрытие"));
        panel.setCell(roof, PanelZvInspectionSheetLines::WearColumn, "45");
        DialogAnswerer answerer({QMessageBox::No});
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(panel.cell(roof, PanelZvInspectionSheetLines::WearColumn), QStringLiteral("45"));
        panel.clickKey("4");
        QCOMPARE(answerer.texts, QStringList{"Изменения строк ведомости осмотра «16.11.2026, №1 / ул. Ленина д. 12» на "
                                             "вкладке «Состав» не сохранены. Отказаться от них?"});
        QCOMPARE(panel.currentKey(), QStringLiteral("1"));
        QCOMPARE(panel.cell(roof, PanelZvInspectionSheetLines::WearColumn), QStringLiteral("45"));
        QCOMPARE(RefBook::value("SELECT wear FROM zv_inspection_sheet_lines WHERE sheet_line_key = 1").toDouble(), 40.0);
    }

    // "Печать" prints the sheet as stored: what the form or the lines of "Состав" hold
    // unsaved is asked about first, "Нет" preselected; "Нет" prints nothing and keeps it.
    void printAsksAboutUnsavedInput_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("head");
        QTest::addColumn<QString>("question");
        const QString sheet = QStringLiteral("«16.11.2026, №1 / ул. Ленина д. 12»");
        const QString asked = QStringLiteral(", а печатается ведомость, как она сохранена. Напечатать её без них?");
        QTest::newRow("nothing unsaved: the print dialog at once") << false << false << QString();
        QTest::newRow("a wear typed on «Состав»")
            << true << false
            << QStringLiteral("Изменения строк ведомости осмотра %1 на вкладке «Состав» не сохранены").arg(sheet) + asked;
        QTest::newRow("the comment changed")
            << false << true << QStringLiteral("Изменения ведомости осмотра %1 не сохранены").arg(sheet) + asked;
        QTest::newRow("both")
            << true << true
            << QStringLiteral("Изменения ведомости осмотра %1 и её строк на вкладке «Состав» не сохранены").arg(sheet)
                   + asked;
    }

    void printAsksAboutUnsavedInput()
    {
        QFETCH(bool, lines);
        QFETCH(bool, head);
        QFETCH(QString, question);
        InspectionPanel panel;
        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        const int roof = panel.lineRow(QStringLiteral("Кровельное покрытие"));
        if (lines)
            panel.setCell(roof, PanelZvInspectionSheetLines::WearColumn, "45");
        if (head)
            typeOver(panel.head->edComment, "Трещина в цоколе");
        // The print dialog, once it opens, is cancelled.
        PrintDialogDriver printDialog({}, true);
        const AskedQuestion asked = answerQuestion([&panel]() { panel.head->pbPrint->click(); }, false);
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.noPreselected, !question.isEmpty());
        QCOMPARE(!printDialog.title.isEmpty(), question.isEmpty());
        if (lines)
            QCOMPARE(panel.cell(roof, PanelZvInspectionSheetLines::WearColumn), QStringLiteral("45"));
        if (head)
            QCOMPARE(panel.head->edComment->toPlainText(), QStringLiteral("Трещина в цоколе"));
    }

    // Esc empties the form for a new sheet of the current month and announces no sheet.
    void clearingStartsANewSheet()
    {
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        QSignalSpy announced(panel.head, SIGNAL(SheetKeyChanged(QString, bool, QString)));
        panel.press(Qt::Key_Escape);
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.code("cmbHouse"), QString());
        QCOMPARE(panel.head->edDate->edDate->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        QVERIFY(!panel.text("edNumber").isEmpty());
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0), (QList<QVariant>{QString(), false, QString()}));
    }

    // The button to the sheet's plan names what it does for the sheet shown: after Esc, or
    // another month chosen, no sheet is shown and there is no plan to go to.
    void planButtonFollowsTheSheetShown_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("another month") << false;
    }

    void planButtonFollowsTheSheetShown()
    {
        QFETCH(bool, escape);
        TESTDB_EXEC("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, sheet_key) VALUES (7, '3', '2026-12-10', 2, 2);\n");
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        QCOMPARE(panel.head->pbGoWorkPlan->text(), QStringLiteral("Перейти к плану работ"));
        if (escape)
            panel.press(Qt::Key_Escape);
        else
            panel.showMonth("2026", "11");
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.head->pbGoWorkPlan->text(), QStringLiteral("Сформировать план работ"));
        QSignalSpy planAsked(panel.head, SIGNAL(GoToWorkPlan(QString)));
        QTest::mouseClick(panel.head->pbGoWorkPlan, Qt::LeftButton);
        QCOMPARE(planAsked.count(), 1);
        QCOMPARE(planAsked.at(0).at(0).toString(), QString());
    }

    // A house search cancelled ("Отмена", Esc) changes nothing: the sheet shown keeps its
    // house, holds no input not saved and stays listed.
    void cancelledHouseSearchChangesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelledHouseSearchChangesNothing()
    {
        QFETCH(bool, escape);
        InspectionPanel panel;
        QVERIFY(panel.openSheet("2"));
        QVERIFY(SearchCancel::cancel(panel.head->pbContextSearchAddress, escape));
        QCOMPARE(panel.code("cmbHouse"), QStringLiteral("2"));
        QCOMPARE(panel.currentKey(), QStringLiteral("2"));
        QVERIFY(!panel.head->editsUnsaved());
        QCOMPARE(panel.listColumn(1), QStringList{"2"});
    }

    // A new sheet dated in another month than the one shown: Ok turns the list to the saved
    // sheet's month, where it is shown as itself; typed into again, its Ok saves it anew (no
    // second sheet, no refusal as a duplicate).
    void savedSheetsMonthIsShown()
    {
        InspectionPanel panel;
        fillNewSheet(panel, "05.01.2027", "7", "ул. Ленина д. 12");
        {
            DialogAnswerer answerer;
            panel.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(RefBook::value("SELECT sheet_date FROM zv_inspection_sheets WHERE sheet_key = 3").left(10),
                 QStringLiteral("2027-01-05"));
        QCOMPARE(panel.head->periodEdit->edYear->text(), QStringLiteral("2027"));
        QCOMPARE(panel.head->periodEdit->cmbMonth->currentCode().toInt(), 1);
        QCOMPARE(panel.listColumn(1), QStringList{"3"});
        QCOMPARE(panel.currentKey(), QStringLiteral("3"));

        panel.head->edComment->setFocus(Qt::OtherFocusReason);
        typeText(panel.head->edComment, QStringLiteral("Кровля"));
        {
            DialogAnswerer answerer;
            panel.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(sheetCount(), 3);
        QCOMPARE(RefBook::rows("SELECT sheet_number, comment FROM zv_inspection_sheets WHERE sheet_key = 3"),
                 QStringList{"7|Кровля"});
        // Shown as the sheet saved, nothing of it unsaved.
        QCOMPARE(panel.currentKey(), QStringLiteral("3"));
        QVERIFY(!panel.head->editsUnsaved());
        QVERIFY(!panel.head->newRecordTyped());
    }

    // A new sheet, the next month chosen with «›»: each field the user has not typed into
    // follows the period on its own (the date the month's, the number the next of the date
    // shown); a typed one stays. Ok stores the sheet as the form shows it.
    void untypedFieldsFollowThePeriod_data()
    {
        QTest::addColumn<QString>("typed");   // "number", "date" or ""
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        const QString january = defaultDocumentDate("2027", "1").toString("dd.MM.yyyy");
        QTest::newRow("number typed") << "number" << january << "77";
        QTest::newRow("date typed") << "date" << "05.01.2027" << "1";
        QTest::newRow("nothing typed") << "" << january << "1";
    }

    void untypedFieldsFollowThePeriod()
    {
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QFETCH(QString, number);
        InspectionPanel panel;
        QVERIFY(panel.pick("cmbHouse", "ул. Ленина д. 12"));
        if (typed == QLatin1String("number")) {
            panel.type("edNumber", "77");
        } else if (typed == QLatin1String("date")) {
            RefBook::type(panel.head->edDate->edDate, "05.01.2027");
            QTest::keyClick(panel.head->edDate->edDate, Qt::Key_Tab);
            QApplication::processEvents();
        }
        DialogAnswerer answerer;
        QTest::mouseClick(panel.head->periodEdit->pbNext, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(panel.head->periodEdit->cmbMonth->currentCode().toInt(), 1);
        QCOMPARE(panel.head->edDate->edDate->text(), date);
        QCOMPARE(panel.text("edNumber"), number);
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows("SELECT sheet_number, house_code FROM zv_inspection_sheets WHERE sheet_key = 3"),
                 QStringList{number + "|1"});
        QCOMPARE(RefBook::value("SELECT sheet_date FROM zv_inspection_sheets WHERE sheet_key = 3").left(10),
                 QDate::fromString(date, "dd.MM.yyyy").toString("yyyy-MM-dd"));
        QCOMPARE(panel.currentKey(), QStringLiteral("3"));
    }

    // "Ok" on a sheet shown keeps the list as the user chose it: every house of the month
    // stays listed, not only the saved sheet's.
    void listAfterOkStaysAsChosen()
    {
        TESTDB_EXEC("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (3, '2', '2026-12-10', 1);\n");
        InspectionPanel panel;
        QCOMPARE(panel.listColumn(1), (QStringList{"2", "3"}));
        QVERIFY(panel.openSheet("2"));
        typeOver(panel.head->edComment, QStringLiteral("Осмотр кровли"));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::value(QStringLiteral("SELECT comment FROM zv_inspection_sheets WHERE sheet_key = 2")),
                 QStringLiteral("Осмотр кровли"));
        QCOMPARE(panel.listColumn(1), (QStringList{"2", "3"}));
        QCOMPARE(panel.currentKey(), QStringLiteral("2"));
    }

    // The sheet shown deleted by another user: Alt+R tells it, the form is a new sheet, and
    // neither the lines, the print nor the way to a plan stand for the sheet gone.
    void sheetDeletedMeanwhileIsToldOnAltR()
    {
        TESTDB_EXEC("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code, sheet_key) VALUES (7, '3', '2026-12-10', 1, 1);\n");
        InspectionPanel panel;
        panel.showMonth("2026", "11");
        QVERIFY(panel.openSheet("1"));
        QCOMPARE(panel.head->pbGoWorkPlan->text(), QStringLiteral("Перейти к плану работ"));
        PEER_WRITE(QStringLiteral("DELETE FROM zv_work_plans WHERE plan_key = 7;\n"
                                  "DELETE FROM zv_inspection_sheet_lines WHERE sheet_key = 1;\n"
                                  "DELETE FROM zv_inspection_sheets WHERE sheet_key = 1"));
        QSignalSpy announced(panel.head, SIGNAL(SheetKeyChanged(QString, bool, QString)));
        DialogAnswerer answerer;
        QTest::keyClick(panel.head->edComment, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("удалил другой пользователь")),
                 qPrintable(answerer.texts.first()));
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("16.11.2026")), qPrintable(answerer.texts.first()));
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.head->SheetKey, QString());
        QCOMPARE(panel.head->PlanKey, QString());
        QCOMPARE(panel.head->pbGoWorkPlan->text(), QStringLiteral("Сформировать план работ"));
        QCOMPARE(panel.head->edComment->toPlainText(), QString());
        // What a new sheet of November is proposed.
        QCOMPARE(panel.head->edDate->edDate->text(),
                 defaultDocumentDate(QStringLiteral("2026"), QStringLiteral("11")).toString("dd.MM.yyyy"));
        QCOMPARE(panel.text("edNumber"), QStringLiteral("1"));
        QVERIFY(!announced.isEmpty());
        QCOMPARE(announced.last(), (QList<QVariant>{QString(), false, QString()}));
        QCOMPARE(panel.lines->SheetKey, QString());
    }
};

VELMORA_TEST_MAIN(TestSheetHead)
#include "tst_db_sheethead.moc"
