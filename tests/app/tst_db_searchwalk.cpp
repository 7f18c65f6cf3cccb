// A value chosen through a window's «Поиск» or picker dialog (the house or job search, the
// calendar of a date, the "..." of a reference book, the address dialog) is the user's
// choice, in every window of the menus that offers one, through the program started on the
// demo: over a record shown and over a new blank record, nothing typed, another value
// chosen; Esc, the window's ✕ and another row of its list each ask one question naming what
// goes; «Нет» keeps the choice and the record shown, «Да» drops the choice. The same value
// chosen again asks nothing; a choice is whole once made (an order's desired dates follow a
// date picked from the calendar as one typed), so passing through its field changes nothing.
#include "demoprogram.h"
#include "messageboxowners.h"
#include "questionanswer.h"
#include "searchchoice.h"

#include "addresslinefield.h"
#include "dlgcalendar.h"
#include "panelcalendar.h"
#include "panelhierarchy.h"
#include "panelkoeff.h"
#include "panelmaterialdated.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorders.h"
#include "panelpersons.h"
#include "panelself.h"
#include "panelsmetaindex.h"
#include "panelregularwork.h"
#include "panelsmetahead.h"
#include "panelworkplan.h"
#include "panelworkplanlines.h"
#include "panelzvbrigadelines.h"
#include "panelzvhouseconstructions.h"
#include "panelzvinspectionsheets.h"
#include "panelzvmaterials.h"
#include "planexpensepanel.h"
#include "qaddressdialog.h"
#include "qaddresslineedit.h"
#include "qfiasaddressdialog.h"
#include "qfiasaddresslineedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <functional>

using namespace FormDriving;

namespace {

// The roads a choice can be dropped by.
const QString escRoad = QStringLiteral("Esc");
const QString closeRoad = QStringLiteral("✕");
const QString rowRoad = QStringLiteral("another row");

// The texts of the line edits the window shows.
QStringList fieldTexts(QWidget *window)
{
    QStringList texts;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->isVisible())
            texts << edit->objectName() + QLatin1Char('=') + edit->text();
    }
    return texts;
}

// The window that appeared since `before`, once shown.
QWidget *newWindow(const QWidgetList &before)
{
    QWidget *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (!before.contains(each) && each->isVisible() && !qobject_cast<QMenu *>(each))
                found = each;
        }
        return found != nullptr;
    });
    return found && QTest::qWaitForWindowExposed(found) && settled(found) ? found : nullptr;
}

// A value chosen into one field of a window through its button and the dialog it opens.
struct Picker
{
    QReferencePanel *list = nullptr;  // the list whose record the field belongs to
    QWidget *field = nullptr;         // where Esc is pressed
    std::function<QString()> shown;   // what the field shows
    std::function<bool(bool same)> choose;  // the value shown again, or another one
};

// The house search: another house than the one shown (or the same one again).
std::function<bool(bool)> houseSearch(QAbstractButton *button, QComboBox *house)
{
    return [button, house](bool same) {
        if (same)
            return !house->currentText().isEmpty() && SearchChoice::choose(button, house->currentText());
        for (const QString &other : {QStringLiteral("Мира"), QStringLiteral("Садовая")}) {
            if (!house->currentText().contains(other))
                return SearchChoice::choose(button, other);
        }
        return false;
    };
}

// The job search: a job other than the one the picker shows.
std::function<bool(bool)> jobSearch(QAbstractButton *button, PanelHierarchy *jobs)
{
    return [button, jobs](bool same) {
        if (same)
            return false;
        const QString before = jobs->currentKey();
        for (const QString &other : {QStringLiteral("Штукатурка"), QStringLiteral("Окраска стен")}) {
            if (!SearchChoice::choose(button, other))
                return false;
            if (jobs->currentKey() != before)
                return true;
        }
        return false;
    };
}

// The calendar of a date field: the day shown clicked again, or the next (an earlier one
// late in the month).
std::function<bool(bool)> calendarChoice(QDateLineEditWithCalendar *date)
{
    return [date](bool same) {
        const QWidgetList before = QApplication::topLevelWidgets();
        QTest::mouseClick(date->pbCalendar, Qt::LeftButton);
        QWidget *window = newWindow(before);
        auto *panel = window ? window->findChild<PanelCalendar *>() : nullptr;
        auto *view = panel ? panel->calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
        if (!view)
            return false;
        QPointer<QWidget> calendar = window;
        if (!same) {
            view->setFocus();
            QTest::keyClick(view, panel->calendar->selectedDate().day() < 15 ? Qt::Key_Right : Qt::Key_Left);
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(view->currentIndex()).center());
        QApplication::processEvents();
        return QTest::qWaitFor([&calendar] { return !calendar || !calendar->isVisible(); }, 5000);
    };
}

// The "..." of a drop-down: its book opened on the entry shown, another row of it (or the
// same) taken with Ok.
std::function<bool(bool)> bookChoice(QPopComboBoxWithRefDialog *combo)
{
    return [combo](bool same) {
        // No entry shown: the book opens on none, and Ok there would make one.
        if (same && combo->cmbComboBox->currentCode().isEmpty())
            return false;
        const QWidgetList before = QApplication::topLevelWidgets();
        QTest::mouseClick(combo->pbSelect, Qt::LeftButton);
        QPointer<QWidget> window = newWindow(before);
        auto *book = window ? window->findChild<QReferencePanel *>() : nullptr;
        if (!book)
            return false;
        if (!same) {
            QString other;
            for (int row = 0; row < book->cmbList->count() && other.isEmpty(); ++row) {
                if (book->cmbList->codeAt(row) != combo->cmbComboBox->currentCode())
                    other = book->cmbList->codeAt(row);
            }
            if (other.isEmpty() || !clickRow(book, other))
                return false;
        }
        QTest::mouseClick(book->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        if (window && window->isVisible())
            window->close();
        return QTest::qWaitFor([&window] { return !window || !window->isVisible(); }, 5000);
    };
}

// The address dialog of a person or an organisation: Ok on the address as it stands, or with
// another flat.
template <class Dialog> std::function<bool(bool)> addressChoice(AddressLineField *address)
{
    return [address](bool same) {
        QTest::mouseClick(address->pbAddress, Qt::LeftButton);
        QPointer<Dialog> dialog;
        for (Dialog *each : address->findChildren<Dialog *>()) {
            if (each->isVisible())
                dialog = each;
        }
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return false;
        if (!same)
            typeOver(dialog->edFlat, dialog->edFlat->text() == QLatin1String("77") ? QStringLiteral("78") : QStringLiteral("77"));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        return QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); }, 5000);
    };
}

// The window of the jobs of the plan's first expense line that lists jobs.
QWidget *openPlanJobs(QWidget *dock)
{
    for (PlanExpensePanel *expenses : dock->findChildren<PlanExpensePanel *>()) {
        bringIntoView(expenses);
        for (int row = 0; row < expenses->tblReference->model()->rowCount(); ++row) {
            expenses->tblReference->setCurrentIndex(expenses->tblReference->model()->index(row, 0));
            const QWidgetList before = QApplication::topLevelWidgets();
            expenses->TabDblClicked();
            QWidget *window = newWindow(before);
            auto *lines = window ? panelIn<PanelWorkPlanLines>(window) : nullptr;
            if (lines && lines->cmbList->count() > 0)
                return window;
            if (window)
                window->close();
        }
    }
    return nullptr;
}

} // namespace

class TestSearchWalk : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;
    std::unique_ptr<MainWindow> &window = program.window;

    // The picker `name` of the window `opened`; the window the roads close in `closing`.
    Picker pickerOf(const QString &name, QWidget *opened, QPointer<QWidget> &closing)
    {
        Picker picker;
        const auto house = [&picker](QReferencePanel *panel, QPopComboBox *combo, QAbstractButton *button) {
            picker.list = panel;
            picker.field = combo;
            picker.shown = [combo] { return combo->currentText(); };
            picker.choose = houseSearch(button, combo);
        };
        const auto date = [&picker](QReferencePanel *panel, QDateLineEditWithCalendar *edit) {
            picker.list = panel;
            picker.field = edit->edDate;
            picker.shown = [edit] { return edit->edDate->text(); };
            picker.choose = calendarChoice(edit);
        };
        const auto job = [&picker](QReferencePanel *panel, PanelHierarchy *jobs, QAbstractButton *button) {
            picker.list = panel;
            picker.field = button;
            picker.shown = [jobs] { return jobs->currentKey(); };
            picker.choose = jobSearch(button, jobs);
        };
        const auto address = [&picker](QReferencePanel *panel, AddressLineField *field,
                                        const std::function<bool(bool)> &choose) {
            picker.list = panel;
            picker.field = field->edAddress;
            picker.shown = [field] { return field->edAddress->text(); };
            picker.choose = choose;
        };
        const auto book = [&picker](QReferencePanel *panel, QPopComboBoxWithRefDialog *combo) {
            picker.list = panel;
            picker.field = combo->cmbComboBox;
            picker.shown = [combo] { return combo->cmbComboBox->currentText(); };
            picker.choose = bookChoice(combo);
        };
        closing = opened;
        if (auto *head = panelIn<PanelOrderHead>(opened)) {
            if (name == QLatin1String("house search"))
                house(head, head->cmbHouse, head->pbContextSearchAddress);
            else if (name == QLatin1String("date calendar"))
                date(head, head->edOrderDate);
            else if (name == QLatin1String("service book"))
                book(head, head->cmbService);
            else if (name == QLatin1String("job search") && showOrderWithJobs(panelIn<PanelOrders>(opened)))
                job(panelIn<PanelOrderLines>(opened), panelIn<PanelOrderLines>(opened)->jobHierarchy,
                    panelIn<PanelOrderLines>(opened)->pbContextSearchJob);
            else if (name == QLatin1String("source book") && showOrderWithJobs(panelIn<PanelOrders>(opened)))
                book(panelIn<PanelOrderLines>(opened), panelIn<PanelOrderLines>(opened)->cmbSource);
        } else if (auto *estimate = panelIn<PanelSmetaHead>(opened)) {
            if (name == QLatin1String("house search"))
                house(estimate, estimate->cmbHouse, estimate->pbContextSearchAddress);
            else if (name == QLatin1String("date calendar"))
                date(estimate, estimate->edSmetaDate);
        } else if (auto *plan = panelIn<PanelWorkPlan>(opened)) {
            if (name == QLatin1String("house search")) {
                house(plan, plan->cmbHouse, plan->pbContextSearchAddress);
            } else if (name == QLatin1String("date calendar")) {
                date(plan, plan->edDate);
            } else if (name == QLatin1String("job search") && clickRow(plan, plan->cmbList->codeAt(0)) && settled(opened)) {
                QWidget *jobs = openPlanJobs(opened);
                auto *lines = jobs ? panelIn<PanelWorkPlanLines>(jobs) : nullptr;
                if (lines) {
                    closing = jobs;
                    job(lines, lines->pnlJob, lines->pbContextSearchJob);
                }
            } else if (name == QLatin1String("coefficient book") && clickRow(plan, plan->cmbList->codeAt(0))
                       && settled(opened)) {
                QWidget *jobs = openPlanJobs(opened);
                auto *lines = jobs ? panelIn<PanelWorkPlanLines>(jobs) : nullptr;
                if (lines) {
                    closing = jobs;
                    book(lines, lines->cmbKoefNorm);
                }
            }
        } else if (auto *sheets = panelIn<PanelZvInspectionSheets>(opened)) {
            if (name == QLatin1String("house search"))
                house(sheets, sheets->cmbHouse, sheets->pbContextSearchAddress);
            else if (name == QLatin1String("date calendar"))
                date(sheets, sheets->edDate);
        } else if (auto *works = panelIn<PanelRegularWork>(opened)) {
            if (name == QLatin1String("house search"))
                house(works, works->cmbHouse, works->pbContextSearchAddress);
            else if (name == QLatin1String("job search"))
                job(works, works->pnlJob, works->pbContextSearchJob);
        } else if (auto *constructions = panelIn<PanelZvHouseConstructions>(opened)) {
            if (name == QLatin1String("house search"))
                house(constructions, constructions->cmbHouse, constructions->pbContextSearchAddress);
            else if (name == QLatin1String("construction book"))
                book(constructions, constructions->cmbConstruction);
        } else if (auto *persons = panelIn<PanelPersons>(opened)) {
            address(persons, persons->adrAddress, addressChoice<QAddressDialog>(persons->adrAddress));
        } else if (auto *firms = panelIn<PanelSelf>(opened)) {
            address(firms, firms->adrAddress, addressChoice<QFIASAddressDialog>(firms->adrAddress));
        } else if (auto *coefficients = panelIn<PanelKoeff>(opened)) {
            date(coefficients, coefficients->edStartDate);
        } else if (auto *indices = panelIn<PanelSmetaIndex>(opened)) {
            date(indices, indices->edStartDate);
        } else if (auto *prices = panelIn<PanelMaterialDated>(opened)) {
            if (name == QLatin1String("date calendar"))
                date(prices, prices->edDate);
            else
                book(prices, prices->cmbElement);
        } else if (auto *materials = panelIn<PanelZvMaterials>(opened)) {
            book(materials, materials->cmbConstruction);
        } else if (auto *members = panelIn<PanelZvBrigadeLines>(opened)) {
            auto *brigades = qobject_cast<QReferencePanel *>(members->parentWidget());
            for (QWidget *each = members->parentWidget(); each && !brigades; each = each->parentWidget())
                brigades = qobject_cast<QReferencePanel *>(each);
            if (brigades && brigades->cmbList->count() > 0 && clickRow(brigades, brigades->cmbList->codeAt(0))
                && settled(opened))
                book(members, members->cmbWorker);
        }
        return picker;
    }

    // The first order of the list with jobs, shown with its «Состав».
    static bool showOrderWithJobs(PanelOrders *orders)
    {
        for (int row = 0; orders && row < orders->head->cmbList->count(); ++row) {
            if (!clickRow(orders->head, orders->head->cmbList->codeAt(row)) || !settled(orders))
                return false;
            if (orders->lines->cmbList->count() > 0) {
                orders->GoToLines();
                return settled(orders);
            }
        }
        return false;
    }

    // The window's ✕: a work tab's own, or the window's.
    void closeWindow(QWidget *closing, const QString &entry)
    {
        const QString code = panelCodeOfAction(entry);
        if (!code.isEmpty() && program.dockOf(code) && program.dockOf(code)->isAncestorOf(closing))
            program.closeTab(code);
        else
            closing->close();
        QApplication::processEvents();
    }

    // Whether the picker chooses what the list shows rather than a value of the record: the
    // house of a new estimate, plan or sheet (an estimate or sheet shown gives way to a new
    // one of the house), the job of an order's «Состав» (the job's line of the order, or a
    // new line of it), the element of a new material (the materials of that element).
    static bool choosesTheList(const QString &entry, const QString &picker, bool recordShown)
    {
        if (picker == QLatin1String("job search"))
            return entry == QLatin1String("actOrders");
        if (entry == QLatin1String("actMaterials"))
            return !recordShown;
        if (picker != QLatin1String("house search"))
            return false;
        return entry == QLatin1String("actSmeta") || entry == QLatin1String("actInspection")
               || (entry == QLatin1String("actWorkPlan") && !recordShown);
    }

    // The key of a listed record other than `key`; empty where the list has no other.
    static QString otherRow(QReferencePanel *list, const QString &key)
    {
        for (int row = 0; row < list->cmbList->count(); ++row) {
            if (list->cmbList->codeAt(row) != key)
                return list->cmbList->codeAt(row);
        }
        return QString();
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    void choiceThroughADialogIsTheUsers_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("recordShown");
        QTest::addColumn<bool>("asks");
        // The house of the house passport chooses its list, not a field of a record; the
        // regular works keep no record of their own. What chooses the list (choosesTheList)
        // is no input, by the drop-down as by «Поиск».
        const QList<QPair<const char *, const char *>> pickers{
            {"actOrders", "house search"},      {"actOrders", "date calendar"},    {"actOrders", "service book"},
            {"actOrders", "job search"},        {"actSmeta", "house search"},      {"actSmeta", "date calendar"},
            {"actWorkPlan", "house search"},    {"actWorkPlan", "date calendar"},  {"actWorkPlan", "job search"},
            {"actInspection", "house search"},  {"actInspection", "date calendar"}, {"actRegularWork", "house search"},
            {"actRegularWork", "job search"},   {"actHouseConstruction", "construction book"},
            {"actPersons", "address dialog"},   {"actSelf", "address dialog"},    {"actOrders", "source book"},
            {"actWorkPlan", "coefficient book"}, {"actKoeff", "date calendar"},  {"actSmetaIndex", "date calendar"},
            {"actMaterialPrice", "date calendar"}, {"actMaterialPrice", "element book"},
            {"actMaterials", "construction book"}, {"actBrigades", "worker book"},
        };
        for (const auto &each : pickers) {
            // The book of a plan line's coefficient lists the dates of that coefficient alone.
            const bool recordless = QLatin1String(each.first) == QLatin1String("actRegularWork")
                                    || QLatin1String(each.second) == QLatin1String("coefficient book");
            for (const bool shown : {true, false}) {
                if (shown && recordless)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                             .arg(QLatin1String(each.first), QLatin1String(each.second),
                                                  shown ? QStringLiteral("a record shown") : QStringLiteral("a new record"))))
                    << QString::fromLatin1(each.first) << QString::fromLatin1(each.second) << shown
                    << !choosesTheList(QLatin1String(each.first), QLatin1String(each.second), shown);
            }
        }
    }

    // A record shown (or a new blank one), nothing typed: the value shown chosen again asks
    // nothing; another value chosen makes Esc, the window's ✕ and another row each ask once,
    // naming what goes, «Нет» keeping the choice and the record; «Да» to Esc drops the choice,
    // and then nothing is left to ask about.
    void choiceThroughADialogIsTheUsers()
    {
        QFETCH(QString, entry);
        QFETCH(QString, picker);
        QFETCH(bool, recordShown);
        QFETCH(bool, asks);
        QWidget *opened = program.open(entry);
        QVERIFY(opened);
        QPointer<QWidget> closing;
        Picker choice = pickerOf(picker, opened, closing);
        QVERIFY2(choice.list && choice.choose, "no such picker in the window");
        QReferencePanel *list = choice.list;
        bringIntoView(list);
        QString key;
        if (recordShown) {
            QVERIFY(list->cmbList->count() > 0);
            key = list->cmbList->codeAt(0);
            QVERIFY(clickRow(list, key));
            QCOMPARE(list->cmbList->currentCode(), key);
        } else if (!list->cmbList->currentCode().isEmpty()) {
            pressEsc(choice.field);
        }
        QVERIFY(settled(closing));
        QCOMPARE(list->cmbList->currentCode(), key);
        VERIFY_NOTHING_ASKED(program, "the record shown");

        // What the program tells on a choice (a house without its passport) is no question.
        const auto choose = [&choice, &closing](bool same) {
            DialogAnswerer told;
            const bool chosen = choice.choose(same) && settled(closing);
            for (const QString &text : told.texts) {
                if (text.contains(notSaved))
                    return false;
            }
            return chosen;
        };
        if (!choice.shown().isEmpty() && choose(true))
            VERIFY_NOTHING_ASKED(program, "the same value chosen again");
        const QString before = choice.shown();
        QVERIFY(choose(false));
        const QString chosen = choice.shown();
        // The choice is whole once made: the user passing through its field afterwards changes
        // nothing the window shows.
        const QStringList afterChoice = fieldTexts(closing);
        {
            DialogAnswerer told;
            QApplication::setActiveWindow(closing->window());
            choice.field->setFocus(Qt::OtherFocusReason);
            QVERIFY(QTest::qWaitFor([&choice] { return choice.field->hasFocus(); }, 2000));
            list->tblReference->setFocus(Qt::OtherFocusReason);
            QVERIFY(settled(closing));
            QCOMPARE(told.texts, QStringList());
        }
        QCOMPARE(fieldTexts(closing), afterChoice);
        QVERIFY2(chosen != before, qPrintable(chosen));
        // A house chooses the list of the heads whose house is a criterion: a new record
        // with that house follows.
        // A job of an order's «Состав» shows its line of the order, or a new one.
        const QString held = list->cmbList->currentCode();
        if (picker != QLatin1String("house search") && picker != QLatin1String("job search"))
            QCOMPARE(held, key);
        if (!asks) {
            VERIFY_NOTHING_ASKED(program, "a house chosen for a new record");
            return;
        }

        const QString other = otherRow(list, held);
        QStringList roads{escRoad, closeRoad};
        if (!other.isEmpty())
            roads << rowRoad;
        for (const QString &road : qAsConst(roads)) {
            QApplication::setActiveWindow(closing->window());
            MessageBoxOwners shown;
            const AskedQuestion kept = answerQuestion(
                [&] {
                    if (road == escRoad)
                        pressEsc(choice.field);
                    else if (road == closeRoad)
                        closeWindow(closing, entry);
                    else
                        (void)clickRow(list, other);
                },
                false);
            QVERIFY2(kept.text.contains(notSaved), qPrintable(road + QStringLiteral(": ") + kept.text));
            QVERIFY2(kept.noPreselected, qPrintable(road));
            QCOMPARE(shown.texts.size(), 1);
            QVERIFY2(closing && closing->isVisible(), qPrintable(road));
            QCOMPARE(list->cmbList->currentCode(), held);
            QCOMPARE(choice.shown(), chosen);
        }

        const AskedQuestion dropped = answerQuestion([&] { pressEsc(choice.field); }, true);
        QVERIFY2(dropped.text.contains(notSaved), qPrintable(dropped.text));
        QVERIFY(settled(closing));
        QVERIFY2(choice.shown() != chosen, qPrintable(choice.shown()));
        VERIFY_NOTHING_ASKED(program, "the choice dropped");
    }
};

START_UP_ROAD_TEST_MAIN(TestSearchWalk)
#include "tst_db_searchwalk.moc"
