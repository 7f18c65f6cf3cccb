// The status window of a request: the statuses offered after each current status with
// the executor inputs they open, what a save writes in each case, the refusal to delete
// the accepted line, the durations of the list on both databases and the line loaded as
// the current status.
#include "statusfixtures.h"
#include "usertyping.h"

#include "orderstatussql.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlError>

using StatusFixture::StatusWindow;
using StatusFixture::logLine;
using StatusFixture::storedLines;
using RefBookTest::RefBook;

class TestOrderStatus : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(StatusFixture::baseRows());
    }

    // Each current status offers its successors in order; the executor can be chosen only
    // while the current or the new status is "назначен исполнитель", and is then required.
    void transitions_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("принята") << "30022"
                                 << QStringList{"назначен исполнитель", "отказ в исполнении", "отказ заявителя"}
                                 << QStringList{"30023", "30027", "30028"};
        QTest::newRow("назначен исполнитель") << "30023"
                                              << QStringList{"в работе", "отказ в исполнении", "отказ заявителя"}
                                              << QStringList{"30024", "30027", "30028"};
        QTest::newRow("в работе") << "30024" << QStringList{"выполнение приостановлено", "завершена"}
                                  << QStringList{"30025", "30026"};
        QTest::newRow("приостановлено") << "30025"
                                        << QStringList{"назначен исполнитель", "в работе", "завершена"}
                                        << QStringList{"30023", "30024", "30026"};
        QTest::newRow("завершена") << "30026" << QStringList() << QStringList();
        QTest::newRow("отказ в исполнении") << "30027" << QStringList() << QStringList();
        QTest::newRow("отказ заявителя") << "30028" << QStringList() << QStringList();
    }

    void transitions()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, names);
        QFETCH(QStringList, codes);
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00"));
        if (current != QLatin1String("30022"))
            TESTDB_EXEC(logLine(1, 2, current, "2019-03-02", "10:00", QString(), QString(), "11"));

        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.window->windowTitle(), QStringLiteral("Статус заявки"));
        QCOMPARE(panel->lblOrderInfo->text(), StatusFixture::OrderInfo);
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), current);
        QVERIFY(!panel->cmbCurrentStatus->isEnabled());
        QCOMPARE(window.items("cmbNewStatus"), names);
        QCOMPARE(window.newStatusCodes(), codes);
        QCOMPARE(panel->cmbNewStatus->currentIndex(), -1);
        const bool assigned = current == QLatin1String("30023");
        QCOMPARE(panel->cmbWorker->isEnabled(), assigned);
        QCOMPARE(panel->cmbWorkerType->isEnabled(), assigned);
        QCOMPARE(panel->cmbWorker->property("necessary").toString(), QString());
        QVERIFY(panel->pnlDocuments->isEnabled());
        // Its context menu deletes and refreshes; a status period is not copied.
        QVERIFY(panel->actDelete && panel->actRefresh && !panel->actCopy);

        // Choosing each successor: the executor opens exactly for "назначен исполнитель",
        // where it is required.
        for (int row = 0; row < names.size(); ++row) {
            QVERIFY(window.pick("cmbNewStatus", names.at(row)));
            const bool assigning = codes.at(row) == QLatin1String("30023");
            QCOMPARE(panel->cmbWorker->isEnabled(), assigning);
            if (assigning)
                QCOMPARE(panel->cmbWorker->property("necessary").toString(), QStringLiteral("Выберите исполнителя работы"));
            QCOMPARE(panel->edNewDate->property("necessary").toString(), QStringLiteral("Введите дату нового статуса"));
        }
    }

    // The executor of a new "назначен исполнитель" line is required, and lists the brigades
    // or the employees with their professions (one without a profession by his name alone).
    void assigningNeedsExecutor()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QVERIFY(window.pick("cmbNewStatus", "назначен исполнитель"));
        window.type("edNewDate", "01.03.2019");
        window.type("edNewTime", "0930");
        QCOMPARE(window.text("edNewTime"), QStringLiteral("09:30"));
        {
            DialogAnswerer answerer;
            window.save();
            QCOMPARE(answerer.texts, QStringList{"Выберите исполнителя работы"});
        }
        QCOMPARE(storedLines().size(), 1);

        QVERIFY(window.pick("cmbWorkerType", "сотрудник"));
        QStringList employees;
        for (int row = 0; row < panel->cmbWorker->cmbComboBox->count(); ++row)
            employees << panel->cmbWorker->cmbComboBox->itemText(row);
        QCOMPARE(employees, (QStringList{"Без профессии", "Слесарь: Иванов П. С.", "Слесарь: Смирнов А. В."}));
        QVERIFY(window.pick("cmbWorkerType", "бригада"));
        panel->cmbWorker->cmbComboBox->select(QStringLiteral("2"));
        QCOMPARE(panel->cmbWorker->cmbComboBox->currentText(), QStringLiteral("Аварийная бригада"));
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedLines(), (QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|09:30||||2|"}));
        // The new line is the current status now.
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30023"));
        QCOMPARE(window.list().value(1).section('|', 5), QStringLiteral("Аварийная бригада"));
    }

    // What one save writes: the loaded line corrected, the request moved with its accepted
    // line, a line in work closed where the next one starts, a correction of the loaded line
    // kept with the new status, or only the new line.
    void saves_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("newStatus");
        QTest::addColumn<QString>("newDate");
        QTest::addColumn<QString>("newTime");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("brigade");

        const QString accepted = logLine(1, 1, "30022", "2019-03-01", "09:00");
        QTest::newRow("line corrected")
            << accepted + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1")
            << "01.03.2019" << "1045" << QString() << QString() << QString() << "Позвонить за час"
            << QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|10:45||||1|Позвонить за час"}
            << "2019-03-01|09:00" << QString();
        QTest::newRow("accepted line moves the request")
            << accepted << "02.03.2019" << "0915" << QString() << QString() << QString() << QString()
            << QStringList{"30022|2019-03-02|09:15|||||"} << "2019-03-02|09:15" << QString();
        QTest::newRow("in work closed at the next status")
            << accepted + logLine(1, 2, "30024", "2019-03-01", "10:00", QString(), QString(), QString(), "1")
            << QString() << QString() << "завершена" << "03.03.2019" << "1230" << "Работы выполнены"
            << QStringList{"30022|2019-03-01|09:00|||||",
                           "30024|2019-03-01|10:00|2019-03-03|12:30||1|Работы выполнены",
                           "30026|2019-03-03|12:30||||1|"}
            << "2019-03-01|09:00" << QString();
        QTest::newRow("in work begun before the accepted line's end, closed at the next status")
            << logLine(1, 1, "30022", "2019-03-01", "09:00", "2019-03-01", "09:40")
                   + logLine(1, 2, "30024", "2019-03-01", "09:30", QString(), QString(), QString(), "1")
            << QString() << QString() << "завершена" << "01.03.2019" << "1000" << QString()
            << QStringList{"30022|2019-03-01|09:00|2019-03-01|09:40|||", "30024|2019-03-01|09:30|2019-03-01|10:00||1|",
                           "30026|2019-03-01|10:00||||1|"}
            << "2019-03-01|09:00" << QString();
        const QString assigned =
            accepted + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11", QString(), "Ключ у соседей");
        QTest::newRow("any other: the new line only")
            << assigned << QString() << QString() << "в работе" << "02.03.2019" << "0800" << QString()
            << QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|10:00|||11||Ключ у соседей",
                           "30024|2019-03-02|08:00|||11||"}
            << "2019-03-01|09:00" << QString();
        QTest::newRow("assigned corrected, then in work")
            << assigned << "01.03.2019" << "1030" << "в работе" << "02.03.2019" << "0800"
            << "Ключ у соседей, позвонить"
            << QStringList{"30022|2019-03-01|09:00|||||", "30023|2019-03-01|10:30|||11||Ключ у соседей, позвонить",
                           "30024|2019-03-02|08:00|||11||"}
            << "2019-03-01|09:00" << QString();
        QTest::newRow("accepted corrected, then assigned: the request moves, the executor is the new line's")
            << accepted << "01.03.2019" << "0830" << "назначен исполнитель" << "01.03.2019" << "0930" << QString()
            << QStringList{"30022|2019-03-01|08:30|||||", "30023|2019-03-01|09:30||||2|"} << "2019-03-01|08:30"
            << "2";
    }

    void saves()
    {
        QFETCH(QString, lines);
        QFETCH(QString, startDate);
        QFETCH(QString, startTime);
        QFETCH(QString, newStatus);
        QFETCH(QString, newDate);
        QFETCH(QString, newTime);
        QFETCH(QString, comment);
        QFETCH(QStringList, stored);
        QFETCH(QString, request);
        QFETCH(QString, brigade);
        TESTDB_EXEC(lines);

        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        if (!startDate.isEmpty())
            window.type("edCurrentDate", startDate);
        if (!startTime.isEmpty())
            window.type("edCurrentTime", startTime);
        if (!comment.isEmpty())
            typeOver(panel->edStatusComment, comment);
        if (!newStatus.isEmpty()) {
            QVERIFY(window.pick("cmbNewStatus", newStatus));
            window.type("edNewDate", newDate);
            window.type("edNewTime", newTime);
        }
        if (!brigade.isEmpty()) {
            QVERIFY(window.pick("cmbWorkerType", "бригада"));
            panel->cmbWorker->cmbComboBox->select(brigade);
        }
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedLines(), stored);
        QCOMPARE(RefBook::value("SELECT order_date, order_time FROM ZV_Orders WHERE order_key = 1"), request);
        // The panel is cleared and the latest line loaded again.
        QCOMPARE(panel->cmbNewStatus->currentIndex(), -1);
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), stored.last().section('|', 0, 0));
    }

    // A correction of the loaded line kept with a new status is checked with it: a new
    // status that would start before the corrected start is refused, nothing is stored and
    // the input stays.
    void correctionCheckedWithTheNewStatus()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11"));
        const QStringList before = storedLines();
        StatusWindow window;
        window.type("edCurrentDate", "02.03.2019");
        window.type("edCurrentTime", "0900");
        QVERIFY(window.pick("cmbNewStatus", "в работе"));
        window.type("edNewDate", "02.03.2019");
        window.type("edNewTime", "0800");
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts,
                 QStringList{"Статус «в работе» не сохранен: он не может начинаться раньше статуса «назначен "
                             "исполнитель», начатого 02.03.2019 09:00. Укажите дату и время не раньше."});
        QCOMPARE(storedLines(), before);
        QCOMPARE(window.text("edCurrentDate"), QStringLiteral("02.03.2019"));
        QCOMPARE(window.text("edNewTime"), QStringLiteral("08:00"));
    }

    // A request's accepted line is never deleted; any other line is, and the latest line
    // left becomes the current status.
    void deletion()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QVERIFY(window.clickKey("1"));
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30022"));
        {
            DialogAnswerer answerer;
            window.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.titles, QStringList{"Ошибка"});
            QCOMPARE(answerer.texts, QStringList{"Статус 'принята' удалить нельзя!"});
        }
        QCOMPARE(storedLines().size(), 2);

        QVERIFY(window.clickKey("2"));
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer({QMessageBox::Yes});
        window.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Удалить статус «назначен исполнитель» от 01.03.2019 10:00?"});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedLines(), QStringList{"30022|2019-03-01|09:00|||||"});
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30022"));
    }

    // Bad input changes nothing: a time typed in part, a missing start.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("part of a time") << "edCurrentTime" << "12" << "Введите время в виде ЧЧ:ММ";
        QTest::newRow("no start time") << "edCurrentTime" << QString() << "Введите время начала выполнения";
        QTest::newRow("no start date") << "edCurrentDate" << QString() << "Введите дату начала выполнения";
    }

    void refusedInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00"));
        const QStringList before = storedLines();
        StatusWindow window;
        window.type(field, text);
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(storedLines(), before);
        QCOMPARE(RefBook::value("SELECT order_date, order_time FROM ZV_Orders WHERE order_key = 1"),
                 QStringLiteral("2019-03-01|09:00"));
    }

    // The duration column of the list, read on both databases.
    void durations_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("duration");
        QTest::newRow("no end") << "2019-03-01 10:00" << QString() << QString();
        QTest::newRow("0 minutes") << "2019-03-01 10:00" << "2019-03-01 10:00" << "00:00";
        QTest::newRow("2 days 2:30") << "2019-03-01 10:00" << "2019-03-03 12:30" << "2 д 02:30";
        QTest::newRow("45 days 5 minutes") << "2019-01-01 08:00" << "2019-02-15 08:05" << "1 мес 14 д 00:05";
        QTest::newRow("400 days") << "2018-01-01 00:00" << "2019-02-05 00:00" << "1 г 1 мес 4 д 00:00";
        QTest::newRow("20 days") << "2019-03-01 10:00" << "2019-03-21 10:00" << "20 д 00:00";
        QTest::newRow("19 hours 59 minutes") << "2019-03-01 04:01" << "2019-03-02 00:00" << "19:59";
        // An end before the start: no day part, the negative remainders after a "0".
        QTest::newRow("end before start") << "2019-03-01 10:00" << "2019-03-01 08:30" << "0-1:0-30";
        // A time written in part elsewhere reads as no moment on both databases.
        QTest::newRow("end time in part") << "2019-03-01 10:00" << "2019-03-01 12:" << QString();
    }

    void durations()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, duration);
        TESTDB_EXEC(logLine(1, 1, "30024", start.left(10), start.mid(11), end.left(10), end.mid(11)));
        StatusWindow window;
        QCOMPARE(window.listColumn(4), QStringList{duration});
        const auto shown = [](const QString &moment) {
            return QDateTime::fromString(moment, "yyyy-MM-dd HH:mm").toString("dd.MM.yyyy HH:mm");
        };
        QCOMPARE(window.listColumn(2), QStringList{shown(start)});
        if (!duration.isEmpty())
            QCOMPARE(window.listColumn(3), QStringList{shown(end)});
        // The same rule serves a sum of minutes, as the order journal uses it.
        QCOMPARE(RefBook::value(QStringLiteral("SELECT %1 FROM (SELECT sum(%2) AS Tempo FROM ZV_Orders_log) T")
                                    .arg(orderDurationSql(QStringLiteral("Tempo")), orderLineMinutesSql())),
                 duration);
    }

    // A start or end stored without a time shows its date alone in the list, as the order
    // list and the journal show it (never an empty cell for a stored date), and the
    // deletion's question names the line by it.
    void momentsWithoutTimeShowTheirDates()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30024", "2019-03-02", QString(), "2019-03-04", QString())
                    + logLine(1, 3, "30025", "2019-03-04", QString()));
        StatusWindow window;
        QCOMPARE(window.listColumn(1), (QStringList{"3", "2", "1"}));
        QCOMPARE(window.listColumn(2), (QStringList{"04.03.2019", "02.03.2019", "01.03.2019 09:00"}));
        QCOMPARE(window.listColumn(3), (QStringList{"", "04.03.2019", ""}));
        QVERIFY(window.clickKey("3"));
        DialogAnswerer answerer({QMessageBox::No});
        window.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Удалить статус «выполнение приостановлено» от 04.03.2019?"});
        QCOMPARE(storedLines().size(), 3);
    }

    // Lines without an executor come first on both databases, then each executor's lines
    // latest first; the latest line of all is the current status, also after an earlier
    // line has been corrected.
    void latestLineStaysCurrent()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1")
                    + logLine(1, 3, "30024", "2019-03-02", "08:00", QString(), QString(), QString(), "1")
                    + logLine(1, 4, "30025", "2019-03-10", "16:00", QString(), QString(), "11")
                    + logLine(1, 5, "30024", "2019-03-11", "07:30", QString(), QString(), "11"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.listColumn(1), (QStringList{"1", "3", "2", "5", "4"}));
        QCOMPARE(window.currentKey(), QStringLiteral("5"));

        QVERIFY(window.clickKey("2"));
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30023"));
        QCOMPARE(window.text("edCurrentTime"), QStringLiteral("10:00"));
        window.type("edCurrentTime", "1015");
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT time_start FROM ZV_Orders_log WHERE line_key = 2"), QStringLiteral("10:15"));
        QCOMPARE(window.currentKey(), QStringLiteral("5"));
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30024"));
        QCOMPARE(window.items("cmbNewStatus"), (QStringList{"выполнение приостановлено", "завершена"}));
    }

    // A new status starts no earlier than the status it follows, nor before that status's
    // end when it has one: earlier, it is refused with a message, nothing is stored and the
    // input stays; at the same minute it is stored.
    void newStatusNotBeforeTheLast_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("newStatus");
        QTest::addColumn<QString>("newDate");
        QTest::addColumn<QString>("newTime");
        QTest::addColumn<QString>("refusal");

        const QString accepted = logLine(1, 1, "30022", "2019-03-01", "09:00");
        const QString inWork = accepted + logLine(1, 2, "30024", "2019-03-02", "10:00", QString(), QString(), "11");
        const QString fromInWork = QStringLiteral("Статус «завершена» не сохранен: он не может начинаться раньше "
                                                  "статуса «в работе», начатого 02.03.2019 10:00. Укажите дату и "
                                                  "время не раньше.");
        QTest::newRow("в работе, an hour before its start") << inWork << "завершена" << "02.03.2019" << "0900"
                                                            << fromInWork;
        QTest::newRow("в работе, the day before") << inWork << "завершена" << "01.03.2019" << "2300" << fromInWork;
        QTest::newRow("принята, a minute before")
            << accepted << "назначен исполнитель" << "01.03.2019" << "0859"
            << "Статус «назначен исполнитель» не сохранен: он не может начинаться раньше статуса «принята», "
               "начатого 01.03.2019 09:00. Укажите дату и время не раньше.";
        QTest::newRow("принята ended, a new status before its end")
            << logLine(1, 1, "30022", "2019-03-01", "09:00", "2019-03-01", "09:30") << "назначен исполнитель"
            << "01.03.2019" << "0915"
            << "Статус «назначен исполнитель» не сохранен: он не может начинаться раньше, чем окончился статус "
               "«принята» (01.03.2019 09:30). Укажите дату и время не раньше.";
        QTest::newRow("в работе, at its very start") << inWork << "завершена" << "02.03.2019" << "1000" << QString();
    }

    void newStatusNotBeforeTheLast()
    {
        QFETCH(QString, lines);
        QFETCH(QString, newStatus);
        QFETCH(QString, newDate);
        QFETCH(QString, newTime);
        QFETCH(QString, refusal);
        TESTDB_EXEC(lines);
        const QStringList before = storedLines();
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QVERIFY(window.pick("cmbNewStatus", newStatus));
        if (panel->cmbWorker->isEnabled()) {
            QVERIFY(window.pick("cmbWorkerType", "бригада"));
            panel->cmbWorker->cmbComboBox->select(QStringLiteral("1"));
        }
        window.type("edNewDate", newDate);
        window.type("edNewTime", newTime);
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(storedLines(), (QStringList{"30022|2019-03-01|09:00|||||",
                                                 "30024|2019-03-02|10:00|2019-03-02|10:00|11||",
                                                 "30026|2019-03-02|10:00|||11||"}));
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedLines(), before);
        QCOMPARE(RefBook::value("SELECT order_date, order_time FROM ZV_Orders WHERE order_key = 1"),
                 QStringLiteral("2019-03-01|09:00"));
        // The input stays for a correction.
        QCOMPARE(panel->cmbNewStatus->currentText(), newStatus);
        QCOMPARE(window.text("edNewTime"), newTime.left(2) + ':' + newTime.mid(2));
    }

    // The status another user added while this window was open counts as well: a new
    // status is refused naming it, although it follows the line loaded here.
    void newStatusNotBeforeAnotherUsers()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30023"));
        QVERIFY(window.pick("cmbNewStatus", "в работе"));
        window.type("edNewDate", "02.03.2019");
        window.type("edNewTime", "0800");
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery other(peer);
        QVERIFY(other.exec("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, "
                           "brigade_key) VALUES (1, 3, 30024, '2019-03-02', '12:00', 1)"));
        const QStringList before = storedLines();

        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList{"Статус «в работе» не сохранен: другой пользователь тем временем "
                                             "сохранил статус «в работе» (Сантехническая бригада), начатый 02.03.2019 "
                                             "12:00. Обновите (Alt+R)."});
        QCOMPARE(storedLines(), before);
    }

    // A line corrected keeps its place among the others: not before the status it follows,
    // not after the status that follows it, not ending before it starts. A refusal reads as
    // a new status's, stores nothing, keeps the input and the current status; the line's
    // own place, at its neighbour's very minute, is stored.
    void correctionKeepsItsPlace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");

        const QString before = QStringLiteral("Статус «назначен исполнитель» не сохранен: он не может начинаться "
                                              "раньше статуса «принята», начатого 01.03.2019 09:00. Укажите дату и "
                                              "время не раньше.");
        QTest::newRow("current, the day before its predecessor") << "2" << "edCurrentDate" << "28.02.2019" << before
                                                                 << QString();
        QTest::newRow("current, a minute before its predecessor") << "2" << "edCurrentTime" << "0859" << before
                                                                  << QString();
        QTest::newRow("current, at its predecessor's minute") << "2" << "edCurrentTime" << "0900" << QString()
                                                              << "30023|2019-03-01|09:00||||1|";
        QTest::newRow("accepted, after the status that follows it")
            << "1" << "edCurrentTime" << "1001"
            << "Статус «принята» не сохранен: он не может начинаться позже статуса «назначен исполнитель», начатого "
               "01.03.2019 10:00. Укажите дату и время не позже."
            << QString();
        QTest::newRow("clicked line ending before its start")
            << "2" << "edNewTime" << "0930"
            << "Статус «назначен исполнитель» не сохранен: он не может окончиться раньше, чем начался (01.03.2019 "
               "10:00). Укажите окончание не раньше начала."
            << QString();
    }

    void correctionKeepsItsPlace()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // The executor assigned, then the work begun: the second line is an older one when
        // an end is typed for it.
        const bool older = field == QLatin1String("edNewTime");
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", older ? "2019-03-01" : QString(),
                              older ? "11:00" : QString(), QString(), "1")
                    + (older ? logLine(1, 3, "30024", "2019-03-01", "11:00", QString(), QString(), QString(), "1")
                             : QString()));
        const QStringList before = storedLines();
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        const QString current = older ? QStringLiteral("3") : QStringLiteral("2");
        if (line != current)
            QVERIFY(window.clickKey(line));
        window.type(field, text);
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(storedLines().value(1), stored);
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedLines(), before);
        QCOMPARE(RefBook::value("SELECT order_date, order_time FROM ZV_Orders WHERE order_key = 1"),
                 QStringLiteral("2019-03-01|09:00"));
        // The request still stands where it stood, and the input stays for a correction.
        QCOMPARE(RefBook::value(QStringLiteral("SELECT status_key FROM %1 CUR").arg(currentStatusLines("1"))),
                 older ? QStringLiteral("30024") : QStringLiteral("30023"));
        QCOMPARE(window.currentKey(), line);
        QCOMPARE(window.text(field), text.size() == 4 ? text.left(2) + ':' + text.mid(2) : text);
    }

    // Between two programs: the status another user added after the loaded line counts as
    // it is stored now, not as this window listed it; the line is not moved past it.
    void correctionPastAnotherUsersStatus()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1"));
        StatusWindow window;
        QCOMPARE(window.currentKey(), QStringLiteral("2"));
        window.type("edCurrentTime", "1100");
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery other(peer);
        QVERIFY(other.exec("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, "
                           "brigade_key) VALUES (1, 3, 30024, '2019-03-01', '10:30', 1)"));
        const QStringList before = storedLines();

        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList{"Статус «назначен исполнитель» не сохранен: он не может начинаться позже "
                                             "статуса «в работе», начатого 01.03.2019 10:30. Укажите дату и время не "
                                             "позже."});
        QCOMPARE(storedLines(), before);
    }

    // A request with two executors (the lines of Иванов П. С. and of Смирнов А. В.): each
    // executor's lines keep their own course after the accepted line, the request standing
    // at the least of them. A line is checked against its own executor's lines alone: a
    // note corrected, an end past the other executor's start, a new status for one executor
    // before the other's latest are stored; past its own executor's next line or before the
    // line it follows, it is refused as before.
    void executorsKeepTheirOwnCourses_data()
    {
        QTest::addColumn<QString>("line");     // clicked; empty: the current line with a new status
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");     // "dd.MM.yyyy hhmm" for a moment
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");   // the line written, as storedLines() shows it

        QTest::newRow("note only")
            << "2" << "edStatusComment" << "Радиатор заменен" << QString()
            << "30024|2026-11-12|09:00|2026-11-13|16:00|11||Радиатор заменен";
        QTest::newRow("end past the other executor's start")
            << "2" << "edNewDate" << "13.11.2026 1500" << QString()
            << "30024|2026-11-12|09:00|2026-11-13|15:00|11||";
        QTest::newRow("end past its own executor's next status")
            << "2" << "edNewDate" << "13.11.2026 1700"
            << "Статус «в работе» не сохранен: он не может окончиться позже начала статуса «завершена», начатого "
               "13.11.2026 16:00. Укажите окончание не позже."
            << QString();
        QTest::newRow("new status before the other executor's latest")
            << QString() << "edNewDate" << "12.11.2026 1500" << QString() << "30024|2026-11-12|15:00|||12||";
        QTest::newRow("new status before the line it follows")
            << QString() << "edNewDate" << "12.11.2026 0855"
            << "Статус «в работе» не сохранен: он не может начинаться раньше статуса «назначен исполнитель», начатого "
               "12.11.2026 09:00. Укажите дату и время не раньше."
            << QString();
    }

    void executorsKeepTheirOwnCourses()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TESTDB_EXEC(logLine(1, 1, "30022", "2026-11-12", "08:20", "2026-11-12", "08:50")
                    + logLine(1, 2, "30024", "2026-11-12", "09:00", "2026-11-13", "16:00", "11")
                    + logLine(1, 3, "30023", "2026-11-12", "09:00", QString(), QString(), "12")
                    + logLine(1, 4, "30026", "2026-11-13", "16:00", QString(), QString(), "11"));
        const QStringList before = storedLines();
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.currentKey(), QStringLiteral("3"));
        if (line.isEmpty())
            QVERIFY(window.pick("cmbNewStatus", "в работе"));
        else
            QVERIFY(window.clickKey(line));
        if (field == QLatin1String("edStatusComment")) {
            typeOver(panel->edStatusComment, text);
        } else {
            window.type("edNewDate", text.section(' ', 0, 0));
            window.type("edNewTime", text.section(' ', 1));
        }
        DialogAnswerer answerer;
        window.save();
        if (refusal.isEmpty()) {
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
            const QStringList after = storedLines();
            QCOMPARE(after.value(line.isEmpty() ? 4 : line.toInt() - 1), stored);
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(storedLines(), before);
    }

    // A save that corrects a line and adds a status, or corrects a line's end, is checked as
    // the lines will stand after it, with what another user stored meanwhile: the line in
    // work moved before the suspension it follows, a line ending after the next one starts,
    // a line moved past the status another user added are refused with nothing stored and
    // the input kept; the line in work moved back and closed before its former start is
    // stored.
    void correctionAndNewStatusTogether_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");

        QTest::newRow("in work moved before the suspension, then completed")
            << "5" << "12.12.2026 1030" << "14.12.2026 1200" << QString()
            << "Статус «в работе» не сохранен: он не может начинаться раньше статуса «выполнение приостановлено», "
               "начатого 12.12.2026 11:00. Укажите дату и время не раньше."
            << QStringList();
        QTest::newRow("a line ending after the next one starts")
            << "3" << QString() << "13.12.2026 1100" << QString()
            << "Статус «в работе» не сохранен: он не может окончиться позже начала статуса «выполнение "
               "приостановлено», начатого 12.12.2026 11:00. Укажите окончание не позже."
            << QStringList();
        QTest::newRow("in work moved past another user's suspension, then completed")
            << "5" << "13.12.2026 1030" << "13.12.2026 1200"
            << "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, brigade_key) "
               "VALUES (1, 6, 30025, '2026-12-13', '10:00', 1)"
            << "Статус «завершена» не сохранен: другой пользователь тем временем сохранил статус «выполнение "
               "приостановлено» (Сантехническая бригада), начатый 13.12.2026 10:00. Обновите (Alt+R)."
            << QStringList();
        QTest::newRow("in work moved back and completed before its former start")
            << "5" << "12.12.2026 1200" << "12.12.2026 1300" << QString() << QString()
            << QStringList{"30024|2026-12-12|12:00|2026-12-12|13:00||1|", "30026|2026-12-12|13:00||||1|"};
    }

    void correctionAndNewStatusTogether()
    {
        QFETCH(QString, line);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, peer);
        QFETCH(QString, refusal);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(logLine(1, 1, "30022", "2026-12-10", "09:00")
                    + logLine(1, 2, "30023", "2026-12-10", "10:00", QString(), QString(), QString(), "1")
                    + logLine(1, 3, "30024", "2026-12-11", "08:00", "2026-12-12", "11:00", QString(), "1")
                    + logLine(1, 4, "30025", "2026-12-12", "11:00", QString(), QString(), QString(), "1")
                    + logLine(1, 5, "30024", "2026-12-13", "09:00", QString(), QString(), QString(), "1"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.currentKey(), QStringLiteral("5"));
        if (line != window.currentKey())
            QVERIFY(window.clickKey(line));
        else
            QVERIFY(window.pick("cmbNewStatus", "завершена"));
        if (!start.isEmpty()) {
            window.type("edCurrentDate", start.section(' ', 0, 0));
            window.type("edCurrentTime", start.section(' ', 1));
        }
        window.type("edNewDate", end.section(' ', 0, 0));
        window.type("edNewTime", end.section(' ', 1));
        if (!peer.isEmpty()) {
            QString error;
            QSqlDatabase other = TestDb::openPeer(QStringLiteral("other user"), &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            QSqlQuery statement(other);
            QVERIFY2(statement.exec(peer), qPrintable(statement.lastError().text()));
        }
        const QStringList before = storedLines();
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(storedLines().mid(4), stored);
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedLines(), before);
        QCOMPARE(window.currentKey(), line);
        QCOMPARE(window.text("edNewTime"), end.section(' ', 1).left(2) + ':' + end.section(' ', 1).mid(2));
    }

    // "Текущий статус" is the line the request stands at; a line clicked in the list shows
    // as that line (its status, start and end), offers no new status, and the current line
    // offers the next status with an empty start even when it has an end.
    void clickedLineShowsAsItself()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1")
                    + logLine(1, 3, "30024", "2019-03-02", "08:00", "2019-03-05", "12:00", QString(), "1")
                    + logLine(1, 4, "30025", "2019-03-05", "12:00", QString(), QString(), QString(), "1")
                    + logLine(1, 5, "30024", "2019-03-06", "09:00", "2019-03-06", "09:30", QString(), "1"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        // Caption, status, start, the second row's caption, its date and time.
        const auto shown = [&] {
            return QStringList{panel->lblCurrentStatus->text(), panel->cmbCurrentStatus->currentCode(),
                               window.text("edCurrentDate") + ' ' + window.text("edCurrentTime"),
                               panel->lblNewStatus->text(), window.text("edNewDate") + ' ' + window.text("edNewTime")}
                .join('|');
        };
        QCOMPARE(window.currentKey(), QStringLiteral("5"));
        QCOMPARE(shown(), QStringLiteral("Текущий статус|30024|06.03.2019 09:00|Новый статус| "));
        QCOMPARE(window.items("cmbNewStatus"), (QStringList{"выполнение приостановлено", "завершена"}));

        QVERIFY(window.clickKey("3"));
        QCOMPARE(shown(), QStringLiteral("Выбранный статус|30024|02.03.2019 08:00|Окончание|05.03.2019 12:00"));
        QVERIFY(!panel->cmbNewStatus->isVisibleTo(panel));
        QCOMPARE(panel->cmbNewStatus->count(), 0);
        // Its end corrected, the line is stored so; the request stays at its current line.
        window.type("edNewTime", "1130");
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(storedLines().value(2), QStringLiteral("30024|2019-03-02|08:00|2019-03-05|11:30||1|"));
        QCOMPARE(window.currentKey(), QStringLiteral("5"));
        QCOMPARE(shown(), QStringLiteral("Текущий статус|30024|06.03.2019 09:00|Новый статус| "));

        // The current line corrected keeps the end it has.
        window.type("edCurrentTime", "0905");
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(storedLines().value(4), QStringLiteral("30024|2019-03-06|09:05|2019-03-06|09:30||1|"));
    }

    // A corrected start is compared with the end of the line before it in its executor's
    // course as well: the completion moved into the work before it is refused, naming that
    // work and its end, nothing stored. A start at or after that end, a start within
    // another executor's work, a note of a line stored overlapping the one before it, and the
    // end of such a line corrected, its start kept, are stored.
    void correctionNotBeforeTheEndBefore_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("line");     // the line clicked; empty: the current one
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");   // the line afterwards

        const QString work = logLine(1, 1, "30022", "2019-03-01", "09:00")
                             + logLine(1, 2, "30024", "2019-03-01", "09:30", "2019-03-01", "12:00", "11");
        const QString completed = work + logLine(1, 3, "30026", "2019-03-01", "12:00", QString(), QString(), "11");
        const QString overlapping = work + logLine(1, 3, "30025", "2019-03-01", "10:00", "2019-03-01", "13:00", "11")
                                    + logLine(1, 4, "30024", "2019-03-01", "13:00", QString(), QString(), "11");
        const QString refusal = QStringLiteral("Статус «завершена» не сохранен: он не может начинаться раньше, чем "
                                               "окончился статус «в работе» (01.03.2019 12:00). Укажите дату и время "
                                               "не раньше.");
        QTest::newRow("completion moved into the work")
            << completed << QString() << "edCurrentTime" << "1000" << refusal << QString();
        QTest::newRow("a minute before the work ended")
            << completed << QString() << "edCurrentTime" << "1159" << refusal << QString();
        QTest::newRow("after the work ended")
            << completed << QString() << "edCurrentTime" << "1205" << QString() << "30026|2019-03-01|12:05|||11||";
        QTest::newRow("another executor's work")
            << completed + logLine(1, 4, "30023", "2019-03-01", "09:45", QString(), QString(), "12") << QString()
            << "edCurrentTime" << "1000" << QString() << "30023|2019-03-01|10:00|||12||";
        QTest::newRow("note of a line stored overlapping")
            << overlapping << "3" << "edStatusComment" << "Ждем материал" << QString()
            << "30025|2019-03-01|10:00|2019-03-01|13:00|11||Ждем материал";
        QTest::newRow("end of a line stored overlapping")
            << overlapping << "3" << "edNewTime" << "1230" << QString()
            << "30025|2019-03-01|10:00|2019-03-01|12:30|11||";
        QTest::newRow("start of a line stored overlapping, still before the end")
            << overlapping << "3" << "edCurrentTime" << "1100"
            << "Статус «выполнение приостановлено» не сохранен: он не может начинаться раньше, чем окончился статус «в "
               "работе» (01.03.2019 12:00). Укажите дату и время не раньше."
            << QString();
    }

    void correctionNotBeforeTheEndBefore()
    {
        QFETCH(QString, lines);
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TESTDB_EXEC(lines);
        const QStringList before = storedLines();
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        if (!line.isEmpty())
            QVERIFY(window.clickKey(line));
        const QString key = window.currentKey();
        if (field == QLatin1String("edStatusComment"))
            typeOver(panel->edStatusComment, text);
        else
            window.type(field, text);
        QSignalSpy changed(panel, SIGNAL(Status_changed()));
        DialogAnswerer answerer;
        window.save();
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(storedLines().value(key.toInt() - 1), stored);
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedLines(), before);
        QCOMPARE(window.text(field), text.left(2) + ':' + text.mid(2));
    }

    // The accepted line moved to a date where another request has the same number: the
    // number rule's own words at every try, nothing stored; a free date moves the request.
    void acceptedDateOntoAnotherRequestsNumber()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, client, order_time) "
                      "VALUES (3, '2019-03-05', '1', 1, 'Иванова Т. Н.', '10:00');\n");
        StatusWindow window;
        window.type("edCurrentDate", "05.03.2019");
        DialogAnswerer answerer;
        window.save();
        window.save();
        const QString taken = QStringLiteral("Наряд-заказ с таким номером и такой датой уже существует. Информация не "
                                             "сохранена!");
        QCOMPARE(answerer.texts, (QStringList{taken, taken}));
        QCOMPARE(storedLines(), QStringList{"30022|2019-03-01|09:00|||||"});
        QCOMPARE(RefBook::rows("SELECT order_key, order_date, order_number FROM ZV_Orders ORDER BY 1"),
                 (QStringList{"1|2019-03-01|1", "2|2019-03-02|2", "3|2019-03-05|1"}));
        QCOMPARE(window.text("edCurrentDate"), QStringLiteral("05.03.2019"));

        window.type("edCurrentDate", "06.03.2019");
        window.save();
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(storedLines(), QStringList{"30022|2019-03-06|09:00|||||"});
        QCOMPARE(RefBook::value("SELECT order_date, order_number FROM ZV_Orders WHERE order_key = 1"),
                 QStringLiteral("2019-03-06|1"));
    }

    // An order without status lines loads nothing and offers nothing; saving is refused.
    void emptyLog()
    {
        StatusWindow window(QStringLiteral("2"));
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.list(), QStringList());
        QCOMPARE(panel->cmbCurrentStatus->currentIndex(), -1);
        QCOMPARE(panel->cmbNewStatus->count(), 0);
        QVERIFY(!panel->pnlDocuments->isEnabled());
        window.type("edCurrentDate", "02.03.2019");
        window.type("edCurrentTime", "1100");
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(storedLines(2), QStringList());
    }

    // The executor's "..." opens the brigades or the personnel book at the chosen executor;
    // saved there, the executor comes back chosen under its new name.
    void executorButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("brigade") << "бригада" << "1" << "edBrigadeName" << "Сантехническая бригада №1"
                                 << "Сантехническая бригада №1";
        QTest::newRow("employee") << "сотрудник" << "11" << "edElementName" << "Иванов Пётр Сергеевич"
                                  << "Слесарь: Иванов Пётр Сергеевич";
    }

    void executorButton()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const bool brigade = kind == QStringLiteral("бригада");
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), brigade ? QString() : code,
                              brigade ? code : QString()));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(panel->cmbWorkerType->currentText(), kind);
        QCOMPARE(panel->cmbWorker->cmbComboBox->currentCode(), code);
        DialogAnswerer answerer;
        QTest::mouseClick(panel->cmbWorker->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        QWidget *opened = QApplication::activeWindow();
        QVERIFY(opened && opened != window.window);
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()),
                 QString::fromLatin1(brigade ? "DlgZvBrigades" : "DlgZvJobTicketElements"));
        RefBook book([opened](QWidget *, const QString &, bool) { return qobject_cast<QModMainWindow *>(opened); });
        QCOMPARE(book.currentKey(), code);
        book.type(field, name);
        book.save();
        QTRY_VERIFY(book.window.isNull());
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(panel->cmbWorker->cmbComboBox->currentText(), shown);
        QCOMPARE(panel->cmbWorker->cmbComboBox->currentCode(), code);
    }

    // Esc in the window clears it and loads the current status again; over a time typed it
    // asks first, "Нет" keeping the time and the line, "Да" going on.
    void escapeReloads()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11"));
        StatusWindow window;
        QVERIFY(window.clickKey("1"));
        window.type("edCurrentTime", "1111");
        const QString typed = window.text("edCurrentTime");
        {
            DialogAnswerer answerer({QMessageBox::No});
            window.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts, QStringList{QAbstractBasePanel::clearingQuestion()});
        }
        QCOMPARE(window.currentKey(), QStringLiteral("1"));
        QCOMPARE(window.text("edCurrentTime"), typed);
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            window.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(window.currentKey(), QStringLiteral("2"));
        QCOMPARE(window.text("edCurrentTime"), QStringLiteral("10:00"));
        QCOMPARE(storedLines().first(), QStringLiteral("30022|2019-03-01|09:00|||||"));
    }

    // A line clicked in the list and given another executor leaves its course and joins
    // another: refused when a line of the course it leaves would follow a status it may not
    // (the painters' «в работе» right after «принята»), naming that line; stored as it is
    // when both courses stay in their order. Brigades and employees alike.
    void correctedExecutorKeepsCourses_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("executor");
        QTest::addColumn<QString>("refusal");
        const QString course = logLine(1, 1, "30022", "2019-03-01", "09:00")
                               + logLine(1, 2, "30023", "2019-03-01", "10:00", {}, {}, {}, "1")
                               + logLine(1, 3, "30024", "2019-03-01", "11:00", "2019-03-01", "12:00", {}, "1")
                               + logLine(1, 4, "30025", "2019-03-01", "12:00", {}, {}, {}, "1")
                               + logLine(1, 5, "30024", "2019-03-01", "13:00", {}, {}, {}, "1");
        QTest::newRow("brigade, its course goes on")
            << course << "бригада" << "2"
            << "Статус «назначен исполнитель» не сохранен: после исправления статус «в работе» (Сантехническая "
               "бригада), начатый 01.03.2019 11:00, следовал бы за статусом «принята», начатым 01.03.2019 09:00, а "
               "следовать за ним он не может.";
        const QString employees = logLine(1, 1, "30022", "2019-03-01", "09:00")
                                  + logLine(1, 2, "30023", "2019-03-01", "10:00", {}, {}, "11")
                                  + logLine(1, 3, "30024", "2019-03-01", "11:00", {}, {}, "11");
        QTest::newRow("employee, his course goes on")
            << employees << "сотрудник" << "12"
            << "Статус «назначен исполнитель» не сохранен: после исправления статус «в работе» (Иванов П. С.), "
               "начатый 01.03.2019 11:00, следовал бы за статусом «принята», начатым 01.03.2019 09:00, а следовать "
               "за ним он не может.";
        QTest::newRow("brigade, the line is its course")
            << QString(logLine(1, 1, "30022", "2019-03-01", "09:00")
                       + logLine(1, 2, "30023", "2019-03-01", "10:00", {}, {}, {}, "1"))
            << "бригада" << "2" << QString();
        // The course it joins is checked also when the course it leaves has nothing before
        // it (the first line of its executor): it would follow the other's latest line.
        const QString ended = logLine(1, 1, "30022", "2019-03-01", "08:00")
                              + logLine(1, 2, "30023", "2019-03-01", "13:00", {}, {}, "11")
                              + logLine(1, 3, "30023", "2019-03-01", "09:00", {}, {}, "12")
                              + logLine(1, 4, "30024", "2019-03-01", "10:00", "2019-03-01", "12:00", "12")
                              + logLine(1, 5, "30026", "2019-03-01", "12:00", {}, {}, "12");
        QTest::newRow("employee, joins a course that has ended")
            << ended << "сотрудник" << "12"
            << "Статус «назначен исполнитель» не сохранен: после исправления он следовал бы за статусом «завершена» "
               "(Смирнов А. В.), начатый 01.03.2019 12:00, а следовать за ним он не может.";
        const QString inWork = logLine(1, 1, "30022", "2019-03-01", "08:00")
                               + logLine(1, 2, "30023", "2019-03-01", "13:00", {}, {}, {}, "2")
                               + logLine(1, 3, "30023", "2019-03-01", "09:00", {}, {}, {}, "1")
                               + logLine(1, 4, "30024", "2019-03-01", "10:00", {}, {}, {}, "1");
        QTest::newRow("brigade, joins after an open «в работе»")
            << inWork << "бригада" << "1"
            << "Статус «назначен исполнитель» не сохранен: после исправления он следовал бы за статусом «в работе» "
               "(Сантехническая бригада), начатый 01.03.2019 10:00, а следовать за ним он не может.";
        // A course it may follow takes it.
        const QString suspended = logLine(1, 1, "30022", "2019-03-01", "08:00")
                                  + logLine(1, 2, "30023", "2019-03-01", "13:00", {}, {}, "11")
                                  + logLine(1, 3, "30023", "2019-03-01", "09:00", {}, {}, "12")
                                  + logLine(1, 4, "30024", "2019-03-01", "10:00", "2019-03-01", "12:00", "12")
                                  + logLine(1, 5, "30025", "2019-03-01", "12:00", {}, {}, "12");
        QTest::newRow("employee, joins a suspended course")
            << suspended << "сотрудник" << "12" << QString();
    }

    void correctedExecutorKeepsCourses()
    {
        QFETCH(QString, lines);
        QFETCH(QString, kind);
        QFETCH(QString, executor);
        QFETCH(QString, refusal);
        TESTDB_EXEC(lines);
        const QStringList before = storedLines();
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QVERIFY(window.clickKey("2"));
        QVERIFY(panel->cmbWorker->isEnabled());
        QVERIFY(window.pick("cmbWorkerType", kind));
        panel->cmbWorker->cmbComboBox->select(executor);
        QCOMPARE(panel->cmbWorker->cmbComboBox->currentCode(), executor);
        DialogAnswerer answerer;
        window.save();
        if (!refusal.isEmpty()) {
            QVERIFY2(answerer.texts == QStringList{refusal}, qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(storedLines(), before);
            return;
        }
        QCOMPARE(answerer.texts, QStringList());
        const QString worker = kind == QStringLiteral("сотрудник") ? executor : QString();
        const QString brigade = kind == QStringLiteral("бригада") ? executor : QString();
        QCOMPARE(storedLines().value(1), QStringLiteral("30023|2019-03-01|%1|||%2|%3|")
                                             .arg(before.value(1).section(QLatin1Char('|'), 2, 2), worker, brigade));
    }

    // A line whose executor is gone from its book is listed, its executor marked as not in
    // the list; a note corrected keeps the executor as stored, and the line can be deleted.
    void executorGoneIsShown()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", {}, {}, {}, "99"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.listColumn(5).value(1), QStringLiteral("нет в списке"));
        QVERIFY(window.clickKey("2"));
        QVERIFY(panel->cmbWorker->cmbComboBox->showsUnlistedCode());
        QCOMPARE(panel->cmbWorker->cmbComboBox->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
        typeOver(panel->edStatusComment, QStringLiteral("Бригада расформирована"));
        {
            DialogAnswerer answerer;
            window.save();
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(storedLines().value(1), QStringLiteral("30023|2019-03-01|10:00||||99|Бригада расформирована"));
        QVERIFY(window.clickKey("2"));
        DialogAnswerer yes({QMessageBox::Yes});
        panel->cmbNewStatus->setFocus();
        window.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(storedLines(), QStringList{"30022|2019-03-01|09:00|||||"});
    }
};

VELMORA_TEST_MAIN(TestOrderStatus)
#include "tst_db_orderstatus.moc"
