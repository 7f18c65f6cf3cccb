// Every window shows what is stored now: two users on one database, user A with a record
// on screen in a window opened as the menus and the work panels open it, user B (a
// connection of its own) changing or deleting that record. Alt+R in A's window (or
// "Обновить" of its context menu) shows B's value; with A's input typed and not saved it
// asks first, "Нет" preselected, and "Нет" keeps the input; a record B deleted is said to
// be gone and the form starts clean, keeping nothing of it that "Ok" would store anew.
// And in each window every input a user can type into or mark, in each tab: Alt+R never
// drops what was typed there without a question, and asks nothing while nothing is typed.
#include "dialoganswerer.h"
#include "formdriving.h"
#include "questionanswer.h"
#include "refbookharness.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgkoeff.h"
#include "dlgmaterialprice.h"
#include "dlgmaterialrest.h"
#include "dlgorderstatus.h"
#include "dlgpaymentsources.h"
#include "dlgpersons.h"
#include "dlgsmetaindex.h"
#include "dlgself.h"
#include "dlgzvbrigades.h"
#include "dlgzvconstructions.h"
#include "dlgzvdefects.h"
#include "dlgzvhouseconstructions.h"
#include "dlgzvjobs.h"
#include "dlgzvjobticketelements.h"
#include "dlgzvmaterials.h"
#include "dlgzvmeasures.h"
#include "dlgzvservices.h"
#include "panelis.h"
#include "panelorders.h"
#include "panelsmeta.h"
#include "panelwp.h"
#include "qdoubleedit.h"
#include "qreferencepanel.h"
#include "russianwords.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

using namespace FormReading;

namespace {

QString schemaName()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

// A window on the screen as its opener makes it: a window of its own, or a work panel in
// a window as the main window's dock holds it.
using WindowMaker = std::function<QWidget *()>;

template <class Window> WindowMaker book()
{
    return [] { return new Window(nullptr, QString(), false); };
}

template <class Panel> WindowMaker dock(std::function<Panel *(QWidget *)> make)
{
    return [make] {
        auto *window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(make(window));
        window->resize(1400, 700);
        return static_cast<QWidget *>(window);
    };
}

// A record shown in a window: the field that shows the column B changes, and what B
// stores there (and the field then shows).
struct RecordCase {
    const char *name;
    WindowMaker open;
    QString period;      // "yyyy-M": the accounting period the window lists
    QString headKey;     // the record of the window's outermost list chosen first (lines below it)
    QString key;         // the record chosen in the list of the field's panel
    QString table;
    QString keyCondition;
    QString field;       // object name of the field
    QString column;
    QString stored;      // B's value, as the field shows it
    QString literal = QString();  // B's value as SQL (a text literal of `stored` when empty)
    QString typed = QString();    // what A types into the field ("Правка А" when empty)
    QString part = QString();     // object name of the panel within the window that holds the field
};

const QList<RecordCase> &recordCases()
{
    static const QList<RecordCase> cases = {
        {"defects", book<DlgZvDefects>(), "2026-12", {}, "2", "zv_defects", "defect_key = 2", "edDefectName",
         "defect_name", "Сколы от Б"},
        {"call reasons", book<DlgCallReasons>(), "2026-12", {}, "1", "zv_call_reasons", "reason_key = 1", "edName",
         "reason_Name", "Причина от Б"},
        {"expenditures", book<DlgExpenditures>(), "2026-12", {}, "1", "Expenditures", "Expenditure_Code = 1",
         "edShortName", "expenditure_name_short", "Статья Б"},
        {"structural elements", book<DlgZvConstructions>(), "2026-12", {}, "1", "zv_constructions",
         "construction_key = 1", "edConstructionName", "construction_name", "Элемент от Б"},
        {"materials", book<DlgZvMaterials>(), "2026-12", {}, "1", "zv_materials", "material_key = 1",
         "edMaterialName", "material_name", "Материал от Б"},
        {"services", book<DlgZvServices>(), "2026-12", {}, "1", "zv_Services", "service_code = 1", "edShortName",
         "service_name_short", "Услуга Б"},
        {"payment sources", book<DlgPaymentSources>(), "2026-12", {}, "1", "zv_payment_sources", "source_key = 1",
         "edName", "source_Name", "Источник от Б"},
        {"units of measure", book<DlgMeasures>(), "2026-12", {}, "3", "zv_Measures", "Measure_key = 3", "edName",
         "Measure_Name", "штука от Б"},
        {"coefficients", book<DlgKoeff>(), "2026-12", {}, "2", "ZV_Koeff", "koef_key = 2", "edShortName",
         "koef_name_short", "Коэф Б"},
        {"job ticket elements",
         [] { return static_cast<QWidget *>(new DlgZvJobTicketElements(nullptr, 1050, QString(), false)); }, "2026-12",
         {}, "1", "zv_job_ticket_elements", "element_key = 1", "edElementName", "element_name", "Элемент от Б"},
        {"jobs directory", book<DlgZvJobs>(), "2026-12", {}, "7", "zv_jobs", "job_key = 7", "edComment", "Comment",
         "Работа от Б"},
        {"job resource line", book<DlgZvJobs>(), "2026-12", "7", "1", "zv_job_lines", "job_line_key = 1", "edComment",
         "comment", "Строка от Б", {}, {}, "jobLines"},
        {"brigades", book<DlgZvBrigades>(), "2026-12", {}, "1", "ZV_Brigades", "Brigade_key = 1", "edComment",
         "Comment", "Бригада от Б"},
        {"material prices", book<DlgMaterialPrice>(), "2026-12", {}, "2", "zv_element_prices", "price_key = 2",
         "edPrice", "price", "1420,01", "1420.01", "777,77"},
        {"material rests", book<DlgMaterialRest>(), "2026-12", {}, "4", "ZV_Element_Rest", "Rest_key = 4", "edRest",
         "Rest", "316,2500", "316.25", "777,7700"},
        {"price indexes", book<DlgSmetaIndex>(), "2026-12", {}, "01.01.2024", "zv_index_price",
         "start_date = '2024-01-01'", "edValue0", "koef_value", "8,5000", "8.5", "7,7700"},
        {"house passport", book<DlgZvHouseConstructions>(), "2026-12", {}, "1", "zv_house_constructions",
         "house_construction_key = 1", "edComment", "comment", "Примечание от Б"},
        {"organisations", book<DlgSelf>(), "2026-12", {}, "1", "Firms", "Firm_Code = 1", "edPhone", "Phone",
         "+7 900 111-22-33"},
        {"persons", [] { return static_cast<QWidget *>(new DlgPersons(nullptr, QString(), QString(), false, schemaName())); },
         "2026-12", {}, "1", "Persons", "Person_Key = 1", "edFirstName", "First_Name", "Имя от Б"},
        {"request status", [] { return static_cast<QWidget *>(new DlgOrderStatus(nullptr, "1", "Наряд-заказ 1", false)); },
         "2026-12", {}, "2", "ZV_Orders_log", "order_key = 1 AND line_key = 2", "edStatusComment", "comment",
         "Статус от Б"},
        {"inspection sheet head", dock<PanelIS>([](QWidget *w) { return new PanelIS(w, QString()); }), "2026-11", {},
         "1", "zv_inspection_sheets", "sheet_key = 1", "edComment", "comment", "Ведомость от Б"},
        {"work order head", dock<PanelOrders>([](QWidget *w) { return new PanelOrders(w, QString()); }), "2026-12", {},
         "2", "ZV_Orders", "order_key = 2", "edFlat", "object_info", "кв. Б"},
        {"estimate head", dock<PanelSmeta>([](QWidget *w) { return new PanelSmeta(w, QString()); }), "2026-12", {},
         "1", "zv_Smeta", "Smeta_key = 1", "edComment", "comment", "Смета от Б"},
        {"work plan head", dock<PanelWP>([](QWidget *w) { return new PanelWP(w, QString()); }), "2026-12", {}, "1",
         "zv_work_plans", "plan_key = 1", "edComment", "comment", "План от Б", {}, {}, "PanelWorkPlan"},
    };
    return cases;
}

QString shownText(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        return text->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    if (auto *mark = qobject_cast<QAbstractButton *>(field))
        return mark->isChecked() ? QStringLiteral("отмечено") : QStringLiteral("не отмечено");
    return QStringLiteral("<no field>");
}

// Where the input stands in the window: the object names and places among the parent's
// children from the window down.
QString inputPath(QWidget *input, QWidget *window)
{
    QStringList path;
    for (QWidget *widget = input; widget && widget != window; widget = widget->parentWidget())
        path.prepend(QStringLiteral("%1#%2").arg(widget->objectName())
                         .arg(widget->parentWidget() ? widget->parentWidget()->children().indexOf(widget) : 0));
    return path.join(QLatin1Char('/'));
}

QReferencePanel *panelOf(QWidget *field)
{
    for (QWidget *widget = field; widget; widget = widget->parentWidget()) {
        if (auto *panel = qobject_cast<QReferencePanel *>(widget))
            return panel;
    }
    return nullptr;
}

QReferencePanel *outermostListOf(QWidget *window)
{
    const QList<QReferencePanel *> panels = window->findChildren<QReferencePanel *>();
    return panels.isEmpty() ? nullptr : panels.first();
}

// Picks `key` in the panel's list, once the deferred start of the window's panels is done.
bool choose(QWidget *window, QReferencePanel *panel, const QString &key)
{
    if (!QTest::qWaitFor([window] { return !initialising(window); }, 5000))
        return false;
    panel->cmbList->select(key);
    QApplication::processEvents();
    return panel->cmbList->currentCode() == key;
}

// B's write, on a connection of its own.
void writeAsOtherUser(const QString &statement)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(peer.isOpen(), qPrintable(error));
    QSqlQuery query(peer);
    QVERIFY2(query.exec(statement), qPrintable(statement + QStringLiteral(": ") + query.lastError().text()));
}

} // namespace

class TestRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initMonthNames(); }
    void init()
    {
        TESTDB_OPEN_DEMO();
        QString error;
        QVERIFY2(TestDb::openFias(&error), qPrintable(error));
    }
    void cleanup()
    {
        // Closing a window that holds input asks first: the answers let it go.
        DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
        QApplication::closeAllWindows();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestDb::closeMain();
    }

    void recordShownAsStored_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("way");
        for (int i = 0; i < recordCases().size(); ++i) {
            for (const char *way : {"changed", "changed, Обновить", "typed, Нет", "typed, Да", "deleted"})
                QTest::addRow("%s, %s", recordCases().at(i).name, way) << i << QString::fromUtf8(way);
        }
    }

    void recordShownAsStored()
    {
        QFETCH(int, index);
        QFETCH(QString, way);
        const RecordCase &c = recordCases().at(index);
        const QStringList period = c.period.split(QLatin1Char('-'));
        currentYear = period.at(0);
        currentMonth = period.at(1);
        QPointer<QWidget> window = c.open();
        window->show();
        QApplication::setActiveWindow(window);
        QWidget *holder = c.part.isEmpty() ? window.data() : window->findChild<QWidget *>(c.part);
        QVERIFY2(holder, qPrintable(c.part));
        auto *field = holder->findChild<QWidget *>(c.field);
        QVERIFY2(field, qPrintable(c.field));
        QReferencePanel *panel = panelOf(field);
        QVERIFY(panel);
        if (!c.headKey.isEmpty())
            QVERIFY(choose(window, outermostListOf(window), c.headKey));
        QVERIFY(choose(window, panel, c.key));
        const QString loaded = shownText(field);
        QVERIFY(loaded != c.stored);

        const QString typed = c.typed.isEmpty() ? QStringLiteral("Правка А") : c.typed;
        const bool typing = way.startsWith(QLatin1String("typed"));
        if (typing)
            typeOver(field, typed);
        const QString where = QStringLiteral(" FROM %1 WHERE %2").arg(c.table, c.keyCondition);
        const QString literal = c.literal.isEmpty() ? sqlQuoted(c.stored) : c.literal;
        if (way == QLatin1String("deleted"))
            writeAsOtherUser(QStringLiteral("DELETE") + where);
        else
            writeAsOtherUser(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(c.table, c.column, literal, c.keyCondition));

        if (typing) {
            const bool agreed = way.endsWith(QStringLiteral("Да"));
            const AskedQuestion asked
                = answerQuestion([field] { QTest::keyClick(field, Qt::Key_R, Qt::AltModifier); }, agreed);
            QVERIFY2(asked.text.contains(QStringLiteral("не сохранены")), qPrintable(asked.text));
            QVERIFY(asked.noPreselected);
            QCOMPARE(shownText(field), agreed ? c.stored : typed);
            QCOMPARE(panel->cmbList->currentCode(), c.key);
            return;
        }
        DialogAnswerer answerer;
        if (way == QLatin1String("changed, Обновить"))
            panel->actRefresh->trigger();
        else
            QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        if (way == QLatin1String("deleted")) {
            QVERIFY2(answerer.texts.size() == 1 && answerer.texts.first().contains(QStringLiteral("удалил другой пользователь")),
                     qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(panel->cmbList->currentCode(), QString());
            QCOMPARE(shownText(field), QString());
            return;
        }
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
        QCOMPARE(shownText(field), c.stored);
        QCOMPARE(panel->cmbList->currentCode(), c.key);
        if (!c.headKey.isEmpty())
            QCOMPARE(outermostListOf(window)->cmbList->currentCode(), c.headKey);
    }

    // Whatever the user typed or marked, in any part of any window (each tab of a dock),
    // Alt+R never drops it without a question: asked, "Нет" keeps the input as typed; not
    // asked, the input is still there. With nothing typed, in each tab, it asks nothing.
    void typedInputNeverLost_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < recordCases().size(); ++i)
            QTest::newRow(recordCases().at(i).name) << i;
    }

    void typedInputNeverLost()
    {
        QFETCH(int, index);
        const RecordCase &c = recordCases().at(index);
        const QStringList period = c.period.split(QLatin1Char('-'));
        currentYear = period.at(0);
        currentMonth = period.at(1);
        QStringList lost;
        QSet<QString> tried;
        // The window is opened again where an input chose another record for good (a combo
        // that narrows the list), and goes on with the inputs not tried yet.
        for (bool again = true; again;) {
            again = false;
            QPointer<QWidget> window = c.open();
            window->show();
            QWidget *holder = c.part.isEmpty() ? window.data() : window->findChild<QWidget *>(c.part);
            QVERIFY(holder);
            QReferencePanel *panel = panelOf(holder->findChild<QWidget *>(c.field));
            QVERIFY(panel);
            const auto chooseRecord = [&]() {
                QApplication::setActiveWindow(window);
                // Back to the record: what an input left on the form (a list narrowed, a
                // new record begun) goes, as the test has weighed it already.
                DialogAnswerer dropping({QMessageBox::Yes, QMessageBox::Yes});
                return panel->cmbList->currentCode() == c.key
                       || ((c.headKey.isEmpty() || choose(window, outermostListOf(window), c.headKey))
                           && choose(window, panel, c.key));
            };
            QVERIFY(chooseRecord());
            QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
            tabs.prepend(nullptr);  // the window as it opens
            for (QTabWidget *tabWidget : qAsConst(tabs)) {
                for (int tab = 0; !again && tab < (tabWidget ? tabWidget->count() : 1); ++tab) {
                    if (tabWidget)
                        tabWidget->setCurrentIndex(tab);
                    QApplication::processEvents();
                    if (tried.isEmpty() || tabWidget) {
                        DialogAnswerer untyped;
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(),
                                        Qt::Key_R, Qt::AltModifier);
                        QApplication::processEvents();
                        if (!untyped.texts.isEmpty())
                            lost << QStringLiteral("asked with nothing typed: ") + untyped.texts.join(QLatin1Char('|'));
                    }
                    for (QWidget *input : shownInputs(window)) {
                        const QString id = inputPath(input, window);
                        if (again || tried.contains(id) || !input->isVisible() || !input->isEnabled())
                            continue;
                        tried.insert(id);
                        const QString before = heldValue(input);
                        {
                            DialogAnswerer others({QMessageBox::No, QMessageBox::No});
                            RefBookTest::changeAsUser(input);
                        }
                        const QString typed = heldValue(input);
                        if (typed != before) {
                            QApplication::setActiveWindow(window);
                            const AskedQuestion asked = answerQuestion(
                                [input] { QTest::keyClick(input, Qt::Key_R, Qt::AltModifier); }, false, true);
                            QApplication::processEvents();
                            if (heldValue(input) != typed)
                                lost << QStringLiteral("%1 «%2» → «%3»%4")
                                            .arg(input->objectName(), typed, heldValue(input),
                                                 asked.text.isEmpty() ? QStringLiteral(" (no question)") : QString());
                            // The record as stored again, for the next input.
                            QApplication::setActiveWindow(window);
                            DialogAnswerer others({QMessageBox::Yes});
                            QTest::keyClick(input, Qt::Key_R, Qt::AltModifier);
                            QApplication::processEvents();
                        }
                        again = !chooseRecord();
                    }
                }
            }
            if (again) {
                DialogAnswerer closing({QMessageBox::Yes});
                window->close();
                window->deleteLater();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        QVERIFY2(!tried.isEmpty(), "no input found");
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral("; "))));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestRefresh)
#include "tst_db_refresh.moc"
