// Line edits without the focus show the beginning of a text longer than they are: the
// rule the program sets for all its line edits at start-up, on a window of a plain line
// edit, an editable combo box and a field that comes after them. What the user does in a
// field stays where the user does it: the mouse, a dropped text, typing into the field
// its window gives the focus to.
#include "linetextbeginnings.h"
#include "usertyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString longText = QStringLiteral("Волкова-Старобельская Мария-Виктория Андреевна, +7 912 345-67-06");
// A long text as the test types it (key clicks of Latin letters and signs only).
const QString typedText = QStringLiteral("+7 912 345-67-06, +7 (3452) 68-41-20 evenings");
// A name a field has room for, and what the user types after it.
const QString shortName = QStringLiteral("ул. Ленина д. 14");
const QString typed = QStringLiteral(", д. 5");

// A width of the field (a line edit or the combo box of `edit`) that shows the short name
// whole and not the long text.
int fieldForShortName(const QLineEdit *edit)
{
    const QFontMetrics metrics = edit->fontMetrics();
    return metrics.horizontalAdvance(shortName + typed) + 60;
}

// What was typed into a field after a text was put into it: after the text when it fits,
// or in place of a longer one; never in front of it.
void typedAfterOrInPlace(const QString &now, const QString &put)
{
    if (put == shortName)
        QCOMPARE(now, put + typed);
    else
        QVERIFY2(now == typed || now == put + typed, qPrintable(now));
}

// A window of narrow fields: a line edit, an editable combo box of long names and a field
// after them, shown and active.
struct Form
{
    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItems({longText, QStringLiteral("Декабрь")});
        combo->setCurrentIndex(-1);
        after = new QLineEdit(&window);
        for (QWidget *field : {static_cast<QWidget *>(edit), static_cast<QWidget *>(combo),
                               static_cast<QWidget *>(after)}) {
            field->setFixedWidth(90);
            layout->addWidget(field);
        }
        window.show();
        QApplication::setActiveWindow(&window);
    }

    bool active() { return QTest::qWaitForWindowActive(&window); }

    // The first character the edit shows at the left edge of its text, as painted.
    static int firstShown(QLineEdit *edit)
    {
        edit->repaint();
        return edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2));
    }

    QWidget window;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QLineEdit *after = nullptr;
};

// What the user does with the mouse in a field without the focus.
enum class Gesture { Drop, DoubleClick, DragSelection };

// Where the mouse points to put the cursor of `edit` at `position`: the first x at which
// the edit, as painted, takes a point for that position.
int xAt(QLineEdit *edit, int position)
{
    edit->repaint();
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == position)
            return x;
    }
    return -1;
}

// A text dragged from elsewhere over `edit` and dropped at `at`.
bool dropText(QLineEdit *edit, const QString &text, const QPoint &at)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestLineTextBeginnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { showLineTextBeginnings(*qApp); }

    // A text the program puts into a field while the user is in another one shows from
    // its beginning, also when it is the text the field held already, and in the field
    // of a combo box whose item the program chooses.
    void textSetElsewhereShowsItsBeginning()
    {
        Form form;
        QVERIFY(form.active());
        form.after->setFocus();
        form.edit->setText(longText);
        QCOMPARE(form.edit->cursorPosition(), 0);
        QCOMPARE(Form::firstShown(form.edit), 0);
        form.edit->setText(longText);
        QCOMPARE(form.edit->cursorPosition(), 0);
        form.combo->setCurrentIndex(0);
        QCOMPARE(form.combo->lineEdit()->text(), longText);
        QCOMPARE(form.combo->lineEdit()->cursorPosition(), 0);
        QCOMPARE(Form::firstShown(form.combo->lineEdit()), 0);
    }

    // A field given its text before it was first shown shows its beginning when it is.
    void textSetBeforeShowingShowsItsBeginning()
    {
        QWidget window;
        auto *edit = new QLineEdit(&window);
        edit->setFixedWidth(90);
        edit->setText(longText);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(edit->cursorPosition(), 0);
        QCOMPARE(Form::firstShown(edit), 0);
    }

    // The field the user is in follows the cursor the user moves; a selection made in a
    // field without the focus stays.
    void focusedFieldAndSelectionKeepTheirCursor()
    {
        Form form;
        QVERIFY(form.active());
        form.edit->setFocus();
        QTest::keyClicks(form.edit, typedText);
        QCOMPARE(form.edit->cursorPosition(), typedText.size());
        QTest::keyClick(form.edit, Qt::Key_Left);
        QCOMPARE(form.edit->cursorPosition(), typedText.size() - 1);
        form.after->setFocus();
        form.edit->setText(longText);
        form.edit->selectAll();
        QVERIFY(form.edit->hasSelectedText());
        QCOMPARE(form.edit->selectedText(), longText);
    }

    void leftFieldShowsItsBeginning_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::newRow("line edit") << false;
        QTest::newRow("combo box") << true;
    }

    // A long text typed into a field shows from its beginning once the user leaves the
    // field with Tab.
    void leftFieldShowsItsBeginning()
    {
        QFETCH(bool, combo);
        Form form;
        QVERIFY(form.active());
        QWidget *field = combo ? static_cast<QWidget *>(form.combo) : form.edit;
        QLineEdit *edit = combo ? form.combo->lineEdit() : form.edit;
        field->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
        QTest::keyClicks(edit, typedText);
        QCOMPARE(edit->text(), typedText);
        QCOMPARE(edit->cursorPosition(), typedText.size());
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->cursorPosition(), 0);
        QCOMPARE(Form::firstShown(edit), 0);
    }

    // A name chosen from the list of the combo box the user is in replaces its text whole
    // and shows from its beginning; typed on, the name grows at its end once more.
    void nameChosenInFocusedComboShowsItsBeginning()
    {
        Form form;
        QVERIFY(form.active());
        form.combo->setFocus(Qt::TabFocusReason);
        QLineEdit *edit = form.combo->lineEdit();
        QVERIFY(edit->hasFocus());
        form.combo->showPopup();
        QAbstractItemView *list = form.combo->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(edit->text(), longText);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->cursorPosition(), 0);
        QCOMPARE(Form::firstShown(edit), 0);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), longText + QStringLiteral("x"));
    }

    void fieldEnteredWithTabShowsItsBeginning_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("line edit, Tab") << false << false;
        QTest::newRow("line edit, Shift+Tab") << false << true;
        QTest::newRow("combo box, Tab") << true << false;
        QTest::newRow("combo box, Shift+Tab") << true << true;
    }

    // Tab into a field with a text longer than it: the whole text is selected, so that
    // typing replaces it, and its beginning shows, not its end ("…трах)").
    void fieldEnteredWithTabShowsItsBeginning()
    {
        QFETCH(bool, combo);
        QFETCH(bool, backwards);
        Form form;
        QVERIFY(form.active());
        QLineEdit *edit = combo ? form.combo->lineEdit() : form.edit;
        if (combo)
            form.combo->setCurrentIndex(0);
        else
            form.edit->setText(longText);
        // The fields stand in the order line edit, combo box, field after them; Tab from
        // the last comes round to the first.
        QWidget *from = nullptr;
        if (combo)
            from = backwards ? form.after : static_cast<QWidget *>(form.edit);
        else
            from = backwards ? static_cast<QWidget *>(form.combo) : form.after;
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), longText);
        QCOMPARE(Form::firstShown(edit), 0);
        typeText(edit, typed);
        QCOMPARE(edit->text(), typed);
    }

    // The text the program put into the field the user is in fitted it; the layout then
    // narrows the field (a window that opens smaller, a picker that gives room to its next
    // level): the text shows its beginning, selected whole, never its end.
    void narrowedFieldShowsTheBeginningOfItsText()
    {
        Form form;
        QVERIFY(form.active());
        QLineEdit *edit = form.edit;
        edit->setFixedWidth(fieldForShortName(edit));
        edit->setFocus();
        edit->setText(shortName);
        QCoreApplication::processEvents();
        QCOMPARE(edit->cursorPosition(), shortName.size());
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(shortName.left(5)) + 20);
        QCoreApplication::processEvents();
        QCOMPARE(Form::firstShown(edit), 0);
        QCOMPARE(edit->selectedText(), shortName);
        typeText(edit, typed);
        QCOMPARE(edit->text(), typed);

        // A text the user typed keeps its cursor where the user left it.
        edit->setFixedWidth(fieldForShortName(edit));
        edit->clear();
        typeText(edit, shortName);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(shortName.left(5)) + 20);
        QCoreApplication::processEvents();
        QCOMPARE(edit->cursorPosition(), shortName.size());
        QVERIFY(!edit->hasSelectedText());
    }

    void textPutIntoTheFieldTheUserIsIn_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<QString>("text");
        QTest::newRow("line edit, a text that fits") << false << shortName;
        QTest::newRow("line edit, a longer text") << false << longText;
        QTest::newRow("combo box, a name that fits") << true << shortName;
        QTest::newRow("combo box, a longer name") << true << longText;
    }

    // A text the program puts into the field the user is in (a job loaded into the focused
    // field of the jobs picker): one that fits takes what is typed after it, a longer one
    // shows its beginning and is never typed in front of.
    void textPutIntoTheFieldTheUserIsIn()
    {
        QFETCH(bool, combo);
        QFETCH(QString, text);
        Form form;
        QVERIFY(form.active());
        form.combo->addItem(shortName);
        QWidget *field = combo ? static_cast<QWidget *>(form.combo) : form.edit;
        QLineEdit *edit = combo ? form.combo->lineEdit() : form.edit;
        field->setFixedWidth(fieldForShortName(edit));
        field->setFocus();
        QVERIFY(edit->hasFocus());
        if (combo)
            form.combo->setCurrentIndex(form.combo->findText(text));
        else
            edit->setText(text);
        QCOMPARE(edit->text(), text);
        QCoreApplication::processEvents();
        QCOMPARE(Form::firstShown(edit), 0);
        typeText(edit, typed);
        typedAfterOrInPlace(edit->text(), text);
    }

    void typingAfterANameChosenFromTheList_data()
    {
        QTest::addColumn<bool>("fromPopup");
        QTest::addColumn<QString>("name");
        QTest::newRow("a name that fits, from the list") << true << shortName;
        QTest::newRow("a name that fits, by the arrow key") << false << shortName;
        QTest::newRow("a longer name, from the list") << true << longText;
        QTest::newRow("a longer name, by the arrow key") << false << longText;
    }

    // A name chosen from an editable combo box's list, from its list or by the arrow key,
    // and typed on: what is typed goes after a name that fits ("ул. Ленина д. 14, д. 5");
    // a longer name shows its beginning and is never typed in front of.
    void typingAfterANameChosenFromTheList()
    {
        QFETCH(bool, fromPopup);
        QFETCH(QString, name);
        Form form;
        QVERIFY(form.active());
        form.combo->clear();
        form.combo->addItems({name, QStringLiteral("Декабрь")});
        form.combo->setCurrentIndex(-1);
        QLineEdit *edit = form.combo->lineEdit();
        form.combo->setFixedWidth(fieldForShortName(edit));
        form.combo->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
        if (fromPopup) {
            form.combo->showPopup();
            QAbstractItemView *list = form.combo->view();
            QTRY_VERIFY(list->isVisible());
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(!list->isVisible());
        } else {
            QTest::keyClick(form.combo, Qt::Key_Down);
        }
        QCOMPARE(edit->text(), name);
        QVERIFY(edit->hasFocus());
        QCOMPARE(Form::firstShown(edit), 0);
        typeText(edit, typed);
        typedAfterOrInPlace(edit->text(), name);
    }

    // A field left for another window keeps its cursor: it gets the focus back as it was.
    void fieldLeftForAnotherWindowKeepsItsCursor()
    {
        Form form;
        QVERIFY(form.active());
        form.edit->setFocus();
        QTest::keyClicks(form.edit, typedText);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!form.edit->hasFocus());
        QCOMPARE(form.edit->cursorPosition(), typedText.size());
    }

    void mouseActsWhereItPoints_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Qt::FocusPolicy>("focusPolicy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("selected");
        const QString name = QStringLiteral("Иванова Мария Андреевна");
        const QString address = QStringLiteral("г. Москва, ул. Ленина, д. 5");
        QTest::newRow("text dropped before a word") << Gesture::Drop << Qt::StrongFocus << name
                                                    << QStringLiteral("Мария")
                                                    << QStringLiteral("Иванова XYZМария Андреевна") << QString();
        QTest::newRow("double click on a word") << Gesture::DoubleClick << Qt::NoFocus << address
                                                << QStringLiteral("Ленина") << address << QStringLiteral("Ленина");
        QTest::newRow("selection dragged over a word") << Gesture::DragSelection << Qt::NoFocus << address
                                                       << QStringLiteral("Ленина") << address
                                                       << QStringLiteral("Ленина");
    }

    // A field without the focus (one that takes no focus, as the address fields of the
    // books of organisations and persons) works where the mouse points: a text dropped
    // onto it lands where it is dropped, a double click selects the word under the mouse,
    // a selection dragged starts where the press was.
    void mouseActsWhereItPoints()
    {
        QFETCH(Gesture, gesture);
        QFETCH(Qt::FocusPolicy, focusPolicy);
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, textAfter);
        QFETCH(QString, selected);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit(text, &window);
        edit->setFocusPolicy(focusPolicy);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(text) + 40);
        auto *other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        other->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(other->hasFocus());
        QCOMPARE(edit->cursorPosition(), 0);

        const int start = text.indexOf(word);
        const int end = start + word.size();
        const int y = edit->height() / 2;
        const QPoint atStart(xAt(edit, start), y);
        const QPoint atEnd(xAt(edit, end), y);
        QVERIFY(atStart.x() > 0 && atEnd.x() > atStart.x());
        switch (gesture) {
        case Gesture::Drop:
            QVERIFY(dropText(edit, QStringLiteral("XYZ"), atStart));
            break;
        case Gesture::DoubleClick:
            QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
            break;
        case Gesture::DragSelection: {
            QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, atStart);
            QMouseEvent move(QEvent::MouseMove, atEnd, edit->mapToGlobal(atEnd), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(edit, &move);
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atEnd);
            break;
        }
        }
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), textAfter);
        QCOMPARE(edit->selectedText(), selected);

        // A text the program sets afterwards (once the event loop has gone on) shows its
        // beginning again.
        QCoreApplication::processEvents();
        edit->setText(text);
        QCOMPARE(edit->cursorPosition(), 0);
    }

    void windowFocusFieldTakesTypingAtItsCursor_data()
    {
        QTest::addColumn<bool>("whileInactive");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("given the focus before its window shows")
            << false << QStringLiteral("Лен") << QStringLiteral("ина") << QStringLiteral("Ленина");
        QTest::newRow("set by a picker while its window is inactive")
            << true << QStringLiteral("ул. Ленина") << QStringLiteral(", д. 5") << QStringLiteral("ул. Ленина, д. 5");
    }

    // The field its window gives the focus to is the field the user works in: a text the
    // program puts into it while the window is not shown yet, or while another window (a
    // picker) is in front, keeps the cursor after it, and what the user types once the
    // window is active goes there.
    void windowFocusFieldTakesTypingAtItsCursor()
    {
        QFETCH(bool, whileInactive);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, textAfter);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        auto *edit = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        if (!whileInactive) {
            edit->setText(text);
            edit->setFocus();
        }
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (whileInactive) {
            edit->setFocus();
            QVERIFY(edit->hasFocus());
            QWidget picker;
            picker.show();
            QApplication::setActiveWindow(&picker);
            QVERIFY(QTest::qWaitForWindowActive(&picker));
            QVERIFY(!edit->hasFocus());
            edit->setText(text);
            picker.close();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        QVERIFY(edit->hasFocus());
        typeText(edit, typed);
        QCOMPARE(edit->text(), textAfter);
    }
};

QTEST_MAIN(TestLineTextBeginnings)
#include "tst_linetextbeginnings.moc"
