// What the user meets in the fields of the work panels on laptop screens, on the program's
// own start-up road (its style, style sheet and translation, the login from Velmora.ini,
// the main window maximised by the window manager) on the demo database:
// - a field entered with Tab shows the beginning of a text longer than it, selected whole
//   (Tab into the insurance coefficient of an order's "Состав" showed "трах)"): the test
//   tabs through every field of the panel;
// - the job pickers show the beginnings of their names, as their levels open and narrow
//   them ("онтно-строительные работы" in the plan's jobs, "анитарное содержание" in the
//   regular works at 1024×768);
// - in the order head's "Дом" a double click selects the word under the pointer and a drag
//   the text dragged over, where both selected the whole address.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.fieldbeginnings.x* tests);
// elsewhere it skips and says why.
#include "cutfields.h"
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "panelhierarchy.h"
#include "panelorderhead.h"
#include "qpopcombobox.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "windowopeners.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>

using namespace ScreenFit;

namespace {

const QString orderLines = QStringLiteral("order lines, Tab through the fields");
const QString orderHead = QStringLiteral("order head, Tab through the fields");
const QString jobsOfAPlan = QStringLiteral("jobs of a plan's expense line");
const QString regularWorks = QStringLiteral("regular works");
const QString houseDoubleClick = QStringLiteral("order head's house, a double click on a word");
const QString houseDrag = QStringLiteral("order head's house, a drag over a word");

// The line edit the widget shows its text in: itself, or an editable combo box's.
QLineEdit *textFieldOf(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    return nullptr;
}

// The name a fault gives the field: its own object name or its nearest named parent's.
QString fieldName(const QWidget *field)
{
    const QWidget *named = field;
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return named ? named->objectName() : QString();
}

// Brings the tab that holds the widget to the front in every tab widget of the area.
void bringToFront(QWidget *area, QWidget *widget)
{
    for (QTabWidget *tabs : area->findChildren<QTabWidget *>()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->widget(tab)->isAncestorOf(widget))
                tabs->setCurrentIndex(tab);
        }
    }
    settle();
}

// Chooses the record of the panel's list, its tab brought to the front.
bool choose(QWidget *area, const char *panelClass, const QString &key)
{
    QWidget *panel = panelOf(area, panelClass);
    auto *list = panel ? panel->findChild<QPopComboBox *>(QStringLiteral("cmbList"), Qt::FindDirectChildrenOnly) : nullptr;
    if (!list)
        return false;
    bringToFront(area, panel);
    list->select(key);
    settle();
    return list->currentCode() == key;
}

int xAt(QLineEdit *edit, int position)
{
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == position)
            return x;
    }
    return -1;
}

} // namespace

class TestFieldBeginnings : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    WindowOpeners openers{program};
    QStringList faults;
    int judged = 0;

    // A visible field whose text is longer than it shows its first character at its left
    // edge, as it painted itself.
    void judgeField(QLineEdit *edit, const QString &where)
    {
        if (!edit->isVisible() || edit->displayText().isEmpty() || CutFields::textNeed(edit) <= CutFields::textRoom(edit))
            return;
        ++judged;
        edit->repaint();
        const int first = edit->cursorPositionAt(QPoint(CutFields::textRoomRect(edit).left() + 1, edit->height() / 2));
        if (first != 0)
            faults << QStringLiteral("%1: field %2 \"%3\" (%4 px) shows \"…%5\" of \"%6\"")
                          .arg(where, fieldName(edit), CutFields::captionOf(edit))
                          .arg(edit->width())
                          .arg(edit->displayText().mid(first), edit->displayText());
    }

    void judgeAllFields(QWidget *area, const QString &where)
    {
        settle();
        for (QLineEdit *edit : area->findChildren<QLineEdit *>())
            judgeField(edit, where);
    }

    // Tab from the first field of the panel through all of them, as a user does, judging
    // each field as it is entered; a field entered with Tab has its whole text selected.
    void tabThrough(QWidget *panel, const QString &where)
    {
        QWidget *first = nullptr;
        for (QWidget *each = panel->nextInFocusChain(); each && each != panel; each = each->nextInFocusChain()) {
            if (panel->isAncestorOf(each) && textFieldOf(each) && each->isVisible() && each->isEnabled()
                && (each->focusPolicy() & Qt::TabFocus)) {
                first = each;
                break;
            }
        }
        QVERIFY2(first, qPrintable(where + QStringLiteral(": no field to start from")));
        first->setFocus(Qt::TabFocusReason);
        settle();
        QSet<QWidget *> visited;
        for (int step = 0; step < 80; ++step) {
            QWidget *focused = QApplication::focusWidget();
            if (!focused || !panel->isAncestorOf(focused) || visited.contains(focused))
                break;
            visited.insert(focused);
            if (QLineEdit *edit = textFieldOf(focused)) {
                const QString at = QStringLiteral("%1, Tab into %2").arg(where, fieldName(focused));
                judgeField(edit, at);
                if (!edit->text().isEmpty() && edit->selectedText() != edit->text() && !edit->isReadOnly())
                    faults << QStringLiteral("%1: \"%2\" entered with Tab, \"%3\" selected")
                                  .arg(at, edit->text(), edit->selectedText());
            }
            QTest::keyClick(focused, Qt::Key_Tab);
            settle();
        }
        QVERIFY2(visited.size() > 1, qPrintable(where + QStringLiteral(": Tab went nowhere")));
    }

    // The user picks the names of the job picker, level after level, each from its list
    // with the keyboard (the picker opens the next level and narrows the one chosen); the
    // fields are judged after each.
    void pickJobs(QWidget *area, const QString &where, const QStringList &names)
    {
        auto *picker = area->findChild<PanelHierarchy *>();
        QVERIFY2(picker, qPrintable(where + QStringLiteral(": no job picker")));
        bringToFront(area, picker);
        for (int level = 0; level < names.size(); ++level) {
            auto *combo = picker->findChild<QPopComboBox *>(QStringLiteral("cmbName%1").arg(level));
            QVERIFY2(combo && combo->isVisible(), qPrintable(QStringLiteral("%1: level %2").arg(where).arg(level)));
            const int row = combo->findText(names.at(level));
            QVERIFY2(row >= 0, qPrintable(names.at(level)));
            combo->QWidget::setFocus(Qt::TabFocusReason);
            combo->showPopup();
            QAbstractItemView *list = combo->view();
            QTRY_VERIFY(list->isVisible());
            list->setCurrentIndex(list->model()->index(row, 0));
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(!list->isVisible());
            QCOMPARE(combo->currentText(), names.at(level));
            judgeAllFields(area, QStringLiteral("%1, \"%2\" chosen").arg(where, names.at(level)));
        }
    }

    // The order head with the first order chosen, its house field.
    QPopComboBox *orderHouse(QWidget **area)
    {
        *area = program.openedDock(QStringLiteral("3"));
        if (!*area || !choose(*area, "PanelOrderHead", QStringLiteral("5")))
            return nullptr;
        auto *head = qobject_cast<PanelOrderHead *>(panelOf(*area, "PanelOrderHead"));
        return head ? head->cmbHouse : nullptr;
    }

    // A double click on a word of the house's address or a drag over it selects that word.
    void mouseSelectsAWord(bool doubleClick)
    {
        QWidget *area = nullptr;
        QPopComboBox *house = orderHouse(&area);
        QVERIFY(house);
        QLineEdit *edit = house->lineEdit();
        const QString text = edit->text();
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(words.size() >= 2, qPrintable(text));
        const QString word = words.at(1);
        const int start = text.indexOf(word, words.at(0).size());
        const QPoint atStart(xAt(edit, start) + 1, edit->height() / 2);
        const QPoint atEnd(xAt(edit, start + word.size()) + 1, edit->height() / 2);
        QVERIFY2(atStart.x() > 0 && atEnd.x() > atStart.x(), qPrintable(text));
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, atStart);
        if (doubleClick) {
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atStart);
            settle();
            QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
            QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
        } else {
            QMouseEvent move(QEvent::MouseMove, atEnd, edit->mapToGlobal(atEnd), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(edit, &move);
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atEnd);
        }
        settle();
        if (edit->selectedText() != word)
            faults << QStringLiteral("\"%1\" of \"%2\": \"%3\" selected").arg(word, text, edit->selectedText());
        QCOMPARE(edit->text(), text);
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void fieldsShowTheirBeginning_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString &road : {orderLines, orderHead, jobsOfAPlan, regularWorks, houseDoubleClick, houseDrag})
            QTest::addRow("%s", qPrintable(road)) << road;
    }

    void fieldsShowTheirBeginning()
    {
        QFETCH(QString, road);
        faults.clear();
        judged = 0;
        QVERIFY(program.start());
        DialogAnswerer answerer;
        const QWidgetList before = QApplication::topLevelWidgets();
        if (road == orderLines) {
            QWidget *area = program.openedDock(QStringLiteral("3"));
            QVERIFY(area);
            QVERIFY(choose(area, "PanelOrderHead", QStringLiteral("5")));
            QVERIFY(choose(area, "PanelOrderLines", QStringLiteral("9")));
            tabThrough(panelOf(area, "PanelOrderLines"), road);
        } else if (road == orderHead) {
            QWidget *area = nullptr;
            QVERIFY(orderHouse(&area));
            tabThrough(panelOf(area, "PanelOrderHead"), road);
        } else if (road == jobsOfAPlan) {
            QWidget *window = openers.open(planJobs);
            QVERIFY(window);
            judgeAllFields(window, road);
            pickJobs(window, road,
                     {QStringLiteral("Ремонтно-строительные работы"), QStringLiteral("Малярные работы"),
                      QStringLiteral("Окраска масляными составами")});
        } else if (road == regularWorks) {
            QWidget *area = program.openedDock(QStringLiteral("6"));
            QVERIFY(area);
            judgeAllFields(area, road);
            pickJobs(area, road, {QStringLiteral("Санитарное содержание"), QStringLiteral("Уборка лестничных клеток")});
        } else {
            mouseSelectsAWord(road == houseDoubleClick);
        }
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (!before.contains(each) && each->isVisible())
                each->close();
        }
        qInfo("%d fields with a longer text judged", judged);
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(faults.size())));
    }
};

START_UP_ROAD_TEST_MAIN(TestFieldBeginnings)
#include "tst_db_fieldbeginnings.moc"
