// Pop combo boxes driven as a user drives them: typing, leaving with Tab, the mouse
// on the text field, and selection by code and by name.
#include "guifunctions.h"
#include "keyfilter.h"
#include "linetextbeginnings.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qpopstandarditemmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <QtTest>

#include "poptesting.h"

namespace {

// The keyboard policy every window of the program puts on its widgets.
class EnterKeyPolicy : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override { return enterKeyFilter(watched, event) != 0; }
};

// A window with a field before and after the combo, so that Tab leaves it.
struct Form
{
    explicit Form(bool clearInvalidateText)
    {
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        combo = new QPopComboBox(&window, clearInvalidateText);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(combo);
        layout->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void fill(const QStringList &namesAndCodes) { combo->populate(namesAndCodes, 2); }

    // Focus in, replace the text by typing, leave with Tab.
    void typeAndLeave(const QString &text)
    {
        enter();
        combo->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        else
            PopTesting::typeText(combo->lineEdit(), text);
        leave();
    }
    void enter()
    {
        combo->setFocus();
        QApplication::processEvents();
    }
    void leave()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit *before;
    QPopComboBox *combo;
    QLineEdit *after;
};

} // namespace

class TestPopComboBox : public QObject
{
    Q_OBJECT

private slots:
    // The program's rule for every line edit, set at its start-up: a name chosen while the
    // user is elsewhere shows from its beginning.
    void initTestCase() { showLineTextBeginnings(*qApp); }

    void selectByCode();
    void selectByCodeEdgeCases();
    void selectByName_data();
    void selectByName();
    void selectSingle();
    void populateLeavesNoSelection();
    void flatListDropsIncompleteRow();

    void focusOutCorrection_data();
    void focusOutCorrection();
    void focusOutKeepsCurrentDuplicate();
    void focusOutWithoutChangeEmitsNothing();
    void focusOutEmptyComboWithList();
    void pickFromOwnListIsReportedOnLeaving();
    void invalidTextKeptWhenFlagClear();
    void typedTextNeverBecomesAnItem();
    void userChangesAreToldWhereverTheFocus_data();
    void userChangesAreToldWhereverTheFocus();
    void unmatchedNameIsKeptUntilDropped_data();
    void unmatchedNameIsKeptUntilDropped();

    void mouseReleaseSelectsWholeText();
    void mouseWorksWhereItPoints_data();
    void mouseWorksWhereItPoints();
    void tabShowsTheBeginningOfALongName_data();
    void tabShowsTheBeginningOfALongName();
    void setFocusSelectsText();
    void popupAtLeastAsWideAsNames();
    void chosenNameShowsFromItsBeginning();
    void typingAfterANamePickedFromTheList_data();
    void typingAfterANamePickedFromTheList();
    void givesUpWidthWhereLayoutNeedsIt_data();
    void givesUpWidthWhereLayoutNeedsIt();

    void nameListCodesArePositions();
    void otherModelIsShownModel();
};

void TestPopComboBox::selectByCode()
{
    QPopComboBox combo;
    combo.populate({"Кирпич", "10", "Бетон", "20", "Дерево", "30"}, 2);
    combo.select(QStringLiteral("20"));
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.currentText(), QStringLiteral("Бетон"));
    QCOMPARE(combo.currentCode(), QStringLiteral("20"));

    combo.select(QStringLiteral("99"));
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.currentCode(), QString());
    QCOMPARE(combo.currentText(), QString());
}

void TestPopComboBox::selectByCodeEdgeCases()
{
    QPopComboBox combo;
    combo.populate({"Пусто", "", "Первый", "5", "Второй", "5"}, 2);
    combo.select(QStringLiteral("5"));
    QCOMPARE(combo.currentIndex(), 1);  // the upper of two rows with the same code
    combo.select(QString());
    QCOMPARE(combo.currentIndex(), -1);  // an empty code selects nothing, even with an empty-code row

    combo.select(2);
    QCOMPARE(combo.currentIndex(), 2);
    combo.select(-5);
    QCOMPARE(combo.currentIndex(), -1);
    combo.select(combo.model()->index(0, 1));
    QCOMPARE(combo.currentIndex(), 0);
    combo.select(QModelIndex());
    QCOMPARE(combo.currentIndex(), -1);
}

void TestPopComboBox::selectByName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("starts-with wins over contains") << QStringList{"Cab", "Abc"} << "ab" << 1;
    QTest::newRow("contains, first row") << QStringList{"xAB", "yab"} << "ab" << 0;
    QTest::newRow("Cyrillic, any case") << QStringList{"Стена", "окно"} << "ОКН" << 1;
    QTest::newRow("no match") << QStringList{"Стена", "окно"} << "дверь" << -1;
    QTest::newRow("empty name") << QStringList{"Стена", "окно"} << "" << -1;
}

void TestPopComboBox::selectByName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, name);
    QFETCH(int, expected);
    QPopComboBox combo;
    QStringList list;
    for (int i = 0; i < names.size(); ++i)
        list << names.at(i) << QString::number(i + 1);
    combo.populate(list, 2);
    combo.select(0);
    combo.selectByName(name);
    QCOMPARE(combo.currentIndex(), expected);
}

void TestPopComboBox::selectSingle()
{
    QPopComboBox combo;
    combo.populate({"Один", "1", "Два", "2"}, 2);
    combo.select(QStringLiteral("2"));
    QVERIFY(!combo.selectSingle());
    QCOMPARE(combo.currentIndex(), -1);

    combo.populate({"Один", "1"}, 2);
    QVERIFY(combo.selectSingle());
    QCOMPARE(combo.currentCode(), QStringLiteral("1"));
}

void TestPopComboBox::populateLeavesNoSelection()
{
    QPopComboBox combo;
    combo.populate({"Один", "1"}, 2);
    combo.select(QStringLiteral("1"));
    combo.populate({"Один", "1", "Два", "2"}, 2);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.count(), 2);
    combo.clear();
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.popModel->columnCount(), 0);
}

void TestPopComboBox::flatListDropsIncompleteRow()
{
    QPopComboBox combo;
    combo.populate({"Один", "1", "Два", "2", "Три"}, 2);
    QCOMPARE(combo.count(), 2);
}

void TestPopComboBox::focusOutCorrection_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    // Row of an exact name, row of a typed beginning, and no row at all.
    QTest::newRow("beginning of a name") << QStringList{"Abc", "Abd"} << "ab" << 0 << "Abc";
    QTest::newRow("Cyrillic beginning, other case") << QStringList{"Стена", "Окно"} << "ок" << 1 << "Окно";
    QTest::newRow("exact name") << QStringList{"Кирпич", "Бетон"} << "Бетон" << 1 << "Бетон";
    QTest::newRow("fits no name") << QStringList{"Abc", "Abd"} << "zz" << -1 << "";
}

void TestPopComboBox::focusOutCorrection()
{
    QFETCH(QStringList, names);
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, shown);
    Form form(true);
    QStringList list;
    for (int i = 0; i < names.size(); ++i)
        list << names.at(i) << QString::number(i + 1);
    form.fill(list);
    QSignalSpy spy(form.combo, &QAbstractPopComboBox::selectionChanged);

    form.typeAndLeave(typed);
    QVERIFY(form.after->hasFocus());
    QCOMPARE(form.combo->currentIndex(), index);
    QCOMPARE(form.combo->currentText(), shown);
    QCOMPARE(form.combo->lineEdit()->cursorPosition(), 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), -1);  // the index before the correction
}

void TestPopComboBox::focusOutKeepsCurrentDuplicate()
{
    // Two rows share a name: leaving the combo keeps the row that is selected and
    // does not report a change.
    Form form(true);
    form.fill({"Петров", "1", "Петров", "2"});
    form.combo->select(QStringLiteral("2"));
    QSignalSpy spy(form.combo, &QAbstractPopComboBox::selectionChanged);
    form.enter();
    form.leave();
    QCOMPARE(form.combo->currentCode(), QStringLiteral("2"));
    QCOMPARE(spy.count(), 0);

    // Typing the shared name again keeps the selected row as well.
    form.typeAndLeave(QStringLiteral("Петров"));
    QCOMPARE(form.combo->currentCode(), QStringLiteral("2"));
}

void TestPopComboBox::focusOutWithoutChangeEmitsNothing()
{
    Form form(true);
    form.fill({"Кирпич", "1", "Бетон", "2"});
    form.combo->select(QStringLiteral("2"));
    QSignalSpy spy(form.combo, &QAbstractPopComboBox::selectionChanged);
    form.enter();
    form.leave();
    QCOMPARE(spy.count(), 0);

    // Emptying the field clears the selection, whatever the flag.
    form.typeAndLeave(QString());
    QCOMPARE(form.combo->currentIndex(), -1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QString());
}

void TestPopComboBox::focusOutEmptyComboWithList()
{
    Form form(true);
    QSignalSpy spy(form.combo, &QAbstractPopComboBox::selectionChanged);
    form.enter();
    form.leave();
    QCOMPARE(spy.count(), 0);  // an empty list: nothing to report

    form.fill({"Кирпич", "1"});
    form.enter();
    form.leave();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), -1);
    QCOMPARE(spy.at(0).at(1).toString(), QString());
    QCOMPARE(form.combo->currentIndex(), -1);
}

void TestPopComboBox::pickFromOwnListIsReportedOnLeaving()
{
    // Opening the drop-down list is no leaving of the combo: a row picked there is a
    // change since the focus came in, reported once when the combo is left.
    Form form(true);
    form.fill({"Кирпич", "1", "Бетон", "2"});
    form.combo->select(QStringLiteral("1"));
    QSignalSpy spy(form.combo, &QAbstractPopComboBox::selectionChanged);
    form.enter();
    form.combo->showPopup();
    QAbstractItemView *view = form.combo->view();
    QVERIFY(view->isVisible());
    // A desktop keeps the window active under the list; the offscreen platform
    // would take the activation from it when the list closes.
    form.window.windowHandle()->requestActivate();
    QApplication::processEvents();
    const QRect row = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QApplication::processEvents();
    QVERIFY(!view->isVisible());
    QCOMPARE(form.combo->currentCode(), QStringLiteral("2"));
    QVERIFY(form.combo->hasFocus());
    QCOMPARE(spy.count(), 0);

    form.leave();
    QVERIFY(form.after->hasFocus());
    QCOMPARE(form.combo->currentCode(), QStringLiteral("2"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Бетон"));
}

void TestPopComboBox::invalidTextKeptWhenFlagClear()
{
    Form form(false);
    form.fill({"Abc", "1", "Abd", "2"});
    form.combo->select(QStringLiteral("2"));
    QSignalSpy spy(form.combo, &QAbstractPopComboBox::selectionChanged);

    form.typeAndLeave(QStringLiteral("zz"));
    QCOMPARE(form.combo->currentText(), QStringLiteral("zz"));
    QCOMPARE(form.combo->currentIndex(), 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("zz"));

    // Each later visit reports again while the text stays.
    form.enter();
    form.leave();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(form.combo->currentText(), QStringLiteral("zz"));

    // The exact name of another row does not change the selection either.
    form.typeAndLeave(QStringLiteral("Abc"));
    QCOMPARE(form.combo->currentIndex(), 1);
    QCOMPARE(form.combo->currentText(), QStringLiteral("Abc"));
}

void TestPopComboBox::typedTextNeverBecomesAnItem()
{
    // Keys go where a user's keys go: to the focused combo, through the keyboard
    // policy of the window.
    Form form(false);
    EnterKeyPolicy policy;
    installFilterRecursive(&policy, &form.window);
    form.fill({"Ремонт кровли", "1", "Ремонт фасада", "2"});
    form.enter();
    PopTesting::typeText(form.combo, QStringLiteral("Ремонт к"));
    QCOMPARE(form.combo->currentText(), QStringLiteral("Ремонт кровли"));  // inline completion
    QTest::keyClick(form.combo, Qt::Key_Return);  // takes the completion
    QCOMPARE(form.combo->currentIndex(), 0);
    QVERIFY(form.combo->hasFocus());
    QTest::keyClick(form.combo, Qt::Key_Return);  // now moves on
    QVERIFY(form.after->hasFocus());

    form.enter();
    form.combo->lineEdit()->selectAll();
    PopTesting::typeText(form.combo, QStringLiteral("Новое"));
    QTest::keyClick(form.combo, Qt::Key_Return);
    QVERIFY(form.after->hasFocus());
    QCOMPARE(form.combo->count(), 2);
    QCOMPARE(form.combo->popModel->rowCount(), 2);
    QCOMPARE(form.combo->currentIndex(), 0);
    QCOMPARE(form.combo->currentText(), QStringLiteral("Новое"));
}

void TestPopComboBox::userChangesAreToldWhereverTheFocus_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("index");     // the row chosen
    QTest::addColumn<bool>("users");    // told as the user's change
    // The combo held the focus as it changed: a name typed is checked once the focus has gone
    // to the next field, or, for a combo that checks before the focus moves (a list of
    // records), before that field takes it.
    QTest::addColumn<bool>("focused");
    QTest::newRow("a name typed, Tab") << "typed, Tab" << 1 << true << false;
    QTest::newRow("a name typed, Tab, checked before the focus moves") << "typed, Tab, early" << 1 << true << true;
    QTest::newRow("a name no item has, Tab") << "no name, Tab" << -1 << true << false;
    QTest::newRow("a completion taken with Enter") << "completion, Enter" << 1 << true << true;
    QTest::newRow("Down") << "Down" << 1 << true << true;
    QTest::newRow("the wheel over the combo") << "wheel" << 1 << true << false;
    QTest::newRow("the program's choice") << "program" << 2 << false << false;
}

// Whatever the road, a change the user makes in the combo is told as the user's, also where
// the combo has no focus (the wheel); a choice of the program's is not.
void TestPopComboBox::userChangesAreToldWhereverTheFocus()
{
    QFETCH(QString, way);
    QFETCH(int, index);
    QFETCH(bool, users);
    QFETCH(bool, focused);
    Form form(true);
    EnterKeyPolicy policy;
    installFilterRecursive(&policy, &form.window);
    form.fill({"Кирпич", "1", "Бетон", "2", "Песок", "3"});
    form.combo->select(QStringLiteral("1"));
    form.combo->setChecksBeforeFocusMoves(way.endsWith(QLatin1String("early")));
    QList<QPair<bool, bool>> told;  // changedByUser, hasFocus, at each change
    connect(form.combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [&form, &told] { told.append({form.combo->changedByUser(), form.combo->hasFocus()}); });

    if (way.startsWith(QLatin1String("typed, Tab"))) {
        form.typeAndLeave(QStringLiteral("бет"));
    } else if (way == QLatin1String("no name, Tab")) {
        form.typeAndLeave(QStringLiteral("Щебень"));
    } else if (way == QLatin1String("completion, Enter")) {
        form.enter();
        form.combo->lineEdit()->selectAll();
        PopTesting::typeText(form.combo, QStringLiteral("Бе"));
        QCOMPARE(form.combo->currentText(), QStringLiteral("Бетон"));
        QTest::keyClick(form.combo, Qt::Key_Return);
    } else if (way == QLatin1String("Down")) {
        form.enter();
        QTest::keyClick(form.combo, Qt::Key_Down);
    } else if (way == QLatin1String("wheel")) {
        form.after->setFocus();
        const QPoint at = form.combo->rect().center();
        QWheelEvent wheel(at, form.combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.combo, &wheel);
    } else {
        form.after->setFocus();
        form.combo->select(QStringLiteral("3"));
    }
    QApplication::processEvents();
    QCOMPARE(form.combo->currentIndex(), index);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).first, users);
    QCOMPARE(told.at(0).second, focused);
    if (way.contains(QLatin1String("Tab")))
        QVERIFY(form.after->hasFocus());
    // Once the change is over, nothing is the user's change any more.
    form.after->setFocus();
    QVERIFY(!form.combo->changedByUser());
}

void TestPopComboBox::unmatchedNameIsKeptUntilDropped_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("kept");  // the name still kept as typed and not taken
    QTest::newRow("the field passed through, left empty") << "passed" << "zz";
    QTest::newRow("another name typed") << "typed" << "";
    QTest::newRow("an item chosen from the list") << "list" << "";
    QTest::newRow("the name shown again and erased") << "erased" << "";
    QTest::newRow("the form cleared") << "cleared" << "";
    QTest::newRow("a record shown") << "record" << "";
    QTest::newRow("a list that chooses, not stores") << "chooses" << "";
}

// A name the list lacks is wiped as the field is left, and kept as typed and not taken until
// the user or the form drops it; the field shows it again for a correction.
void TestPopComboBox::unmatchedNameIsKeptUntilDropped()
{
    QFETCH(QString, way);
    QFETCH(QString, kept);
    Form form(true);
    form.fill({"Кирпич", "1", "Бетон", "2"});
    form.combo->select(QStringLiteral("1"));
    if (way == QLatin1String("chooses"))
        form.combo->setRemembersUnmatchedText(false);
    form.typeAndLeave(QStringLiteral("zz"));
    QCOMPARE(form.combo->currentIndex(), -1);
    QCOMPARE(form.combo->currentText(), QString());
    if (way == QLatin1String("chooses")) {
        QCOMPARE(form.combo->unmatchedTypedText(), QString());
        return;
    }
    QCOMPARE(form.combo->unmatchedTypedText(), QStringLiteral("zz"));

    if (way == QLatin1String("passed")) {
        form.enter();
        form.leave();
    } else if (way == QLatin1String("typed")) {
        form.typeAndLeave(QStringLiteral("Бет"));
        QCOMPARE(form.combo->currentCode(), QStringLiteral("2"));
    } else if (way == QLatin1String("list")) {
        QVERIFY(PopTesting::pickFromPopup(form.combo, QStringLiteral("Бетон")));
    } else if (way == QLatin1String("erased")) {
        form.enter();
        form.combo->showUnmatchedText();
        QCOMPARE(form.combo->lineEdit()->text(), QStringLiteral("zz"));
        QCOMPARE(form.combo->lineEdit()->selectedText(), QStringLiteral("zz"));
        QTest::keyClick(form.combo, Qt::Key_Delete);
        form.leave();
    } else if (way == QLatin1String("cleared")) {
        clearWidgets(&form.window);
    } else {
        form.combo->select(QStringLiteral("2"));
    }
    QCOMPARE(form.combo->unmatchedTypedText(), kept);
}

void TestPopComboBox::mouseReleaseSelectsWholeText()
{
    Form form(true);
    form.fill({"Кирпич", "1"});
    form.combo->select(QStringLiteral("1"));
    form.enter();
    form.combo->lineEdit()->deselect();
    QTest::mouseClick(form.combo->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(form.combo->lineEdit()->selectedText(), QStringLiteral("Кирпич"));

    // Typing after the click replaces the name.
    PopTesting::typeText(form.combo->lineEdit(), QStringLiteral("Бе"));
    QCOMPARE(form.combo->lineEdit()->text().left(2), QStringLiteral("Бе"));

    form.combo->setEnabled(false);
    form.combo->lineEdit()->deselect();
    QTest::mouseRelease(form.combo->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(form.combo->lineEdit()->selectedText().isEmpty());
}

void TestPopComboBox::mouseWorksWhereItPoints_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double click on a word") << true;
    QTest::newRow("selection dragged over a word") << false;
}

// A double click on a word of the chosen name selects that word, a drag the text dragged
// over, as in every text field (the order head's "Дом"); the click before still selects
// the whole name.
void TestPopComboBox::mouseWorksWhereItPoints()
{
    QFETCH(bool, doubleClick);
    Form form(true);
    const QString name = QStringLiteral("ул. Садовая д. 8а");
    const QString word = QStringLiteral("Садовая");
    form.fill({name, "1", "пр. Мира д. 27", "2"});
    form.combo->select(QStringLiteral("1"));
    form.before->setFocus();
    QApplication::processEvents();
    QLineEdit *edit = form.combo->lineEdit();
    const int start = name.indexOf(word);
    const auto xAt = [edit](int position) {
        for (int x = 0; x < edit->width(); ++x) {
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == position)
                return x;
        }
        return -1;
    };
    const QPoint atStart(xAt(start) + 1, edit->height() / 2);
    const QPoint atEnd(xAt(start + word.size()) + 1, edit->height() / 2);
    QVERIFY(atStart.x() > 0 && atEnd.x() > atStart.x());

    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, atStart);
    if (doubleClick) {
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atStart);
        QCOMPARE(edit->selectedText(), name);  // the click selects the whole name
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
        QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
    } else {
        QMouseEvent move(QEvent::MouseMove, atEnd, edit->mapToGlobal(atEnd), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atEnd);
    }
    QCOMPARE(edit->selectedText(), word);
    QCOMPARE(edit->text(), name);
    QVERIFY(!form.combo->view()->isVisible());
    QCOMPARE(form.combo->currentCode(), QStringLiteral("1"));
}

// Tab into a combo whose name is longer than its field: the name shows from its
// beginning, selected whole, so that typing replaces it; Shift+Tab alike.
void TestPopComboBox::tabShowsTheBeginningOfALongName_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestPopComboBox::tabShowsTheBeginningOfALongName()
{
    QFETCH(bool, backwards);
    Form form(true);
    const QString name = QStringLiteral("Коэффициент удорожания работ на страхование (страх)");
    form.fill({name, "1"});
    form.combo->setFixedWidth(form.combo->fontMetrics().horizontalAdvance(name.left(12)) + 40);
    form.combo->select(QStringLiteral("1"));
    (backwards ? form.after : form.before)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
    QVERIFY(form.combo->hasFocus());
    QLineEdit *edit = form.combo->lineEdit();
    QCOMPARE(edit->selectedText(), name);
    edit->repaint();
    QCOMPARE(edit->cursorPositionAt(QPoint(3, edit->height() / 2)), 0);

    // What is typed replaces the name (the completion may offer it again after the cursor).
    PopTesting::typeText(edit, QStringLiteral("Ко"));
    QCOMPARE(edit->text().left(2), QStringLiteral("Ко"));
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(edit->selectedText(), edit->text().mid(2));
}

void TestPopComboBox::setFocusSelectsText()
{
    Form form(true);
    form.fill({"Кирпич", "1"});
    form.combo->select(QStringLiteral("1"));
    form.combo->setFocus();
    QVERIFY(form.combo->hasFocus());
    QCOMPARE(form.combo->lineEdit()->selectedText(), QStringLiteral("Кирпич"));
}

void TestPopComboBox::popupAtLeastAsWideAsNames()
{
    Form form(true);
    form.combo->setFixedWidth(60);
    const QString longName = QStringLiteral("Очень длинное название конструктивного элемента здания");
    form.fill({longName, "1"});
    form.combo->showPopup();
    const int nameWidth = form.combo->view()->sizeHintForColumn(0);
    QCOMPARE(form.combo->view()->minimumWidth(), nameWidth + 25);
    QVERIFY(form.combo->view()->width() >= nameWidth + 25);
    form.combo->hidePopup();
}

// A combo narrower than the name chosen by the form (by code, by name, by row) shows the
// beginning of the name, not its end.
void TestPopComboBox::chosenNameShowsFromItsBeginning()
{
    Form form(true);
    form.combo->setFixedWidth(80);
    form.fill({QStringLiteral("Управляющая компания «Жилищный стандарт»"), "1", QStringLiteral("Декабрь"), "2"});
    form.before->setFocus();
    QApplication::processEvents();
    const QList<std::function<void()>> choices = {
        [&form]() { form.combo->select(QStringLiteral("1")); },
        [&form]() { form.combo->selectByName(QStringLiteral("Дек")); },
        [&form]() { form.combo->select(0); },
    };
    for (const auto &choose : choices) {
        choose();
        QVERIFY(!form.combo->lineEdit()->text().isEmpty());
        QCOMPARE(form.combo->lineEdit()->cursorPosition(), 0);
    }
}

void TestPopComboBox::typingAfterANamePickedFromTheList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("a house that fits") << QStringLiteral("ул. Ленина д. 14") << true;
    QTest::newRow("a longer name") << QStringLiteral("Управляющая компания «Жилищный стандарт», ул. Садовая д. 8а")
                                   << false;
}

// A name picked with the mouse from the list (a house of the order head, a street of the
// address) and typed on: the typed text follows a name that fits ("ул. Ленина д. 14, д. 5");
// a longer name shows its beginning and is never typed in front of.
void TestPopComboBox::typingAfterANamePickedFromTheList()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    const QString typed = QStringLiteral(", д. 5");
    Form form(true);
    form.combo->setFixedWidth(form.combo->widthForText(QStringLiteral("ул. Ленина д. 14") + typed) + 20);
    form.fill({name, "1", QStringLiteral("Декабрь"), "2"});
    form.before->setFocus();
    QVERIFY(PopTesting::pickFromPopup(form.combo, name));
    QLineEdit *edit = form.combo->lineEdit();
    QVERIFY(edit->hasFocus());
    edit->repaint();
    QCOMPARE(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)), 0);
    PopTesting::typeText(edit, typed);
    if (fits)
        QCOMPARE(edit->text(), name + typed);
    else
        QVERIFY2(edit->text() == typed || edit->text() == name + typed, qPrintable(edit->text()));
}

void TestPopComboBox::givesUpWidthWhereLayoutNeedsIt_data()
{
    // The combo rule of the program's application style sheet.
    const QString programSheet = QStringLiteral(
        "QComboBox {border: 1px groove gray; border-radius: 2px; padding: 1px 18px 1px 3px; min-width: 6em;}");
    QTest::addColumn<QString>("applicationSheet");
    QTest::addColumn<QString>("ownSheet");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("narrowerThan");
    QTest::addRow("no style sheet") << QString() << QString() << 0 << QStringLiteral("longest name");
    QTest::addRow("the program's style sheet") << programSheet << QString() << 0 << QStringLiteral("6em");
    QTest::addRow("a maximum set by the form") << programSheet << QString() << 50 << QStringLiteral("maximum");
    QTest::addRow("a width fixed by the form's style sheet")
        << programSheet << QStringLiteral("QPopComboBox {  min-width: 55px; max-width: 55px; }") << 0
        << QStringLiteral("fixed");
}

// A window squeezed to its narrowest: the combo gives up the width of its longest name and
// the general least width of the style sheet, down to a few characters, and keeps within
// a maximum the form sets; a width the form fixes for it stays.
void TestPopComboBox::givesUpWidthWhereLayoutNeedsIt()
{
    QFETCH(QString, applicationSheet);
    QFETCH(QString, ownSheet);
    QFETCH(int, maximum);
    QFETCH(QString, narrowerThan);
    qApp->setStyleSheet(applicationSheet);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *combo = new QPopComboBox(&window, true);
    layout->addWidget(combo);
    const QString longName = QStringLiteral("Управляющая компания жилищного фонда Северного района");
    combo->populate({longName, "1", QStringLiteral("Жилфонд"), "2"}, 2);
    combo->setStyleSheet(ownSheet);
    if (maximum > 0)
        combo->setMaximumWidth(maximum);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1, window.height());
    QApplication::processEvents();
    const int width = combo->width();
    const int nameWidth = combo->fontMetrics().horizontalAdvance(longName);
    const int sixEm = 6 * combo->fontMetrics().height();
    const int fewCharacters = combo->fontMetrics().horizontalAdvance(QStringLiteral("Жилф"));
    const bool fixedWidth = width == combo->minimumWidth() && width == combo->maximumWidth();
    qApp->setStyleSheet(QString());
    if (narrowerThan == QLatin1String("fixed")) {
        QVERIFY2(width > 55 && fixedWidth, qPrintable(QString::number(width)));
        return;
    }
    QVERIFY2(width > fewCharacters || width == maximum, qPrintable(QString::number(width)));
    QVERIFY2(width < nameWidth, qPrintable(QString::number(width)));
    if (narrowerThan == QLatin1String("6em"))
        QVERIFY2(width < sixEm, qPrintable(QStringLiteral("%1, 6em %2").arg(width).arg(sixEm)));
    if (narrowerThan == QLatin1String("maximum"))
        QVERIFY2(width <= maximum, qPrintable(QString::number(width)));
}

void TestPopComboBox::nameListCodesArePositions()
{
    QPopNameListComboBox combo;
    QCOMPARE(combo.maxVisibleItems(), 12);
    combo.populate({"Январь", "Февраль", "Март"});
    QCOMPARE(combo.currentIndex(), -1);
    combo.select(QStringLiteral("2"));
    QCOMPARE(combo.currentText(), QStringLiteral("Февраль"));
    QCOMPARE(combo.currentCode(), QStringLiteral("2"));
    combo.select(QStringLiteral("02"));
    QCOMPARE(combo.currentIndex(), -1);
}

void TestPopComboBox::otherModelIsShownModel()
{
    // A combo can show a model it does not own; selection works on the shown model.
    QPopComboBox combo;
    QStandardItemModel shared;
    shared.appendRow({new QStandardItem("Кирпич"), new QStandardItem("7")});
    shared.appendRow({new QStandardItem("Бетон"), new QStandardItem("8")});
    combo.setModel(&shared);
    QCOMPARE(combo.currentIndex(), -1);
    combo.select(QStringLiteral("8"));
    QCOMPARE(combo.currentText(), QStringLiteral("Бетон"));
    combo.populate({"Один", "1"}, 2);  // fills its own model, not the shown one
    QCOMPARE(shared.rowCount(), 2);
    QCOMPARE(combo.popModel->rowCount(), 1);
    combo.setModel(combo.popModel);
}

QTEST_MAIN(TestPopComboBox)
#include "tst_popcombobox.moc"
