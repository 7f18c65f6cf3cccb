// The drop-downs of a window are read as it opens; another user stores meanwhile. A record
// chosen later whose reference the list lacks (a plan, a unit, an element, a house, a
// payment source added since) shows it, and a save of another of its fields stores the
// reference unchanged, read back from the database. Alt+R of a window (its head, its lines,
// the filters of a report) offers what was added meanwhile and keeps what each drop-down
// shows. On the demo database of December 2026, the other user on a second connection.
#include "peerwrite.h"
#include "refbookharness.h"
#include "russianlocale.h"

#include "appglobals.h"
#include "dlgzvbrigades.h"
#include "dlgzvjobs.h"
#include "dlgzvmaterials.h"
#include "panelactssummarity.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorderlog.h"
#include "panelorders.h"
#include "panelregularwork.h"
#include "panelsmeta.h"
#include "panelsmetahead.h"
#include "panelzvbrigadelines.h"
#include "panelzvjoblines.h"
#include "panelzvjobs.h"
#include "panelzvmaterials.h"
#include "qpopcomboboxwithrefdialog.h"
#include "russianwords.h"

#include <QPlainTextEdit>

using namespace RefBookTest;

namespace {

// A work panel of the main window's docks, in a window of its own.
template <class Panel, class... Args> WindowFactory dock(Args... args)
{
    return [args...](QWidget *, const QString &, bool) {
        auto *window = new QModMainWindow(nullptr, 1400, 900);
        window->setupWindow(QStringLiteral("Панель"));
        window->mainHLayout->addWidget(new Panel(window->centralWidget, args...));
        return window;
    };
}

using ComboOf = std::function<QAbstractPopComboBox *(QWidget *window)>;

template <class Panel> Panel *panelIn(QWidget *window)
{
    return window->findChild<Panel *>();
}

using PanelOf = std::function<QReferencePanel *(QWidget *window)>;

template <class Panel> PanelOf of()
{
    return [](QWidget *window) -> QReferencePanel * { return panelIn<Panel>(window); };
}

struct KeptCase {
    const char *name;
    WindowFactory open;
    QString other;                           // another user's statements, the window open
    QList<QPair<PanelOf, QString>> records;  // then chosen: the panel and the key
    ComboOf combo;                           // the drop-down of the reference
    QString shown;                           // the name it shows
    QString field;                           // the text field then typed (in the last panel)
    QString typed;
    PanelOf saver;                           // the panel whose "Ok" saves
    QString stored;                          // the stored reference and the typed text
    QString code;
};

const QList<KeptCase> &keptCases()
{
    static const QList<KeptCase> cases = {
        {"order made from a plan added since", dock<PanelOrders>(QString()),
         "INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code) "
         "VALUES (90, '2026-12-12', '90', 2, 1);\n"
         "UPDATE ZV_Orders SET plan_key = 90 WHERE order_key = 2",
         {{of<PanelOrderHead>(), "2"}},
         [](QWidget *w) { return panelIn<PanelOrderHead>(w)->cmbPlan; },
         "12.12.2026, №90 / ул. Ленина д. 14", "edComment", "Осмотр кровли перенесён", of<PanelOrderHead>(),
         "SELECT plan_key, comment FROM ZV_Orders WHERE order_key = 2", "90"},
        {"job's payment source added since", dock<PanelOrders>(QString()),
         "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (90, 'Грант фонда');\n"
         "UPDATE ZV_Order_Lines SET source_key = 90 WHERE order_key = 7",
         {{of<PanelOrderHead>(), "7"}, {of<PanelOrderLines>(), "10"}},
         [](QWidget *w) { return panelIn<PanelOrderLines>(w)->cmbSource->cmbComboBox; }, "Грант фонда",
         "edVolumePlan", "1", of<PanelOrderLines>(),
         "SELECT source_key, volume FROM ZV_Order_Lines WHERE order_key = 7 AND plan = 0", "90"},
        {"job's unit added since", makeWindow<DlgZvJobs>,
         "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (90, '10 пог. м');\n"
         "UPDATE zv_jobs SET measure_key = 90 WHERE job_key = 7",
         {{of<PanelZvJobs>(), "7"}},
         [](QWidget *w) { return panelIn<PanelZvJobs>(w)->cmbMeasure->cmbComboBox; }, "10 пог. м", "edComment",
         "Сверено со сборником", of<PanelZvJobs>(), "SELECT measure_key, comment FROM zv_jobs WHERE job_key = 7", "90"},
        {"resource line's unit added since", makeWindow<DlgZvJobs>,
         "INSERT INTO zv_Measures (Measure_key, Measure_Name) VALUES (90, '10 пог. м');\n"
         "UPDATE zv_job_lines SET norm_by = 90 WHERE job_line_key = 1",
         {{of<PanelZvJobs>(), "7"}, {of<PanelZvJobLines>(), "1"}},
         [](QWidget *w) { return panelIn<PanelZvJobLines>(w)->cmbNormBy; }, "10 пог. м", "edComment", "Подача",
         of<PanelZvJobs>(), "SELECT norm_by, comment FROM zv_job_lines WHERE job_line_key = 1", "90"},
        {"material's element added since", makeWindow<DlgZvMaterials>,
         "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) "
         "VALUES (90, 'Мансарда', 7301);\n"
         "UPDATE zv_materials SET construction_key = 90 WHERE material_key = 1",
         {{of<PanelZvMaterials>(), "1"}},
         [](QWidget *w) { return panelIn<PanelZvMaterials>(w)->cmbConstruction->cmbComboBox; }, "Мансарда",
         "edMaterialName", "Бетон тяжёлый", of<PanelZvMaterials>(),
         "SELECT construction_key, material_name FROM zv_materials WHERE material_key = 1", "90"},
        {"estimate's house added since", dock<PanelSmeta>(QString()),
         // A house priced as house 2, the estimate's own: its index stays.
         "INSERT INTO houses (house_code, house_name, house, house_type) "
         "SELECT 90, 'ул. Садовая д. 3', '3', house_type FROM houses WHERE house_code = 2;\n"
         "INSERT INTO house_additions (addition_code, house_code, walls_material) "
         "SELECT 90, 90, walls_material FROM house_additions WHERE house_code = 2;\n"
         "UPDATE zv_Smeta SET house_code = 90 WHERE Smeta_key = 2",
         {{of<PanelSmetaHead>(), "2"}},
         [](QWidget *w) { return panelIn<PanelSmetaHead>(w)->cmbHouse; }, "ул. Садовая д. 3", "edComment",
         "Смета для нового дома", of<PanelSmetaHead>(), "SELECT house_code, comment FROM zv_Smeta WHERE Smeta_key = 2",
         "90"},
    };
    return cases;
}

struct OfferedCase {
    const char *name;
    WindowFactory open;
    ComboOf combo;
    QString other;
    QString added;  // the name of what the other user added
};

const QString newReason = QStringLiteral(
    "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (90, 'Промерзание стен', 0, NULL)");
const QString newHouse = QStringLiteral(
    "INSERT INTO houses (house_code, house_name, house) VALUES (90, 'ул. Садовая д. 3', '3')");

const QList<OfferedCase> &offeredCases()
{
    static const QList<OfferedCase> cases = {
        {"brigades: an employee", makeWindow<DlgZvBrigades>,
         [](QWidget *w) { return panelIn<PanelZvBrigadeLines>(w)->cmbWorker->cmbComboBox; },
         "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
         "VALUES (90, 'Орлов Денис Ильич', 1053, 9)",
         "Орлов Денис Ильич"},
        {"estimates: a house", dock<PanelSmeta>(QString()),
         [](QWidget *w) { return panelIn<PanelSmetaHead>(w)->cmbHouse; }, newHouse, "ул. Садовая д. 3"},
        {"work orders: a house", dock<PanelOrders>(QString()),
         [](QWidget *w) { return panelIn<PanelOrderHead>(w)->cmbHouse; }, newHouse, "ул. Садовая д. 3"},
        {"work orders: a call reason", dock<PanelOrders>(QString()),
         [](QWidget *w) { return panelIn<PanelOrderHead>(w)->cmbCallReason->cmbComboBox; }, newReason,
         "Промерзание стен"},
        {"regular works: a call reason", dock<PanelRegularWork>(QString(), false),
         [](QWidget *w) { return panelIn<PanelRegularWork>(w)->cmbCallReason; }, newReason, "Промерзание стен"},
        {"order journal: a call reason", dock<PanelOrderLog>(),
         [](QWidget *w) { return panelIn<PanelOrderLog>(w)->cmbCallReason; }, newReason, "Промерзание стен"},
        {"acts: a call reason", dock<PanelActsSummarity>(),
         [](QWidget *w) { return panelIn<PanelActsSummarity>(w)->cmbCallReason; }, newReason, "Промерзание стен"},
    };
    return cases;
}

// A window opened as its opener opens it, its deferred fills done; closed at the end.
class OpenWindow
{
public:
    explicit OpenWindow(const WindowFactory &open)
        : window(open(nullptr, QString(), false))
    {
        window->show();
        QApplication::setActiveWindow(window);
        const auto initialising = [this]() {
            for (QAbstractBasePanel *each : window->findChildren<QAbstractBasePanel *>()) {
                if (each->initPending())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!initialising(), 5000);
        QApplication::processEvents();
    }

    ~OpenWindow()
    {
        // A window closed with input typed asks first: what the test typed goes with it.
        DialogAnswerer answerer({QMessageBox::Yes});
        if (window)
            window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<QModMainWindow> window;
};

// Replaces the text of a line or a plain text field by typing, as the user does.
void typeInto(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        RefBook::type(edit, text);
        return;
    }
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeText(field, text);
    QApplication::processEvents();
}

} // namespace

class TestChoicesReread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initMonthNames(); }

    void init()
    {
        TESTDB_OPEN_DEMO();
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
    }

    void cleanup() { TestDb::closeMain(); }

    void referenceAnotherUserSetIsKept_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < keptCases().size(); ++i)
            QTest::newRow(keptCases().at(i).name) << i;
    }

    // The window opened, another user adds a record and refers to it from a record this
    // user then chooses: its drop-down shows it, and "Ok" after another field was typed
    // stores the reference as it was.
    void referenceAnotherUserSetIsKept()
    {
        QFETCH(int, index);
        const KeptCase &c = keptCases().at(index);
        OpenWindow book(c.open);
        QVERIFY(book.window);
        PEER_WRITE(c.other);
        DialogAnswerer answerer;
        QReferencePanel *panel = nullptr;
        for (const auto &record : c.records) {
            panel = record.first(book.window);
            QVERIFY(panel);
            panel->cmbList->select(record.second);
            QApplication::processEvents();
            QCOMPARE(panel->cmbList->currentCode(), record.second);
        }
        QAbstractPopComboBox *combo = c.combo(book.window);
        QCOMPARE(combo->currentCode(), c.code);
        QCOMPARE(combo->currentText(), c.shown);

        QReferencePanel *saver = c.saver(book.window);
        QVERIFY(saver);
        QWidget *field = panel->findChild<QWidget *>(c.field);
        QVERIFY2(field, qPrintable(c.field));
        typeInto(field, c.typed);
        QTest::mouseClick(saver->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        const QString stored = RefBook::value(c.stored);
        QCOMPARE(stored.section(QLatin1Char('|'), 0, 0), c.code);
        QVERIFY2(stored.section(QLatin1Char('|'), 1).startsWith(c.typed), qPrintable(stored));
    }

    void addedChoiceOfferedAfterReadingAnew_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < offeredCases().size(); ++i)
            QTest::newRow(offeredCases().at(i).name) << i;
    }

    // Another user adds a house, a reason, an employee while the window is open: Alt+R in
    // it offers them, and what the drop-down showed stays shown.
    void addedChoiceOfferedAfterReadingAnew()
    {
        QFETCH(int, index);
        const OfferedCase &c = offeredCases().at(index);
        OpenWindow book(c.open);
        QVERIFY(book.window);
        QAbstractPopComboBox *combo = c.combo(book.window);
        if (combo->currentIndex() < 0 && combo->count() > 0)
            combo->setCurrentIndex(0);
        const QString chosen = combo->currentCode();
        const QString chosenText = combo->currentText();
        PEER_WRITE(c.other);
        QCOMPARE(combo->findText(c.added), -1);

        DialogAnswerer answerer;
        combo->QWidget::setFocus(Qt::OtherFocusReason);
        QTest::keyClick(combo, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY2(combo->findText(c.added) >= 0, qPrintable(c.added));
        QCOMPARE(combo->currentCode(), chosen);
        QCOMPARE(combo->currentText(), chosenText);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestChoicesReread)
#include "tst_db_choicesreread.moc"
