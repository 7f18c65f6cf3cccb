// Clearing, first-field focus and the required-field check over the direct children
// of a container, for Qt's inputs and the composite inputs known by object name.
#include "guifunctions.h"
#include "dialoganswerer.h"
#include "qdatelineeditwithcalendar.h"
#include "qpathlineedit.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qsellineedit.h"
#include "qdatelineedit.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// An address input as the address subsystem builds it: a line edit behind a focus
// proxy and a clear() slot.
class FakeAddressEdit : public QWidget
{
    Q_OBJECT
public:
    FakeAddressEdit(const QString &name, QWidget *parent)
        : QWidget(parent)
    {
        // The functions under test know composite inputs by object name, so this name decides how
        // the widget is treated; its C++ type plays no part.
        setObjectName(name);
        edit = new QLineEdit(this);
        // With the proxy, giving the wrapper the focus puts it into the inner edit. That is why
        // the tests expect form.focusWidget() to be the edit and not the wrapper.
        setFocusProxy(edit);
    }
    QLineEdit *edit;
    // Counted so that a test can tell a call of clear() from the inner edit being emptied behind
    // the wrapper's back.
    int clears = 0;
public slots:
    // Has to be a slot: the class is local to this file, so code outside can reach clear() only by
    // name through the meta-object, which does not list plain methods.
    void clear()
    {
        ++clears;
        edit->clear();
    }
};

// A composite known by name whose first inner input is a line edit or a combo box.
QWidget *composite(const QString &name, QWidget *parent, QWidget **inner, bool combo = false)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    if (combo) {
        auto *box = new QComboBox(widget);
        // The combo box gets a name while the line edit in the other branch stays unnamed, so a
        // lookup by this name finds the combo box alone.
        box->setObjectName(QStringLiteral("cmbComboBox"));
        box->addItems({QStringLiteral("a"), QStringLiteral("b")});
        *inner = box;
    } else {
        *inner = new QLineEdit(widget);
    }
    new QHBoxLayout(widget);
    widget->layout()->addWidget(*inner);
    // The caller gets the inner input through the out pointer for filling and checking; the parent
    // chain owns both widgets, so nothing is deleted by hand.
    widget->setFocusProxy(*inner);
    return widget;
}

// Gives a combo box with the second of two rows chosen. Clearing has to bring the index from 1 to
// -1, which can't be mistaken for the row 0 that Qt chooses by itself when items are added to an
// empty box.
QComboBox *filledCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    combo->setCurrentIndex(1);
    return combo;
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a _data partner once per row of that
// table. The forms are built on the stack and own their inputs, so a test leaves no widgets
// behind. Wherever a message box may open, an answerer is created first, because a modal box would
// otherwise stop the run.
class TestGuiFunctions : public QObject
{
    Q_OBJECT
private slots:
    // Fills one child of each kind with something other than its cleared state, clears the form
    // once and then looks at each child. The label, the composite with an unknown name and the
    // edit inside the group box are the counterexamples that must keep their text.
    void clearsEveryKindOfInput()
    {
        QWidget form;
        auto *label = new QLabel(QStringLiteral("keep"), &form);
        auto *line = new QLineEdit(QStringLiteral("text"), &form);
        auto *combo = filledCombo(&form);
        auto *text = new QTextEdit(QStringLiteral("text"), &form);
        auto *plain = new QPlainTextEdit(QStringLiteral("text"), &form);
        auto *time = new QTimeEdit(QTime(13, 45, 10), &form);
        auto *check = new QCheckBox(&form);
        check->setChecked(true);
        auto *tree = new QTreeWidget(&form);
        tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("row")}));
        // The check below is about the selection: clearing a tree means that no row stays
        // selected, and says nothing about the rows being removed.
        tree->topLevelItem(0)->setSelected(true);
        QWidget *inner = nullptr;
        composite(QStringLiteral("QPopComboBoxWithRefDialog"), &form, &inner, true);
        // The cast relies on composite() having been called with combo = true; without that
        // argument the inner widget is a QLineEdit and the cast would be invalid.
        auto *refCombo = static_cast<QComboBox *>(inner);
        refCombo->setCurrentIndex(0);
        composite(QStringLiteral("QPathLineEdit"), &form, &inner);
        auto *pathEdit = static_cast<QLineEdit *>(inner);
        pathEdit->setText(QStringLiteral("/tmp"));
        composite(QStringLiteral("QDateLineEditWithCalendar"), &form, &inner);
        auto *dateEdit = static_cast<QLineEdit *>(inner);
        dateEdit->setText(QStringLiteral("01.02.2013"));
        auto *address = new FakeAddressEdit(QStringLiteral("QFIASAddressLineEdit"), &form);
        address->edit->setText(QStringLiteral("ул. Ленина"));
        // Built exactly like the QPathLineEdit composite above, apart from the object name. Its
        // text surviving shows that the name, and not the inner line edit, makes a composite
        // known.
        composite(QStringLiteral("RenamedPathEdit"), &form, &inner);
        auto *renamed = static_cast<QLineEdit *>(inner);
        renamed->setText(QStringLiteral("kept"));
        auto *group = new QGroupBox(&form);
        // Its parent is the group box, which makes it a grandchild of the form, and clearing stops
        // at direct children.
        auto *nested = new QLineEdit(QStringLiteral("nested"), group);

        clearWidgets(&form);

        QCOMPARE(label->text(), QStringLiteral("keep"));
        QVERIFY(line->text().isEmpty());
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(text->toPlainText().isEmpty());
        QVERIFY(plain->toPlainText().isEmpty());
        QCOMPARE(time->time(), QTime(0, 0, 0));
        QVERIFY(!check->isChecked());
        QVERIFY(tree->selectedItems().isEmpty());
        QCOMPARE(refCombo->currentIndex(), -1);
        QVERIFY(pathEdit->text().isEmpty());
        QVERIFY(dateEdit->text().isEmpty());
        // Exactly one call: the wrapper is cleared through its own slot, and not a second time by
        // way of its inner edit.
        QCOMPARE(address->clears, 1);
        QCOMPARE(renamed->text(), QStringLiteral("kept"));
        QCOMPARE(nested->text(), QStringLiteral("nested"));
    }

    // The two bounds name the first and the last child to clear, in the order the children were
    // created: before, combo, name, after, check. A null last bound means up to the final child.
    void clearsARunOfChildren()
    {
        QWidget form;
        auto *before = new QLineEdit(QStringLiteral("before"), &form);
        auto *combo = filledCombo(&form);
        auto *name = new QLineEdit(QStringLiteral("name"), &form);
        auto *after = new QLineEdit(QStringLiteral("after"), &form);
        auto *check = new QCheckBox(&form);
        check->setChecked(true);

        // The same widget as both bounds gives a run of one, so both ends are inclusive: combo is
        // cleared and its neighbour name is not.
        clearWidgets(&form, combo, combo);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(name->text(), QStringLiteral("name"));

        // Starts at name and runs to the end: name, after and check are cleared, while before lies
        // ahead of the run and keeps its text.
        clearWidgets(&form, name, nullptr);
        QCOMPARE(before->text(), QStringLiteral("before"));
        QVERIFY(name->text().isEmpty());
        QVERIFY(after->text().isEmpty());
        QVERIFY(!check->isChecked());

        // A bound that is no direct child clears nothing.
        before->setText(QStringLiteral("x"));
        // Has no parent, so it is never met among the form's children. It is tried as the first
        // bound and then as the last; in both cases the whole form must stay untouched, not be
        // cleared up to its end.
        QLineEdit stranger;
        clearWidgets(&form, &stranger, nullptr);
        clearWidgets(&form, nullptr, &stranger);
        QCOMPARE(before->text(), QStringLiteral("x"));
        // Nothing to compare here: the call passes if it returns without touching the null
        // container.
        clearWidgets(nullptr);
    }

    // The disabled and the hidden edit come first, so taking simply the first child, or checking
    // just one of the two conditions, would choose the wrong field.
    void focusGoesToFirstUsableChild()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *disabled = new QLineEdit(&form);
        disabled->setEnabled(false);
        auto *hidden = new QLineEdit(&form);
        auto *usable = new QLineEdit(&form);
        layout->addWidget(disabled);
        layout->addWidget(hidden);
        layout->addWidget(usable);
        form.show();
        hidden->hide();
        // A widget reports hasFocus() only while its window is active, so without this wait the
        // check below could fail for reasons of the desktop.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        focusFirstField(&form);
        QTRY_VERIFY(usable->hasFocus());
        focusFirstField(nullptr);
    }

    // Eight kinds, each empty and filled, give sixteen rows. The kind picks the branch that builds
    // the input, so a new kind needs an entry here and a branch in the test; with no branch, input
    // stays null and the test would crash on it.
    void emptyRequiredInputIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("filled");
        const QStringList kinds{"line", "combo", "text", "plain", "refcombo", "path", "date", "address"};
        for (const QString &kind : kinds) {
            QTest::newRow(qPrintable(kind + " empty")) << kind << false;
            QTest::newRow(qPrintable(kind + " filled")) << kind << true;
        }
    }

    // Puts one required input beside an ordinary edit that holds the focus, then checks the form.
    // A filled input must leave the focus alone and show no message; an empty one must show its
    // own message and take the focus.
    void emptyRequiredInputIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(bool, filled);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *other = new QLineEdit(&form);
        layout->addWidget(other);
        QWidget *input = nullptr;
        // Kept apart from input because in a composite they differ: the property is set on the
        // outer widget, while the focus is expected in the inner one.
        QWidget *focusTarget = nullptr;
        if (kind == "line") {
            auto *edit = new QLineEdit(&form);
            edit->setText(filled ? QStringLiteral("x") : QString());
            input = focusTarget = edit;
        } else if (kind == "combo") {
            auto *combo = filledCombo(&form);
            // For a combo box empty means that no row is chosen, index -1; row 0 already counts as
            // filled.
            combo->setCurrentIndex(filled ? 0 : -1);
            input = focusTarget = combo;
        } else if (kind == "text") {
            auto *text = new QTextEdit(&form);
            text->setPlainText(filled ? QStringLiteral("x") : QString());
            input = focusTarget = text;
        } else if (kind == "plain") {
            auto *plain = new QPlainTextEdit(&form);
            plain->setPlainText(filled ? QStringLiteral("x") : QString());
            input = focusTarget = plain;
        } else if (kind == "refcombo") {
            input = composite(QStringLiteral("QPopComboBoxWithRefDialog"), &form, &focusTarget, true);
            static_cast<QComboBox *>(focusTarget)->setCurrentIndex(filled ? 1 : -1);
        } else if (kind == "path" || kind == "date") {
            input = composite(kind == "path" ? QStringLiteral("QPathLineEdit") : QStringLiteral("QDateLineEditWithCalendar"),
                              &form, &focusTarget);
            static_cast<QLineEdit *>(focusTarget)->setText(filled ? QStringLiteral("x") : QString());
        } else if (kind == "address") {
            auto *address = new FakeAddressEdit(QStringLiteral("QAddressLineEdit"), &form);
            address->edit->setText(filled ? QStringLiteral("x") : QString());
            input = address;
            focusTarget = address->edit;
        }
        layout->addWidget(input);
        // The property does two jobs: it marks the input as required and holds the text of the
        // message shown when the input is empty.
        input->setProperty("necessary", QStringLiteral("Введите значение"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Starting from a third place makes both outcomes visible: the focus either stays on other
        // or moves to focusTarget.
        other->setFocus();

        MessageBoxAnswerer answerer;
        QCOMPARE(checkNecessaryFields(&form), filled);
        if (filled) {
            QVERIFY(answerer.titles.isEmpty());
            // focusWidget() remembers the focus within the form even while the form is not the
            // active window, so a message box that has just closed does not disturb the
            // comparison, as it might with hasFocus().
            QCOMPARE(form.focusWidget(), other);
        } else {
            QCOMPARE(answerer.titles, QStringList{QStringLiteral("Не введено обязательное поле")});
            QCOMPARE(answerer.texts, QStringList{QStringLiteral("Введите значение")});
            QCOMPARE(form.focusWidget(), focusTarget);
        }
    }

    // Each child has one reason to be passed over, and all the edits are empty, so a single missed
    // exception would open a message box and make the check fail.
    void onlyUsableDirectChildrenAreChecked()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *check = new QCheckBox(&form);                 // check boxes are never empty
        auto *disabled = new QLineEdit(&form);
        disabled->setEnabled(false);
        auto *hidden = new QLineEdit(&form);
        auto *group = new QGroupBox(&form);
        auto *nested = new QLineEdit(group);                // inside a group box: not tested
        auto *emptyMessage = new QLineEdit(&form);          // empty property: optional
        for (QWidget *w : QList<QWidget *>{check, disabled, hidden, group, emptyMessage})
            layout->addWidget(w);
        new QVBoxLayout(group);
        group->layout()->addWidget(nested);
        for (QWidget *w : QList<QWidget *>{check, disabled, hidden, nested})
            w->setProperty("necessary", QStringLiteral("Обязательно"));
        // Set apart from the loop above: this edit has the property too, but without a message in
        // it.
        emptyMessage->setProperty("necessary", QString());
        form.show();
        hidden->hide();

        MessageBoxAnswerer answerer;
        QVERIFY(checkNecessaryFields(&form));
        QVERIFY(answerer.titles.isEmpty());
        // The same nested edit is reported once its group box is the container, since it is then a
        // direct child. This proves that the form passed because of the nesting and not because
        // the edit was somehow in order.
        QVERIFY(checkNecessaryFields(group) == false);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Обязательно")});
        // A null container gives false, the same answer as a missing value, so a caller must not
        // take false to mean that the user has seen a message.
        QVERIFY(!checkNecessaryFields(nullptr));
    }

    void comboWithReferenceButton()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *other = new QLineEdit(&form);
        auto *combo = new QPopComboBoxWithRefDialog(&form);
        layout->addWidget(other);
        layout->addWidget(combo);
        // The list is flat and the 2 is the number of strings in a row: Кирпич with 1, then Бетон
        // with 2. The select() below then chooses the second row by its key.
        combo->cmbComboBox->populate(QStringList{"Кирпич", "1", "Бетон", "2"}, 2);
        combo->cmbComboBox->select(QStringLiteral("2"));
        combo->setProperty("necessary", QStringLiteral("Выберите материал"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        other->setFocus();

        MessageBoxAnswerer answerer;
        QVERIFY(checkNecessaryFields(&form));
        // The check passes before this line and fails after it, so what clearWidgets() leaves
        // behind is what checkNecessaryFields() takes for empty.
        clearWidgets(&form);
        QCOMPARE(combo->cmbComboBox->currentIndex(), -1);
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Выберите материал")});
        QCOMPARE(form.focusWidget(), combo->cmbComboBox);
    }

    // Three required inputs and one optional are filled, checked, cleared and then filled again
    // one at a time. Each failed check must stop at the next input still empty, so the messages
    // come in the order the children were created.
    void systemInputsAreClearedAndChecked()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *name = new QSelLineEdit(&form);
        auto *path = new QPathLineEdit(&form);
        auto *date = new QDateLineEditWithCalendar(&form);
        auto *list = new QPopListWidget(QPopListWidget::Checkable, &form);
        for (QWidget *w : QList<QWidget *>{name, path, date, list})
            layout->addWidget(w);
        list->populateFromList({"Печать", "1", "Просмотр", "2"}, 2, QStringList());
        name->setText(QStringLiteral("Петров"));
        path->edPath->setText(QStringLiteral("/tmp"));
        date->setText(QStringLiteral("1.2.13"));
        list->setCheckedKeys({QStringLiteral("2")});
        path->setProperty("necessary", QStringLiteral("Выберите папку"));
        date->setProperty("necessary", QStringLiteral("Введите дату"));
        list->setProperty("necessary", QStringLiteral("Отметьте вариант"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        MessageBoxAnswerer answerer;
        QVERIFY(checkNecessaryFields(&form));
        clearWidgets(&form);
        QVERIFY(name->text().isEmpty());
        // The saved text has to go as well. QSelLineEdit compares with it on leaving, so with
        // Петров still saved, typing Петров again would pass for no change and not be announced.
        QVERIFY(name->savedText().isEmpty());
        QVERIFY(path->edPath->text().isEmpty());
        QVERIFY(date->edDate->text().isEmpty());
        QVERIFY(list->checkedKeys(false).isEmpty());

        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(form.focusWidget(), path->edPath);
        path->edPath->setText(QStringLiteral("/tmp"));
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(form.focusWidget(), date->edDate);
        date->setText(QStringLiteral("01.02.2013"));
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(form.focusWidget(), list);
        // The answerer collects over the whole test: three failed checks, three texts. The
        // successful check before the clearing added none.
        QCOMPARE(answerer.texts, QStringList({"Выберите папку", "Введите дату", "Отметьте вариант"}));
        list->setCheckedKeys({QStringLiteral("1")});
        QVERIFY(checkNecessaryFields(&form));
    }

    // A date field holding a text that is no date refuses the form's save, required or not,
    // inside a group box too: the message says what is wrong, the field gets the focus and
    // keeps the text. Hidden and disabled fields are not looked at; an empty optional field
    // and a date are fine.
    void dateFieldsHoldingNoDateRefuseTheSave()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *name = new QLineEdit(&form);
        auto *group = new QGroupBox(&form);
        auto *birth = new QDateLineEditWithCalendar(group);
        new QVBoxLayout(group);
        group->layout()->addWidget(birth);
        auto *hidden = new QDateLineEdit(&form);
        auto *disabled = new QDateLineEdit(&form);
        auto *empty = new QDateLineEdit(&form);
        for (QWidget *w : QList<QWidget *>{name, group, hidden, disabled, empty})
            layout->addWidget(w);
        // Calls the base class on purpose: QDateLineEdit's own setText() turns a text it can't
        // read into an empty one, and the field would then hold nothing to refuse.
        hidden->QLineEdit::setText(QStringLiteral("31.02.2026"));
        disabled->QLineEdit::setText(QStringLiteral("абв"));
        disabled->setEnabled(false);
        form.show();
        hidden->hide();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        name->setFocus();

        MessageBoxAnswerer answerer;
        birth->edDate->QLineEdit::setText(QStringLiteral("31.02.1990"));  // as the user typed it
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка ввода")});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Даты 31.02.1990 не существует. Исправьте дату: день, "
                                                            "месяц и год в виде дд.мм.гггг.")});
        QCOMPARE(form.focusWidget(), birth->edDate);
        QCOMPARE(birth->edDate->text(), QStringLiteral("31.02.1990"));
        // Called by itself the date check refuses as well, and it shows its own message, the
        // second one counted at the end of the test.
        QVERIFY(!checkDateFields(&form));

        birth->edDate->QLineEdit::setText(QStringLiteral("28.2.90"));
        QVERIFY(checkNecessaryFields(&form));
        QVERIFY(checkDateFields(&form));
        // One message from each of the two refusals above; the two passing checks with 28.2.90 add
        // none.
        QCOMPARE(answerer.texts.size(), 2);
    }

    void firstOfTwoEmptyInputsIsReported()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new QLineEdit(&form);
        auto *second = new QLineEdit(&form);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setProperty("necessary", QStringLiteral("Первое"));
        second->setProperty("necessary", QStringLiteral("Второе"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The focus starts on the second edit, which is empty too, so finding it on the first
        // afterwards shows that the check moved it there.
        second->setFocus();

        MessageBoxAnswerer answerer;
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Первое")});
        QCOMPARE(form.focusWidget(), first);
    }
};

// Supplies main() with a QApplication, which has to exist before any widget is built. The moc
// include after it is needed because the Q_OBJECT classes are defined in this source file and not
// in a header.
QTEST_MAIN(TestGuiFunctions)
#include "tst_guifunctions.moc"
