// Alt+R in windows beside those of the refresh and cell editors' tests. In the tables of
// lines typed into in their cells (a work plan's expense lines: the defects, the constant
// and the management expenses), a cell's editor open and typed into, Alt+R (and Alt+К on the
// Russian layout) reads the window anew as anywhere else: where it asks, «Нет» is
// preselected, and the cell then holds what it holds when the typing is ended by Enter; no
// letter of the key lands in it, no editor stays open, the plan stays chosen. And with
// nothing typed, in each tab of the house passport, the material rests, the price indexes,
// the brigades, the jobs directory and the work plan, Alt+R asks nothing and the record
// stays chosen.
#include "dialoganswerer.h"
#include "formreading.h"
#include "questionanswer.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "dlgmaterialrest.h"
#include "dlgsmetaindex.h"
#include "dlgworkplanlines.h"
#include "dlgzvbrigades.h"
#include "dlgzvhouseconstructions.h"
#include "dlgzvjobs.h"
#include "keyfilter.h"
#include "panelwp.h"
#include "qreferencepanel.h"
#include "russianwords.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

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
        window->resize(1400, 700);
        return window;
    };
}

struct TableCase {
    const char *name;
    WindowMaker open;
    QString key;   // the record chosen in the window's list (none when empty)
    QString list = QString();  // object name of the panel of that list (the first panel when empty)
    bool cells = true;         // whether the window has cells to type into
};

QReferencePanel *listOf(QWidget *window, const TableCase &c)
{
    if (!c.list.isEmpty())
        return window->findChild<QReferencePanel *>(c.list);
    return window->findChildren<QReferencePanel *>().value(0);
}

const QList<TableCase> &tableCases()
{
    static const QList<TableCase> cases = {
        {"house passport", book<DlgZvHouseConstructions>(), "1", {}, false},
        {"plan jobs of a defect line",
         [] { return static_cast<QWidget *>(new DlgWorkPlanLines(nullptr, QString(), true, "1", "defect", "1")); }, {}, {}, false},
        {"plan jobs of a constant line",
         [] { return static_cast<QWidget *>(new DlgWorkPlanLines(nullptr, QString(), true, "1", "const", "3")); }, {}, {}, false},
        {"work plan expenses", dock<PanelWP>(), "1", "PanelWorkPlan"},
        {"material rests", book<DlgMaterialRest>(), "4", {}, false},
        {"price indexes", book<DlgSmetaIndex>(), "01.01.2024", {}, false},
        {"brigades", book<DlgZvBrigades>(), "1", {}, false},
        {"jobs directory", book<DlgZvJobs>(), "7", {}, false},
    };
    return cases;
}

QString cellText(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Opens the editor of the cell and types `text` over it; the line edit, or null where the
// cell has no editor of text.
QLineEdit *typeInCell(QTableView *table, int row, int column, const QString &text)
{
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentIndex(table->model()->index(row, column));
    if (!(table->model()->flags(table->currentIndex()) & Qt::ItemIsEditable))
        return nullptr;
    table->edit(table->currentIndex());
    QApplication::processEvents();
    auto *line = qobject_cast<QLineEdit *>(openCellEditor(QApplication::focusWidget()));
    if (!line || line->isReadOnly()) {
        if (QWidget *editor = openCellEditor(QApplication::focusWidget()))
            QTest::keyClick(editor, Qt::Key_Escape);
        return nullptr;
    }
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeText(line, text);
    return line;
}

QString where(const QTableView *table, int row, int column)
{
    return QStringLiteral("%1[%2,%3]").arg(table->parentWidget() ? table->parentWidget()->objectName() : QString())
        .arg(row).arg(column);
}

} // namespace

class TestRereadTrials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initMonthNames();
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
    }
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

    void typedCellKeptOnReread_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("letter");
        for (int i = 0; i < tableCases().size(); ++i) {
            if (!tableCases().at(i).cells)
                continue;
            QTest::addRow("%s, Alt+R", tableCases().at(i).name) << i << int(Qt::Key_R) << QStringLiteral("r");
            QTest::addRow("%s, Alt+К", tableCases().at(i).name) << i << 0x41A << QStringLiteral("к");
        }
    }

    void typedCellKeptOnReread()
    {
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(QString, letter);
        const TableCase &c = tableCases().at(index);
        QPointer<QWidget> window = c.open();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitFor([&] { return !FormReading::initialising(window); }, 5000));
        QReferencePanel *list = nullptr;
        if (!c.key.isEmpty()) {
            list = listOf(window, c);
            QVERIFY(list);
            list->cmbList->select(c.key);
            QApplication::processEvents();
            QCOMPARE(list->cmbList->currentCode(), c.key);
        }
        const QString typed = QStringLiteral("0,73");
        QStringList faults;
        int tried = 0;
        QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
        tabs.prepend(nullptr);
        for (QTabWidget *tabWidget : qAsConst(tabs)) {
            for (int tab = 0; tab < (tabWidget ? tabWidget->count() : 1); ++tab) {
                if (tabWidget)
                    tabWidget->setCurrentIndex(tab);
                QApplication::processEvents();
                for (QTableView *table : window->findChildren<QTableWidget *>()) {
                    if (!table->isVisible() || !table->isEnabled() || table->model()->rowCount() == 0)
                        continue;
                    for (int column = 0; column < table->model()->columnCount(); ++column) {
                        if (table->isColumnHidden(column))
                            continue;
                        // What the cell shows when the typing is ended by Enter: the
                        // input as the cell keeps it (some figures follow the others).
                        QApplication::setActiveWindow(window);
                        QLineEdit *editor = typeInCell(table, 0, column, typed);
                        if (!editor)
                            continue;
                        QTest::keyClick(editor, Qt::Key_Return);
                        QApplication::processEvents();
                        const QString kept = cellText(table, 0, column);
                        {
                            QApplication::setActiveWindow(window);
                            DialogAnswerer agree({QMessageBox::Yes});
                            pressInFocus(Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
                        }
                        QApplication::setActiveWindow(window);
                        if (!typeInCell(table, 0, column, typed))
                            continue;
                        ++tried;
                        const AskedQuestion asked = answerQuestion([&] { pressInFocus(key, letter, Qt::AltModifier); }, false);
                        const QString shown = cellText(table, 0, column);
                        if (openCellEditor(QApplication::focusWidget()))
                            faults << where(table, 0, column) + QStringLiteral(": the editor stays open");
                        if (shown != kept || shown.contains(letter, Qt::CaseInsensitive))
                            faults << where(table, 0, column) + QStringLiteral(": «%1», not «%2»%3").arg(shown, kept,
                                          asked.text.isEmpty() ? QStringLiteral(" (no question)") : QString());
                        else if (!asked.text.isEmpty() && !asked.noPreselected)
                            faults << where(table, 0, column) + QStringLiteral(": «Нет» not preselected");
                        if (list && list->cmbList->currentCode() != c.key)
                            faults << where(table, 0, column) + QStringLiteral(": the record no longer chosen");
                        // The window as stored again for the next cell.
                        QApplication::setActiveWindow(window);
                        DialogAnswerer agree({QMessageBox::Yes});
                        pressInFocus(Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
                    }
                }
            }
        }
        QVERIFY2(tried > 0, "no cell to type into");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // With nothing typed, Alt+R in each tab asks nothing and the record stays chosen.
    void untypedRereadKeepsRecord_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < tableCases().size(); ++i) {
            if (!tableCases().at(i).key.isEmpty())
                QTest::newRow(tableCases().at(i).name) << i;
        }
    }

    void untypedRereadKeepsRecord()
    {
        QFETCH(int, index);
        const TableCase &c = tableCases().at(index);
        QPointer<QWidget> window = c.open();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitFor([&] { return !FormReading::initialising(window); }, 5000));
        QReferencePanel *list = listOf(window, c);
        QVERIFY(list);
        list->cmbList->select(c.key);
        QApplication::processEvents();
        QCOMPARE(list->cmbList->currentCode(), c.key);
        QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
        tabs.prepend(nullptr);
        for (QTabWidget *tabWidget : qAsConst(tabs)) {
            for (int tab = 0; tab < (tabWidget ? tabWidget->count() : 1); ++tab) {
                if (tabWidget)
                    tabWidget->setCurrentIndex(tab);
                QApplication::processEvents();
                QApplication::setActiveWindow(window);
                DialogAnswerer none;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), Qt::Key_R,
                                Qt::AltModifier);
                QApplication::processEvents();
                QVERIFY2(none.texts.isEmpty(), qPrintable(none.texts.join(QLatin1Char('|'))));
                QCOMPARE(list->cmbList->currentCode(), c.key);
            }
        }
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestRereadTrials)
#include "tst_db_rereadtrials.moc"
