// An order's "Состав" on laptop screens with a job of a long name chosen: the program
// started on its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database, the
// orders opened from their menu entry, demo order 5 chosen in the head's list and its
// "Состав" shown, then a job chosen as the user chooses it: "Смена обделок из листовой
// стали (брандмауэров и парапетов) без покрытия" from the order's list, and "Окраска стен"
// picked level by level in the job picker after it. The main window stays within the
// screen, the page of "Состав" does not scroll sideways, and every button of the dock
// ("Ok", "Поиск", the coefficients' "...") and the sums of the plan and the fact stand
// wholly in view, nothing scrolled; so they do after a material's price is typed.
//
// Every figure the order windows show on the way through the demo's orders and requests
// (the head with its list and totals, each job of "Состав" with its materials, a request's
// status window) reads in the Russian form on both databases: a decimal comma, never a
// point ("33354.82", "0.61", "1.302000"), money in the lists ("Сумма") and before "руб."
// with its kopecks and grouped thousands, and a number field in the form of its column (a
// volume with its decimals, money and hours with two at least: 455,70 and 28,00 beside
// 26,88, never "26,880000" nor "455,7"). The names
// of its lists stand whole on the way: a job of "Состав" ("Разборка покрытий кровель из
// рулонных …") and a material, a machine or a worker of a job ("Сталь …"), its type ("М…").
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.orderlinesfit.x* tests); elsewhere
// it skips and says why.
#include "cutnames.h"
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "panelhierarchy.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorders.h"
#include "panelzvorderjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "smallwindowjudging.h"
#include "testdb.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>

using namespace ScreenFit;

namespace {

// Picks the keys of `path` in the picker level by level, as the user does, from the top
// section down to the job; false when a level does not offer the way to it.
bool pickLevels(PanelHierarchy *picker, const QStringList &path)
{
    for (int level = 0; level < path.size(); ++level) {
        QPopComboBox *combo = picker->cmbName[level];
        int row = -1;
        for (int i = 0; i < combo->count() && row < 0; ++i) {
            if (combo->codeAt(i) == path.at(level))
                row = i;
        }
        if (row < 0 || !combo->isVisible())
            return false;
        combo->QWidget::setFocus(Qt::MouseFocusReason);
        combo->setCurrentIndex(row);
        settle();
    }
    return picker->currentKey() == path.last();
}

// A number written with a decimal point ("33354.82", "1.302000"); a date (03.12.2026) is
// none.
const QRegularExpression pointFigure(QStringLiteral("(?<![\\d.])\\d+\\.\\d+(?![\\d.])"));
// An amount of money as it must read: grouped roubles and two decimals.
const QRegularExpression moneyFigure(QStringLiteral("^-?\\d{1,3}([ \\x{00A0}]\\d{3})*,\\d\\d$"));
// An amount before "руб." in a text.
const QRegularExpression roublesFigure(QStringLiteral("(-?[\\d \\x{00A0}]*\\d(?:[,.]\\d+)?) руб\\."));

// The faults of the figures in the texts of the area's visible widgets: the fields, the
// labels, the combos' current texts and every cell of its lists and of the lists of records.
class FigureScan
{
public:
    QStringList faults;
    int texts = 0;

    void scan(QWidget *area, const QString &where)
    {
        settle();
        for (QWidget *widget : area->findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            const QString name = widget->objectName();
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                judge(label->text(), where, name);
            } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                judge(edit->displayText(), where, name.isEmpty() ? edit->parentWidget()->objectName() : name);
                if (auto *number = qobject_cast<QDoubleEdit *>(edit))
                    judgeNumberField(number, where);
            } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                judge(combo->currentText(), where, name);
                if (name == QLatin1String("cmbList"))
                    judgeModel(combo->model(), where, name);
            } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
                if (view->model())
                    judgeModel(view->model(), where, name.isEmpty() ? view->parentWidget()->objectName() : name);
            }
        }
    }

private:
    // A number field shows its number with a comma and the decimals of its column: a
    // volume all its decimals; any other figure its own, never the zeros of the field's
    // scale past the second decimal ("26,880000", "32476,4160"); money and hours two at
    // least ("455,7", "28,0" beside "26,88").
    void judgeNumberField(QDoubleEdit *field, const QString &where)
    {
        const QString text = field->text();
        if (text.isEmpty())
            return;
        const QString name = field->objectName();
        const int decimals = text.contains(QLatin1Char(',')) ? text.size() - text.indexOf(QLatin1Char(',')) - 1 : 0;
        QString fault;
        if (!QRegularExpression(QStringLiteral("^-?\\d+(,\\d+)?$")).match(text).hasMatch()) {
            fault = QStringLiteral("no number");
        } else if (name.startsWith(QLatin1String("edVolume"))) {
            if (decimals != field->decimals())
                fault = QStringLiteral("not its %1 decimals").arg(field->decimals());
        } else if (decimals > 2 && text.endsWith(QLatin1Char('0'))) {
            fault = QStringLiteral("zeros of the field's scale");
        } else {
            static const QStringList twoAtLeast = {QStringLiteral("Sum"), QStringLiteral("Cost"), QStringLiteral("Price"),
                                                   QStringLiteral("Insurance"), QStringLiteral("Other"),
                                                   QStringLiteral("NormBy"), QStringLiteral("Time")};
            for (const QString &kind : twoAtLeast) {
                if (name.contains(kind) && decimals < 2)
                    fault = QStringLiteral("fewer than two decimals");
            }
        }
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: the field %2 reads \"%3\": %4").arg(where, name, text, fault);
    }

    void judge(const QString &text, const QString &where, const QString &name)
    {
        if (text.isEmpty())
            return;
        ++texts;
        auto points = pointFigure.globalMatch(text);
        if (points.hasNext())
            faults << QStringLiteral("%1: %2 shows \"%3\" with a point in \"%4\"")
                          .arg(where, name, points.next().captured(), text.left(120));
        auto roubles = roublesFigure.globalMatch(text);
        while (roubles.hasNext()) {
            const QString amount = roubles.next().captured(1).trimmed();
            if (!moneyFigure.match(amount).hasMatch())
                faults << QStringLiteral("%1: %2 shows \"%3 руб.\" in \"%4\"").arg(where, name, amount, text.left(120));
        }
    }

    void judgeModel(const QAbstractItemModel *model, const QString &where, const QString &name)
    {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString().trimmed();
            const bool money = title.startsWith(QLatin1String("Сумма")) || title.startsWith(QLatin1String("ИТОГО"));
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, column).data().toString();
                judge(text, where, QStringLiteral("%1 \"%2\"").arg(name, title));
                if (money && !text.isEmpty() && !moneyFigure.match(text).hasMatch())
                    faults << QStringLiteral("%1: %2 \"%3\" reads \"%4\"").arg(where, name, title, text);
            }
        }
    }
};

} // namespace

class TestOrderLinesFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void longJobFits_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::newRow("a job of the order opened from its list") << false;
        QTest::newRow("a job picked in the picker after it") << true;
    }

    void longJobFits()
    {
        QFETCH(bool, picked);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QDockWidget> dock = program.openedDock(QStringLiteral("3"));
        QVERIFY(dock);
        auto *orders = qobject_cast<PanelOrders *>(panelOf(dock, "PanelOrders"));
        QVERIFY(orders);
        orders->head->cmbList->select(QStringLiteral("5"));
        settle();
        QCOMPARE(orders->head->cmbList->currentCode(), QStringLiteral("5"));
        orders->tabs->setCurrentIndex(1);
        settle();
        PanelOrderLines *lines = orders->lines;
        lines->cmbList->select(QStringLiteral("9"));
        settle();
        QCOMPARE(lines->jobHierarchy->currentKey(), QStringLiteral("9"));
        if (picked) {
            QVERIFY(pickLevels(lines->jobHierarchy, {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"),
                                                     QStringLiteral("10")}));
            QCOMPARE(lines->jobKey, QStringLiteral("10"));
        }

        const QString where = QStringLiteral("\"Состав\" of order 5, job %1").arg(lines->jobKey);
        QStringList faults;
        const QRect frame = program.window->frameGeometry();
        if (!screenArea().contains(frame))
            faults << QStringLiteral("%1: main window at %2").arg(where, rectText(frame));
        auto *page = orders->findChild<QScrollArea *>(QStringLiteral("linesPage"));
        QVERIFY(page);
        if (page->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("%1: the page scrolls sideways, it shows %2 px of the %3 px its contents need")
                          .arg(where)
                          .arg(page->viewport()->width())
                          .arg(page->widget()->minimumSizeHint().width());
        faults << buttonsOutOfView(dock, where);
        for (QDoubleEdit *sum : {lines->edSumByVolumePlan, lines->edCostMaterialsPlan, lines->edSumFullPlan,
                                 lines->edSumByVolumeFact, lines->edCostMaterialsFact, lines->edSumFullFact}) {
            if (!sum->isVisible() || partInView(sum) != globalRect(sum))
                faults << QStringLiteral("%1: the sum %2 at %3 shows only %4")
                              .arg(where, sum->objectName(), rectText(globalRect(sum)), rectText(partInView(sum)));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // A material's price typed on the narrow screen ("191250" for the steel of order 5's
    // job) and left with Tab: the total of the materials with the line typed comes under
    // the list's sum, and the page keeps its width: no sideways scroll, "Поиск" and "Ok"
    // in view, a click where the field after the price stood still goes to it.
    void typedPriceKeepsThePage()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QDockWidget> dock = program.openedDock(QStringLiteral("3"));
        QVERIFY(dock);
        auto *orders = qobject_cast<PanelOrders *>(panelOf(dock, "PanelOrders"));
        QVERIFY(orders);
        orders->head->cmbOrderType->select(QStringLiteral("1"));
        settle();
        orders->head->cmbList->select(QStringLiteral("5"));
        settle();
        orders->tabs->setCurrentIndex(1);
        settle();
        PanelOrderLines *lines = orders->lines;
        lines->cmbList->select(QStringLiteral("9"));
        settle();
        QVERIFY(lines->jobLines->cmbList->count() > 0);
        lines->jobLines->cmbList->setCurrentIndex(0);
        settle();
        QDoubleEdit *price = lines->jobLines->edElementPricePlan;
        QDoubleEdit *next = lines->jobLines->edElementPriceFact;
        const QRect nextBefore = globalRect(next);
        price->QWidget::setFocus(Qt::MouseFocusReason);
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("191250"));
        QTest::keyClick(price, Qt::Key_Tab);
        settle();
        QVERIFY(lines->jobLines->lblSumPlanTotal->text().contains(QStringLiteral("->")));
        const QString where = QStringLiteral("\"Состав\" of order 5, a price of 191250 typed");
        QStringList faults;
        auto *page = orders->findChild<QScrollArea *>(QStringLiteral("linesPage"));
        QVERIFY(page);
        if (page->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("%1: the page scrolls sideways, it shows %2 px of the %3 px its contents need")
                          .arg(where)
                          .arg(page->viewport()->width())
                          .arg(page->widget()->minimumSizeHint().width());
        faults << buttonsOutOfView(dock, where);
        // A click where the next field stood still goes to it.
        if (!globalRect(next).contains(nextBefore.center()))
            faults << QStringLiteral("%1: the field after the price moved away from %2 to %3")
                          .arg(where, rectText(nextBefore), rectText(globalRect(next)));
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // The demo's orders of each type chosen one by one in the head's list, each job of their
    // "Состав" and each of its materials, and a request's status window: every figure on
    // the way in the Russian form, the names of the jobs and of their materials whole.
    void figuresInRussianForm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("Наряд-заказы без заявки") << QStringLiteral("1");
        QTest::newRow("Заявки") << QStringLiteral("2");
    }

    void figuresInRussianForm()
    {
        QFETCH(QString, type);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QDockWidget> dock = program.openedDock(QStringLiteral("3"));
        QVERIFY(dock);
        auto *orders = qobject_cast<PanelOrders *>(panelOf(dock, "PanelOrders"));
        QVERIFY(orders);
        PanelOrderHead *head = orders->head;
        head->cmbOrderType->select(type);
        settle();
        QCOMPARE(head->cmbOrderType->currentCode(), type);
        FigureScan scan;
        QStringList keys;
        for (int row = 0; row < head->cmbList->count(); ++row)
            keys << head->cmbList->codeAt(row);
        keys.removeAll(QString());
        QVERIFY2(!keys.isEmpty(), "the demo has no order of the type");
        int jobs = 0;
        int materials = 0;
        bool statusShown = false;
        QStringList cut;
        for (const QString &key : keys) {
            orders->tabs->setCurrentIndex(0);
            settle();
            head->cmbList->select(key);
            settle();
            QCOMPARE(head->cmbList->currentCode(), key);
            const QString order = QStringLiteral("order %1").arg(key);
            scan.scan(dock, order);
            if (type == QLatin1String("2") && key == keys.first()) {
                const QWidgetList before = QApplication::topLevelWidgets();
                head->pbStatus->click();
                settle();
                for (QWidget *each : QApplication::topLevelWidgets()) {
                    if (!before.contains(each) && each->isVisible()) {
                        statusShown = true;
                        scan.scan(each, order + QStringLiteral(", its status window"));
                        each->close();
                    }
                }
                settle();
            }
            orders->tabs->setCurrentIndex(1);
            settle();
            PanelOrderLines *lines = orders->lines;
            QStringList jobKeys;
            for (int row = 0; row < lines->cmbList->count(); ++row)
                jobKeys << lines->cmbList->codeAt(row);
            jobKeys.removeAll(QString());
            for (const QString &job : jobKeys) {
                lines->cmbList->select(job);
                settle();
                ++jobs;
                const QString where = QStringLiteral("%1, \"Состав\" job line %2").arg(order, job);
                scan.scan(dock, where);
                cut << CutNames::cutNames(lines->tblReference, {PanelOrderLines::NameColumn}, where)
                    << CutNames::cutNames(lines->jobLines->tblReference,
                                          {PanelZvOrderJobLines::TypeColumn, PanelZvOrderJobLines::ElementColumn}, where);
                QPopComboBox *materialList = lines->jobLines->cmbList;
                for (int row = 0; materialList && row < materialList->count(); ++row) {
                    const QString material = materialList->codeAt(row);
                    if (material.isEmpty())
                        continue;
                    materialList->select(material);
                    settle();
                    ++materials;
                    scan.scan(dock, QStringLiteral("%1, its line %2").arg(where, material));
                }
            }
        }
        qInfo("%d orders, %d jobs, %d materials lines, %d texts judged", int(keys.size()), jobs, materials, scan.texts);
        QVERIFY2(jobs > 0, "no job of the orders was shown");
        QVERIFY2(statusShown || type != QLatin1String("2"), "no status window was shown");
        QVERIFY2(scan.faults.isEmpty(), qPrintable(faultReport(scan.faults)));
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(faultReport(cut)));
    }
};

START_UP_ROAD_TEST_MAIN(TestOrderLinesFit)
#include "tst_db_orderlinesfit.moc"
