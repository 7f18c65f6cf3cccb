// The status window's line and executor as stored: the current line when a brigade's
// course and an employee's stand apart, the executor a line names kept on Ok also when the
// executor list cannot show it, and the question before another line of the log replaces
// input typed.
#include "peerstatements.h"
#include "statusfixtures.h"

#include "defaultbuttons.h"
#include "usertyping.h"

#include "orderstatussql.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QPlainTextEdit>

using StatusFixture::StatusWindow;
using StatusFixture::logLine;
using StatusFixture::storedLines;
using RefBookTest::RefBook;

namespace {

// The request's three status lines, each ended by the next; the last one (to code 12) open.
QString threeStatusLines()
{
    return logLine(1, 1, "30022", "2019-03-01", "09:00", "2019-03-01", "10:00")
           + logLine(1, 2, "30023", "2019-03-01", "10:00", "2019-03-01", "11:00", "11")
           + logLine(1, 3, "30023", "2019-03-01", "11:00", QString(), QString(), "12");
}

} // namespace

class TestOrderStatusShown : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(StatusFixture::baseRows());
    }

    // The executor a line names is saved as stored while the user leaves it: an employee
    // without a profession is listed by his name, shown in the log and the executor input,
    // and goes into the next status; an employee the other user added and set on a line
    // after the executor list was read stays the line's when its note is saved.
    void executorKeptAsStored_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("line");      // clicked; empty: the current line
        QTest::addColumn<QString>("shown");     // the executor in the log and the input
        QTest::addColumn<QString>("newStatus"); // empty: a note typed
        QTest::addColumn<QString>("stored");    // the line written

        const QString accepted = logLine(1, 1, "30022", "2019-03-01", "09:00");
        QTest::newRow("employee without a profession")
            << accepted + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "13") << QString()
            << QString() << "Без профессии" << "в работе" << "30024|2019-03-01|11:00|||13||";
        QTest::newRow("employee added and set by the other user")
            << accepted + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11")
                   + logLine(1, 3, "30024", "2019-03-01", "11:00", QString(), QString(), "11")
            << "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
               "VALUES (14, 'Кузнецов Е. Д.', 1053, 9);\n"
               "UPDATE ZV_Orders_log SET worker_key = 14 WHERE line_key = 2"
            << "2" << QString() << QString() << "30023|2019-03-01|10:00|||14||Ключ у соседей";
    }

    void executorKeptAsStored()
    {
        QFETCH(QString, lines);
        QFETCH(QString, other);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QFETCH(QString, newStatus);
        QFETCH(QString, stored);
        TESTDB_EXEC(lines);
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        if (!other.isEmpty())
            QVERIFY(otherUserRuns(other));
        if (!line.isEmpty())
            QVERIFY(window.clickKey(line));
        if (!shown.isEmpty()) {
            QCOMPARE(panel->cmbWorker->cmbComboBox->currentText(), shown);
            QCOMPARE(window.listColumn(5).value(window.listColumn(1).indexOf(window.currentKey())), shown);
        }
        if (newStatus.isEmpty()) {
            typeOver(panel->edStatusComment, QStringLiteral("Ключ у соседей"));
        } else {
            QVERIFY(window.pick("cmbNewStatus", newStatus));
            window.type("edNewDate", "01.03.2019");
            window.type("edNewTime", "1100");
        }
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        const QString key = line.isEmpty() ? QString::number(storedLines().size()) : line;
        QCOMPARE(RefBook::value(QStringLiteral("SELECT status_key, date_start, time_start, date_end, time_end, "
                                               "worker_key, brigade_key, comment FROM ZV_Orders_log WHERE line_key = %1")
                                    .arg(key)),
                 stored);
    }

    // A request whose brigade's work is suspended while an employee's course is completed
    // stands at the suspension: the brigade is an executor of its own, as the status lines'
    // check counts it. The window offers what may follow the suspension, and the brigade's
    // work continued is stored as the brigade's.
    void brigadeCountsAsAnExecutor()
    {
        TESTDB_EXEC(logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), QString(), "1")
                    + logLine(1, 3, "30024", "2019-03-01", "11:00", "2019-03-01", "12:00", QString(), "1")
                    + logLine(1, 4, "30025", "2019-03-01", "12:00", QString(), QString(), QString(), "1")
                    + logLine(1, 5, "30023", "2019-03-01", "13:00", QString(), QString(), "11")
                    + logLine(1, 6, "30024", "2019-03-01", "14:00", "2019-03-01", "15:00", "11")
                    + logLine(1, 7, "30026", "2019-03-01", "15:00", QString(), QString(), "11"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.currentKey(), QStringLiteral("4"));
        QCOMPARE(window.items("cmbNewStatus"), (QStringList{"назначен исполнитель", "в работе", "завершена"}));
        QVERIFY(window.pick("cmbNewStatus", "в работе"));
        window.type("edNewDate", "02.03.2019");
        window.type("edNewTime", "0900");
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(storedLines().value(7), QStringLiteral("30024|2019-03-02|09:00||||1|"));
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30024"));
        QCOMPARE(RefBook::value(QStringLiteral("SELECT line_key FROM %1 CUR").arg(currentStatusLines("1"))),
                 QStringLiteral("8"));
    }

    // Input typed into the line shown (its start, the end of a line clicked, its note, a new
    // status), then another line of the log clicked: asked first. "Нет" keeps the input and
    // the line shown; "Да" shows the line clicked.
    void anotherLineAsksFirst_data()
    {
        QTest::addColumn<QString>("line");  // shown first; empty: the current line
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed"); // as the field shows it
        QTest::newRow("start") << QString() << "edCurrentTime" << "1005" << "10:05";
        QTest::newRow("end of a line clicked") << "2" << "edNewTime" << "1030" << "10:30";
        QTest::newRow("note") << QString() << "edStatusComment" << "Ключ у соседей" << "Ключ у соседей";
        QTest::newRow("new status") << QString() << "cmbNewStatus" << "в работе" << "в работе";
    }

    void anotherLineAsksFirst()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        TESTDB_EXEC(threeStatusLines());
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        if (!line.isEmpty())
            QVERIFY(window.clickKey(line));
        const QString shown = window.currentKey();
        const auto input = [&] {
            if (field == QLatin1String("edStatusComment"))
                return panel->edStatusComment->toPlainText();
            if (field == QLatin1String("cmbNewStatus"))
                return panel->cmbNewStatus->currentText();
            return window.text(field);
        };
        if (field == QLatin1String("edStatusComment"))
            typeOver(panel->edStatusComment, text);
        else if (field == QLatin1String("cmbNewStatus"))
            QVERIFY(window.pick(field, text));
        else
            window.type(field, text);
        const QString question =
            QStringLiteral("Изменения в окне не сохранены. Показать другую строку и отказаться от них?");
        DialogAnswerer answerer({QMessageBox::No, QMessageBox::Yes});
        QVERIFY(!window.clickKey("1"));
        QCOMPARE(answerer.texts, QStringList{question});
        QCOMPARE(window.currentKey(), shown);
        QCOMPARE(panel->tblReference->currentIndex().row(), panel->cmbList->currentIndex());
        QCOMPARE(input(), typed);

        QVERIFY(window.clickKey("1"));
        QCOMPARE(answerer.texts, (QStringList{question, question}));
        QCOMPARE(panel->cmbCurrentStatus->currentCode(), QStringLiteral("30022"));
        QCOMPARE(window.text("edCurrentTime"), QStringLiteral("09:00"));
        // Nothing typed, another line is shown without a question.
        QVERIFY(window.clickKey(shown));
        QCOMPARE(answerer.texts.size(), 2);
    }

    // The roads of the status window that show another line or close it: a line clicked, Esc,
    // Alt+R (also on the Russian layout) and the window's ✕. Nothing typed
    // asks nothing; input typed into any part (a time, the note, a new status, a document's
    // description below) asks once, «Нет» preselected, and «Нет» keeps the line and the input.
    void roadsOverTypedInput_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("road");
        for (const char *road : {"click", "Esc", "Alt+R", "Alt+К", "close"}) {
            for (const char *part : {"", "edCurrentTime", "edStatusComment", "cmbNewStatus", "edDescription"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(part[0] ? part : "nothing", road)))
                    << QString::fromLatin1(part) << QString::fromUtf8(road);
        }
    }

    void roadsOverTypedInput()
    {
        QFETCH(QString, part);
        QFETCH(QString, road);
        TESTDB_EXEC(threeStatusLines());
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        const QString shown = window.currentKey();
        QCOMPARE(shown, QStringLiteral("3"));
        const auto input = [&] {
            if (part == QLatin1String("edStatusComment"))
                return panel->edStatusComment->toPlainText();
            if (part == QLatin1String("edDescription"))
                return panel->pnlDocuments->edDescription->toPlainText();
            if (part == QLatin1String("cmbNewStatus"))
                return panel->cmbNewStatus->currentText();
            return part.isEmpty() ? QString() : window.text(part);
        };
        const QString before = input();
        if (part == QLatin1String("edStatusComment") || part == QLatin1String("edDescription")) {
            QPlainTextEdit *text = part == QLatin1String("edStatusComment") ? panel->edStatusComment
                                                                             : panel->pnlDocuments->edDescription;
            text->setFocus(Qt::OtherFocusReason);
            typeText(text, QStringLiteral("Ключ у соседей"));
        } else if (part == QLatin1String("cmbNewStatus")) {
            QVERIFY(window.pick(part, QStringLiteral("в работе")));
        } else if (!part.isEmpty()) {
            window.type(part, QStringLiteral("1205"));
        }
        const QString typed = input();
        QVERIFY(part.isEmpty() || typed != before);

        OrderLinesTest::DefaultButtons defaults;
        DialogAnswerer answerer({QMessageBox::No});
        QApplication::setActiveWindow(window.window);
        panel->edCurrentTime->QWidget::setFocus(Qt::OtherFocusReason);
        if (road == QLatin1String("click")) {
            window.clickKey(QStringLiteral("1"));
        } else if (road == QLatin1String("Esc")) {
            window.press(Qt::Key_Escape);
        } else if (road == QLatin1String("Alt+R")) {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_R, QStringLiteral("r"),
                                Qt::AltModifier);
        } else if (road == QStringLiteral("Alt+К")) {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0x41A), QStringLiteral("к"),
                                Qt::AltModifier);
        } else {
            window.window->close();
        }
        QApplication::processEvents();
        if (part.isEmpty()) {
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            return;
        }
        QVERIFY2(answerer.texts.size() == 1, qPrintable(answerer.texts.join(QLatin1Char('|'))));
        QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
        QVERIFY(window.window && window.window->isVisible());
        QCOMPARE(window.currentKey(), shown);
        QCOMPARE(input(), typed);
    }
};

VELMORA_TEST_MAIN(TestOrderStatusShown)
#include "tst_db_orderstatusshown.moc"
