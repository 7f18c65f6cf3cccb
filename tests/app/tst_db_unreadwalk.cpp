// Every window of the menus that shows a list, with its list unread: the program started on
// the demo, a record of the window's list shown, another user holding the list's tables
// while Alt+R reads it again (told once: the database busy; the list left empty, the form on
// its record), a text typed into the form and the tables let go. Each road that would drop
// the text — Alt+R, Esc, the next month, the window's ✕ — asks one question naming the
// record shown: «Нет» keeps the text on that record, «Да» drops exactly it. Alt+R then reads
// the record as stored; Esc and the next month start a new record that carries nothing of
// the old one, whose Ok stores no copy of it; the ✕ closes the window, nothing stored.
#include "heldtables.h"
#include "listwindows.h"
#include "questionanswer.h"

using namespace FormDriving;
using namespace ListWindows;

class TestUnreadWalk : public QObject
{
    Q_OBJECT

    DemoProgram program;
    std::unique_ptr<MainWindow> &window = program.window;

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }
    void init() { START_DEMO_PROGRAM(program); }
    void cleanup()
    {
        takeErrorDialogWarnings();
        program.stop();
    }

    void roadsAskWithTheListUnread_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("road");
        for (const QString &name : entries()) {
            for (const char *road : {"Alt+R", "Esc", "›", "✕"}) {
                // The books list no period.
                if (panelCodeOfAction(name).isEmpty() && road == QByteArray("›"))
                    continue;
                QTest::addRow("%s, %s", qPrintable(name), road) << name << QString::fromUtf8(road);
            }
        }
    }

    void roadsAskWithTheListUnread()
    {
        QFETCH(QString, entry);
        QFETCH(QString, road);
        const QString code = panelCodeOfAction(entry);
        const ShownRecord shown = showLastRecord(program, entry);
        if (!shown.skipped.isEmpty())
            QSKIP(qPrintable(shown.skipped));
        QVERIFY2(shown.failure.isEmpty(), qPrintable(shown.failure));
        QPointer<QWidget> opened = shown.opened;
        QReferencePanel *panel = shown.panel;
        PanelPeriodEdit *period = shown.period;
        if (road == QStringLiteral("›") && !period)
            QSKIP("the window has no period");
        const QString key = shown.key;
        const QString name = shown.name;
        const QList<QWidget *> fields = typeableFields(panel);
        QVERIFY2(!fields.isEmpty(), "no field to type into");
        QWidget *field = fields.first();
        const QMap<QString, QString> stored = formTexts(panel);

        // Another user holds the list's tables: Alt+R tells the database busy; the list stays
        // unread, the form on its record.
        const QStringList tables = tablesRead(panel->listQuery());
        QVERIFY2(!tables.isEmpty(), qPrintable(panel->listQuery()));
        const QString rowsStatement = QStringLiteral("SELECT * FROM %1").arg(tables.first());
        const QStringList rowsBefore = TestDb::rows(rowsStatement);
        QVERIFY(HeldTables::waitsAMomentOnly());
        {
            HeldTables other;
            QVERIFY(other.hold(tables));
            DialogAnswerer told;
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY2(told.titles.contains(QStringLiteral("database error")), qPrintable(told.texts.join('|')));
            QApplication::processEvents();
            QVERIFY2(!told.texts.join('|').contains(notSaved), qPrintable(told.texts.join('|')));
        }
        // The regular works list orders beside a form of no record of theirs: their list empty.
        const bool formShowsRecord = !panel->selectQuery().isEmpty();
        if (formShowsRecord)
            QVERIFY2(panel->listUnread(), "the list was read");
        else
            QCOMPARE(panel->cmbList->count(), 0);
        QCOMPARE(mapText(formTexts(panel)), mapText(stored));

        const QString typed = typedFor(field);
        typeOver(field, typed);
        QCOMPARE(shownText(field), typed);
        QMap<QString, QString> typedForm = stored;
        typedForm.insert(field->objectName(), typed);

        const auto act = [&] {
            if (road == QLatin1String("Alt+R")) {
                field->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
            } else if (road == QLatin1String("Esc")) {
                pressEsc(field);
            } else if (road == QStringLiteral("›")) {
                QTest::mouseClick(period->pbNext, Qt::LeftButton);
            } else if (code.isEmpty()) {
                opened->close();
            } else {
                program.closeTab(code);
            }
            QApplication::processEvents();
        };
        const auto stillOpen = [&] { return opened && opened->isVisible() && (code.isEmpty() || window->panelCodes.contains(code)); };

        // «Нет»: the text stays, on the record shown.
        const AskedQuestions kept = answerQuestions(act, false, {}, true, 100);
        if (kept.texts.isEmpty() && !formShowsRecord) {
            // A road of the regular works that leaves their form as it is asks nothing.
            QVERIFY(stillOpen());
            QCOMPARE(mapText(formTexts(panel)), mapText(typedForm));
            return;
        }
        QVERIFY2(kept.texts.size() == 1, qPrintable(kept.texts.join('|')));
        QVERIFY2(kept.texts.first().contains(notSaved), qPrintable(kept.texts.first()));
        QVERIFY2(!formShowsRecord || namesRecord(kept.texts.first(), name), qPrintable(name + QStringLiteral(" not named: ") + kept.texts.first()));
        QVERIFY(kept.noPreselected);
        QVERIFY2(stillOpen(), qPrintable(QStringLiteral("%1 %2").arg(bool(opened)).arg(opened && opened->isVisible())));
        QCOMPARE(mapText(formTexts(panel)), mapText(typedForm));

        // «Да»: exactly the text goes.
        const AskedQuestions dropped = answerQuestions(act, true, {}, true, 100);
        QVERIFY2(dropped.texts.size() == 1, qPrintable(dropped.texts.join('|')));
        QVERIFY(settled(opened));
        if (road == QStringLiteral("✕")) {
            QVERIFY(!stillOpen());
            QCOMPARE(TestDb::rows(rowsStatement), rowsBefore);
            return;
        }
        QVERIFY(stillOpen());
        if (road == QLatin1String("Alt+R")) {
            QVERIFY(!panel->listUnread());
            if (formShowsRecord)
                QCOMPARE(panel->cmbList->currentCode(), key);
            QCOMPARE(mapText(formTexts(panel)), mapText(stored));
        } else if (panel->cmbList->currentCode() == key) {
            // Esc outside the name of a job or a brigade shows the record shown anew, as stored.
            QVERIFY(road == QLatin1String("Esc"));
            QCOMPARE(mapText(formTexts(panel)), mapText(stored));
        } else {
            // A new record: nothing of the old one in it.
            QCOMPARE(panel->cmbList->currentCode(), QString());
            const QMap<QString, QString> fresh = formTexts(panel);
            for (auto each = stored.cbegin(); each != stored.cend(); ++each) {
                if (!each.value().isEmpty() && !qobject_cast<QDoubleEdit *>(panel->findChild<QWidget *>(each.key())))
                    QVERIFY2(fresh.value(each.key()) != each.value(), qPrintable(each.key() + QStringLiteral(": ") + each.value()));
            }
            QVERIFY(fresh.value(field->objectName()) != typed);
            // Its Ok stores no copy of the old record.
            {
                DialogAnswerer told({QMessageBox::Ok, QMessageBox::Ok});
                QTest::mouseClick(panel->pbOk, Qt::LeftButton);
                QApplication::processEvents();
            }
            QStringList added = TestDb::rows(rowsStatement);
            for (const QString &row : rowsBefore)
                added.removeOne(row);
            for (const QString &row : qAsConst(added)) {
                QVERIFY2(!row.contains(typed), qPrintable(row));
                for (auto each = stored.cbegin(); each != stored.cend(); ++each) {
                    const QString value = each.value().trimmed();
                    if (value.size() > 3 && !qobject_cast<QDoubleEdit *>(panel->findChild<QWidget *>(each.key())))
                        QVERIFY2(!row.split('|').contains(value), qPrintable(row + QStringLiteral(" carries ") + value));
                }
            }
        }
    }
};

START_UP_ROAD_TEST_MAIN(TestUnreadWalk)
#include "tst_db_unreadwalk.moc"
