// Every window of the menus that shows a list, with its list unread: the program started on
// the demo, a record of the window's list shown, another user holding the list's tables
// while Alt+R reads it again (told once: the database busy; the list left empty, the form on
// its record), a text typed into the form and the tables let go. Each road that would drop
// the text — Alt+R, Esc, the next month, the window's ✕ — asks one question naming the
// record shown: «Нет» keeps the text on that record, «Да» drops exactly it. Alt+R then reads
// the record as stored; Esc and the next month start a new record that carries nothing of
// the old one, whose Ok stores no copy of it; the ✕ closes the window, nothing stored.
#include "demoprogram.h"
#include "heldtables.h"
#include "questionanswer.h"

#include "mainwindowform.h"
#include "panelperiodedit.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace FormDriving;

namespace {

// The head whose list a work tab shows, by the tab's code; a book's window shows its own.
QString headOfTab(const QString &code)
{
    static const QHash<QString, QString> heads = {{QStringLiteral("1"), QStringLiteral("PanelZvInspectionSheets")},
                                                 {QStringLiteral("2"), QStringLiteral("PanelWorkPlan")},
                                                 {QStringLiteral("3"), QStringLiteral("PanelOrderHead")},
                                                 {QStringLiteral("5"), QStringLiteral("PanelSmetaHead")},
                                                 {QStringLiteral("6"), QStringLiteral("PanelRegularWork")}};
    return heads.value(code);
}

// What a window's list is chosen by before it lists anything of the demo: a combo and the
// name chosen in it.
QPair<QString, QString> listChoice(const QString &entry)
{
    if (entry == QLatin1String("actRegularWork"))
        return {QStringLiteral("cmbHouse"), QStringLiteral("ул. Ленина д. 12")};
    return {};
}

// The tables of the database a list's statement reads (FROM and JOIN), as another user
// holds them.
QStringList tablesRead(const QString &statement)
{
    const QStringList stored = TestDb::rows(TestDb::isPostgres()
                                                ? QStringLiteral("SELECT LOWER(tablename) FROM pg_tables "
                                                                 "WHERE schemaname = current_schema()")
                                                : QStringLiteral("SELECT LOWER(name) FROM sqlite_master WHERE type = 'table'"));
    QStringList tables;
    static const QRegularExpression named(QStringLiteral("\\b(?:FROM|JOIN)\\s+(?:\\w+\\.)?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    auto each = named.globalMatch(statement);
    while (each.hasNext()) {
        const QString table = each.next().captured(1).toLower();
        if (stored.contains(table) && !tables.contains(table))
            tables << table;
    }
    return tables;
}

// What the form's fields show, by their names.
QMap<QString, QString> formTexts(QReferencePanel *panel)
{
    QMap<QString, QString> texts;
    for (QWidget *field : typeableFields(panel))
        texts.insert(field->objectName(), shownText(field));
    return texts;
}

QString mapText(const QMap<QString, QString> &texts)
{
    QStringList lines;
    for (auto each = texts.cbegin(); each != texts.cend(); ++each)
        lines << each.key() + QLatin1Char('=') + each.value();
    return lines.join(QLatin1Char(';'));
}

} // namespace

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
        MainWindowForm form;
        QMainWindow scratch;
        form.setupUi(&scratch);
        registerBuiltInWindows();
        for (QAction *entry : form.actions()) {
            const QString name = entry->objectName();
            const QString code = panelCodeOfAction(name);
            if (!ReferenceWindows::has(name) && headOfTab(code).isEmpty())
                continue;
            for (const char *road : {"Alt+R", "Esc", "›", "✕"}) {
                // The books list no period.
                if (code.isEmpty() && road == QByteArray("›"))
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
        QPointer<QWidget> opened = program.open(entry);
        QVERIFY(opened);
        QReferencePanel *panel = nullptr;
        for (QReferencePanel *each : opened->findChildren<QReferencePanel *>()) {
            if (!panel && (code.isEmpty() ? each->tblReference->isVisible() : each->inherits(qPrintable(headOfTab(code)))))
                panel = each;
        }
        if (!panel && !code.isEmpty())
            panel = qobject_cast<QReferencePanel *>(opened);
        if (!panel)
            QSKIP("the window shows no list of records");
        PanelPeriodEdit *period = nullptr;
        for (PanelPeriodEdit *each : opened->findChildren<PanelPeriodEdit *>()) {
            if (each->isVisible() && panelOf(each) == panel)
                period = each;
        }
        if (road == QStringLiteral("›") && !period)
            QSKIP("the window has no period");
        bringIntoView(panel);
        const QPair<QString, QString> choice = listChoice(entry);
        if (!choice.first.isEmpty()) {
            auto *combo = panel->findChild<QPopComboBox *>(choice.first);
            QVERIFY2(combo, qPrintable(choice.first));
            combo->selectByName(choice.second);
            QVERIFY(settled(opened));
        }
        QVERIFY2(panel->cmbList->count() > 0, "the list holds no record");
        // The list's last record: a new record the roads start proposes no number of its.
        const QString key = panel->cmbList->codeAt(panel->cmbList->count() - 1);
        {
            DialogAnswerer told;
            QVERIFY(clickRow(panel, key));
            QVERIFY(settled(opened));
        }
        QCOMPARE(panel->cmbList->currentCode(), key);
        const QString name = panel->cmbList->currentText();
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
