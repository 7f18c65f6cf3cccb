// A request in the order head, and its status window, on laptop screens: the program
// started on its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database, the
// orders dock opened from its menu entry with the type "Заявки", and the demo's requests
// clicked in the list one by one, a period after the other.
//
// The order type stands whole in its combo. The names of the head of each order and
// request (its house, firms, applicant and accepter, call reason, service type,
// expenditure item and plan) stand whole where the screen has room for them, and where it
// has not, a name is cut only while no other name of its row has room to spare; the order
// list has every column within its viewport. The applicant, the telephone, the e-mail and
// the house of each request stand whole in their fields: the text each field draws fits the room the field gives it (a field too
// narrow shows a part of its text: "ул. Ленина д. 1" for "д. 12" and "д. 14" alike). The
// head keeps within the screen with every button in reach. The status window of each
// request shows every date, time and duration of its log whole as the window first fills
// it, as after any later fill; a log of the longest texts (a suspension of a month and
// more by an employee) shows its statuses, durations and executors whole, and its current
// status whole in its combo.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.requesthead.x* tests); elsewhere it
// skips and says why.
#include "cutfields.h"
#include "cutnames.h"
#include "cuttexts.h"
#include "database.h"
#include "dialoganswerer.h"
#include "dlgorderstatus.h"
#include "mainwindow.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelorderstatus.h"
#include "panelperiodedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "testdb.h"

#include <QDockWidget>
#include <QPointer>
#include <QSqlQuery>

using namespace ScreenFit;

namespace {

// The periods of the demo's requests ("yyyy", "M"), each with its requests' keys; with
// `type` "1" of its orders without request.
QMap<QPair<QString, QString>, QStringList> requestsByPeriod(const QString &type = QStringLiteral("2"))
{
    QMap<QPair<QString, QString>, QStringList> periods;
    for (const QString &row : TestDb::rows(QStringLiteral("SELECT order_key, order_date FROM ZV_Orders WHERE client "
                                                         "IS %1 NULL ORDER BY order_key")
                                               .arg(type == QLatin1String("1") ? QString() : QStringLiteral("NOT")))) {
        // A date not read lists its request in no period: clicking it fails the case.
        const QString dateText = row.section(QLatin1Char('|'), 1).left(10);
        const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        periods[{QString::number(date.year()), QString::number(date.month())}] << row.section(QLatin1Char('|'), 0, 0);
    }
    return periods;
}

// The field's text cut as it draws it: "" when it stands whole.
QString cutText(QLineEdit *edit, const QString &what)
{
    if (!edit || !edit->isVisible())
        return QStringLiteral("%1 not shown").arg(what);
    if (edit->displayText().isEmpty())
        return QString();
    const int need = CutFields::textNeed(edit);
    const int room = CutFields::textRoom(edit);
    if (need <= room)
        return QString();
    return QStringLiteral("%1 \"%2\" cut: needs %3 px, has %4 px (%5 px wide)")
        .arg(what, edit->displayText())
        .arg(need)
        .arg(room)
        .arg(edit->width());
}

// The faults told one a line, and the text that fails the case where there are any.
QString report(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return QStringLiteral("%1 texts cut or misplaced on the screen %2 (listed above)")
        .arg(faults.size())
        .arg(rectText(screenArea()));
}

} // namespace

class TestRequestHead : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    QPointer<QDockWidget> dock;
    QPointer<PanelOrderHead> head;

    bool openRequests()
    {
        if (!program.start())
            return false;
        dock = program.openedDock(QStringLiteral("3"));
        head = dock ? dock->findChild<PanelOrderHead *>() : nullptr;
        return head && dock->isVisible();
    }

    // The head cleared (Esc) to the requests of the period (with `type` "1" its orders
    // without request), listed by "Фильтр".
    void showPeriod(const QString &year, const QString &month, const QString &type = QStringLiteral("2"))
    {
        head->operateClearing(true);
        settle();
        head->cmbOrderType->select(type);
        head->pnlPeriod->setPeriod(year, month);
        settle();
        head->pbFilter->click();
        settle();
    }

    // Clicks the request's row in the list; false when the list does not show it.
    bool clickRequest(const QString &key)
    {
        QTableView *list = head->tblReference;
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, OrderListKey).data().toString() != key)
                continue;
            const QModelIndex index = model->index(row, 2);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
            settle();
            return head->cmbList->currentCode() == key;
        }
        return false;
    }

    // The request's contact fields and house whole, the head within the screen with its
    // buttons in reach.
    QStringList headFaults(const QString &key)
    {
        const QString where = QStringLiteral("request %1").arg(key);
        QStringList faults;
        const QStringList expected =
            TestDb::rows(QStringLiteral("SELECT client, telefon, email FROM ZV_Orders WHERE order_key = %1").arg(key))
                .value(0)
                .split(QLatin1Char('|'));
        const QList<QLineEdit *> fields = {head->edClient, head->edPhone, head->edEmail};
        const QStringList names = {QStringLiteral("applicant"), QStringLiteral("telephone"), QStringLiteral("e-mail")};
        for (int i = 0; i < fields.size(); ++i) {
            if (fields.at(i)->text() != expected.value(i))
                faults << QStringLiteral("%1: %2 shows \"%3\", stored \"%4\"")
                              .arg(where, names.at(i), fields.at(i)->text(), expected.value(i));
            const QString cut = cutText(fields.at(i), names.at(i));
            if (!cut.isEmpty())
                faults << QStringLiteral("%1: %2").arg(where, cut);
        }
        if (head->cmbHouse->currentCode().isEmpty())
            faults << QStringLiteral("%1: no house shown").arg(where);
        const QString house = cutText(head->cmbHouse->lineEdit(), QStringLiteral("house"));
        if (!house.isEmpty())
            faults << QStringLiteral("%1: %2").arg(where, house);
        const QWidget *window = dock->window();
        const QRect shown(QPoint(window->geometry().left(), window->frameGeometry().top()),
                          window->geometry().bottomRight());
        if (!screenArea().contains(shown))
            faults << QStringLiteral("%1: window at %2 beyond the screen").arg(where, rectText(shown));
        faults << buttonFaults(dock, where);
        faults << CutFields::cutNumberFields(dock, where);
        return faults;
    }

    // The names of the head as the fields show them: each cut one (all of them where the
    // screen is 1366 pixels wide or wider), and each cut one beside a name of its row with
    // room to spare.
    QStringList nameFaults(const QString &key)
    {
        struct Name
        {
            QString what;
            QLineEdit *edit;
        };
        const QList<Name> names = {{QStringLiteral("house"), head->cmbHouse->lineEdit()},
                                   {QStringLiteral("management company"), head->cmbUK->lineEdit()},
                                   {QStringLiteral("applicant"), head->edClient},
                                   {QStringLiteral("telephone"), head->edPhone},
                                   {QStringLiteral("e-mail"), head->edEmail},
                                   {QStringLiteral("accepter"), head->edAccepter},
                                   {QStringLiteral("service organisation"), head->cmbServiceFirm->lineEdit()},
                                   {QStringLiteral("call reason"), head->cmbCallReason->cmbComboBox->lineEdit()},
                                   {QStringLiteral("service type"), head->cmbService->cmbComboBox->lineEdit()},
                                   {QStringLiteral("expenditure item"), head->cmbExpenditure->cmbComboBox->lineEdit()},
                                   {QStringLiteral("work plan"), head->cmbPlan->lineEdit()}};
        const bool roomy = screenArea().width() >= 1366;
        // A pixel or two of a field's rounding is no room.
        const int spare = 3;
        QStringList faults;
        for (const Name &name : names) {
            if (!name.edit->isVisible() || name.edit->displayText().isEmpty())
                continue;
            const int lack = CutFields::textNeed(name.edit) - CutFields::textRoom(name.edit);
            if (lack <= 0)
                continue;
            const QString cut = QStringLiteral("order %1: %2 \"%3\" cut by %4 px")
                                    .arg(key, name.what, name.edit->displayText())
                                    .arg(lack);
            if (roomy)
                faults << cut;
            const int y = name.edit->mapTo(head, name.edit->rect().center()).y();
            for (const Name &other : names) {
                if (other.edit == name.edit || !other.edit->isVisible() || other.edit->displayText().isEmpty()
                    || qAbs(other.edit->mapTo(head, other.edit->rect().center()).y() - y) > 10)
                    continue;
                const int room = CutFields::textRoom(other.edit) - CutFields::textNeed(other.edit);
                if (room > spare)
                    faults << QStringLiteral("%1 while the %2 beside it has %3 px to spare").arg(cut, other.what).arg(room);
            }
        }
        return faults;
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    // Each request of the demo clicked in the list: its applicant, telephone, e-mail and
    // house whole.
    void requestFieldsWhole()
    {
        QVERIFY(openRequests());
        DialogAnswerer answerer;
        const auto periods = requestsByPeriod();
        QVERIFY(!periods.isEmpty());
        QStringList faults;
        int clicked = 0;
        for (auto period = periods.cbegin(); period != periods.cend(); ++period) {
            showPeriod(period.key().first, period.key().second);
            for (const QString &key : period.value()) {
                QVERIFY2(clickRequest(key), qPrintable(QStringLiteral("request %1 is not listed in %2.%3")
                                                           .arg(key, period.key().second, period.key().first)));
                ++clicked;
                faults << headFaults(key);
            }
        }
        QVERIFY(clicked >= 10);
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // Each order and request of the demo clicked in the list: the names of its head whole
    // where the screen has room for them, else each cut one only as far as its row lacks
    // room; the list within its viewport, nothing of it scrolled sideways.
    void headNamesShareTheirRows()
    {
        QVERIFY(openRequests());
        DialogAnswerer answerer;
        QStringList faults;
        int clicked = 0;
        for (const QString &type : {QStringLiteral("1"), QStringLiteral("2")}) {
            const auto periods = requestsByPeriod(type);
            for (auto period = periods.cbegin(); period != periods.cend(); ++period) {
                showPeriod(period.key().first, period.key().second, type);
                for (const QString &key : period.value()) {
                    QVERIFY2(clickRequest(key), qPrintable(QStringLiteral("order %1 is not listed in %2.%3")
                                                               .arg(key, period.key().second, period.key().first)));
                    ++clicked;
                    faults << nameFaults(key);
                }
                QTableView *list = head->tblReference;
                int reach = 0;
                for (int column = 0; column < list->model()->columnCount(); ++column) {
                    if (!list->isColumnHidden(column))
                        reach += list->columnWidth(column);
                }
                if (reach > list->viewport()->width())
                    faults << QStringLiteral("the list of %1.%2: its columns take %3 px of a viewport %4 px wide")
                                  .arg(period.key().second, period.key().first)
                                  .arg(reach)
                                  .arg(list->viewport()->width());
            }
        }
        QVERIFY(clicked >= 20);
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The order type stands whole in its combo, as the dock opens and for each type chosen
    // from its list ("Наряд-заказы без заявк" on a narrow desktop).
    void orderTypeWhole()
    {
        QVERIFY(openRequests());
        QStringList faults;
        for (const QString &code : {QStringLiteral("1"), QStringLiteral("2")}) {
            head->cmbOrderType->select(code);
            settle();
            const QString cut = cutText(head->cmbOrderType->lineEdit(), QStringLiteral("order type"));
            if (!cut.isEmpty())
                faults << cut;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The status window of each request as it opens from "Изменить статус": every figure
    // of its log whole at the first fill.
    void statusLogFirstFill()
    {
        QVERIFY(openRequests());
        DialogAnswerer answerer;
        const auto periods = requestsByPeriod();
        QStringList faults;
        for (auto period = periods.cbegin(); period != periods.cend(); ++period) {
            showPeriod(period.key().first, period.key().second);
            for (const QString &key : period.value()) {
                QVERIFY(clickRequest(key));
                QVERIFY(head->pbStatus->isVisible());
                const QWidgetList before = QApplication::topLevelWidgets();
                head->pbStatus->click();
                QPointer<DlgOrderStatus> window;
                QVERIFY(QTest::qWaitFor([&]() {
                    for (QWidget *each : QApplication::topLevelWidgets()) {
                        if (!before.contains(each) && each->isVisible() && qobject_cast<DlgOrderStatus *>(each))
                            window = qobject_cast<DlgOrderStatus *>(each);
                    }
                    return window != nullptr;
                }));
                QVERIFY(QTest::qWaitForWindowExposed(window));
                settle();
                QVERIFY2(window->panel->tblReference->model()->rowCount() > 0,
                         qPrintable(QStringLiteral("request %1 has no status line").arg(key)));
                for (const QString &cut : cutFigureTexts(window))
                    faults << QStringLiteral("request %1, the status window as it opens: %2").arg(key, cut);
                window->close();
                QTRY_VERIFY(window.isNull() || !window->isVisible());
                settle();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // A log with the longest texts a status line has: a suspension of a month and more by
    // an employee ("Маляр: Петрова Ольга Николаевна", "1 мес 13 д 00:05"), and the request
    // standing at it. The statuses, the durations and the executors of the list stand
    // whole (in two lines at the most), and so does "Текущий статус" in its combo.
    void statusLogTextsWhole()
    {
        QVERIFY(openRequests());
        DialogAnswerer answerer;
        QSqlQuery change(mainDatabase);
        // The employee is the request's only executor: a brigade left on the earlier lines
        // would be an executor of its own, still at "в работе".
        QVERIFY(change.exec("UPDATE ZV_Orders_log SET worker_key = 14, brigade_key = NULL WHERE order_key = 10 AND "
                            "brigade_key IS NOT NULL"));
        QVERIFY(change.exec("UPDATE ZV_Orders_log SET worker_key = 14, brigade_key = NULL, date_end = '2027-01-25', "
                            "time_end = '11:05' WHERE line_key = 106"));
        QVERIFY(change.exec("UPDATE ZV_Orders_log SET status_key = 30025, worker_key = 14, brigade_key = NULL "
                            "WHERE line_key = 107"));
        showPeriod(QStringLiteral("2026"), QStringLiteral("12"));
        QVERIFY(clickRequest(QStringLiteral("10")));
        const QWidgetList before = QApplication::topLevelWidgets();
        head->pbStatus->click();
        QPointer<DlgOrderStatus> window;
        QVERIFY(QTest::qWaitFor([&]() {
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each) && each->isVisible() && qobject_cast<DlgOrderStatus *>(each))
                    window = qobject_cast<DlgOrderStatus *>(each);
            }
            return window != nullptr;
        }));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        settle();
        PanelOrderStatus *status = window->panel;
        QCOMPARE(status->cmbCurrentStatus->currentText(), QStringLiteral("выполнение приостановлено"));
        QStringList faults = CutNames::cutNames(status->tblReference, {0, 4, 5}, QStringLiteral("request 10's log"));
        const QStringList shown = TestDb::rows(QStringLiteral("SELECT 1 FROM ZV_Orders_log WHERE order_key = 10"));
        if (status->tblReference->model()->rowCount() != shown.size())
            faults << QStringLiteral("the log lists %1 lines of %2").arg(status->tblReference->model()->rowCount()).arg(shown.size());
        const QString combo = cutText(status->cmbCurrentStatus->lineEdit(), QStringLiteral("current status"));
        if (!combo.isEmpty())
            faults << combo;
        window->close();
        settle();
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestRequestHead)
#include "tst_db_requesthead.moc"
