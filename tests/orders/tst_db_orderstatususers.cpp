// Two users at the status window of one request. Both open it; one saves the next status,
// the other then saves from what the window still shows, without reading it anew: refused,
// naming what the first one stored, nothing written, the input kept; a status of another
// executor's course is not refused for it. Two programs saving a status of one request at
// the same moment: one is stored, the other refused. The request deleted by the other user
// while the window shows it: Ok and Alt+R name the request.
#include "otherwriter.h"
#include "parallelsessions.h"
#include "peerstatements.h"
#include "statusfixtures.h"
#include "usertyping.h"

#include "connectionrecovery.h"
#include "database.h"
#include "programlocale.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

using StatusFixture::StatusWindow;
using StatusFixture::logLine;
using StatusFixture::storedLines;

namespace {

// A new status chosen in the window with its start ("dd.MM.yyyy hhmm").
bool chooseNewStatus(StatusWindow &window, const QString &status, const QString &start)
{
    if (!window.pick(QStringLiteral("cmbNewStatus"), status))
        return false;
    window.type(QStringLiteral("edNewDate"), start.section(QLatin1Char(' '), 0, 0));
    window.type(QStringLiteral("edNewTime"), start.section(QLatin1Char(' '), 1));
    return true;
}

// The request of the sessions: accepted, Иванов П. С. assigned at 11:00.
QString assignedRequestSql()
{
    return StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
           + logLine(1, 2, "30023", "2019-03-01", "11:00", QString(), QString(), "11");
}

// One of two users at the same moment: the status window of request 1 showing the
// assignment; the first saves "в работе" at 12:00, the second "отказ в исполнении" at
// 13:00, both when released. Reports the messages met.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    StatusWindow window;
    const bool first = ParallelSessions::sessionIndex() == 0;
    if (!chooseNewStatus(window, first ? QStringLiteral("в работе") : QStringLiteral("отказ в исполнении"),
                         first ? QStringLiteral("01.03.2019 1200") : QStringLiteral("01.03.2019 1300"))) {
        ParallelSessions::report(QStringLiteral("no status offered"));
        return 2;
    }
    DialogAnswerer answerer;
    ParallelSessions::waitForStart();
    window.save();
    ParallelSessions::report(QStringLiteral("messages:") + answerer.texts.join(QLatin1Char(';')));
    return 0;
}

} // namespace

class TestOrderStatusUsers : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }

    // This user's window is open on the request; the other user, in a window of its own,
    // saves the next status; this user then saves the status chosen from what the window
    // still shows. The new status would not follow what is stored now (a refusal after
    // "в работе", the work completed while "в работе" stayed open, "в работе" closed after
    // the completion began): refused, naming the other user's status, nothing stored, the
    // input kept. Read anew, the window offers what follows the other user's status, and a
    // status saved then is stored, although the other user meanwhile assigned Смирнов and
    // noted something on the accepted line: another executor's course, and a note, refuse
    // nothing.
    void statusFromAWindowLeftBehind_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("other");  // the other user's new status and its start
        QTest::addColumn<QString>("ours");   // this user's, from the window left open
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("then");   // this user's status after reading anew
        QTest::addColumn<QString>("thenStored");

        const QString accepted = logLine(1, 1, "30022", "2019-03-01", "09:00");
        QTest::newRow("assigned: the other in work, this one refused execution")
            << accepted + logLine(1, 2, "30023", "2019-03-01", "11:00", QString(), QString(), "11")
            << "в работе|01.03.2019 1200" << "отказ в исполнении|01.03.2019 1300"
            << "Статус «отказ в исполнении» не сохранен: другой пользователь тем временем сохранил статус «в работе» "
               "(Иванов П. С.), начатый 01.03.2019 12:00. Обновите (Alt+R)."
            << QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|11:00|||11||",
                           "30024|2019-03-01|12:00|||11||"}
            << "завершена|01.03.2019 1400" << "30026|2019-03-01|14:00|||11||";
        QTest::newRow("suspended: the other in work again, this one completed")
            << accepted + logLine(1, 2, "30024", "2019-03-01", "10:00", "2019-03-01", "12:00", QString(), "1")
                   + logLine(1, 3, "30025", "2019-03-01", "12:00", QString(), QString(), QString(), "1")
            << "в работе|01.03.2019 1300" << "завершена|01.03.2019 1400"
            << "Статус «завершена» не сохранен: другой пользователь тем временем сохранил статус «в работе» "
               "(Сантехническая бригада), начатый 01.03.2019 13:00. Обновите (Alt+R)."
            << QStringList{"30022|2019-03-01|09:00|||||", "30024|2019-03-01|10:00|2019-03-01|12:00||1|",
                           "30025|2019-03-01|12:00||||1|", "30024|2019-03-01|13:00||||1|"}
            << "завершена|01.03.2019 1400" << "30026|2019-03-01|14:00||||1|";
        QTest::newRow("in work: the other completed, this one suspended after it")
            << accepted + logLine(1, 2, "30024", "2019-03-01", "10:00", "2019-03-01", "16:00", "11")
            << "завершена|01.03.2019 1600" << "выполнение приостановлено|01.03.2019 1700"
            << "Статус «выполнение приостановлено» не сохранен: другой пользователь тем временем сохранил статус "
               "«завершена» (Иванов П. С.), начатый 01.03.2019 16:00. Обновите (Alt+R)."
            << QStringList{"30022|2019-03-01|09:00|||||", "30024|2019-03-01|10:00|2019-03-01|16:00|11||",
                           "30026|2019-03-01|16:00|||11||"}
            << QString() << QString();
    }

    void statusFromAWindowLeftBehind()
    {
        QFETCH(QString, lines);
        QFETCH(QString, other);
        QFETCH(QString, ours);
        QFETCH(QString, refusal);
        QFETCH(QStringList, stored);
        QFETCH(QString, then);
        QFETCH(QString, thenStored);
        TESTDB_EXEC(StatusFixture::baseRows() + lines);
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        {
            StatusWindow otherWindow;
            QVERIFY(chooseNewStatus(otherWindow, other.section('|', 0, 0), other.section('|', 1)));
            DialogAnswerer answerer;
            otherWindow.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(storedLines(), stored);

        QVERIFY(chooseNewStatus(window, ours.section('|', 0, 0), ours.section('|', 1)));
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedLines(), stored);
        QCOMPARE(panel->cmbNewStatus->currentText(), ours.section('|', 0, 0));
        const QString time = ours.section('|', 1).section(' ', 1);
        QCOMPARE(window.text("edNewTime"), time.left(2) + ':' + time.mid(2));

        // Read anew: asked first, the new status being input; "Нет" keeps it. "Да": the
        // window offers what follows the other user's status.
        const QString question = QStringLiteral("Изменения в окне не сохранены. Показать то, что записано в базе "
                                                "данных, и отказаться от них?");
        answerer.queue(QMessageBox::No);
        window.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.mid(1), QStringList{question});
        QCOMPARE(panel->cmbNewStatus->currentText(), ours.section('|', 0, 0));
        QCOMPARE(window.text("edNewTime"), time.left(2) + ':' + time.mid(2));
        answerer.queue(QMessageBox::Yes);
        window.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.mid(1), (QStringList{question, question}));
        QCOMPARE(panel->cmbCurrentStatus->currentText(), other.section('|', 0, 0));
        QCOMPARE(panel->cmbNewStatus->currentIndex(), -1);
        if (then.isEmpty())
            return;
        QVERIFY(chooseNewStatus(window, then.section('|', 0, 0), then.section('|', 1)));
        QVERIFY(otherUserRuns(QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, "
                                             "time_start, worker_key) VALUES (1, 9, 30023, '2019-03-01', '13:30', 12);\n"
                                             "UPDATE ZV_Orders_log SET comment = 'Позвонить' WHERE line_key = 1")));
        window.save();
        QCOMPARE(answerer.texts.size(), 3);
        QCOMPARE(storedLines().value(stored.size() + 1), thenStored);
    }

    // Two programs save a new status of the assigned request at the same moment: one is
    // stored, the other refused naming it; nothing else is written.
    void twoProgramsAtOnce()
    {
        TESTDB_EXEC(assignedRequestSql() + ParallelSessions::slowInsertSql(QStringLiteral("ZV_Orders_log")));
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("status"), 2);
        QStringList messages;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            messages << session.lines.value(0);
        }
        const QStringList stored = storedLines();
        QCOMPARE(stored.size(), 3);
        const QString first = QStringLiteral("30024|2019-03-01|12:00|||11||");
        const bool firstStored = stored.last() == first;
        QVERIFY2(firstStored || stored.last() == QStringLiteral("30027|2019-03-01|13:00|||11||"),
                 qPrintable(stored.last()));
        const QString refused =
            firstStored ? QStringLiteral("Статус «отказ в исполнении» не сохранен: другой пользователь тем временем "
                                         "сохранил статус «в работе» (Иванов П. С.), начатый 01.03.2019 12:00. "
                                         "Обновите (Alt+R).")
                        : QStringLiteral("Статус «в работе» не сохранен: другой пользователь тем временем сохранил "
                                         "статус «отказ в исполнении» (Иванов П. С.), начатый 01.03.2019 13:00. "
                                         "Обновите (Alt+R).");
        QCOMPARE(messages, firstStored ? (QStringList{"messages:", "messages:" + refused})
                                       : (QStringList{"messages:" + refused, "messages:"}));
    }

    // This user deletes the line the window shows (Alt+D, "Да") or saves a note typed into
    // it (Ok), after the other user acted on the request's lines. A deletion that would leave
    // a line after one it cannot follow (the work in the middle of a course, the suspension
    // a hand-over to another executor followed) is refused naming that line; so is one from
    // a window whose course the other user changed since, as a save is; the line itself
    // changed or deleted meanwhile is named with what the other user did. Nothing is
    // written; a deletion the courses allow (the latest line, another executor's status
    // stored meanwhile) is done.
    void linesActedOnMeanwhile_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("line");   // clicked; empty: the current line
        QTest::addColumn<QString>("other");  // the other user's statements
        QTest::addColumn<bool>("deletion");  // Alt+D, else a note and Ok
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");  // the lines afterwards

        const QString accepted = logLine(1, 1, "30022", "2019-03-01", "09:00");
        const QString assigned = accepted + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11");
        const QString worked = assigned + logLine(1, 3, "30024", "2019-03-01", "11:00", QString(), QString(), "11");
        const QStringList assignedStored{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|10:00|||11||"};
        const QStringList workedStored = assignedStored + QStringList{"30024|2019-03-01|11:00|||11||"};
        QTest::newRow("assigned deleted after the other stored the work")
            << assigned << QString()
            << "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, worker_key) "
               "VALUES (1, 3, 30024, '2019-03-01', '12:00', 11)"
            << true
            << "Статус «назначен исполнитель» не удален: другой пользователь тем временем сохранил статус «в работе» "
               "(Иванов П. С.), начатый 01.03.2019 12:00. Обновите (Alt+R)."
            << assignedStored + QStringList{"30024|2019-03-01|12:00|||11||"};
        QTest::newRow("the work between the assignment and the completion")
            << logLine(1, 1, "30022", "2019-03-01", "09:00")
                   + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11")
                   + logLine(1, 3, "30024", "2019-03-01", "11:00", "2019-03-01", "14:00", "11")
                   + logLine(1, 4, "30026", "2019-03-01", "14:00", QString(), QString(), "11")
            << "3" << QString() << true
            << "Статус «в работе» не удален: без него статус «завершена», начатый 01.03.2019 14:00, следовал бы за "
               "статусом «назначен исполнитель», начатым 01.03.2019 10:00, а следовать за ним он не может."
            << assignedStored
                   + QStringList{"30024|2019-03-01|11:00|2019-03-01|14:00|11||", "30026|2019-03-01|14:00|||11||"};
        QTest::newRow("the suspension a hand-over followed")
            << accepted + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1")
                   + logLine(1, 3, "30024", "2019-03-01", "11:00", "2019-03-01", "12:00", QString(), "1")
                   + logLine(1, 4, "30025", "2019-03-01", "12:00", QString(), QString(), QString(), "1")
                   + logLine(1, 5, "30023", "2019-03-01", "13:00", QString(), QString(), "11")
            << "4" << QString() << true
            << "Статус «выполнение приостановлено» не удален: без него статус «назначен исполнитель», начатый "
               "01.03.2019 13:00, следовал бы за статусом «в работе», начатым 01.03.2019 11:00, а следовать за ним он "
               "не может."
            << QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|10:00||||1|",
                           "30024|2019-03-01|11:00|2019-03-01|12:00||1|", "30025|2019-03-01|12:00||||1|",
                           "30023|2019-03-01|13:00|||11||"};
        QTest::newRow("the latest line, another executor's status stored meanwhile")
            << worked << QString()
            << "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, brigade_key) "
               "VALUES (1, 4, 30023, '2019-03-01', '11:30', 2)"
            << true << QString()
            << assignedStored + QStringList{"30023|2019-03-01|11:30||||2|"};
        const QString changed = QStringLiteral("UPDATE ZV_Orders_log SET time_start = '11:05', comment = 'Позже' "
                                               "WHERE line_key = 3");
        const QStringList changedStored = assignedStored + QStringList{"30024|2019-03-01|11:05|||11||Позже"};
        QTest::newRow("the line changed: its deletion refused")
            << worked << QString() << changed << true
            << "Статус «в работе», начатый 01.03.2019 11:00, не удален: другой пользователь тем временем изменил его "
               "(начало: 01.03.2019 11:05, примечание). Обновите (Alt+R)."
            << changedStored;
        QTest::newRow("the line changed: its note refused")
            << worked << QString() << changed << false
            << "Статус «в работе», начатый 01.03.2019 11:00, не сохранен: другой пользователь тем временем изменил его "
               "(начало: 01.03.2019 11:05, примечание). Обновите (Alt+R)."
            << changedStored;
        QTest::newRow("the line given another executor: its note refused")
            << worked << QString() << "UPDATE ZV_Orders_log SET worker_key = NULL, brigade_key = 1 WHERE line_key = 3"
            << false
            << "Статус «в работе», начатый 01.03.2019 11:00, не сохранен: другой пользователь тем временем изменил его "
               "(исполнитель: Сантехническая бригада). Обновите (Alt+R)."
            << assignedStored + QStringList{"30024|2019-03-01|11:00||||1|"};
        QTest::newRow("the line deleted: its deletion refused")
            << worked << QString() << "DELETE FROM ZV_Orders_log WHERE line_key = 3" << true
            << "Статус «в работе», начатый 01.03.2019 11:00, не удален: другой пользователь тем временем удалил его. "
               "Обновите (Alt+R)."
            << assignedStored;
        QTest::newRow("the line deleted: its note refused")
            << worked << QString() << "DELETE FROM ZV_Orders_log WHERE line_key = 3" << false
            << "Статус «в работе», начатый 01.03.2019 11:00, не сохранен: другой пользователь тем временем удалил его. "
               "Обновите (Alt+R)."
            << assignedStored;
    }

    void linesActedOnMeanwhile()
    {
        QFETCH(QString, lines);
        QFETCH(QString, line);
        QFETCH(QString, other);
        QFETCH(bool, deletion);
        QFETCH(QString, refusal);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(StatusFixture::baseRows() + lines);
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        if (!line.isEmpty())
            QVERIFY(window.clickKey(line));
        const QString shown = window.currentKey();
        const QString question = QStringLiteral("Удалить статус «%1» от %2?")
                                     .arg(panel->cmbCurrentStatus->currentText(),
                                          window.text("edCurrentDate") + ' ' + window.text("edCurrentTime"));
        if (!deletion)
            typeOver(panel->edStatusComment, QStringLiteral("Позвонить"));
        if (!other.isEmpty())
            QVERIFY(otherUserRuns(other));
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer({QMessageBox::Yes});
        if (deletion) {
            panel->cmbNewStatus->setFocus();
            window.press(Qt::Key_D, Qt::AltModifier);
        } else {
            window.save();
        }
        QStringList told = refusal.isEmpty() ? QStringList() : QStringList{refusal};
        if (deletion)
            told.prepend(question);
        QCOMPARE(answerer.texts, told);
        QCOMPARE(storedLines(), stored);
        QCOMPARE(changed.count(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty())
            return;
        QCOMPARE(window.currentKey(), shown);
        if (!deletion)
            QCOMPARE(panel->edStatusComment->toPlainText(), QStringLiteral("Позвонить"));
    }

    // A line clicked while its read fails (the other user has the table away a moment): the
    // form still shows the line it showed, and so does the list; Ok writes that line and
    // Alt+D names it, the line clicked stays as stored.
    void lineWhoseReadFailed()
    {
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30024", "2019-03-01", "10:00", "2019-03-01", "12:00", "11")
                    + logLine(1, 3, "30026", "2019-03-01", "12:00", QString(), QString(), "11"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.currentKey(), QStringLiteral("3"));
        QVERIFY(otherUserRuns("ALTER TABLE ZV_Orders_log RENAME TO zv_orders_log_away"));
        {
            DialogAnswerer answerer;
            window.clickKey("2");
            QTRY_VERIFY(!answerer.titles.isEmpty());
        }
        QVERIFY(otherUserRuns("ALTER TABLE zv_orders_log_away RENAME TO ZV_Orders_log"));
        QCOMPARE(window.currentKey(), QStringLiteral("3"));
        QCOMPARE(panel->tblReference->currentIndex().row(), panel->cmbList->currentIndex());
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30026"));

        typeOver(panel->edStatusComment, QStringLiteral("Принято жильцом"));
        DialogAnswerer answerer({QMessageBox::No});
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(storedLines(), (QStringList{"30022|2019-03-01|09:00|||||",
                                             "30024|2019-03-01|10:00|2019-03-01|12:00|11||",
                                             "30026|2019-03-01|12:00|||11||Принято жильцом"}));
        panel->cmbNewStatus->setFocus();
        window.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Удалить статус «завершена» от 01.03.2019 12:00?"});
        QCOMPARE(storedLines().size(), 3);
    }

    // The request's name in a refusal is the request as stored when the window last met it:
    // moved by the other user, then deleted, it is named with its new date.
    void requestNamedAsLastRead()
    {
        TESTDB_EXEC(assignedRequestSql());
        StatusWindow window;
        QVERIFY(otherUserRuns("UPDATE ZV_Orders SET order_date = '2019-03-04' WHERE order_key = 1"));
        // A save refused for its own reason reads the request as it stands.
        QVERIFY(chooseNewStatus(window, "в работе", "01.03.2019 1000"));
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(otherUserRuns("DELETE FROM ZV_Orders_log WHERE order_key = 1;\nDELETE FROM ZV_Orders WHERE order_key = 1"));
        window.type("edNewTime", "1200");
        window.save();
        QCOMPARE(answerer.texts.mid(1),
                 QStringList{"Статус не сохранен: заявку № 1 от 04.03.2019 удалил другой пользователь."});
    }

    // The executor chosen for "назначен исполнитель", or that status itself, deleted by the
    // other user before Ok or at the same moment (committed while the save waits): nothing is
    // stored, the refusal names what is gone, the input stays.
    void executorDeletedMeanwhile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("sameMoment");
        QTest::addColumn<QString>("named");
        QTest::newRow("employee, before Ok") << "сотрудник" << "11"
                                             << "DELETE FROM zv_job_ticket_elements WHERE element_key = 11" << false
                                             << "сотрудника «Слесарь: Иванов П. С.»";
        QTest::newRow("brigade, at the same moment") << "бригада" << "2"
                                                     << "DELETE FROM ZV_Brigades WHERE Brigade_key = 2" << true
                                                     << "бригаду «Аварийная бригада»";
        QTest::newRow("the new status, before Ok") << "сотрудник" << "11"
                                                   << "DELETE FROM Internal_Lists WHERE Internal_List_Key = 30023"
                                                   << false << "статус «назначен исполнитель»";
        QTest::newRow("the new status, at the same moment")
            << "бригада" << "2" << "DELETE FROM Internal_Lists WHERE Internal_List_Key = 30023" << true
            << "статус «назначен исполнитель»";
    }

    void executorDeletedMeanwhile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, deletion);
        QFETCH(bool, sameMoment);
        QFETCH(QString, named);
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00"));
        const QStringList before = storedLines();
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QVERIFY(chooseNewStatus(window, "назначен исполнитель", "01.03.2019 1000"));
        QVERIFY(window.pick("cmbWorkerType", kind));
        panel->cmbWorker->cmbComboBox->select(code);
        QCOMPARE(panel->cmbWorker->cmbComboBox->currentCode(), code);
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { window.save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Запись не сохранена: другой пользователь удалил %1. "
                                                            "Обновите список и выберите другое значение.")
                                                 .arg(named)});
        QCOMPARE(storedLines(), before);
        QCOMPARE(panel->cmbNewStatus->currentText(), QStringLiteral("назначен исполнитель"));
    }

    // The other user deletes the request the window shows: Ok and Alt+D are refused naming
    // the request, and Alt+R tells the request deleted, not its line.
    void requestDeletedMeanwhile()
    {
        TESTDB_EXEC(assignedRequestSql());
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QVERIFY(chooseNewStatus(window, "в работе", "01.03.2019 1200"));
        QVERIFY(otherUserRuns("DELETE FROM ZV_Orders_log WHERE order_key = 1;\nDELETE FROM ZV_Orders WHERE order_key = 1"));

        DialogAnswerer answerer({QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok});
        window.save();
        QCOMPARE(answerer.texts, QStringList{"Статус не сохранен: заявку № 1 от 01.03.2019 удалил другой пользователь."});
        QCOMPARE(storedLines(), QStringList());
        panel->cmbNewStatus->setFocus();
        window.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts.mid(1), (QStringList{"Удалить статус «назначен исполнитель» от 01.03.2019 11:00?",
                                                     "Статус не удален: заявку № 1 от 01.03.2019 удалил другой "
                                                     "пользователь."}));
        window.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.mid(3),
                 (QStringList{"Изменения в окне не сохранены. Показать то, что записано в базе данных, и отказаться "
                              "от них?",
                              "Заявку № 1 от 01.03.2019 удалил другой пользователь."}));
        QCOMPARE(window.list(), QStringList());
        QCOMPARE(panel->cmbCurrentStatus->currentIndex(), -1);
    }

    // A database whose administrator made REPEATABLE READ its default. This user corrects
    // the start of «завершена» while the other user, holding the request, gives the «в
    // работе» before it a later end: the save waits for the other's commit and then sees
    // that end, as at the server's usual default, and is refused.
    void correctionSeesTheEndCommittedWhileItWaited()
    {
        if (!TestDb::isPostgres())
            QSKIP("a matter of the server's isolation");
        TESTDB_EXEC(QStringLiteral("ALTER DATABASE %1 SET default_transaction_isolation = 'repeatable read'")
                        .arg(mainDatabase.databaseName()));
        QString error;
        QVERIFY2(reopenConnection(mainDatabase, &error), qPrintable(error));
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30024", "2019-03-01", "10:00", "2019-03-01", "11:00", "11")
                    + logLine(1, 3, "30026", "2019-03-01", "11:00", QString(), QString(), "11"));
        StatusWindow window;
        QCOMPARE(window.currentKey(), QStringLiteral("3"));
        window.type(QStringLiteral("edCurrentTime"), QStringLiteral("1130"));
        OtherWriter other(QStringLiteral("SELECT order_key FROM ZV_Orders WHERE order_key = 1 FOR UPDATE;\n"
                                         "UPDATE ZV_Orders_log SET time_end = '12:00' WHERE line_key = 2"),
                          1000);
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer;
        window.save();
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{"Статус «завершена» не сохранен: он не может начинаться раньше, чем "
                                             "окончился статус «в работе» (01.03.2019 12:00). Укажите дату и время "
                                             "не раньше."});
        QCOMPARE(storedLines(), (QStringList{"30022|2019-03-01|09:00|||||", "30024|2019-03-01|10:00|2019-03-01|12:00|11||",
                                             "30026|2019-03-01|11:00|||11||"}));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestOrderStatusUsers, runSession, useProgramLocale())
#include "tst_db_orderstatususers.moc"
