// Another record chosen in a window's list, as the user chooses it (a click on its row, or Down
// in its combo): typed input that is not saved, in the record shown or in a new record being typed, is
// dropped only after a question, "Нет" preselected; "Нет" keeps the input and the record
// shown, the list on it; with nothing typed nothing is asked and the record chosen is
// shown. And a record whose read fails at that moment (another session has its table
// renamed away) is never saved or deleted in the place of the one the form shows: the
// list goes back to the record shown, and "Ok" then writes that record's row and leaves
// the other's as it was; a save whose list was moved without reading the record writes
// nothing. In every kind of window: the reference books, the heads of orders, estimates,
// plans and inspection sheets, organisations and persons, brigades and jobs.
#include "dialoganswerer.h"
#include "questionanswer.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgpaymentsources.h"
#include "dlgpersons.h"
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
#include "qpoptableview.h"
#include "qreferencepanel.h"
#include "russianwords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <functional>

namespace {

QString schemaName()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

using WindowMaker = std::function<QWidget *()>;

template <class Window> WindowMaker book()
{
    return [] { return new Window(nullptr, QString(), false); };
}

template <class Panel> WindowMaker dock()
{
    return [] {
        auto *window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(new Panel(window, QString()));
        window->resize(1400, 800);
        return static_cast<QWidget *>(window);
    };
}

// A window, the record shown in it first and the one the user then clicks in its list,
// and a field of the record: its object name and its column in the record's table.
struct WindowCase {
    const char *name;
    WindowMaker open;
    QString period;    // "yyyy-M": the accounting period the window lists
    QString key;
    QString other;
    QString table;
    QString keyColumn;
    QString field;
    QString column;
    QString part = QString();  // object name of the panel of the list (the window's first when empty)
    QString newFrom = QString();  // the field Esc clears the form from (any field when empty)
};

const QList<WindowCase> &windowCases()
{
    static const QList<WindowCase> cases = {
        {"defects", book<DlgZvDefects>(), "2026-12", "1", "2", "zv_defects", "defect_key", "edDefectName",
         "defect_name"},
        {"call reasons", book<DlgCallReasons>(), "2026-12", "5", "6", "zv_call_reasons", "reason_key", "edName",
         "reason_Name"},
        {"expenditures", book<DlgExpenditures>(), "2026-12", "1", "2", "Expenditures", "Expenditure_Code",
         "edShortName", "expenditure_name_short"},
        {"structural elements", book<DlgZvConstructions>(), "2026-12", "1", "2", "zv_constructions",
         "construction_key", "edConstructionName", "construction_name"},
        {"materials", book<DlgZvMaterials>(), "2026-12", "1", "2", "zv_materials", "material_key", "edMaterialName",
         "material_name"},
        {"services", book<DlgZvServices>(), "2026-12", "1", "2", "zv_Services", "service_code", "edShortName",
         "service_name_short"},
        {"payment sources", book<DlgPaymentSources>(), "2026-12", "1", "2", "zv_payment_sources", "source_key",
         "edName", "source_Name"},
        {"units of measure", book<DlgMeasures>(), "2026-12", "3", "1", "zv_Measures", "Measure_key", "edName",
         "Measure_Name"},
        {"job ticket elements",
         [] { return static_cast<QWidget *>(new DlgZvJobTicketElements(nullptr, 1050, QString(), false)); },
         "2026-12", "1", "2", "zv_job_ticket_elements", "element_key", "edElementName", "element_name"},
        {"house passport", book<DlgZvHouseConstructions>(), "2026-12", "1", "3", "zv_house_constructions",
         "house_construction_key", "edComment", "comment"},
        {"organisations", book<DlgSelf>(), "2026-12", "1", "2", "Firms", "Firm_Code", "edPhone", "Phone"},
        {"persons",
         [] { return static_cast<QWidget *>(new DlgPersons(nullptr, QString(), QString(), false, schemaName())); },
         "2026-12", "1", "2", "Persons", "Person_Key", "edFirstName", "First_Name"},
        {"brigades", book<DlgZvBrigades>(), "2026-12", "1", "2", "ZV_Brigades", "Brigade_key", "edComment",
         "Comment", {}, "edBrigadeName"},
        {"jobs directory", book<DlgZvJobs>(), "2026-12", "7", "8", "zv_jobs", "job_key", "edComment", "Comment", {},
         "edJobNameFull"},
        {"work order head", dock<PanelOrders>(), "2026-12", "2", "5", "ZV_Orders", "order_key", "edComment",
         "comment", "PanelOrderHead"},
        {"estimate head", dock<PanelSmeta>(), "2026-12", "1", "3", "zv_Smeta", "Smeta_key", "edComment", "comment"},
        {"work plan head", dock<PanelWP>(), "2026-12", "1", "2", "zv_work_plans", "plan_key", "edComment", "comment",
         "PanelWorkPlan"},
        {"inspection sheet head", dock<PanelIS>(), "2026-12", "2", "3", "zv_inspection_sheets", "sheet_key",
         "edComment", "comment"},
    };
    return cases;
}

bool initialising(QWidget *window)
{
    for (QAbstractBasePanel *panel : window->findChildren<QAbstractBasePanel *>()) {
        if (panel->initPending())
            return true;
    }
    return false;
}

QString shownText(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        return text->toPlainText();
    return QStringLiteral("<no field>");
}

void typeOver(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    QApplication::processEvents();
}

// The row of the list that holds the record `key`; -1 when it holds none.
int listRow(QReferencePanel *panel, const QString &key)
{
    for (int row = 0; row < panel->cmbList->count(); ++row) {
        if (panel->cmbList->codeAt(row) == key)
            return row;
    }
    return -1;
}

// A click on the list's row of the record `key`, as the user clicks it.
bool clickRow(QReferencePanel *panel, const QString &key)
{
    const int row = listRow(panel, key);
    QPopTableView *table = panel->tblReference;
    if (row < 0 || !table->isVisible())
        return false;
    int column = 0;
    while (column < table->model()->columnCount() && table->isColumnHidden(column))
        ++column;
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QRect cell = table->visualRect(index);
    if (cell.isEmpty())
        return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    return true;
}

QString stored(const WindowCase &c, const QString &key)
{
    return TestDb::rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(c.column, c.table, c.keyColumn, key))
        .value(0);
}

// Another user's session with the record's table renamed away, and back.
void renameTable(const QString &from, const QString &to)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(peer.isOpen(), qPrintable(error));
    QSqlQuery query(peer);
    const QString statement = QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to);
    QVERIFY2(query.exec(statement), qPrintable(statement + QStringLiteral(": ") + query.lastError().text()));
}

// A window of a case on the screen, its record chosen.
struct OpenWindow {
    QPointer<QWidget> window;
    QReferencePanel *list = nullptr;
    QWidget *field = nullptr;
};

OpenWindow openCase(const WindowCase &c)
{
    const QStringList period = c.period.split(QLatin1Char('-'));
    currentYear = period.at(0);
    currentMonth = period.at(1);
    OpenWindow opened;
    opened.window = c.open();
    opened.window->show();
    QApplication::setActiveWindow(opened.window);
    if (!QTest::qWaitFor([&opened] { return !initialising(opened.window); }, 5000))
        return opened;
    opened.list = c.part.isEmpty() ? opened.window->findChildren<QReferencePanel *>().value(0)
                                   : opened.window->findChild<QReferencePanel *>(c.part);
    if (!opened.list)
        return opened;
    opened.field = opened.list->findChild<QWidget *>(c.field);
    opened.list->cmbList->select(c.key);
    QApplication::processEvents();
    return opened;
}

} // namespace

class TestOtherRecord : public QObject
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

    void anotherRecordChosen_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("way");
        for (int i = 0; i < windowCases().size(); ++i) {
            for (const char *way : {"nothing typed", "typed, Нет", "typed, Да", "typed, Down in the list, Нет",
                                    "new record, nothing typed", "new record typed, Нет"})
                QTest::addRow("%s, %s", windowCases().at(i).name, way) << i << QString::fromUtf8(way);
        }
    }

    void anotherRecordChosen()
    {
        QFETCH(int, index);
        QFETCH(QString, way);
        const WindowCase &c = windowCases().at(index);
        const OpenWindow opened = openCase(c);
        QVERIFY(opened.list && opened.field);
        QCOMPARE(opened.list->cmbList->currentCode(), c.key);
        const QString otherStored = stored(c, c.other);
        QCOMPARE(shownText(opened.field), stored(c, c.key));

        const bool newRecord = way.startsWith(QLatin1String("new"));
        if (newRecord) {
            // Esc: the form is cleared for a new record.
            if (!c.newFrom.isEmpty())
                opened.list->findChild<QWidget *>(c.newFrom)->setFocus(Qt::OtherFocusReason);
            opened.list->operateClearing(true);
            QApplication::processEvents();
            QCOMPARE(opened.list->cmbList->currentCode(), QString());
        }
        if (way.endsWith(QLatin1String("nothing typed"))) {
            DialogAnswerer answerer;
            QVERIFY(clickRow(opened.list, c.other));
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(opened.list->cmbList->currentCode(), c.other);
            QCOMPARE(shownText(opened.field), otherStored);
            return;
        }
        if (way.contains(QLatin1String("Down")) && !opened.list->cmbList->isVisible())
            QSKIP("The window shows its list as a table only, with no combo to work with Down");
        const QString typed = QStringLiteral("Введено А");
        typeOver(opened.field, typed);
        const bool agreed = way.endsWith(QStringLiteral("Да"));
        const auto choose = [&] {
            if (!way.contains(QLatin1String("Down"))) {
                QVERIFY(clickRow(opened.list, c.other));
                return;
            }
            // The list's combo worked with the keyboard: the next row (the one before at the end).
            QComboBox *list = opened.list->cmbList;
            list->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
            QApplication::processEvents();
        };
        const AskedQuestion asked = answerQuestion(choose, agreed);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранен")), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        if (agreed) {
            QCOMPARE(opened.list->cmbList->currentCode(), c.other);
            QCOMPARE(shownText(opened.field), otherStored);
            return;
        }
        QCOMPARE(opened.list->cmbList->currentCode(), newRecord ? QString() : c.key);
        QCOMPARE(shownText(opened.field), typed);
        // Nothing was stored: the input is still only on the screen.
        QCOMPARE(stored(c, c.other), otherStored);
    }

    void recordNotRead_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("way");
        for (int i = 0; i < windowCases().size(); ++i) {
            for (const char *way : {"read failed", "list moved unread"})
                QTest::addRow("%s, %s", windowCases().at(i).name, way) << i << QString::fromUtf8(way);
        }
    }

    void recordNotRead()
    {
        QFETCH(int, index);
        QFETCH(QString, way);
        const WindowCase &c = windowCases().at(index);
        const OpenWindow opened = openCase(c);
        QVERIFY(opened.list && opened.field);
        QCOMPARE(opened.list->cmbList->currentCode(), c.key);
        const QString keyStored = stored(c, c.key);
        const QString otherStored = stored(c, c.other);
        QCOMPARE(shownText(opened.field), keyStored);

        DialogAnswerer answerer;
        if (way == QLatin1String("read failed")) {
            const QString away = c.table + QStringLiteral("_away");
            renameTable(c.table, away);
            const bool clicked = clickRow(opened.list, c.other);
            renameTable(away, c.table);
            QVERIFY(clicked);
            // The failed read was told; the list is back on the record the form shows.
            QTRY_VERIFY2(!answerer.titles.isEmpty(), "the failed read was not told");
            QCOMPARE(opened.list->cmbList->currentCode(), c.key);
            QCOMPARE(shownText(opened.field), keyStored);
        } else {
            // The list moved to another record without reading it (as a read that failed
            // used to leave it).
            const QSignalBlocker blocker(opened.list->cmbList);
            opened.list->cmbList->select(c.other);
        }
        answerer.titles.clear();
        answerer.texts.clear();
        const QString typed = QStringLiteral("Правка А");
        typeOver(opened.field, typed);
        opened.list->pbOk->click();
        QApplication::processEvents();
        // The other record's row is as it was; the record shown is saved where the list
        // stands on it, or nothing is.
        QCOMPARE(stored(c, c.other), otherStored);
        if (way == QLatin1String("read failed")) {
            QCOMPARE(stored(c, c.key), typed);
        } else {
            QCOMPARE(stored(c, c.key), keyStored);
            // Refused in words (the jobs directory may find another fault first).
            QVERIFY(!answerer.texts.isEmpty());
            // Alt+D, its question answered "Да", deletes neither the record the list names
            // nor the one the form shows.
            DialogAnswerer yes({QMessageBox::Yes});
            QTest::keyClick(opened.field, Qt::Key_D, Qt::AltModifier);
            QApplication::processEvents();
            QCOMPARE(stored(c, c.other), otherStored);
            QCOMPARE(stored(c, c.key), keyStored);
        }
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOtherRecord)
#include "tst_db_otherrecord.moc"
