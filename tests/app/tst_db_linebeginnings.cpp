// The texts of the line edits of the work panels on laptop screens: the program started on
// its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database,
// each panel of "Операции" and "Отчеты" opened as its menu entry opens it, records with
// long texts chosen as a user chooses them, and every tab of the panel visited. Every
// visible line edit (also the text field of a list) that holds a text longer than it
// shows the beginning of that text, never its end: a client shown as "…ова Мария
// Андреевна" or a phone as "7-01" tells the user nothing. So does the field that has the
// focus: nobody types here, every text is one the program put in (the job of an order
// loaded into its focused "Работа").
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.linebeginnings.x* tests);
// elsewhere it skips and says why.
#include "cutfields.h"
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "qpopcombobox.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "testdb.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

using namespace ScreenFit;

namespace {

// A row the user clicks in a list of a panel of the area: the panel's class, the row's
// key, and the list (the panel's list of records unless named).
struct Choice
{
    const char *panelClass;
    QString key;
    QString list = QStringLiteral("cmbList");
};

// A work panel opened from its menu entry and the records chosen in it, one after the
// other; the panel is judged as it opens and after each choice, on every tab.
struct PanelVisit
{
    const char *name;
    QString panelCode;
    QList<Choice> choices;
};

// The texts the fixture makes longer than any field gives them room for: a client with a
// double surname, a second phone, a long name of an expense item.
const QString longClient = QStringLiteral("Волкова-Старобельская Мария-Виктория Андреевна");
const QString longPhone = QStringLiteral("+7 912 345-67-01, +7 (3452) 68-41-20 (вечером)");
const QString longExpense = QStringLiteral("Содержание и текущий ремонт внутридомовых инженерных систем "
                                           "водоснабжения, водоотведения и водостоков");

const QList<PanelVisit> &visits()
{
    static const QList<PanelVisit> table = {
        {"inspection sheets", QStringLiteral("1"), {{"PanelZvInspectionSheets", QStringLiteral("2")}}},
        {"work plans", QStringLiteral("2"),
         {{"PanelWorkPlan", QStringLiteral("1")}, {"PanelWorkPlanConstExps", QStringLiteral("1")}}},
        {"work orders, a request", QStringLiteral("3"),
         {{"PanelOrderHead", QStringLiteral("2"), QStringLiteral("cmbOrderType")},
          {"PanelOrderHead", QStringLiteral("10")}}},
        {"work orders, a job of the order", QStringLiteral("3"),
         {{"PanelOrderHead", QStringLiteral("5")}, {"PanelOrderLines", QStringLiteral("9")}}},
        {"work orders, a request after another", QStringLiteral("3"),
         {{"PanelOrderHead", QStringLiteral("2"), QStringLiteral("cmbOrderType")},
          {"PanelOrderHead", QStringLiteral("10")},
          {"PanelOrderHead", QStringLiteral("1")}}},
        {"acts", QStringLiteral("4"), {}},
        {"estimates", QStringLiteral("5"), {{"PanelSmetaHead", QStringLiteral("1")}}},
        {"regular works", QStringLiteral("6"), {}},
        {"order journal", QStringLiteral("7"), {}},
    };
    return table;
}

// The row clicked in the panel's list, on the tab of the panel, which the user brings to
// the front first: the list's current row follows the click.
bool choose(QWidget *area, const Choice &choice)
{
    QWidget *panel = panelOf(area, choice.panelClass);
    auto *list = panel ? panel->findChild<QPopComboBox *>(choice.list, Qt::FindDirectChildrenOnly) : nullptr;
    if (!list)
        return false;
    for (QTabWidget *tabs : area->findChildren<QTabWidget *>()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->widget(tab)->isAncestorOf(panel))
                tabs->setCurrentIndex(tab);
        }
    }
    settle();
    list->select(choice.key);
    settle();
    return list->currentCode() == choice.key;
}

} // namespace

class TestLineBeginnings : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    QStringList faults;
    // The fields with a text longer than they are, judged.
    int judged = 0;
    // The hidden beginnings told already, not told again as the tabs come and go.
    QSet<QString> reported;

    // Every visible line edit of the area whose text is longer than it: the character at
    // the left edge of its text, as the edit has painted itself, is the first of the text.
    void judgeFields(QWidget *area, const QString &where)
    {
        for (QLineEdit *edit : area->findChildren<QLineEdit *>()) {
            if (!edit->isVisible() || edit->displayText().isEmpty())
                continue;
            if (CutFields::textNeed(edit) <= CutFields::textRoom(edit))
                continue;
            ++judged;
            edit->repaint();
            const int first = edit->cursorPositionAt(QPoint(CutFields::textRoomRect(edit).left() + 1, edit->height() / 2));
            if (first == 0)
                continue;
            const QString field = QStringLiteral("%1 %2").arg(QString::number(reinterpret_cast<quintptr>(edit)),
                                                             edit->displayText());
            if (reported.contains(field))
                continue;
            reported.insert(field);
            const QWidget *named = edit;
            while (named && named->objectName().isEmpty())
                named = named->parentWidget();
            faults << QStringLiteral("%1: field %2 \"%3\" (%4 px) shows \"…%5\" of \"%6\"")
                          .arg(where, named ? named->objectName() : QString(), CutFields::captionOf(edit))
                          .arg(edit->width())
                          .arg(edit->displayText().mid(first), edit->displayText());
        }
    }

    void judge(QWidget *area, const QString &when)
    {
        area->raise();
        judgeWithTabs(area, when, [&](const QString &where) {
            settle();
            judgeFields(area, where);
        });
    }

private slots:
    void initTestCase()
    {
        program.openDemo();
        if (!mainDatabase.isOpen())
            return;  // skipped: no X server or no test server
        TESTDB_EXEC(QStringLiteral("UPDATE ZV_Orders SET client = '%1' WHERE order_key = 10").arg(longClient));
        TESTDB_EXEC(QStringLiteral("UPDATE ZV_Orders SET telefon = '%1' WHERE order_key = 1").arg(longPhone));
        TESTDB_EXEC(QStringLiteral("UPDATE Expenditures SET Expenditure_Name = '%1' WHERE Expenditure_Code = 5")
                        .arg(longExpense));
    }
    void cleanupTestCase() { program.close(); }

    void textsShowTheirBeginning_data()
    {
        QTest::addColumn<int>("visit");
        for (int i = 0; i < visits().size(); ++i)
            QTest::addRow("%s", visits().at(i).name) << i;
    }

    void textsShowTheirBeginning()
    {
        QFETCH(int, visit);
        const PanelVisit &panel = visits().at(visit);
        faults.clear();
        judged = 0;
        reported.clear();
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QWidget> area = program.openedDock(panel.panelCode);
        QVERIFY(area);
        judge(area, QStringLiteral("opened"));
        QString when;
        for (const Choice &choice : panel.choices) {
            QVERIFY2(choose(area, choice), qPrintable(QStringLiteral("record %1 of %2 could not be chosen")
                                                          .arg(choice.key, QLatin1String(choice.panelClass))));
            when += (when.isEmpty() ? QString() : QStringLiteral(", "))
                    + QStringLiteral("%1 %2").arg(choice.list, choice.key);
            judge(area, when);
        }
        qInfo("%d fields with a longer text judged", judged);
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(faults.size())));
    }
};

START_UP_ROAD_TEST_MAIN(TestLineBeginnings)
#include "tst_db_linebeginnings.moc"
