// Whether the user typed into a spin box, known where it is typed: its steps by the arrow and
// page keys, the wheel and a click on its arrows mark it as typed, as do digits typed into it;
// the program's setValue and stepUp never do, nor a step that changes nothing, and a spin box
// unmarked (a record loaded or saved) is not marked again by what the program puts into it
// afterwards. A drop-down is marked by the road its choice came by: the user's keys, an item
// taken from its open list, a name typed and left, a choice handed over by a search; never by
// what the program chooses, not even into the drop-down that has the focus or its list open.
// A note (a plain or a rich text edit) is marked by what the user types, pastes or
// deletes in it, never by the program's fills (setPlainText, setHtml, clear) whatever it held.
#include "popupkeys.h"
#include "qpopcombobox.h"
#include "typedinput.h"
#include "usertyping.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Makes the spin box a row names; a kind that is neither "double" nor "date" gives a whole-number
// one. The numbers start at 5 in a range of 0 to 10, so a step either way has room to change the
// text, which spinBoxSteps demands of each step.
std::unique_ptr<QAbstractSpinBox> makeSpin(const QString &kind)
{
    if (kind == QLatin1String("double")) {
        auto spin = std::make_unique<QDoubleSpinBox>();
        spin->setRange(0, 10);
        spin->setDecimals(2);
        spin->setValue(5);
        return spin;
    }
    if (kind == QLatin1String("date")) {
        // The date is already inside the range set next, so setting the range does not move it.
        auto spin = std::make_unique<QDateEdit>(QDate(2026, 12, 17));
        spin->setDateRange(QDate(2026, 1, 1), QDate(2026, 12, 31));
        return spin;
    }
    auto spin = std::make_unique<QSpinBox>();
    spin->setRange(0, 10);
    spin->setValue(5);
    return spin;
}

// The program puts a value of its own into the spin box.
void setByProgram(QAbstractSpinBox *spin)
{
    // Picks a value other than the present one: 5 becomes 3, and 3 would become 4. Setting an
    // equal value would leave the text as it was and fail the check that the step changed
    // something. The date goes three days back, from 17 to 14 December.
    if (auto *whole = qobject_cast<QSpinBox *>(spin))
        whole->setValue(whole->value() == 3 ? 4 : 3);
    else if (auto *figure = qobject_cast<QDoubleSpinBox *>(spin))
        figure->setValue(figure->value() == 3 ? 4 : 3);
    else if (auto *date = qobject_cast<QDateEdit *>(spin))
        date->setDate(date->date().addDays(-3));
}

void wheel(QAbstractSpinBox *spin)
{
    const QPointF at(spin->width() / 2.0, spin->height() / 2.0);
    // An angle of 120 is one notch of an ordinary wheel, in eighths of a degree; positive means
    // away from the user, which steps the value up.
    QWheelEvent event(at, spin->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    QApplication::sendEvent(spin, &event);
}

std::unique_ptr<QWidget> makeNote(const QString &kind)
{
    if (kind == QLatin1String("rich"))
        return std::make_unique<QTextEdit>();
    return std::make_unique<QPlainTextEdit>();
}

// Gives the document behind the note, so that a test can fill it without calling the widget's own
// setPlainText.
QTextDocument *documentOf(QWidget *note)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(note))
        return plain->document();
    // The cast holds because makeNote makes no class but these two.
    return static_cast<QTextEdit *>(note)->document();
}

} // namespace

// Each test reads a row's script of words, puts the widget under watch, plays the words in order
// and compares the mark at the end with the expected one. The words mix the user's actions, sent
// as real key, mouse and wheel events, with the program's direct calls, so the same change of
// value is tried by both roads. The mark lasts from step to step until "forget" clears it, so the
// order of the words matters.
class TestTypedInput : public QObject
{
    Q_OBJECT

private slots:
    void spinBoxSteps_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("steps");  // in order: set, up, pagedown, wheel, arrow, digit, forget, stepup, max
        QTest::addColumn<bool>("typed");
        for (const char *kind : {"whole", "double", "date"}) {
            // Starts a row with its name and kind, leaving the script and the expected mark to be
            // streamed after it. The return type is spelled out as a reference because a deduced
            // one would be a copy, and QTestData cannot be copied.
            const auto row = [kind](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kind), QLatin1String(name))))
                       << QString::fromLatin1(kind);
            };
            row("program's value") << "set" << false;
            row("program's step") << "stepup" << false;
            row("Up") << "up" << true;
            row("Page Down") << "pagedown" << true;
            row("wheel") << "wheel" << true;
            row("click on the arrow") << "arrow" << true;
            // The mark set by Up is cleared, and the program's value that follows must not bring
            // it back.
            row("stepped, forgotten, program's value") << "up forget set" << false;
            row("program's value, then stepped") << "set up" << true;
        }
        // No date row for digits: the "digit" step rewrites the end of a number's text.
        QTest::newRow("whole: a digit typed") << "whole" << "digit" << true;
        QTest::newRow("double: a digit typed") << "double" << "digit" << true;
        // The value is already 10, the top of the range, so Up changes nothing and must leave no
        // mark.
        QTest::newRow("whole: Up at the maximum") << "whole" << "max up" << false;
    }

    void spinBoxSteps()
    {
        QFETCH(QString, kind);
        QFETCH(QString, steps);
        QFETCH(bool, typed);
        std::unique_ptr<QAbstractSpinBox> spin = makeSpin(kind);
        spin->resize(160, 30);
        spin->show();
        QVERIFY(QTest::qWaitForWindowExposed(spin.get()));
        // Watching starts after makeSpin has put in the first value, and the next line checks that
        // the widget begins unmarked.
        TypedInput::watch(spin.get());
        QVERIFY(!TypedInput::typedInto(spin.get()));
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            // Kept to prove below that the step really moved the value; a key that went nowhere
            // would otherwise let the rows expecting no mark pass for the wrong reason.
            const QString before = spin->text();
            if (step == QLatin1String("set")) {
                setByProgram(spin.get());
            } else if (step == QLatin1String("stepup")) {
                // Ends in the same step as the Up key does, but called by the program, so the new
                // value alone cannot tell the two apart.
                spin->stepUp();
            } else if (step == QLatin1String("up")) {
                QTest::keyClick(spin.get(), Qt::Key_Up);
            } else if (step == QLatin1String("pagedown")) {
                QTest::keyClick(spin.get(), Qt::Key_PageDown);
            } else if (step == QLatin1String("wheel")) {
                wheel(spin.get());
            } else if (step == QLatin1String("arrow")) {
                // The upper arrow sits in the top right corner of the field.
                QTest::mouseClick(spin.get(), Qt::LeftButton, Qt::NoModifier, QPoint(spin->width() - 5, spin->height() / 4));
            } else if (step == QLatin1String("digit")) {
                // The last character is removed first, as a 7 added to "5" would make 57, beyond
                // the maximum of 10. The whole number goes from 5 through an empty field to 7;
                // with two decimals the last 0 gives way and 5.00 becomes 5.07.
                QTest::keyClick(spin.get(), Qt::Key_End);
                QTest::keyClick(spin.get(), Qt::Key_Backspace);
                QTest::keyClick(spin.get(), Qt::Key_7);
            } else if (step == QLatin1String("forget")) {
                TypedInput::forget(spin.get());
            } else if (step == QLatin1String("max")) {
                // Only the "whole" rows use this word, so the cast to QSpinBox holds; 10 is the
                // maximum set in makeSpin.
                static_cast<QSpinBox *>(spin.get())->setValue(10);
            }
            // Each step of the user's or the program's moves the value, but at the maximum.
            if (step != QLatin1String("forget") && !steps.startsWith(QLatin1String("max")))
                QVERIFY2(spin->text() != before, qPrintable(step + QStringLiteral(" changed nothing")));
            // Lets whatever the step left in the event queue run now, so that it is not mixed with
            // the next step or missed by the final check.
            QApplication::processEvents();
        }
        QCOMPARE(TypedInput::typedInto(spin.get()), typed);
    }

    void comboRoads_data()
    {
        QTest::addColumn<QString>("steps");  // in order: focus, away, open, program, down, click, enter, escape, typed, search
        QTest::addColumn<bool>("typed");
        QTest::newRow("program's choice, the focus elsewhere") << "away program" << false;
        // Focus alone is no sign of the user: the program may choose in the very field the cursor
        // stands in.
        QTest::newRow("program's choice into the focused combo") << "focus program" << false;
        QTest::newRow("program's choice with the list open") << "open program" << false;
        // A list that was opened and then dismissed must leave nothing behind that would credit
        // the user with the next choice.
        QTest::newRow("list closed by Esc, then the program's choice") << "open escape program" << false;
        QTest::newRow("Down") << "focus down" << true;
        QTest::newRow("an item clicked in the list") << "open click" << true;
        QTest::newRow("Down and Enter in the list") << "open down enter" << true;
        QTest::newRow("a name typed, Tab") << "focus typed" << true;
        // The search hands over the user's choice, so it counts even while another field has the
        // focus; the next row does the same with the focus in the combo.
        QTest::newRow("handed over by a search, the focus elsewhere") << "away search" << true;
        QTest::newRow("handed over by a search into the focused combo") << "focus search" << true;
    }

    void comboRoads()
    {
        QFETCH(QString, steps);
        QFETCH(bool, typed);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *combo = new QPopComboBox(&window, true);
        // The flat list makes three rows of a name and its code: row 0 has code 1, row 1 code 3
        // and row 2 code 5. The steps below choose by these codes, or by the row number in the
        // open list.
        combo->populate(QStringList{QStringLiteral("ул. Ленина д. 12"), QStringLiteral("1"),
                                    QStringLiteral("пр. Мира д. 27"), QStringLiteral("3"),
                                    QStringLiteral("ул. Садовая д. 5"), QStringLiteral("5")},
                        2);
        // Holds the focus for "away" and gives Tab somewhere to go from the combo.
        auto *next = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(next);
        window.resize(300, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A widget reports hasFocus only in the active window, and the focus steps check it.
        QApplication::setActiveWindow(&window);
        // Chosen before the watch begins. Code 1 is the starting point each script has to leave,
        // as checked at the end.
        combo->select(QStringLiteral("1"));
        TypedInput::watch(combo);
        QVERIFY(!TypedInput::typedInto(combo));
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("focus")) {
                combo->setFocus();
                QApplication::processEvents();
                QVERIFY(combo->hasFocus());
            } else if (step == QLatin1String("away")) {
                next->setFocus();
                QApplication::processEvents();
                QVERIFY(next->hasFocus());
            } else if (step == QLatin1String("open")) {
                // The step fails here if the list did not open, so a later "click" or "enter" is
                // not sent to a closed list.
                QVERIFY(PopupKeys::openList(combo));
            } else if (step == QLatin1String("program")) {
                combo->select(QStringLiteral("3"));
            } else if (step == QLatin1String("down")) {
                // No widget is named, so the same word serves a focused combo with its list closed
                // and a list that is open.
                PopupKeys::press(Qt::Key_Down);
            } else if (step == QLatin1String("click")) {
                QAbstractItemView *view = combo->view();
                // Row 2 is code 5. The index takes the combo's own model column, because
                // visualRect must measure the column the list shows.
                const QModelIndex item = view->model()->index(2, combo->modelColumn());
                // visualRect is in the viewport's coordinates, and an item view receives its mouse
                // events there.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(item).center());
            } else if (step == QLatin1String("enter")) {
                PopupKeys::press(Qt::Key_Return);
            } else if (step == QLatin1String("escape")) {
                PopupKeys::press(Qt::Key_Escape);
                // The row is about a choice made after the list has gone, so the list must be
                // closed before the next word is played.
                QVERIFY(!PopupKeys::popupOpen());
            } else if (step == QLatin1String("typed")) {
                // With the old name selected, the typed text replaces it instead of being added to
                // it. "ул. Сад" begins just one of the three names, that of code 5, and Tab then
                // leaves the field, which completes the choice.
                combo->lineEdit()->selectAll();
                typeText(combo, QStringLiteral("ул. Сад"));
                QTest::keyClick(combo, Qt::Key_Tab);
            } else if (step == QLatin1String("search")) {
                combo->chooseAsUser(QStringLiteral("5"));
            }
            QApplication::processEvents();
        }
        // A script such as "open program" ends with the list still open; it is closed before the
        // results are read and the window is destroyed.
        combo->hidePopup();
        // The choice must have left code 1, or a row expecting no mark would pass merely because
        // nothing happened. The script is printed on failure.
        QVERIFY2(combo->currentCode() != QLatin1String("1"), qPrintable(steps));
        QCOMPARE(TypedInput::typedInto(combo), typed);
    }

    void noteEdits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("steps");  // in order: fill, html, empty, clear, doc, type, paste, erase, forget
        QTest::addColumn<bool>("typed");
        for (const char *kind : {"plain", "rich"}) {
            // As in spinBoxSteps_data, begins a row with its name and kind; the script and the
            // expected mark follow.
            const auto row = [kind](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kind), QLatin1String(name))))
                       << QString::fromLatin1(kind);
            };
            row("program's text") << "fill" << false;
            row("program's text over another") << "fill fill" << false;
            row("program's rich text") << "html" << false;
            // Emptying a note that held text is a change of its contents, yet it is the program's
            // and leaves no mark.
            row("program's empty text over a text") << "fill empty" << false;
            row("cleared by the program") << "fill clear" << false;
            // Here the text arrives through the document, past the widget's own methods, and still
            // counts as the program's.
            row("the document filled by the program") << "doc" << false;
            row("typed") << "type" << true;
            row("program's text, then typed") << "fill type" << true;
            row("pasted") << "paste" << true;
            row("a letter erased") << "fill erase" << true;
            row("typed, forgotten, program's text") << "type forget fill" << false;
        }
    }

    void noteEdits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, steps);
        QFETCH(bool, typed);
        std::unique_ptr<QWidget> note = makeNote(kind);
        note->resize(300, 120);
        note->show();
        QVERIFY(QTest::qWaitForWindowExposed(note.get()));
        TypedInput::watch(note.get());
        // The two classes are unrelated, so exactly one of these pointers is set; the steps below
        // test plain and otherwise use rich.
        auto *plain = qobject_cast<QPlainTextEdit *>(note.get());
        auto *rich = qobject_cast<QTextEdit *>(note.get());
        int fills = 0;
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            // The number grows with each word of the script, so a repeated fill always puts in a
            // different text: "fill fill" writes number 1, then number 2.
            const QString text = QStringLiteral("Осмотр кровли %1").arg(++fills);
            if (step == QLatin1String("fill")) {
                plain ? plain->setPlainText(text) : rich->setPlainText(text);
            } else if (step == QLatin1String("html")) {
                // QPlainTextEdit has no setHtml of its own, so its document is given the text.
                plain ? plain->document()->setHtml(text) : rich->setHtml(QStringLiteral("<b>%1</b>").arg(text));
            } else if (step == QLatin1String("empty")) {
                plain ? plain->setPlainText(QString()) : rich->setPlainText(QString());
            } else if (step == QLatin1String("clear")) {
                plain ? plain->clear() : rich->clear();
            } else if (step == QLatin1String("doc")) {
                documentOf(note.get())->setPlainText(text);
            } else if (step == QLatin1String("type")) {
                // The keys are meant for the note as a user would use it, so it takes the focus
                // first.
                note->setFocus();
                typeText(note.get(), QStringLiteral("ж"));
            } else if (step == QLatin1String("paste")) {
                note->setFocus();
                pasteText(note.get(), text);
            } else if (step == QLatin1String("erase")) {
                note->setFocus();
                // After a fill the cursor stands at the start, where Backspace deletes nothing;
                // Ctrl+End takes it behind the last letter.
                QTest::keyClick(note.get(), Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(note.get(), Qt::Key_Backspace);
            } else if (step == QLatin1String("forget")) {
                TypedInput::forget(note.get());
            }
            QApplication::processEvents();
        }
        // Compared once, after the whole script: a mark set by any earlier word and not forgotten
        // still counts.
        QCOMPARE(TypedInput::typedInto(note.get()), typed);
    }
};

QTEST_MAIN(TestTypedInput)
#include "tst_typedinput.moc"
