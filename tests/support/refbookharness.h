#pragma once
// Shared harness of the reference-book tests: a book's window opened offscreen on the
// test database, typed into, its combos picked, its rows clicked, its button and keys
// pressed, its list and the stored rows read back; and the checks that every book
// shares (add, edit, copy, delete, required name, quotes, notification of the opener),
// driven by a table that describes the book (BookSpec).
//
//   RefBook book(makeWindow<DlgZvDefects>);      // the menu's way: no code, no notice
//   DialogAnswerer answerer;                     // answers and records message boxes
//   book.type("edDefectName", "Трещины");        // fields by object name
//   book.save();                                 // clicks "Ok"
//   QCOMPARE(RefBook::rows("SELECT defect_name FROM zv_defects"), QStringList{"Трещины"});
//   QVERIFY(book.clickKey("1"));                 // clicks the table row of key 1
//   book.press(Qt::Key_D, Qt::AltModifier);      // deletes, answering the question
#include "testdb.h"
#include "dialoganswerer.h"
#include "usertyping.h"

#include "errdialog.h"
#include "qabstractpopcombobox.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "qmodmainwindow.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace RefBookTest {

// A book's window as its opener makes it: (parent, code, notifySaved).
using WindowFactory = std::function<QModMainWindow *(QWidget *parent, const QString &code, bool notifySaved)>;

template <class Window> QModMainWindow *makeWindow(QWidget *parent, const QString &code, bool notifySaved)
{
    return new Window(parent, code, notifySaved);
}


// The texts in sorted order, for lists whose order a test does not care about.
inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// One open book window and the user's hands on it.
class RefBook
{
public:
    explicit RefBook(const WindowFactory &factory, const QString &code = QString(), bool notifySaved = false)
    {
        window = factory(nullptr, code, notifySaved);
        window->show();
        QApplication::setActiveWindow(window);
        panel = window->findChild<QReferencePanel *>();
        if (panel) {
            // The deferred initialisation has run once the list has been filled.
            QTRY_VERIFY_WITH_TIMEOUT(!panel->tblReference->query.isEmpty(), 5000);
        }
        // So have those of the panels within it (the lines below a head): one running
        // after the user's first click would empty what that click chose.
        const auto initialising = [this]() {
            for (QAbstractBasePanel *each : window->findChildren<QAbstractBasePanel *>()) {
                if (each->initPending())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!initialising(), 5000);
    }

    ~RefBook()
    {
        // A window closed with input typed asks first: what the test typed goes with it.
        DialogAnswerer answerer({QMessageBox::Yes});
        if (window)
            window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool isOpen() const { return !window.isNull() && window->isVisible(); }

    template <class W = QWidget> W *field(const QString &name) const
    {
        W *found = panel ? panel->findChild<W *>(name) : nullptr;
        if (!found)
            qWarning("no field %s", qPrintable(name));
        return found;
    }

    // The line edit of a text field, of a combo or of a combo with a reference button.
    QLineEdit *lineEditOf(const QString &name) const
    {
        QWidget *widget = field(name);
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return edit;
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            return combo->lineEdit();
        if (widget) {
            if (auto *combo = widget->findChild<QComboBox *>())
                return combo->lineEdit();
        }
        return nullptr;
    }

    QComboBox *comboOf(const QString &name) const
    {
        QWidget *widget = field(name);
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            return combo;
        return widget ? widget->findChild<QComboBox *>() : nullptr;
    }

    // Replaces the field's text by typing, as a user does after selecting it all.
    void type(const QString &name, const QString &text)
    {
        QLineEdit *edit = lineEditOf(name);
        QVERIFY2(edit, qPrintable(name));
        type(edit, text);
    }

    // The same for a field held directly (a form may give two fields one name).
    static void type(QLineEdit *edit, const QString &text)
    {
        QVERIFY(edit);
        QWidget *focusTarget = edit;
        if (QComboBox *combo = qobject_cast<QComboBox *>(edit->parentWidget()))
            focusTarget = combo;
        focusTarget->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        QApplication::processEvents();
    }

    QString text(const QString &name) const
    {
        if (QComboBox *combo = comboOf(name))
            return combo->currentText();
        QLineEdit *edit = lineEditOf(name);
        return edit ? edit->text() : QString();
    }

    // Code of a combo's current row ("" when none).
    QString code(const QString &name) const
    {
        QComboBox *combo = comboOf(name);
        auto *pop = qobject_cast<QAbstractPopComboBox *>(combo);
        return pop ? pop->currentCode() : QString();
    }

    QStringList items(const QString &name) const
    {
        QStringList result;
        if (QComboBox *combo = comboOf(name)) {
            for (int i = 0; i < combo->count(); ++i)
                result << combo->itemText(i);
        }
        return result;
    }

    // Opens the combo's list and clicks the row shown as `text`.
    bool pick(const QString &name, const QString &text) { return pick(comboOf(name), text); }

    static bool pick(QComboBox *combo, const QString &text)
    {
        if (!combo)
            return false;
        const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row < 0) {
            qWarning("%s offers no \"%s\"", qPrintable(combo->objectName()), qPrintable(text));
            return false;
        }
        combo->setFocus(Qt::OtherFocusReason);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QModelIndex index = view->model()->index(row, combo->modelColumn());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        QApplication::processEvents();
        return combo->currentIndex() == row;
    }

    // Empties a combo the way a user does: deletes its text and leaves it.
    void clearCombo(const QString &name)
    {
        QComboBox *combo = comboOf(name);
        QVERIFY(combo);
        combo->setFocus(Qt::OtherFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    void tick(const QString &name)
    {
        auto *box = field<QCheckBox>(name);
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QApplication::processEvents();
    }

    // Rows of the list table, each the texts of its columns joined by "|".
    QStringList list() const { return modelRows(panel->tblReference->model()); }

    // Rows of any model, each the texts of its columns joined by "|".
    static QStringList modelRows(const QAbstractItemModel *model)
    {
        QStringList result;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    // Texts of one column of the list table.
    QStringList listColumn(int column) const
    {
        QStringList result;
        QAbstractItemModel *model = panel->tblReference->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            result << model->index(row, column).data().toString();
        return result;
    }

    // Clicks the table row whose key column holds `key` (the row loads).
    bool clickKey(const QString &key, int keyColumn = 1)
    {
        QPopTableView *table = panel->tblReference;
        const int row = listColumn(keyColumn).indexOf(key);
        if (row < 0) {
            qWarning("the list holds no key %s", qPrintable(key));
            return false;
        }
        int shownColumn = 0;
        while (table->isColumnHidden(shownColumn))
            ++shownColumn;
        const QModelIndex index = table->model()->index(row, shownColumn);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
        QApplication::processEvents();
        return currentKey() == key;
    }

    // Clicks the first shown cell of the table's row, as a user does: scrolled into view,
    // in the middle of the cell. A cell the user could not see (a table squeezed to no
    // height, a row left outside the rows area) is not clicked: the test fails and says
    // where the row was.
    static bool clickRow(QTableView *table, int row)
    {
        int shownColumn = 0;
        while (table->isColumnHidden(shownColumn))
            ++shownColumn;
        const QModelIndex index = table->model()->index(row, shownColumn);
        // The scroll range follows a new fill only once the table has laid its rows out,
        // which a busy machine may not have done yet.
        const auto inView = [table, &index]() {
            table->scrollTo(index);
            return table->viewport()->isVisible() && table->viewport()->rect().contains(table->visualRect(index).center());
        };
        if (!QTest::qWaitFor(inView, 2000)) {
            const QRect cell = table->visualRect(index);
            qWarning("row %d of table %s lies at y %d..%d, outside its rows area of %d x %d px", row,
                     qPrintable(table->objectName()), cell.top(), cell.bottom(), table->viewport()->width(),
                     table->viewport()->height());
            return false;
        }
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
        QApplication::processEvents();
        return true;
    }

    // Code of the shown record ("" when none).
    QString currentKey() const { return panel->cmbList->currentCode(); }

    void save()
    {
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
    }

    // A key pressed in the focused field of the window (Esc clears, Alt+D deletes).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != window.data())
            target = panel->tblReference;
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    // The context action "Скопировать".
    void copy()
    {
        QVERIFY(panel->actCopy);
        panel->actCopy->trigger();
        QApplication::processEvents();
    }

    QPointer<QModMainWindow> window;
    QReferencePanel *panel = nullptr;

    // ---- the database ----------------------------------------------------------------

    // Rows of a query, each the display texts of its columns joined by "|" (NULL as "").
    static QStringList rows(const QString &sql)
    {
        return TestDb::rows(sql);
    }

    static QString value(const QString &sql)
    {
        const QStringList all = rows(sql);
        return all.isEmpty() ? QString() : all.first();
    }
};

// ---- the checks every book shares ---------------------------------------------------------

// What the shared checks need to know of a book.
struct BookSpec
{
    WindowFactory open;
    QString table;       // "zv_defects"
    QString keyColumn;   // "defect_key"
    QString nameColumn;  // "defect_name"
    QString nameField;   // object name of the name input ("edDefectName")
    QString nameMessage; // required-field text of the name
    int listKeyColumn = 1;
    // Fills the book's other required inputs of a new record (nothing by default).
    std::function<void(RefBook &)> fillRequired;
    // The name a copy gets: the same name, or the framework's copy mark.
    bool copyMarksName = false;
    // The list column whose text the deletion's question names the record by; -1: the
    // framework's question, which names nothing.
    int questionColumn = -1;
    // The list column of the number the question names with the record's name, for a book
    // whose records have numbers; -1: none.
    int questionNumberColumn = -1;
    // The deletion's question where the book words it itself (empty: by questionColumn).
    QString question;
};

// The question checkDelete expects before the record of `key` in the open book is deleted.
inline QString deletionQuestion(const BookSpec &spec, const RefBook &book, const QString &key)
{
    if (!spec.question.isEmpty())
        return spec.question;
    if (spec.questionColumn < 0)
        return QStringLiteral("Удалять запись из справочника?");
    const int row = book.listColumn(spec.listKeyColumn).indexOf(key);
    const QString name = book.listColumn(spec.questionColumn).value(row);
    const QString number =
        spec.questionNumberColumn < 0 ? QString() : book.listColumn(spec.questionNumberColumn).value(row);
    if (!number.isEmpty())
        return QStringLiteral("Удалить запись № %1 «%2» из справочника?").arg(number, name);
    return QStringLiteral("Удалить запись «%1» из справочника?").arg(name);
}

inline QString storedName(const BookSpec &spec, const QString &key)
{
    return RefBook::value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                              .arg(spec.nameColumn, spec.table, spec.keyColumn, key));
}

inline int rowCount(const BookSpec &spec)
{
    return RefBook::value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(spec.table)).toInt();
}

inline QString maxKey(const BookSpec &spec)
{
    return RefBook::value(QStringLiteral("SELECT MAX(%1) FROM %2").arg(spec.keyColumn, spec.table));
}

// Adds a record with the given name through the form; returns its new key.
inline QString addThroughForm(RefBook &book, const BookSpec &spec, const QString &name)
{
    if (spec.fillRequired)
        spec.fillRequired(book);
    book.type(spec.nameField, name);
    book.save();
    return maxKey(spec);
}

// A new record gets the largest key plus one (1 in an empty table) and its name exactly
// as typed, quotes included; the form is cleared for the next one.
inline void checkAdd(const BookSpec &spec, const QString &name)
{
    const QString before = maxKey(spec);
    RefBook book(spec.open);
    DialogAnswerer answerer;
    const QString key = addThroughForm(book, spec, name);
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(key, QString::number(before.toInt() + 1));
    QCOMPARE(storedName(spec, key), name);
    QCOMPARE(book.currentKey(), QString());
    QCOMPARE(book.text(spec.nameField), QString());
    QVERIFY(book.listColumn(spec.listKeyColumn).contains(key));
    QVERIFY(book.isOpen());
}

// Editing a chosen record updates it under its key and adds nothing.
inline void checkEdit(const BookSpec &spec, const QString &key, const QString &newName)
{
    const int count = rowCount(spec);
    RefBook book(spec.open);
    DialogAnswerer answerer;
    QVERIFY(book.clickKey(key, spec.listKeyColumn));
    book.type(spec.nameField, newName);
    book.save();
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(rowCount(spec), count);
    QCOMPARE(storedName(spec, key), newName);
    QCOMPARE(book.currentKey(), QString());
}

// The copy command stores a new record under a new key; the original stays.
inline void checkCopy(const BookSpec &spec, const QString &key)
{
    const QString name = storedName(spec, key);
    const QString before = maxKey(spec);
    RefBook book(spec.open);
    DialogAnswerer answerer;
    QVERIFY(book.clickKey(key, spec.listKeyColumn));
    book.copy();
    QCOMPARE(answerer.titles, QStringList());
    const QString copyKey = QString::number(before.toInt() + 1);
    QCOMPARE(maxKey(spec), copyKey);
    QCOMPARE(storedName(spec, copyKey), spec.copyMarksName ? QStringLiteral("%1 (копия)").arg(name) : name);
    QCOMPARE(storedName(spec, key), name);
}

// Alt+D asks "Удалять запись из справочника?"; No keeps the record, Yes removes it.
inline void checkDelete(const BookSpec &spec, const QString &key)
{
    const int count = rowCount(spec);
    RefBook book(spec.open);
    const QString question = deletionQuestion(spec, book, key);
    {
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::No);
        QVERIFY(book.clickKey(key, spec.listKeyColumn));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{question});
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Внимание!")});
        QCOMPARE(rowCount(spec), count);
    }
    DialogAnswerer answerer;
    answerer.queue(QMessageBox::Yes);
    QVERIFY(book.clickKey(key, spec.listKeyColumn));
    book.press(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Внимание!")});
    QCOMPARE(rowCount(spec), count - 1);
    QCOMPARE(storedName(spec, key), QString());
    QVERIFY(!book.listColumn(spec.listKeyColumn).contains(key));
    QCOMPARE(book.currentKey(), QString());
}

// Alt+D with nothing chosen removes nothing.
inline void checkDeleteWithoutRecord(const BookSpec &spec)
{
    const int count = rowCount(spec);
    RefBook book(spec.open);
    DialogAnswerer answerer;
    answerer.queue(QMessageBox::Yes);
    book.press(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(rowCount(spec), count);
}

// Deleting a record that others still point at is refused with a message, and
// nothing is removed.
inline void checkDeleteRefused(const BookSpec &spec, const QString &key, const QString &reasonFragment)
{
    const int count = rowCount(spec);
    RefBook book(spec.open);
    DialogAnswerer answerer;
    answerer.queue(QMessageBox::Ok);
    QVERIFY(book.clickKey(key, spec.listKeyColumn));
    book.press(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Удаление невозможно")});
    QVERIFY2(answerer.texts.value(0).contains(reasonFragment), qPrintable(answerer.texts.value(0)));
    QCOMPARE(rowCount(spec), count);
    QCOMPARE(book.currentKey(), key);
}

// An empty name is refused with the book's required-field message; nothing is written.
inline void checkNameRequired(const BookSpec &spec)
{
    const int count = rowCount(spec);
    RefBook book(spec.open);
    DialogAnswerer answerer;
    if (spec.fillRequired)
        spec.fillRequired(book);
    book.save();
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Не введено обязательное поле")});
    QCOMPARE(answerer.texts, QStringList{spec.nameMessage});
    QCOMPARE(rowCount(spec), count);
    QLineEdit *name = book.lineEditOf(spec.nameField);
    QWidget *focused = book.window->focusWidget();
    QVERIFY(focused == name || (focused && focused->focusProxy() == name) || focused == name->parentWidget());
}

// Opened from a combo's reference button with a code, the window shows that record;
// the committed save reports the record's key and closes the window. A new record
// reports its new key.
inline void checkNotifiedSave(const BookSpec &spec, const QString &key)
{
    {
        RefBook book(spec.open, key, true);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        QCOMPARE(book.currentKey(), key);
        QCOMPARE(book.text(spec.nameField), storedName(spec, key));
        book.type(spec.nameField, QStringLiteral("Изменено"));
        book.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), key);
        QTRY_VERIFY(book.window.isNull());
        QCOMPARE(storedName(spec, key), QStringLiteral("Изменено"));
    }
    RefBook book(spec.open, QString(), true);
    QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
    const QString newKey = QString::number(maxKey(spec).toInt() + 1);
    addThroughForm(book, spec, QStringLiteral("Новая запись"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), newKey);
    QTRY_VERIFY(book.window.isNull());
}

// Opened from the menu, the window stays open after a save and reports nothing.
inline void checkMenuSaveKeepsWindow(const BookSpec &spec)
{
    RefBook book(spec.open);
    QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
    addThroughForm(book, spec, QStringLiteral("Ещё одна запись"));
    QCOMPARE(saved.count(), 0);
    QVERIFY(book.isOpen());
}

// Changes the input as a user does: another row of a combo, a mark clicked, a field or text
// typed over (a date with a date, a figure with a figure).
inline void changeAsUser(QWidget *input)
{
    input->setFocus(Qt::OtherFocusReason);
    if (auto *combo = qobject_cast<QComboBox *>(input)) {
        if (combo->count() > 1)
            RefBook::pick(combo, combo->itemText(combo->currentIndex() == 0 ? 1 : 0));
    } else if (auto *mark = qobject_cast<QAbstractButton *>(input)) {
        QTest::mouseClick(mark, Qt::LeftButton, Qt::NoModifier, QPoint(5, mark->height() / 2));
    } else {
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Delete);
        typeText(input, input->inherits("QDateLineEdit") ? QStringLiteral("03.02.2025") : QStringLiteral("7"));
    }
    QApplication::processEvents();
}

} // namespace RefBookTest
