// The lists users pick from most, on laptop screens and on a wide one: the program started
// on its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database.
//
// The jobs directory shows rows of its job list and every button without the user
// scrolling anything (five rows where the screen is 1366 pixels wide or wider, on the
// smaller screen a few rows and every button within reach), with each caption of its
// form whole, as it opens and with a job and its resource lines chosen; each name and unit
// of its list whole in at most two lines, its unit costs in kopecks with their thousands
// grouped, the types and names of a job's resources whole. The order list
// shows each address of its house column whole in at most two lines, as the list wraps
// it, and no figure of any column cut.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.laptoplists.x* tests); elsewhere
// it skips and says why.
#include "cutfields.h"
#include "cuttexts.h"
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelregularwork.h"
#include "regularworklist.h"
#include "panelzvjoblines.h"
#include "panelzvjobs.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "textmeasuring.h"

#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <memory>

using namespace ScreenFit;

namespace {

// Screens at least this wide show the job list's rows and the buttons with nothing scrolled.
const int laptopWidth = 1366;
// The rows of the job list the user sees there at the least.
const int jobRows = 5;
// The job of the demo with the most resource lines.
const QString jobWithLines = QStringLiteral("9");

// The captions the area shows now that are narrower or lower than their text.
QStringList cutCaptions(QWidget *area, const QString &where)
{
    QStringList faults;
    for (QLabel *label : area->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        const QSize needed = label->minimumSizeHint();
        if (label->width() < needed.width() || label->height() < needed.height())
            faults << QStringLiteral("%1: caption \"%2\" (%3) is %4 x %5 px, its text needs %6 x %7 px")
                          .arg(where, label->text(), label->objectName())
                          .arg(label->width())
                          .arg(label->height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
    return faults;
}

// The push and tool buttons the area shows now that the user does not see whole with
// nothing scrolled.
QStringList buttonsOutOfView(QWidget *area, const QString &where)
{
    QStringList faults;
    for (QAbstractButton *button : pushAndToolButtons(area)) {
        if (button->isVisible() && partInView(button) != globalRect(button))
            faults << QStringLiteral("%1: button \"%2\" (%3) at %4 is not in view")
                          .arg(where, button->text(), button->objectName(), rectText(globalRect(button)));
    }
    return faults;
}

} // namespace

class TestLaptopLists : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

    QWidget *openJobsDirectory()
    {
        QAction *action = nullptr;
        for (QAction *each : program.window->ui->actions()) {
            if (each->objectName() == QLatin1String("actJobs"))
                action = each;
        }
        if (!action)
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        action->trigger();
        QWidget *opened = nullptr;
        const bool appeared = QTest::qWaitFor([&]() {
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each) && each->isVisible() && !qobject_cast<QMenu *>(each))
                    opened = each;
            }
            return opened != nullptr;
        });
        if (!appeared || !QTest::qWaitForWindowExposed(opened))
            return nullptr;
        settle();
        return opened;
    }

    // The job list's rows and the job's lines the user sees, the buttons and the captions.
    static void judgeJobs(QWidget *window, PanelZvJobs *jobs, const QString &when, QStringList *faults)
    {
        // As the window opens: nothing scrolled.
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            area->horizontalScrollBar()->setValue(0);
            area->verticalScrollBar()->setValue(0);
        }
        settle();
        const QString where = QStringLiteral("%1, %2").arg(window->windowTitle(), when);
        const bool wide = screenArea().width() >= laptopWidth;
        const int leastRows = wide ? jobRows : usableRows;
        const int shown = rowsInView(jobs->tblReference);
        if (shown < leastRows)
            faults->append(QStringLiteral("%1: %2 rows of the job list in view, %3 wanted")
                               .arg(where)
                               .arg(shown)
                               .arg(leastRows));
        QTableView *lines = jobs->jobLines->tblReference;
        const int lineRows = lines->model()->rowCount();
        if (lineRows > 0 && rowsInView(lines) < qMin(lineRows, usableRows))
            faults->append(QStringLiteral("%1: %2 of the job's %3 lines in view")
                               .arg(where)
                               .arg(rowsInView(lines))
                               .arg(lineRows));
        faults->append(wide ? buttonsOutOfView(window, where) : buttonFaults(window, where));
        faults->append(cutCaptions(window, where));
    }

    // Each text of the column stands whole in its row, in at most two lines as the list
    // wraps it; the texts judged are added to `judged`.
    static void judgeColumnTexts(QTableView *list, int column, QSet<QString> *judged, QStringList *faults)
    {
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (text.isEmpty() || judged->contains(text))
                continue;
            judged->insert(text);
            list->scrollTo(index);
            settle();
            bool cut = false;
            qreal height = 0;
            const int lines = drawnTextLines(list, index, &cut, &height);
            if (lines > 2 || cut || list->rowHeight(row) < height)
                *faults << QStringLiteral("\"%1\" in %2 px: %3 lines%4, in a row %5 px high for %6 px")
                               .arg(text)
                               .arg(list->columnWidth(column))
                               .arg(lines)
                               .arg(cut ? QStringLiteral(", a word cut") : QString())
                               .arg(list->rowHeight(row))
                               .arg(height);
        }
    }

    // The cells of the money columns that do not show kopecks after a comma with the
    // thousands grouped ("1 984,60").
    static QStringList moneyFaults(QTableView *list, const QList<int> &columns)
    {
        static const QRegularExpression money(QStringLiteral("^-?\\d{1,3}( \\d{3})*,\\d{2}$"));
        QStringList faults;
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column : columns) {
                const QString text = model->index(row, column).data().toString();
                if (!text.isEmpty() && !money.match(text).hasMatch())
                    faults << QStringLiteral("column %1, row %2: \"%3\" is no sum in kopecks").arg(column).arg(row).arg(text);
            }
        }
        return faults;
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    // "Справочники" → "Работы" → "Справочник работ" as it opens (its first row chosen)
    // and with a job of several resource lines chosen in its list.
    void jobsDirectoryInView()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QWidget> window = openJobsDirectory();
        QVERIFY2(window, "the jobs directory did not open");
        auto *jobs = window->findChild<PanelZvJobs *>();
        QVERIFY(jobs);
        QTRY_VERIFY(jobs->tblReference->model()->rowCount() >= jobRows);
        QStringList faults;
        judgeJobs(window, jobs, QStringLiteral("opened"), &faults);
        // Each name and unit of the job list whole, in at most two lines as the list wraps
        // them, its unit costs in kopecks with their thousands grouped, and no figure cut.
        QSet<QString> judged;
        for (int column : {3, 4})
            judgeColumnTexts(jobs->tblReference, column, &judged, &faults);
        QVERIFY(judged.contains(QStringLiteral("          Смена обделок брандмауэров и парапетов")));
        faults.append(moneyFaults(jobs->tblReference, {5, 6, 7, 8, 9}));
        jobs->tblReference->scrollToTop();
        settle();
        faults.append(cutFigureTexts(window));
        jobs->cmbList->select(jobWithLines);
        QTRY_VERIFY(jobs->jobLines->tblReference->model()->rowCount() > usableRows);
        judgeJobs(window, jobs, QStringLiteral("a job with its lines chosen"), &faults);
        // The types and names of its materials, machines and professions whole.
        for (int column : {0, 4})
            judgeColumnTexts(jobs->jobLines->tblReference, column, &judged, &faults);
        window->close();
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // The order list of "Операции" → "Наряд-заказы" with every order and request of the
    // demo: each address stands whole in its row, in at most two lines, and no date,
    // number or amount of the list is cut.
    void orderListAddressesWhole()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QDockWidget *dock = program.openedDock(QStringLiteral("3"));
        QVERIFY(dock && dock->isVisible());
        auto *head = dock->findChild<PanelOrderHead *>();
        QVERIFY(head);
        head->cmbOrderType->setCurrentIndex(-1);
        settle();
        QTableView *list = head->tblReference;
        QStringList faults;
        QSet<QString> judged;
        judgeColumnTexts(list, OrderListHouse, &judged, &faults);
        QVERIFY(!judged.isEmpty());
        list->scrollToTop();
        settle();
        faults.append(cutFigureTexts(dock));
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // "Операции" → "Наряды для регулярных работ" with the demo series of ул. Ленина д. 12
    // listed: its house and call reason stand whole, no figure is cut, and each firm's name
    // stands whole in the firms' combos.
    void regularWorksListWhole()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QDockWidget *dock = program.openedDock(QStringLiteral("6"));
        QVERIFY(dock && dock->isVisible());
        auto *panel = dock->findChild<PanelRegularWork *>();
        QVERIFY(panel);
        panel->cmbHouse->selectByName(QStringLiteral("ул. Ленина д. 12"));
        settle();
        QTableView *list = panel->tblReference;
        QTRY_VERIFY(list->model()->rowCount() > 0);
        QStringList faults;
        QSet<QString> judged;
        judgeColumnTexts(list, RegularWorkListHouse, &judged, &faults);
        judgeColumnTexts(list, RegularWorkListReason, &judged, &faults);
        QCOMPARE(judged.size(), 2);
        list->scrollToTop();
        settle();
        faults.append(cutFigureTexts(dock));
        // Each firm's name whole in the combos of the management company and the service
        // firm.
        for (QPopComboBox *firms : {panel->cmbUK, panel->cmbServiceFirm}) {
            QVERIFY(firms->count() > 1);
            for (int row = 0; row < firms->count(); ++row) {
                firms->setCurrentIndex(row);
                settle();
                const QLineEdit *edit = firms->lineEdit();
                if (CutFields::textNeed(edit) > CutFields::textRoom(edit))
                    faults << QStringLiteral("%1: \"%2\" needs %3 px, the combo shows %4 px")
                                  .arg(firms->objectName(), edit->displayText())
                                  .arg(CutFields::textNeed(edit))
                                  .arg(CutFields::textRoom(edit));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestLaptopLists)
#include "tst_db_laptoplists.moc"
