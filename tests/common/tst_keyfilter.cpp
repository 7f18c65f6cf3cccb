// The keyboard policy of every window, driven through real widgets: Enter moves to the
// next field or presses the focused button, the command keys give their codes, and Esc
// on an open pop-up closes only the pop-up; the widgets made later are covered too, a
// cell's editor among them, where Esc and Enter end the edit.
#include "keyfilter.h"
#include "popupkeys.h"
#include "usertyping.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window as every form of the program builds it: its own event filter asks
// enterKeyFilter and swallows what the policy handled.
class Form : public QWidget
{
public:
    Form()
    {
        auto *layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        combo = new QComboBox(this);
        combo->setEditable(true);
        combo->addItems({"Кирпич", "Бетон"});
        button = new QPushButton("OK", this);
        frame = new QWidget(this);
        auto *inner = new QVBoxLayout(frame);
        nested = new QLineEdit(frame);
        inner->addWidget(nested);
        last = new QLineEdit(this);
        last->setCompleter(new QCompleter(QStringList{"Кирпич", "Кирпич облицовочный"}, last));
        menu = new QMenu(this);
        menu->addAction("Копировать");
        menu->addAction("Вставить");
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(combo),
                           static_cast<QWidget *>(button), frame, static_cast<QWidget *>(last)})
            layout->addWidget(w);
        installFilterRecursive(this, this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const int code = enterKeyFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && event->spontaneous() && key->key() != Qt::Key_Shift
            && key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt) {
            codes << code;
            watchedObjects << watched;
        }
        return code != 0 || QWidget::eventFilter(watched, event);
    }

    QLineEdit *first;
    QComboBox *combo;
    QPushButton *button;
    QWidget *frame;
    QLineEdit *nested;
    QLineEdit *last;
    QMenu *menu;
    QList<int> codes;
    QList<QObject *> watchedObjects;
};

} // namespace

class TestKeyFilter : public QObject
{
    Q_OBJECT
private:
    Form *form = nullptr;

    bool showForm()
    {
        form = new Form;
        form->show();
        QApplication::setActiveWindow(form);
        return QTest::qWaitForWindowActive(form);
    }

private slots:
    void init() { QVERIFY(showForm()); }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void enterMovesToTheNextField_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void enterMovesToTheNextField()
    {
        QFETCH(int, key);
        QSignalSpy returnPressed(form->first, &QLineEdit::returnPressed);
        form->first->setFocus();
        QTest::keyClick(form->first, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->combo));
        QCOMPARE(form->codes, QList<int>{KeyHandled});
        QCOMPARE(returnPressed.count(), 0);
    }

    void ctrlOrAltEnterReachesTheWidget_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::AltModifier);
    }

    void ctrlOrAltEnterReachesTheWidget()
    {
        QFETCH(int, modifiers);
        QSignalSpy returnPressed(form->first, &QLineEdit::returnPressed);
        form->first->setFocus();
        QTest::keyClick(form->first, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form->codes, QList<int>{KeyNotHandled});
        QCOMPARE(returnPressed.count(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->first));
    }

    void enterClicksTheFocusedButtonOnce()
    {
        QSignalSpy clicked(form->button, &QPushButton::clicked);
        form->button->setFocus();
        QTest::keyClick(form->button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->button));
    }

    void buttonMarkedNoClickByEnterPassesTheFocusOn()
    {
        form->button->setProperty("buttonNoClickByEnter", true);
        QSignalSpy clicked(form->button, &QPushButton::clicked);
        form->button->setFocus();
        QTest::keyClick(form->button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->nested));
    }

    void comboCompletingItsTextKeepsEnter()
    {
        QLineEdit *edit = form->combo->lineEdit();
        form->combo->setFocus();
        edit->setText("Кирпич");
        edit->setSelection(2, 4);  // the completion tail of the typed "Ки"
        QTest::keyClick(form->combo, Qt::Key_Return);
        QCOMPARE(form->codes.first(), int(KeyNotHandled));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->combo));

        form->codes.clear();
        edit->setText("Кирпич");
        edit->end(false);  // cursor at the end, nothing selected
        QTest::keyClick(form->combo, Qt::Key_Return);
        QCOMPARE(form->codes.first(), int(KeyHandled));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->button));
    }

    void comboWithWholeTextSelectedMovesOn()
    {
        QLineEdit *edit = form->combo->lineEdit();
        form->combo->setFocus();
        edit->setText("Бетон");
        edit->selectAll();  // selection from the first character: not a completion tail
        QTest::keyClick(form->combo, Qt::Key_Return);
        QCOMPARE(form->codes.first(), int(KeyHandled));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->button));
    }

    void nonEditableComboMovesOn()
    {
        form->combo->setEditable(false);
        installFilterRecursive(form, form);
        form->combo->setFocus();
        QTest::keyClick(form->combo, Qt::Key_Return);
        QCOMPARE(form->codes.first(), int(KeyHandled));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->button));
    }

    void commandKeysGiveTheirCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int none = Qt::NoModifier, alt = Qt::AltModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << int(KeyClear);
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << shift << int(KeyClear);
        QTest::newRow("Ctrl+Alt+Esc") << int(Qt::Key_Escape) << (ctrl | alt) << int(KeyClear);
        QTest::newRow("Alt+D") << int(Qt::Key_D) << alt << int(KeyDelete);
        QTest::newRow("Alt+В (Russian layout)") << 0x412 << alt << int(KeyDelete);
        QTest::newRow("Alt+Shift+D") << int(Qt::Key_D) << (alt | shift) << int(KeyNotHandled);
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << ctrl << int(KeyNotHandled);
        QTest::newRow("D") << int(Qt::Key_D) << none << int(KeyNotHandled);
        QTest::newRow("Alt+R") << int(Qt::Key_R) << alt << int(KeyRefresh);
        QTest::newRow("Alt+К (Russian layout)") << 0x41A << alt << int(KeyRefresh);
        QTest::newRow("Ctrl+Alt+R") << int(Qt::Key_R) << (ctrl | alt) << int(KeyNotHandled);
        QTest::newRow("F11") << int(Qt::Key_F11) << none << int(KeyHelp);
        QTest::newRow("Ctrl+Shift+F11") << int(Qt::Key_F11) << (ctrl | shift) << int(KeyHelp);
        QTest::newRow("Alt+F1") << int(Qt::Key_F1) << alt << int(KeyHelp);
        QTest::newRow("F1") << int(Qt::Key_F1) << none << int(KeyNotHandled);
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << ctrl << int(KeyNotHandled);
    }

    void commandKeysGiveTheirCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        form->first->setFocus();
        form->first->setText("abc");
        // Sent as a keyboard would: also keys without a Latin letter (the Russian layout).
        QTest::sendKeyEvent(QTest::Click, form->first, Qt::Key(key), QString(), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form->codes, QList<int>{code});
        if (code != KeyNotHandled)
            QCOMPARE(form->first->text(), QStringLiteral("abc"));  // the command never reaches the field
    }

    // Esc pressed while a pop-up of the form is open closes the pop-up and gives no
    // command, also on its way back (the release reaches the field); Esc on the form
    // afterwards is the clearing command again.
    void escapeOnAnOpenPopupIsLeftToIt_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::newRow("combo's list") << "list";
        QTest::newRow("completer's list") << "completer";
        QTest::newRow("menu") << "menu";
    }

    void escapeOnAnOpenPopupIsLeftToIt()
    {
        QFETCH(QString, popup);
        QWidget *field = nullptr;
        if (popup == QLatin1String("list")) {
            field = form->combo;
            QVERIFY(PopupKeys::openList(form->combo));
        } else if (popup == QLatin1String("completer")) {
            field = form->last;
            form->last->setFocus();
            form->last->completer()->complete();
        } else {
            field = form->first;
            form->first->setFocus();
            form->menu->popup(form->first->mapToGlobal(QPoint(0, form->first->height())));
        }
        QVERIFY(PopupKeys::waitForPopup());
        form->codes.clear();

        PopupKeys::press(Qt::Key_Escape);
        QTRY_VERIFY(!PopupKeys::popupOpen());
        QVERIFY(!form->codes.contains(KeyClear));
        QCOMPARE(QApplication::focusWidget(), field);

        PopupKeys::press(Qt::Key_Escape);
        QCOMPARE(form->codes.last(), int(KeyClear));
    }

    void otherEventsAreNotHandled()
    {
        QEvent show(QEvent::Show);
        QCOMPARE(enterKeyFilter(form->first, &show), int(KeyNotHandled));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(enterKeyFilter(form->first, &release), int(KeyNotHandled));
        QKeyEvent escRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCOMPARE(enterKeyFilter(form->first, &escRelease), int(KeyNotHandled));
    }

    // The filter is on every widget below the window, those made later too (with what
    // they hold), but not on the window itself nor on a window made within it.
    void filterCoversDescendantsButNotTheRoot()
    {
        QTest::keyClick(form->nested, Qt::Key_Escape);
        QCOMPARE(form->watchedObjects, QList<QObject *>{form->nested});
        form->watchedObjects.clear();
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(form->watchedObjects.isEmpty());

        auto *later = new QLineEdit(form->frame);
        auto *box = new QWidget;
        auto *held = new QLineEdit(box);
        box->setParent(form->frame);
        auto *dialog = new QDialog(form);
        auto *inDialog = new QLineEdit(dialog);
        for (QWidget *widget : {static_cast<QWidget *>(later), static_cast<QWidget *>(held)}) {
            form->watchedObjects.clear();
            QTest::keyClick(widget, Qt::Key_Escape);
            QCOMPARE(form->watchedObjects, QList<QObject *>{widget});
        }
        form->watchedObjects.clear();
        QTest::keyClick(inDialog, Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(form->watchedObjects.isEmpty());
        installFilterRecursive(nullptr, form);  // tolerated
        installFilterRecursive(form, nullptr);
    }

    // In the editor a table has open on a cell (made after the window was built): the
    // command keys of both layouts give their codes and never reach the cell; Esc and
    // Enter are the editor's first, ending the edit as the table does (Esc dropping what
    // was typed, Enter keeping it), and Esc clears nothing.
    void keysInAnOpenCellEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cell");
        const int none = Qt::NoModifier, alt = Qt::AltModifier;
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "r" << alt << int(KeyRefresh) << "";
        QTest::newRow("Alt+К (Russian layout)") << 0x41A << "к" << alt << int(KeyRefresh) << "";
        QTest::newRow("Alt+D") << int(Qt::Key_D) << "d" << alt << int(KeyDelete) << "";
        QTest::newRow("Alt+В (Russian layout)") << 0x412 << "в" << alt << int(KeyDelete) << "";
        QTest::newRow("F11") << int(Qt::Key_F11) << "" << none << int(KeyHelp) << "";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "" << none << -1 << "Кирпич";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << none << -1 << "Кирпич красный";
    }

    void keysInAnOpenCellEditor()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(QString, cell);
        auto *table = new QTableWidget(2, 1, form->frame);
        table->setItem(0, 0, new QTableWidgetItem("Кирпич"));
        table->setItem(1, 0, new QTableWidgetItem("Бетон"));
        table->show();
        table->setFocus();
        table->setCurrentCell(0, 0);
        table->edit(table->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(openCellEditor(editor), static_cast<QWidget *>(editor));
        QVERIFY(!openCellEditor(form->first));
        editor->end(false);
        typeText(editor, QStringLiteral(" красный"));
        form->codes.clear();

        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        if (code < 0) {
            QVERIFY(!form->codes.contains(KeyClear));
            QTRY_VERIFY(!openCellEditor(QApplication::focusWidget()));
            QCOMPARE(table->item(0, 0)->text(), cell);
            return;
        }
        QCOMPARE(form->codes, QList<int>{code});
        QCOMPARE(editor->text(), QStringLiteral("Кирпич красный"));  // no letter typed
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Кирпич"));

        // Ended as leaving the cell ends it: the text kept in the cell, the focus on the table.
        QVERIFY(finishCellEdit(editor));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Кирпич красный"));
        QVERIFY(!openCellEditor(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
        QVERIFY(!finishCellEdit(table));
    }
};

QTEST_MAIN(TestKeyFilter)
#include "tst_keyfilter.moc"
