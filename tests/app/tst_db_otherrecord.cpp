// Another record chosen in a window's list, as the user chooses it (a click on its row, Down
// in its combo, a name typed into the combo and Tab or Enter, a completion taken): typed input
// that is not saved, in the record shown or in a new record being typed, is dropped only after
// a question, "Нет" preselected; "Нет" keeps the input and the record shown, the list on it;
// with nothing typed nothing is asked and the record chosen is shown. "Фильтр" of the order
// head keeps the order shown chosen. A name typed into a drop-down of the order head that
// another user gave its entry is found; one no entry has refuses the save, naming the field. And a record whose read fails at that moment (another session has its table
// renamed away) is never saved or deleted in the place of the one the form shows: the
// list goes back to the record shown, and "Ok" then writes that record's row and leaves
// the other's as it was; a save whose list was moved without reading the record writes
// nothing. In every kind of window: the reference books, the heads of orders, estimates,
// plans and inspection sheets, organisations and persons, brigades and jobs.
#include "dialoganswerer.h"
#include "formdriving.h"
#include "questionanswer.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgkoeff.h"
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
#include "panelorderhead.h"
#include "panelorders.h"
#include "peerwrite.h"
#include "qpopcomboboxwithrefdialog.h"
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

using namespace FormDriving;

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
    QString setup = QString();    // a statement that makes the demo data fit the case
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
        // The list holds the coefficients of the name shown: two of one name, both in force.
        {"coefficients", book<DlgKoeff>(), "2026-12", "2", "1", "ZV_Koeff", "koef_key", "edShortName",
         "koef_name_short", {}, {},
         "UPDATE ZV_Koeff SET end_date = NULL, koef_name_short = 'страх 2020' WHERE koef_key = 1"},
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

const WindowCase &orderHeadCase()
{
    for (const WindowCase &c : windowCases()) {
        if (c.part == QLatin1String("PanelOrderHead"))
            return c;
    }
    return windowCases().first();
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
    if (!c.setup.isEmpty()) {
        QSqlQuery setup(mainDatabase);
        if (!setup.exec(c.setup))
            return opened;
    }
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
            for (const char *way :
                 {"nothing typed", "typed, Нет", "typed, Да", "typed, Down in the list, Нет", "new record, nothing typed",
                  "new record typed, Нет", "nothing typed, name into the list, Tab", "typed, name into the list, Tab, Нет",
                  "typed, name into the list, Tab, Да", "typed, name into the list, Enter, Нет",
                  "typed, no such name into the list, Tab, Нет", "new record typed, name into the list, Tab, Нет"})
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
        const bool intoList = way.contains(QLatin1String("into the list"));
        if ((way.contains(QLatin1String("Down")) || intoList) && !opened.list->cmbList->isVisible())
            QSKIP("The window shows its list as a table only, with no combo to work with the keys");
        // A name typed into the list's combo: the beginning that completes to the other
        // record's name, or one no record has; left with Tab, or the completion taken by Enter.
        const auto typeIntoList = [&] {
            QComboBox *list = opened.list->cmbList;
            const QString name = way.contains(QLatin1String("no such name")) ? QStringLiteral("Ъъъ")
                                                                             : completingBeginning(opened.list, c.other);
            QVERIFY2(!name.isEmpty(), "no beginning of the other record's name completes to it");
            list->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            typeText(list, name);
            QTest::keyClick(list, way.contains(QLatin1String("Enter")) ? Qt::Key_Return : Qt::Key_Tab);
            QApplication::processEvents();
        };
        if (way.startsWith(QLatin1String("nothing typed")) || way.endsWith(QLatin1String("nothing typed"))) {
            DialogAnswerer answerer;
            if (intoList)
                typeIntoList();
            else
                QVERIFY(clickRow(opened.list, c.other));
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(opened.list->cmbList->currentCode(), c.other);
            QCOMPARE(shownText(opened.field), otherStored);
            return;
        }
        const QString typed = QStringLiteral("Введено А");
        typeOver(opened.field, typed);
        const bool agreed = way.endsWith(QStringLiteral("Да"));
        const auto choose = [&] {
            if (intoList) {
                typeIntoList();
                return;
            }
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
        // The list shows the record the form shows again, not the name typed into it.
        const int shownRow = newRecord ? -1 : listRow(opened.list, c.key);
        QCOMPARE(opened.list->cmbList->currentText(), opened.list->cmbList->itemText(shownRow));
        // Nothing was stored: the input is still only on the screen.
        QCOMPARE(stored(c, c.other), otherStored);
    }

    // "Фильтр" over the order shown: the list filled anew keeps it chosen while it holds it (its
    // row then loads nothing), and Ok saves it; a list that no longer holds it (another house
    // chosen) asks before the form gives way, "Нет" keeping the list, the order and the input.
    void filterKeepsTheOrderShown_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("nothing typed") << "nothing typed";
        QTest::newRow("a note typed") << "note";
        QTest::newRow("another house and a note, Нет") << "house, Нет";
        QTest::newRow("another house and a note, Да") << "house, Да";
    }

    void filterKeepsTheOrderShown()
    {
        QFETCH(QString, way);
        const WindowCase &c = orderHeadCase();
        const OpenWindow opened = openCase(c);
        auto *head = qobject_cast<PanelOrderHead *>(opened.list);
        QVERIFY(head && opened.field);
        QCOMPARE(head->cmbList->currentCode(), c.key);
        const QString count = QStringLiteral("SELECT count(*) FROM ZV_Orders");
        const QString orders = TestDb::rows(count).value(0);
        const QString noteStored = stored(c, c.key);
        const QString houseStored =
            TestDb::rows(QStringLiteral("SELECT house_code FROM ZV_Orders WHERE order_key = %1").arg(c.key)).value(0);
        if (way != QLatin1String("nothing typed")) {
            opened.field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(opened.field, Qt::Key_End, Qt::ControlModifier);
            typeText(opened.field, QStringLiteral(" срочно"));
        }
        QString house = houseStored;
        if (way.startsWith(QLatin1String("house"))) {
            for (int row = 0; row < head->cmbHouse->count() && house == houseStored; ++row)
                house = head->cmbHouse->codeAt(row);
            head->cmbHouse->select(house);
        }
        const QString typed = shownText(opened.field);

        if (!way.startsWith(QLatin1String("house"))) {
            DialogAnswerer answerer;
            head->pbFilter->click();
            QApplication::processEvents();
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(head->cmbList->currentCode(), c.key);
            QCOMPARE(shownText(opened.field), typed);
            QVERIFY(clickRow(head, c.key));
            QCOMPARE(shownText(opened.field), typed);
            head->pbOk->click();
            QApplication::processEvents();
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(stored(c, c.key), typed);
            QCOMPARE(TestDb::rows(count).value(0), orders);
            return;
        }
        const bool agreed = way.endsWith(QStringLiteral("Да"));
        const AskedQuestion asked = answerQuestion(
            [head] {
                head->pbFilter->click();
                QApplication::processEvents();
            },
            agreed);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранен")), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        if (agreed) {
            // A new order of the list shown; the order shown stays as stored.
            QCOMPARE(head->cmbList->currentCode(), QString());
            QCOMPARE(shownText(opened.field), QString());
            QCOMPARE(stored(c, c.key), noteStored);
            return;
        }
        QCOMPARE(head->cmbList->currentCode(), c.key);
        QCOMPARE(shownText(opened.field), typed);
        QCOMPARE(head->cmbHouse->currentCode(), house);
        DialogAnswerer answerer;
        head->pbOk->click();
        QApplication::processEvents();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
        QCOMPARE(stored(c, c.key), typed);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT house_code FROM ZV_Orders WHERE order_key = %1").arg(c.key))
                     .value(0),
                 house);
        QCOMPARE(TestDb::rows(count).value(0), orders);
    }

    // A name typed into a drop-down of the order head: an entry another user renamed is found
    // by its new name (the list read again) and the order keeps it; a name no entry has
    // refuses the save, naming the field, the name back in it, nothing stored.
    void typedNameOfTheOrderHead_data()
    {
        QTest::addColumn<QString>("field");   // "reason" or "expenditure"
        QTest::addColumn<QString>("rename");  // the other user's statement, "" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");  // the field the refusal names, "" for none
        QTest::newRow("a call reason renamed by another user")
            << "reason" << "UPDATE zv_call_reasons SET reason_name = 'Осмотр плановый' WHERE reason_key = 18"
            << "Осмотр плановый" << "";
        QTest::newRow("an expenditure item renamed by another user")
            << "expenditure" << "UPDATE expenditures SET expenditure_name = 'Статья переименованная' WHERE "
                                "expenditure_code = 1"
            << "Статья переименованная" << "";
        QTest::newRow("a call reason no entry has") << "reason" << "" << "Осмотр небывалый" << "Причина вызова";
    }

    void typedNameOfTheOrderHead()
    {
        QFETCH(QString, field);
        QFETCH(QString, rename);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        const WindowCase &c = orderHeadCase();
        const OpenWindow opened = openCase(c);
        auto *head = qobject_cast<PanelOrderHead *>(opened.list);
        QVERIFY(head && opened.field);
        QCOMPARE(head->cmbList->currentCode(), c.key);
        const QString column = field == QLatin1String("reason") ? QStringLiteral("call_reason")
                                                                 : QStringLiteral("expenditure_code");
        const QString reference = QStringLiteral("SELECT %1 FROM ZV_Orders WHERE order_key = %2").arg(column, c.key);
        const QString referenceStored = TestDb::rows(reference).value(0);
        QVERIFY(!referenceStored.isEmpty());
        const QString noteStored = stored(c, c.key);
        if (!rename.isEmpty())
            PEER_WRITE(rename);

        typeOver(opened.field, QStringLiteral("Записка"));
        QPopComboBox *combo = (field == QLatin1String("reason") ? head->cmbCallReason : head->cmbExpenditure)->cmbComboBox;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        typeText(combo, typed);
        QTest::keyClick(combo, Qt::Key_Tab);
        QApplication::processEvents();
        DialogAnswerer answerer;
        head->pbOk->click();
        QApplication::processEvents();
        if (caption.isEmpty()) {
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
            QCOMPARE(TestDb::rows(reference).value(0), referenceStored);
            QCOMPARE(stored(c, c.key), QStringLiteral("Записка"));
            return;
        }
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.at(0).contains(QStringLiteral("«%1»").arg(caption))
                     && answerer.texts.at(0).contains(QStringLiteral("«%1»").arg(typed)),
                 qPrintable(answerer.texts.at(0)));
        QCOMPARE(combo->lineEdit()->text(), typed);
        QCOMPARE(TestDb::rows(reference).value(0), referenceStored);
        QCOMPARE(stored(c, c.key), noteStored);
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
