// A window's list read anew keeps what the user chose it by. The heads of the inspection
// sheets, the work plans and the estimates list the documents of a period (and of a house
// chosen with no document shown); the services book lists the members of a group chosen
// with no service shown. Their house or group field shows the record chosen in the list:
// Alt+R (or "Обновить") with a record shown keeps the list's rows, the record chosen and
// shown, and never narrows the list to that record's house or group. A house (group)
// chosen with no record shown still narrows the list, and Alt+R keeps it so.
//
// The demo database: in December 2026 sheets 2 and 3 (houses 2 and 3), plans 1 and 2
// (houses 2 and 4), estimates 1, 2 and 3 (houses 1, 2 and 4); services 1..9, of them 4 and
// 5 in group 1.
#include "dialoganswerer.h"
#include "formreading.h"
#include "russianlocale.h"
#include "testdb.h"

#include "appglobals.h"
#include "dlgzvservices.h"
#include "panelis.h"
#include "panelsmeta.h"
#include "panelwp.h"
#include "qpopcombobox.h"
#include "qreferencepanel.h"
#include "russianwords.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace {

using WindowMaker = std::function<QWidget *()>;

template <class Panel> WindowMaker dock()
{
    return [] {
        auto *window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(new Panel(window, QString()));
        window->resize(1400, 700);
        return static_cast<QWidget *>(window);
    };
}

struct ListCase {
    const char *name;
    WindowMaker open;
    QString panel;          // object name of the panel whose list is read anew (empty: the first)
    QString criterion;      // object name of its house or group field
    QStringList listed;     // the keys the list holds as the window opens
    QString key;            // the record chosen
    QString ownCriterion;   // its house or group, as the field then shows it
    QString chosen;         // a house or group chosen with no record shown
    QStringList narrowed;   // the keys listed for it
};

const QList<ListCase> &listCases()
{
    static const QList<ListCase> cases = {
        {"inspection sheets", dock<PanelIS>(), "PanelZvInspectionSheets", "cmbHouse", {"2", "3"}, "3", "3", "2",
         {"2"}},
        {"work plans", dock<PanelWP>(), "PanelWorkPlan", "cmbHouse", {"1", "2"}, "2", "4", "4", {"2"}},
        {"estimates", dock<PanelSmeta>(), "PanelSmetaHead", "cmbHouse", {"1", "2", "3"}, "2", "2", "4", {"3"}},
        {"services", [] { return static_cast<QWidget *>(new DlgZvServices(nullptr, QString(), false)); }, QString(),
         "cmbParent", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "5", "1", "1", {"4", "5"}},
    };
    return cases;
}

QStringList listedKeys(QReferencePanel *panel)
{
    QStringList keys;
    if (const QAbstractItemModel *model = panel->tblReference->model()) {
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 1).data().toString();
    }
    keys.sort();
    return keys;
}

} // namespace

class TestListReread : public QObject
{
    Q_OBJECT

    QPointer<QWidget> window;
    QReferencePanel *panel = nullptr;
    QPopComboBox *criterion = nullptr;

    void openWindow(const ListCase &c)
    {
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
        window = c.open();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitFor([this] { return !FormReading::initialising(window); }, 5000));
        panel = c.panel.isEmpty() ? window->findChildren<QReferencePanel *>().value(0)
                                  : window->findChild<QReferencePanel *>(c.panel);
        QVERIFY2(panel, qPrintable(c.panel));
        criterion = panel->findChild<QPopComboBox *>(c.criterion);
        QVERIFY2(criterion, qPrintable(c.criterion));
        QCOMPARE(listedKeys(panel), c.listed);
    }

    // Alt+R from the field with the focus, or "Обновить" of the context menu; no dialog.
    void readAnew(const QString &way)
    {
        DialogAnswerer answerer;
        if (way == QLatin1String("Обновить")) {
            panel->actRefresh->trigger();
        } else {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused && panel->isAncestorOf(focused));
            QTest::keyClick(focused, Qt::Key_R, Qt::AltModifier);
        }
        QApplication::processEvents();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
    }

private slots:
    void initTestCase() { initMonthNames(); }
    void init() { TESTDB_OPEN_DEMO(); }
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

    void recordShownKeepsList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("way");
        for (int i = 0; i < listCases().size(); ++i) {
            for (const char *way : {"Alt+R", "Обновить"})
                QTest::addRow("%s, %s", listCases().at(i).name, way) << i << QString::fromUtf8(way);
        }
    }

    // A record chosen in the list of the whole period (every house, every group): read
    // anew, the list keeps all its rows, the record stays chosen and shown.
    void recordShownKeepsList()
    {
        QFETCH(int, index);
        QFETCH(QString, way);
        const ListCase &c = listCases().at(index);
        openWindow(c);
        if (QTest::currentTestFailed())
            return;
        {
            DialogAnswerer answerer;
            panel->cmbList->select(c.key);
            QApplication::processEvents();
        }
        QCOMPARE(panel->cmbList->currentCode(), c.key);
        QCOMPARE(criterion->currentCode(), c.ownCriterion);
        criterion->QWidget::setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();

        readAnew(way);
        QCOMPARE(listedKeys(panel), c.listed);
        QCOMPARE(panel->cmbList->currentCode(), c.key);
        QCOMPARE(criterion->currentCode(), c.ownCriterion);
        // Read anew a second time: still the whole list.
        readAnew(way);
        QCOMPARE(listedKeys(panel), c.listed);
        QCOMPARE(panel->cmbList->currentCode(), c.key);
    }

    void chosenCriterionKept_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < listCases().size(); ++i)
            QTest::newRow(listCases().at(i).name) << i;
    }

    // A house (group) chosen with no record shown narrows the list; a record of it chosen
    // and the list read anew, the list is still that house's (group's), not the period's.
    void chosenCriterionKept()
    {
        QFETCH(int, index);
        const ListCase &c = listCases().at(index);
        openWindow(c);
        if (QTest::currentTestFailed())
            return;
        {
            DialogAnswerer answerer;
            criterion->select(c.chosen);
            QApplication::processEvents();
        }
        QCOMPARE(listedKeys(panel), c.narrowed);
        {
            DialogAnswerer answerer;
            panel->cmbList->select(c.narrowed.first());
            QApplication::processEvents();
        }
        QCOMPARE(panel->cmbList->currentCode(), c.narrowed.first());
        criterion->QWidget::setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        readAnew(QStringLiteral("Alt+R"));
        QCOMPARE(listedKeys(panel), c.narrowed);
        QCOMPARE(panel->cmbList->currentCode(), c.narrowed.first());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestListReread)
#include "tst_db_listreread.moc"
