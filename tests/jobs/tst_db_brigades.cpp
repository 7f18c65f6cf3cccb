// The brigades book: a brigade's head and its members, saved together by the head's
// "Ok"; texts stored exactly, the description cut or empty, the clearing by where the
// focus is, the deletion with its members and its refusal, and the window opened for
// one brigade from a combo.
#include "jobsfixtures.h"
#include "jobstesting.h"
#include "otherwriter.h"
#include "questionanswer.h"
#include "usertyping.h"

#include "dlgzvbrigades.h"
#include "panelzvbrigadelines.h"
#include "panelzvbrigades.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

BookSpec brigadesSpec()
{
    BookSpec spec = bookSpec(makeWindow<DlgZvBrigades>, QStringLiteral("ZV_Brigades"), QStringLiteral("Brigade_key"),
                             QStringLiteral("Brigade_name"));
    spec.questionColumn = 0;
    return spec;
}

PanelZvBrigades *brigades(RefBook &book)
{
    return qobject_cast<PanelZvBrigades *>(book.panel);
}

QStringList members(RefBook &book)
{
    return columnOf(brigades(book)->brigadeLines->tblReference, 3);
}

QStringList storedLines()
{
    return RefBook::rows("SELECT line_key, Brigade_key, element_key FROM zv_Brigade_lines ORDER BY 1");
}

} // namespace

class TestBrigades : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertElements());
        TESTDB_EXEC("INSERT INTO ZV_Brigades (Brigade_key, Brigade_name, Comment) VALUES (1, 'Кровельная', 'Кровли');\n"
                    "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name, Comment) VALUES (2, 'Малярная', NULL);\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 1, 6);\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (2, 2, 7);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void chosenBrigadeShowsMembers()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        QCOMPARE(book.window->windowTitle(), QStringLiteral("Бригады"));
        QCOMPARE(book.list(), (QStringList{"Кровельная|1|Кровли", "Малярная|2|"}));
        QVERIFY(!brigades(book)->brigadeLines->isEnabled());
        QVERIFY(book.clickKey("1"));
        QCOMPARE(book.text("edBrigadeName"), QStringLiteral("Кровельная"));
        QCOMPARE(brigades(book)->edComment->toPlainText(), QStringLiteral("Кровли"));
        QVERIFY(brigades(book)->brigadeLines->isEnabled());
        QCOMPARE(members(book), QStringList{"Иванов Пётр"});
        QCOMPARE(brigades(book)->brigadeLines->cmbWorker->cmbComboBox->count(), 2);
    }

    // A chosen employee with no member row chosen joins the brigade under the largest
    // line key of all brigades plus one; with a member row chosen, that row changes.
    void memberSaved_data()
    {
        QTest::addColumn<QString>("chosenLine");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("new member") << "" << QStringList{"1|1|6", "2|2|7", "3|1|7"};
        QTest::newRow("changed member") << "1" << QStringList{"1|1|7", "2|2|7"};
    }

    void memberSaved()
    {
        QFETCH(QString, chosenLine);
        QFETCH(QStringList, lines);
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        if (!chosenLine.isEmpty()) {
            QVERIFY(clickRow(memberPanel->tblReference, 1, chosenLine));
            QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QStringLiteral("6"));
        }
        QVERIFY(choose(memberPanel->cmbWorker->cmbComboBox, "Петров Иван"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT line_key, Brigade_key, element_key FROM zv_Brigade_lines ORDER BY 1"), lines);
        // The brigade is shown again with its members, the member editor empty.
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(members(book).size(), lines.size() - 1);
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QString());
    }

    // A member deleted, by the members' "Удалить" or by Alt+D where the members are, after
    // a question naming him and his brigade ("Нет" preselected, and then nothing changes):
    // his row goes, the form no longer shows him, and the brigade's next "Ok" does not
    // bring him back. The brigade stays.
    void memberDeleted_data()
    {
        QTest::addColumn<bool>("altD");
        QTest::newRow("context action") << false;
        QTest::newRow("Alt+D") << true;
    }

    void memberDeleted()
    {
        QFETCH(bool, altD);
        TESTDB_EXEC("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 1, 7);\n");
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QVERIFY(clickRow(memberPanel->tblReference, 1, "1"));
        const auto remove = [&]() {
            if (altD)
                book.press(Qt::Key_D, Qt::AltModifier);
            else
                memberPanel->actDelete->trigger();
        };
        const QString question = QStringLiteral("Удалить сотрудника «Иванов Пётр» из состава бригады «Кровельная»?");

        AskedQuestion asked = answerQuestion(remove, false);
        QCOMPARE(asked.text, question);
        QVERIFY(asked.noPreselected);
        QCOMPARE(storedLines(), (QStringList{"1|1|6", "2|2|7", "3|1|7"}));
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QStringLiteral("6"));

        // The window gets its activation back, which the offscreen platform does not give.
        QApplication::setActiveWindow(book.window);
        QApplication::processEvents();
        asked = answerQuestion(remove, true);
        QCOMPARE(asked.text, question);
        QCOMPARE(storedLines(), (QStringList{"2|2|7", "3|1|7"}));
        QCOMPARE(members(book), QStringList{"Петров Иван"});
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QString());
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentText(), QString());

        DialogAnswerer others;
        book.save();
        QCOMPARE(others.texts, QStringList());
        QCOMPARE(storedLines(), (QStringList{"2|2|7", "3|1|7"}));
        QCOMPARE(members(book), QStringList{"Петров Иван"});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM ZV_Brigades"), QStringLiteral("2"));
    }

    // A member naming an employee that is not there (an earlier release deleted him) is
    // listed, marked as a drop-down marks a code it does not hold, in the list and in his
    // field; the brigade's "Ok" keeps him as he is, and he can be given another employee or
    // deleted.
    void memberOfMissingEmployee_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("kept") << 0 << QStringList{"1|1|6", "2|2|7", "3|1|99"}
                              << QStringList{"Иванов Пётр", "нет в списке"};
        QTest::newRow("another employee") << 1 << QStringList{"1|1|6", "2|2|7", "3|1|7"}
                                          << QStringList{"Иванов Пётр", "Петров Иван"};
        QTest::newRow("deleted") << 2 << QStringList{"1|1|6", "2|2|7"} << QStringList{"Иванов Пётр"};
    }

    void memberOfMissingEmployee()
    {
        QFETCH(int, action);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, shown);
        TESTDB_EXEC("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 1, 99);\n");
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QCOMPARE(members(book), (QStringList{"Иванов Пётр", "нет в списке"}));
        QVERIFY(clickRow(memberPanel->tblReference, 1, "3"));
        QPopComboBox *worker = memberPanel->cmbWorker->cmbComboBox;
        QCOMPARE(worker->currentCode(), QStringLiteral("99"));
        QVERIFY(worker->showsUnlistedCode());
        QCOMPARE(worker->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
        DialogAnswerer answerer({QMessageBox::Yes});
        if (action == 2) {
            memberPanel->actDelete->trigger();
        } else {
            if (action == 1)
                QVERIFY(choose(worker, "Петров Иван"));
            book.save();
        }
        QCOMPARE(answerer.texts.filter("Запись не"), QStringList());
        if (action == 2)
            QCOMPARE(answerer.texts.value(0),
                     QStringLiteral("Удалить сотрудника «нет в списке» из состава бригады «Кровельная»?"));
        QCOMPARE(storedLines(), lines);
        QCOMPARE(members(book), shown);
    }

    // Another user removes the member row shown: Alt+R names him and his brigade, which
    // stays chosen and shown with the members left, none of them chosen.
    void memberDeletedMeanwhileIsNamed()
    {
        TESTDB_EXEC("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 1, 7);\n");
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QVERIFY(clickRow(memberPanel->tblReference, 1, "1"));
        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(other).exec("DELETE FROM zv_Brigade_lines WHERE line_key = 1"));

        DialogAnswerer answerer;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{"Сотрудника «Иванов Пётр» из состава бригады «Кровельная» удалил другой пользователь."});
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(book.text("edBrigadeName"), QStringLiteral("Кровельная"));
        QCOMPARE(members(book), QStringList{"Петров Иван"});
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QString());
    }

    // An employee is once in a brigade: chosen again, as a new member or into another
    // member's row, he is refused with a message before anything is written (the head's
    // typed name neither) and stays chosen; the database refuses a second row written
    // around the book.
    void workerOncePerBrigade_data()
    {
        QTest::addColumn<QString>("chosenLine");
        QTest::newRow("new member") << "";
        QTest::newRow("another member's row") << "3";
    }

    void workerOncePerBrigade()
    {
        QFETCH(QString, chosenLine);
        TESTDB_EXEC("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 1, 7);\n");
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        if (!chosenLine.isEmpty())
            QVERIFY(clickRow(memberPanel->tblReference, 1, chosenLine));
        book.type("edBrigadeName", "Кровельная №1");
        QVERIFY(choose(memberPanel->cmbWorker->cmbComboBox, "Иванов Пётр"));
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Сотрудник «Иванов Пётр» уже есть в составе бригады «Кровельная»."});
        QCOMPARE(storedLines(), (QStringList{"1|1|6", "2|2|7", "3|1|7"}));
        QCOMPARE(RefBook::value("SELECT Brigade_name FROM ZV_Brigades WHERE Brigade_key = 1"),
                 QStringLiteral("Кровельная"));
        QCOMPARE(book.text("edBrigadeName"), QStringLiteral("Кровельная №1"));
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QStringLiteral("6"));

        QSqlQuery around(mainDatabase);
        QVERIFY(!around.exec("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (9, 1, 6)"));
        // In another brigade he is welcome.
        QVERIFY(around.exec("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (9, 2, 6)"));
    }

    // Another user adds the employee to the brigade after the window checked him: the
    // member's own save, inside its transaction, refuses him with the same message.
    void workerAddedMeanwhile()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QVERIFY(choose(memberPanel->cmbWorker->cmbComboBox, "Петров Иван"));
        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QSqlQuery userB(other);
        QVERIFY(userB.exec("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (9, 1, 7)"));
        memberPanel->operateSaving();
        QCOMPARE(answerer.texts, QStringList{"Сотрудник «Петров Иван» уже есть в составе бригады «Кровельная»."});
        QCOMPARE(storedLines(), (QStringList{"1|1|6", "2|2|7", "9|1|7"}));
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QStringLiteral("7"));
    }

    // The description changed with a member chosen, another user removes that member (or
    // puts another employee into his row); Alt+R, "Нет" keeps what was typed; "Ok" stores
    // neither the description nor the member, and says which member stopped the brigade.
    void memberGoneMeanwhileStopsTheBrigade_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("removed") << "DELETE FROM zv_Brigade_lines WHERE line_key = 1"
                                 << "Бригада не сохранена: сотрудника «Иванов Пётр» из её состава удалил другой "
                                    "пользователь. Обновите список."
                                 << QStringList{"2|2|7"};
        QTest::newRow("replaced") << "UPDATE zv_Brigade_lines SET element_key = 7 WHERE line_key = 1"
                                  << "Бригада не сохранена: строку сотрудника «Иванов Пётр» в её составе изменил другой "
                                     "пользователь. Обновите список."
                                  << QStringList{"1|1|7", "2|2|7"};
    }

    void memberGoneMeanwhileStopsTheBrigade()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QVERIFY(clickRow(memberPanel->tblReference, 1, "1"));
        brigades(book)->edComment->setFocus();
        typeOver(brigades(book)->edComment, "Кровли и водостоки");
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(peer).exec(other));

        DialogAnswerer answerer({QMessageBox::No});
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(brigades(book)->edComment->toPlainText(), QStringLiteral("Кровли и водостоки"));
        book.save();
        QCOMPARE(answerer.texts.mid(1), QStringList{message});
        QCOMPARE(RefBook::value("SELECT Comment FROM ZV_Brigades WHERE Brigade_key = 1"), QStringLiteral("Кровли"));
        QCOMPARE(storedLines(), lines);
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(brigades(book)->edComment->toPlainText(), QStringLiteral("Кровли и водостоки"));
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QStringLiteral("6"));
    }

    // PostgreSQL: the lock of the member chosen cannot be had as the brigade is saved (another
    // user holds the row longer than this connection waits): the save is told as failed,
    // once, in the words of that look-up; nothing is written and the input stays.
    void memberLockFailingStopsTheBrigade()
    {
        if (!TestDb::isPostgres())
            QSKIP("only a server makes a lock wait and give up");
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QVERIFY(clickRow(memberPanel->tblReference, 1, "1"));
        brigades(book)->edComment->setFocus();
        typeOver(brigades(book)->edComment, "Кровли и водостоки");
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("SET lock_timeout = '300ms'")));
        QString error;
        OtherWriter other(QStringLiteral("SELECT 1 FROM zv_Brigade_lines WHERE line_key = 1 FOR UPDATE"), 3000);
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer;
        book.save();
        QTRY_COMPARE(answerer.titles.size(), 1);
        QVERIFY2(other.finish(&error), qPrintable(error));
        QTest::qWait(100);
        QCOMPARE(answerer.titles, QStringList{"database error"});
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("SELECT 1 FROM zv_Brigade_lines")),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(RefBook::value("SELECT Comment FROM ZV_Brigades WHERE Brigade_key = 1"), QStringLiteral("Кровли"));
        QCOMPARE(storedLines(), (QStringList{"1|1|6", "2|2|7"}));
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(brigades(book)->edComment->toPlainText(), QStringLiteral("Кровли и водостоки"));
    }

    void headAloneWritesNoMember()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("2"));
        book.type("edBrigadeName", "Малярно-штукатурная");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT Brigade_name FROM ZV_Brigades WHERE Brigade_key = 2"),
                 QStringLiteral("Малярно-штукатурная"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_Brigade_lines"), QStringLiteral("2"));
    }

    // A description of 1000 characters is stored whole, an empty one as NULL; both texts
    // keep quotes and percent signs exactly.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("stored");
        const QString tricky = QStringLiteral("Краска 'Люкс' %1 50%");
        QTest::newRow("quotes and percents") << tricky << tricky << tricky;
        QTest::newRow("description of 1000") << "Бригада" << QStringLiteral("ж").repeated(1000)
                                             << QStringLiteral("ж").repeated(1000);
        QTest::newRow("no description") << "Бригада" << QString() << "NULL";
    }

    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, comment);
        QFETCH(QString, stored);
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        book.type("edBrigadeName", name);
        typeOver(brigades(book)->edComment, comment);
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Brigade_name, CASE WHEN Comment IS NULL THEN 'NULL' ELSE Comment END "
                               "FROM ZV_Brigades WHERE Brigade_key = 3"),
                 QStringList{name + QLatin1Char('|') + stored});
    }

    // A longer description is refused with a message before anything is written, and
    // stays in the form for a correction.
    void longDescriptionRefused()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        const QString description = QStringLiteral("ж").repeated(1001);
        typeOver(brigades(book)->edComment, description);
        book.save();
        QCOMPARE(answerer.texts,
                 QStringList{"Поле «Описание» вмещает не более 1000 знаков, а введено 1001. Сократите текст."});
        QCOMPARE(RefBook::value("SELECT Comment FROM ZV_Brigades WHERE Brigade_key = 1"), QStringLiteral("Кровли"));
        QCOMPARE(brigades(book)->edComment->toPlainText(), description);
    }

    void nameRequired()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Введите наименование"});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM ZV_Brigades"), QStringLiteral("2"));
    }

    // Esc with the focus in the name empties the form for a new brigade; anywhere else
    // it shows the brigade last loaded again. Over typed input it asks first: "Нет" keeps
    // the input and the brigade.
    void escape()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        brigades(book)->edComment->setFocus();
        typeOver(brigades(book)->edComment, "черновик");
        {
            DialogAnswerer answerer({QMessageBox::No});
            book.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY(answerer.texts.first().contains(QStringLiteral("не сохранен")));
        }
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(brigades(book)->edComment->toPlainText(), QStringLiteral("черновик"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            book.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
        }
        // The question's box gave the window's activation back.
        QApplication::setActiveWindow(book.window);
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(brigades(book)->edComment->toPlainText(), QStringLiteral("Кровли"));
        QCOMPARE(members(book), QStringList{"Иванов Пётр"});
        brigades(book)->edBrigadeName->setFocus();
        book.press(Qt::Key_Escape);
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("edBrigadeName"), QString());
        QVERIFY(!brigades(book)->brigadeLines->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(book.panel->cmbList));
    }

    // A brigade goes with its members; one the status log of the orders names stays.
    void remove()
    {
        const BookSpec spec = brigadesSpec();
        checkDelete(spec, "1");
        QCOMPARE(RefBook::rows("SELECT line_key FROM zv_Brigade_lines"), QStringList{"2"});
    }

    void removeRefusedWhileInStatusLog()
    {
        TESTDB_EXEC("INSERT INTO ZV_Orders_log (line_key, order_key, brigade_key) VALUES (1, 1, 2);\n");
        const BookSpec spec = brigadesSpec();
        checkDeleteRefused(spec, "2", QStringLiteral("Запись не удалена: на неё ссылается журнал статусов заказов."));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_Brigade_lines"), QStringLiteral("2"));
    }

    // The employee's button opens the personnel book at the chosen employee; saved
    // there, the employee comes back chosen under the new name.
    void employeeButton()
    {
        RefBook book(makeWindow<DlgZvBrigades>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        PanelZvBrigadeLines *memberPanel = brigades(book)->brigadeLines;
        QVERIFY(choose(memberPanel->cmbWorker->cmbComboBox, "Петров Иван"));
        QTest::mouseClick(memberPanel->cmbWorker->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        auto *personnel = qobject_cast<DlgZvJobTicketElements *>(QApplication::activeWindow());
        QVERIFY(personnel);
        QCOMPARE(personnel->windowTitle(), QStringLiteral("Справочник персонала"));
        RefBook opened([personnel](QWidget *, const QString &, bool) -> QModMainWindow * { return personnel; });
        QCOMPARE(opened.currentKey(), QStringLiteral("7"));
        opened.type("edElementName", "Петров Иван Ильич");
        opened.save();
        QTRY_VERIFY(opened.window.isNull());
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentText(), QStringLiteral("Петров Иван Ильич"));
        QCOMPARE(memberPanel->cmbWorker->cmbComboBox->currentCode(), QStringLiteral("7"));
        QCOMPARE(answerer.titles, QStringList());
    }

    // Opened for one brigade from a combo, the window shows it with its members at once,
    // and closes after the save, reporting the brigade.
    void openedForOneBrigade()
    {
        RefBook book(makeWindow<DlgZvBrigades>, QStringLiteral("2"), true);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        QCOMPARE(book.currentKey(), QStringLiteral("2"));
        QTRY_COMPARE(members(book), QStringList{"Петров Иван"});
        book.type("edBrigadeName", "Малярная №2");
        book.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("2"));
        QTRY_VERIFY(book.window.isNull());
    }
};

VELMORA_TEST_MAIN(TestBrigades)
#include "tst_db_brigades.moc"
