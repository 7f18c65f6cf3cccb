// The head of an estimate on the tab "Шапка": saving a new estimate and a shown one, the
// duplicate check of date and number, the period and house filters of the list, the
// house search, the deletion of an estimate with its lines, the copy under the next
// number, and the print refused while no estimate is shown and asked about while the
// form or the lines hold unsaved input.
#include "smetadock.h"

#include "calendardays.h"
#include "dlgcontextsearch.h"
#include "documentnumbers.h"
#include "panelcontextsearch.h"
#include "panelperiodedit.h"
#include "printdialogdriver.h"
#include "programfolder.h"
#include "qabstractbasepanel.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "qpopnamelistcombobox.h"
#include "refbookharness.h"
#include "searchchoice.h"

#include <QTemporaryDir>
#include <QToolTip>
#include <QTimer>

using SmetaTest::SmetaDock;

class TestSmetaHead : public QObject
{
    Q_OBJECT

    // The house search window "Поиск" of the head opens.
    static DlgContextSearch *shownHouseSearch(SmetaDock &dock)
    {
        QTest::mouseClick(dock.head->pbContextSearchAddress, Qt::LeftButton);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<DlgContextSearch *>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void savesNewEstimate()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QCOMPARE(dock.panel->tabWidget->isTabEnabled(1), false);
        const QString longNote = QString(500, QChar(0x0436));
        dock.typeHead(QStringLiteral("20.12.2026"), QStringLiteral("7"), QStringLiteral("2"), longNote);
        DialogAnswerer answerer;
        dock.saveHead();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_key, Smeta_number, house_code, length(comment) FROM "
                                                "zv_Smeta WHERE Smeta_key = 2")),
                 QStringList{"2|7|2|500"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta WHERE Smeta_date = '2026-12-20'")),
                 QStringList{"1"});
        // The new estimate is current and its (empty) lines are shown.
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(dock.panel->tabWidget->currentIndex(), 1);
        QVERIFY(dock.panel->tabWidget->isTabEnabled(1));
        QCOMPARE(dock.lines->smetaKey, QStringLiteral("2"));
        QCOMPARE(dock.lines->cmbSmeta->currentCode(), QStringLiteral("2"));
        QVERIFY(!dock.lines->cmbSmeta->isEnabled());
        QCOMPARE(dock.table()->rowCount(), 0);
    }

    void duplicateCheck_data()
    {
        QTest::addColumn<bool>("editShown");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("estimates");
        const QStringList refused{"Смета с таким номером и такой датой уже существует. Информация не сохранена! "};
        QTest::newRow("same date and number") << false << "05.12.2026" << "1" << refused << 1;
        QTest::newRow("the number with a blank before it") << false << "05.12.2026" << " 1" << refused << 1;
        QTest::newRow("same number, another date") << false << "06.12.2026" << "1" << QStringList() << 2;
        QTest::newRow("same date, another number") << false << "05.12.2026" << "2" << QStringList() << 2;
        QTest::newRow("a quote in the number") << false << "05.12.2026" << "5'А" << QStringList() << 2;
        QTest::newRow("the shown estimate with its own date and number") << true << "05.12.2026" << "1"
                                                                          << QStringList() << 1;
    }

    void duplicateCheck()
    {
        QFETCH(bool, editShown);
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QStringList, messages);
        QFETCH(int, estimates);
        SmetaDock dock;
        QVERIFY(dock.ready);
        if (editShown) {
            dock.head->cmbList->select(QStringLiteral("1"));
            QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("1"));
            typeOver(dock.head->edComment, QStringLiteral("Исправлено"));
        } else {
            dock.typeHead(date, number, QStringLiteral("1"));
        }
        DialogAnswerer answerer;
        dock.saveHead();
        QCOMPARE(answerer.texts, messages);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta")), QStringList{QString::number(estimates)});
        if (!messages.isEmpty())
            return;
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta WHERE Smeta_number = %1")
                                     .arg(sqlValue(number))),
                 QStringList{editShown ? "1" : (number == QLatin1String("1") ? "2" : "1")});
        if (editShown) {
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT comment FROM zv_Smeta WHERE Smeta_key = 1")),
                     QStringList{"Исправлено"});
            // After saving a shown estimate the head keeps the focus.
            QCOMPARE(dock.panel->tabWidget->currentIndex(), 0);
        }
    }

    // An estimate saved with a date of another month stays shown: the period turns to
    // the month of its date, the list holds it chosen and its lines stay at hand.
    void savedEstimateFollowsItsDateToAnotherMonth()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.panel->tabWidget->setCurrentIndex(0);
        dock.head->edSmetaDate->edDate->setText(QStringLiteral("20.11.2026"));
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::No);
        dock.saveHead();
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_date FROM zv_Smeta WHERE Smeta_key = 1")).size(), 1);
        QCOMPARE(dock.head->pnlPeriod->edYear->text(), QStringLiteral("2026"));
        QCOMPARE(dock.head->pnlPeriod->cmbMonth->currentCode(), QStringLiteral("11"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("20.11.2026"));
        QVERIFY(dock.panel->tabWidget->isTabEnabled(1));
    }

    void periodAndHouseFilters()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-11-20', '1', 2);\n"
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (3, '2026-12-07', '2', 2);\n"
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (4, '2025-12-01', '9', 1);\n"
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (5, '2026-12-07', '10', 3);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        // The current period, by date and then by the numbers' figures (2 before 10).
        QCOMPARE(dock.listedKeys(), (QStringList{"1", "3", "5"}));
        QCOMPARE(dock.head->cmbList->itemText(0), QStringLiteral("05.12.2026, №1 / ул. Заречная д. 1"));
        dock.head->cmbHouse->select(QStringLiteral("2"));
        QCOMPARE(dock.listedKeys(), QStringList{"3"});
        // A new estimate of the period is proposed: its date (today in the current month) and
        // the next number of December.
        QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("11"));
        QCOMPARE(dock.head->edSmetaDate->edDate->text(),
                 defaultDocumentDate(QStringLiteral("2026"), QStringLiteral("12")).toString(QStringLiteral("dd.MM.yyyy")));
        dock.head->pnlPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("11"));
        QCOMPARE(dock.listedKeys(), QStringList{"2"});
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("30.11.2026"));
        // Choosing a house while an estimate is shown starts a new one of that house and lists
        // that house's, as with none shown.
        dock.head->pnlPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("12"));
        dock.head->cmbList->select(QStringLiteral("3"));
        QCOMPARE(dock.head->smetaKey, QStringLiteral("3"));
        dock.head->cmbHouse->select(QStringLiteral("3"));
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QCOMPARE(dock.head->cmbHouse->currentCode(), QStringLiteral("3"));
        QCOMPARE(dock.listedKeys(), QStringList{"5"});
    }

    void houseOverShownEstimate_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("taken from its list") << false;
        QTest::newRow("found by «Поиск»") << true;
    }

    // Estimate 3 shown, nothing typed: a house picked in «Дом» starts a new estimate of that
    // house without a question, the list narrowed to that house's estimates; Ok stores the new
    // estimate with it.
    void houseOverShownEstimate()
    {
        QFETCH(bool, search);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (3, '2026-12-07', '2', 2);\n"
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (5, '2026-12-07', '10', 3);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("3")));
        dock.panel->tabWidget->setCurrentIndex(0);
        QApplication::processEvents();
        {
            SmetaTest::QuestionWatch watch(QMessageBox::No);
            if (search)
                QVERIFY(SearchChoice::choose(dock.head->pbContextSearchAddress, QStringLiteral("Луговой")));
            else
                QVERIFY(RefBookTest::RefBook::pick(dock.head->cmbHouse, QStringLiteral("пр. Луговой д. 10")));
            QApplication::processEvents();
            QCOMPARE(watch.texts, QStringList());
        }
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QCOMPARE(dock.head->cmbHouse->currentCode(), QStringLiteral("3"));
        QCOMPARE(dock.listedKeys(), QStringList{"5"});
        QCOMPARE(dock.lines->smetaKey, QString());
        {
            SmetaTest::QuestionWatch watch(QMessageBox::No);
            dock.saveHead();
            QApplication::processEvents();
            QCOMPARE(watch.texts, QStringList());
        }
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT house_code FROM zv_Smeta WHERE Smeta_key NOT IN (1, 3, 5)")),
                 QStringList{"3"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT house_code FROM zv_Smeta WHERE Smeta_key = 3")), QStringList{"2"});
    }

    void houseSearch()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        DlgContextSearch *search = shownHouseSearch(dock);
        QVERIFY(search);
        QCOMPARE(search->panel->searchTable, QStringLiteral("houses"));
        emit search->panel->ContextSearchClose(QStringLiteral("2"));
        QCOMPARE(dock.head->cmbHouse->currentCode(), QStringLiteral("2"));
    }

    // The search cancelled with "Отмена" or Esc leaves the house of the estimate shown, and
    // the estimate with it.
    void houseSearchCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Esc") << true;
    }

    void houseSearchCancelled()
    {
        QFETCH(bool, escape);
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("1"));
        DlgContextSearch *search = shownHouseSearch(dock);
        QVERIFY(search);
        if (escape) {
            QTRY_VERIFY(search->panel->edSearch != nullptr);
            search->panel->edSearch->setFocus();
            QTest::keyClick(search->panel->edSearch, Qt::Key_Escape);
        } else {
            QTRY_VERIFY(search->panel->pbCancel != nullptr);
            QTest::mouseClick(search->panel->pbCancel, Qt::LeftButton);
        }
        QTRY_VERIFY(!search->isVisible());
        QCOMPARE(dock.head->cmbHouse->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.lines->smetaKey, QStringLiteral("1"));
    }

    // The lines belong to the estimate the head shows. With none (the dock opened, Esc,
    // the estimate deleted, another period or house, a new estimate typed and not saved)
    // tab «Состав» is closed, names no estimate and lists no line of the one left.
    void linesWithoutEstimateTakeNoInput_data()
    {
        QTest::addColumn<QString>("road");
        for (const char *road : {"opened", "Esc", "deleted", "next period", "another house", "new typed"})
            QTest::newRow(road) << QString::fromLatin1(road);
    }

    void linesWithoutEstimateTakeNoInput()
    {
        QFETCH(QString, road);
        SmetaDock dock;
        QVERIFY(dock.ready);
        if (road != QLatin1String("opened")) {
            QVERIFY(dock.showEstimate("1"));
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColJobNumber), QStringLiteral("KR-1"));
            dock.panel->tabWidget->setCurrentIndex(0);
            SmetaTest::QuestionWatch answerer(QMessageBox::Yes);
            if (road == QLatin1String("deleted")) {
                QTest::keyClick(dock.head->edSmetaNumber, Qt::Key_D, Qt::AltModifier);
            } else if (road == QLatin1String("next period")) {
                QTest::mouseClick(dock.head->pnlPeriod->pbNext, Qt::LeftButton);
            } else if (road == QLatin1String("another house")) {
                dock.head->cmbHouse->select(QStringLiteral("2"));
            } else {
                QTest::keyClick(dock.head->edSmetaNumber, Qt::Key_Escape);
                if (road == QLatin1String("new typed"))
                    dock.typeHead("06.12.2026", "9", "2");
            }
            QApplication::processEvents();
        }
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QVERIFY(!dock.panel->tabWidget->isTabEnabled(1));
        QVERIFY(!dock.lines->isEnabled());
        QCOMPARE(dock.lines->smetaKey, QString());
        QCOMPARE(dock.lines->cmbSmeta->currentCode(), QString());
        for (int row = 0; row < dock.table()->rowCount(); ++row)
            QCOMPARE(dock.cell(row, PanelSmetaLines::ColJobNumber), QString());
    }

    void deletionTakesTheLines()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-12-08', '2', 2);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume) VALUES (2, 2, 2, 1);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("1"));
        SmetaTest::QuestionWatch answerer(QMessageBox::Yes);
        QTest::keyClick(dock.head->edSmetaNumber, Qt::Key_D, Qt::AltModifier);
        // The question names the estimate; "Нет" is its default.
        QCOMPARE(answerer.texts, QStringList{"Удалить смету №1 от 05.12.2026 (ул. Заречная д. 1) вместе с её строками?"});
        QCOMPARE(answerer.noPreselected, QList<bool>{true});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_key FROM zv_Smeta")), QStringList{"2"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines")), QStringList{"2"});
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QVERIFY(!dock.panel->tabWidget->isTabEnabled(1));
    }

    void doubleClickShowsTheLines()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QPopTableView *list = dock.head->tblReference;
        const QRect row = list->visualRect(list->model()->index(0, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(dock.panel->tabWidget->currentIndex(), 1);
        QCOMPARE(dock.lines->smetaKey, QStringLiteral("1"));
        QCOMPARE(dock.table()->rowCount(), 1);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColJobNumber), QStringLiteral("KR-1"));
        // Back on "Шапка" the date has the focus; Esc there starts a new estimate.
        dock.panel->tabWidget->setCurrentIndex(0);
        QTest::keyClick(dock.head->edSmetaNumber, Qt::Key_Escape);
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(dock.head->edSmetaNumber->text(),
                 nextDocumentNumber(QStringLiteral("zv_Smeta"), QStringLiteral("Smeta_number"),
                                    QStringLiteral("Smeta_date"), QStringLiteral("month"), QDate::currentDate()));
        QVERIFY(!dock.panel->tabWidget->isTabEnabled(1));
    }

    // The print dialog of the head offers copies and options, no page range; cancelled,
    // it prints nothing.
    void printDialogCancelled()
    {
        QTemporaryDir folder;
        setProgramFolder(folder.path());
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("1"));
        QString title;
        bool copiesShown = false;
        bool pagesShown = true;
        QTimer::singleShot(50, [&]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QPrnDialog *>(widget); dialog && dialog->isVisible()) {
                    title = dialog->windowTitle();
                    copiesShown = dialog->edCopies->isVisible();
                    pagesShown = dialog->edStartPage->isVisible();
                    dialog->pbCancel->click();
                }
            }
        });
        QTest::mouseClick(dock.head->pbPrint, Qt::LeftButton);
        setProgramFolder(QString());
        QCOMPARE(title, QStringLiteral("Смета"));
        QVERIFY(copiesShown);
        QVERIFY(!pagesShown);
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Reports"))));
    }

    // "Печать" prints the estimate as stored: what the form or the lines hold unsaved is
    // asked about first, "Нет" preselected, and "Нет" prints nothing.
    void printAsksAboutUnsavedInput_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("head");
        QTest::addColumn<QString>("question");
        const QString estimate = QStringLiteral("«05.12.2026, №1 / ул. Заречная д. 1»");
        const QString asked = QStringLiteral(", а печатается смета, как она сохранена. Напечатать её без них?");
        QTest::newRow("nothing unsaved: the print dialog at once") << false << false << QString();
        QTest::newRow("a volume typed on «Состав»")
            << true << false
            << QStringLiteral("Изменения строк сметы %1 на вкладке «Состав» не сохранены").arg(estimate) + asked;
        QTest::newRow("the note changed") << false << true
                                          << QStringLiteral("Изменения сметы %1 не сохранены").arg(estimate) + asked;
        QTest::newRow("both")
            << true << true
            << QStringLiteral("Изменения сметы %1 и её строк на вкладке «Состав» не сохранены").arg(estimate) + asked;
    }

    void printAsksAboutUnsavedInput()
    {
        QFETCH(bool, lines);
        QFETCH(bool, head);
        QFETCH(QString, question);
        QTemporaryDir folder;
        setProgramFolder(folder.path());
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        if (lines)
            dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));
        dock.panel->tabWidget->setCurrentIndex(0);
        if (head)
            typeOver(dock.head->edComment, QStringLiteral("Исправлено"));
        // The print dialog, once it opens, is cancelled.
        PrintDialogDriver printDialog({}, true);
        SmetaTest::QuestionWatch answer(QMessageBox::No);
        QTest::mouseClick(dock.head->pbPrint, Qt::LeftButton);
        setProgramFolder(QString());
        QCOMPARE(answer.texts, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(answer.noPreselected, question.isEmpty() ? QList<bool>() : QList<bool>{true});
        QCOMPARE(!printDialog.title.isEmpty(), question.isEmpty());
        // What was typed stays.
        if (lines)
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("3"));
    }

    // "Скопировать" saves the estimate shown as a new one of its date under the next
    // number of the date's month.
    void copyTakesTheNextNumber()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-12-08', '2', 2);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("1"));
        DialogAnswerer answerer;
        dock.head->operateCopying();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_key, Smeta_number, house_code FROM zv_Smeta WHERE "
                                                "Smeta_date = '2026-12-05' ORDER BY 1")),
                 (QStringList{"1|1|1", "3|3|1"}));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("3"));
        QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("3"));
    }

    // Nothing chosen, a date and a number typed: the house chosen (a required field) or the
    // period moved with "›" proposes nothing over them, and they stay the user's input (the
    // window asks before it drops them); "Ok" stores them as typed.
    void typedDateAndNumberStay_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("house chosen") << "house";
        QTest::newRow("period moved") << "period";
    }

    void typedDateAndNumberStay()
    {
        QFETCH(QString, road);
        SmetaDock dock;
        QVERIFY(dock.ready);
        PanelSmetaHead *head = dock.head;
        QApplication::setActiveWindow(dock.window.get());
        SmetaDock::retype(head->edSmetaDate->edDate, QStringLiteral("20.12.2026"));
        SmetaDock::retype(head->edSmetaNumber, QStringLiteral("9-К"));
        DialogAnswerer answerer;
        if (road == QLatin1String("house"))
            head->cmbHouse->select(QStringLiteral("2"));
        else
            QTest::mouseClick(head->pnlPeriod->pbNext, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(head->edSmetaDate->edDate->text(), QStringLiteral("20.12.2026"));
        QCOMPARE(head->edSmetaNumber->text(), QStringLiteral("9-К"));
        answerer.queue(QMessageBox::No);
        QVERIFY(!QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(answerer.texts.size(), 1);
        head->cmbHouse->select(QStringLiteral("2"));
        dock.saveHead();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_number, house_code FROM zv_Smeta WHERE "
                                                "Smeta_date = '2026-12-20'")),
                 QStringList{"9-К|2"});
    }

    // Estimate №1 with input in its lines ("Состав") or its note, estimate №2 clicked in the
    // head's list: one question, before anything moves, naming what goes. "Нет" leaves the
    // list, the head and the lines on №1 with the input, and "Ok" stores it into №1; "Да"
    // shows №2 and its lines, nothing of the input stored.
    void anotherEstimateAsksBeforeAnythingMoves_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        const QString lines = QStringLiteral("Изменения строк сметы №1 от 05.12.2026 на вкладке «Состав» не "
                                             "сохранены. Показать другую смету и отказаться от них?");
        const QString note = QStringLiteral("Изменения сметы №1 от 05.12.2026 не сохранены. Показать другую смету "
                                            "и отказаться от них?");
        QTest::newRow("lines, Нет") << "lines" << int(QMessageBox::No) << lines;
        QTest::newRow("lines, Да") << "lines" << int(QMessageBox::Yes) << lines;
        QTest::newRow("note, Нет") << "note" << int(QMessageBox::No) << note;
        QTest::newRow("note, Да") << "note" << int(QMessageBox::Yes) << note;
    }

    void anotherEstimateAsksBeforeAnythingMoves()
    {
        QFETCH(QString, part);
        QFETCH(int, answer);
        QFETCH(QString, question);
        TESTDB_EXEC(SmetaTest::secondEstimateSql());
        SmetaDock dock;
        QVERIFY(dock.ready);
        PanelSmetaHead *head = dock.head;
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        if (part == QLatin1String("lines")) {
            dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3,5"));
            dock.panel->tabWidget->setCurrentIndex(0);
        } else {
            dock.panel->tabWidget->setCurrentIndex(0);
            head->edComment->setFocus();
            QTest::keyClick(head->edComment, Qt::Key_End, Qt::ControlModifier);
            typeText(head->edComment, QStringLiteral(" X"));
        }
        QApplication::processEvents();

        const int row = dock.listedKeys().indexOf(QStringLiteral("2"));
        QVERIFY(row >= 0);
        QStringList seen;  // the estimate of the head, of the list and of the lines at the question
        SmetaTest::QuestionWatch watch(QMessageBox::StandardButton(answer), [&]() {
            seen << head->edSmetaNumber->text() << head->cmbList->currentCode() << dock.lines->smetaKey;
        });
        const QRect cell = head->tblReference->visualRect(head->tblReference->model()->index(row, 2));
        QTest::mouseClick(head->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
        QCOMPARE(watch.texts, QStringList{question});
        QCOMPARE(seen, (QStringList{"1", "1", "1"}));

        const QString shown = answer == QMessageBox::No ? QStringLiteral("1") : QStringLiteral("2");
        QCOMPARE(head->cmbList->currentCode(), shown);
        QCOMPARE(head->tblReference->selectionModel()->selectedRows().value(0).row(),
                 dock.listedKeys().indexOf(shown));
        QCOMPARE(head->edSmetaNumber->text(), shown);
        QCOMPARE(dock.lines->smetaKey, shown);
        if (answer == QMessageBox::Yes) {
            QCOMPARE_NUMBER(
                SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 1")).value(0),
                QStringLiteral("2"));
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT comment FROM zv_Smeta WHERE Smeta_key = 1")),
                     QStringList{""});
            return;
        }
        // The input stays on №1, and "Ok" stores it there.
        DialogAnswerer none;
        if (part == QLatin1String("lines")) {
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("3,5"));
            dock.panel->tabWidget->setCurrentIndex(1);
            dock.saveLines();
            QCOMPARE_NUMBER(
                SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 1")).value(0),
                QStringLiteral("3.5"));
        } else {
            QCOMPARE(head->edComment->toPlainText(), QStringLiteral(" X"));
            dock.saveHead();
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_number, comment FROM zv_Smeta WHERE Smeta_key = 1")),
                     QStringList{"1| X"});
        }
        QCOMPARE(none.texts, QStringList());
    }

    void printRefusedWithoutEstimate()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        DialogAnswerer answerer;
        QTest::mouseClick(dock.head->pbPrint, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts, QStringList{"Не выбрана смета"});
    }

    // The head's number and note take what their columns hold, counted in characters: a
    // longer paste is refused whole with the note naming the limit, one as long as the
    // column (its last character an emoji) is stored whole, a no-break space and a line
    // separator as pasted; a note with half a character is refused naming the field.
    void headTextsStoredAsPastedOrRefusedWhole()
    {
        SmetaDock dock;
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        const auto paste = [](QWidget *field, const QString &text) {
            field->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            pasteText(field, text);
            QApplication::processEvents();
        };
        dock.head->edSmetaNumber->selectAll();
        paste(dock.head->edSmetaNumber, QString(5000, QChar(0x0416)));
        QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("1"));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("В поле помещается не больше 50 знаков"));
        QToolTip::hideText();
        paste(dock.head->edComment, QString(5000, QChar(0x0416)));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("В поле помещается не больше 500 знаков"));
        QCOMPARE(dock.head->edComment->toPlainText(), QString());

        const QString emoji = QString::fromUcs4(U"\U0001F600");
        const QString number = QString(48, QChar(0x0416)) + QStringLiteral("'") + emoji;
        const QString note = QString::fromUcs4(U"1\u00A0000,50\u2028'") + QString(489, QChar(0x0416)) + emoji;
        QCOMPARE(note.size(), 501);  // 500 characters
        dock.head->edSmetaNumber->selectAll();
        paste(dock.head->edSmetaNumber, number);
        paste(dock.head->edComment, note);
        DialogAnswerer answerer;
        dock.saveHead();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_number FROM zv_Smeta WHERE Smeta_key = 1")),
                 QStringList{number});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT comment FROM zv_Smeta WHERE Smeta_key = 1")),
                 QStringList{note});

        dock.head->edComment->selectAll();
        paste(dock.head->edComment, QStringLiteral("ЖЖ") + QChar(0xD83D));
        dock.saveHead();
        QCOMPARE(answerer.texts,
                 QStringList{"В поле «Примечание» есть половина знака (часть символа, которую нельзя сохранить). "
                             "Уберите её или введите знак заново: информация не сохранена."});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT comment FROM zv_Smeta WHERE Smeta_key = 1")),
                 QStringList{note});
    }
};

VELMORA_TEST_MAIN(TestSmetaHead)
#include "tst_db_smetahead.moc"
