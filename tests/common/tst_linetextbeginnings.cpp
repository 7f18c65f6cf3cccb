// Line edits without the focus show the beginning of a text longer than they are: the
// rule the program sets for all its line edits at start-up, on a window of a plain line
// edit, an editable combo box and a field that comes after them.
#include "linetextbeginnings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString longText = QStringLiteral("Волкова-Старобельская Мария-Виктория Андреевна, +7 912 345-67-06");
// A long text as the test types it (key clicks of Latin letters and signs only).
const QString typedText = QStringLiteral("+7 912 345-67-06, +7 (3452) 68-41-20 evenings");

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

} // namespace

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

    // The field the user is in follows its cursor; a selection made in a field without
    // the focus stays.
    void focusedFieldAndSelectionKeepTheirCursor()
    {
        Form form;
        QVERIFY(form.active());
        form.edit->setFocus();
        form.edit->setText(longText);
        QCOMPARE(form.edit->cursorPosition(), longText.size());
        QTest::keyClick(form.edit, Qt::Key_Left);
        QCOMPARE(form.edit->cursorPosition(), longText.size() - 1);
        form.after->setFocus();
        form.after->setText(longText);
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
};

QTEST_MAIN(TestLineTextBeginnings)
#include "tst_linetextbeginnings.moc"
