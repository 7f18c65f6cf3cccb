// The books of the menu «Справочники», each on the demo, through every road that moves its
// record or closes its window: a click on another row of its list, Down in its list's combo,
// the beginning of another name typed into that combo and Tab, Esc, Alt+К (Alt+R on the
// Russian layout) and the window's close. With nothing typed no road asks: the other record
// is shown, Esc clears the form (and the window then closes without a word), Alt+К keeps the
// record chosen. With input typed or marked in any part of the form, each road asks once,
// "Нет" preselected: "Нет" leaves the list, the record and the input as they were; "Да" does
// what the road does, dropping the input, and the next Alt+R asks nothing; Ok after "Нет" stores
// the record shown. Alt+D over typed input: "Нет" keeps the record and the input.
#include "addresstesting.h"
#include "kladrtesting.h"
#include "refbookharness.h"

#include "appglobals.h"
#include "database.h"
#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgkoeff.h"
#include "dlgpersons.h"
#include "dlgself.h"
#include "dlgsmetaindex.h"
#include "dlgzvconstructions.h"
#include "dlgzvdefects.h"
#include "dlgzvhouseconstructions.h"
#include "dlgzvmaterials.h"
#include "dlgzvservices.h"
#include "qdoubleedit.h"
#include "russianwords.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

using namespace RefBookTest;

namespace {

QString schema()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

using WindowMaker = std::function<QWidget *()>;

template <class Window> WindowMaker book()
{
    return [] { return static_cast<QWidget *>(new Window(nullptr, QString(), false)); };
}

// A book, the record shown first and the one the roads lead to.
struct BookCase {
    const char *name;
    WindowMaker open;
    QString key;
    QString other;
    QString setup = QString();  // a statement that makes the demo fit the case
    // A text field of the record and where it is stored (none for a book saved otherwise).
    QString field = QString();
    QString table = QString();
    QString keyColumn = QString();
    QString column = QString();
};

const QList<BookCase> &bookCases()
{
    static const QList<BookCase> cases = {
        {"defects", book<DlgZvDefects>(), "1", "2", {}, "edDefectName", "zv_defects", "defect_key", "defect_name"},
        {"call reasons", book<DlgCallReasons>(), "5", "6", {}, "edName", "zv_call_reasons", "reason_key",
         "reason_Name"},
        {"expenditures", book<DlgExpenditures>(), "1", "2", {}, "edShortName", "Expenditures", "Expenditure_Code",
         "expenditure_name_short"},
        {"services", book<DlgZvServices>(), "1", "2", {}, "edShortName", "zv_Services", "service_code",
         "service_name_short"},
        {"structural elements", book<DlgZvConstructions>(), "1", "2", {}, "edConstructionName", "zv_constructions",
         "construction_key", "construction_name"},
        {"materials", book<DlgZvMaterials>(), "1", "2", {}, "edMaterialName", "zv_materials", "material_key",
         "material_name"},
        {"house passport", book<DlgZvHouseConstructions>(), "1", "3", {}, "edComment", "zv_house_constructions",
         "house_construction_key", "comment"},
        // The list holds the coefficients of the name shown: two of one name, both in force.
        {"coefficients", book<DlgKoeff>(), "2", "1",
         "UPDATE ZV_Koeff SET end_date = NULL, koef_name_short = 'страх 2020' WHERE koef_key = 1", "edShortName",
         "ZV_Koeff", "koef_key", "koef_name_short"},
        {"price indexes", book<DlgSmetaIndex>(), "01.01.2024", "01.01.2025"},
        {"organisations", book<DlgSelf>(), "1", "2", {}, "edPhone", "Firms", "Firm_Code", "Phone"},
        {"persons", [] { return static_cast<QWidget *>(new DlgPersons(nullptr, QString(), QString(), false, schema())); },
         "1", "2", {}, "edFirstName", "Persons", "Person_Key", "First_Name"},
    };
    return cases;
}

enum class Road { Click, Down, NameTab, Esc, AltK, Close };

const QList<QPair<const char *, Road>> &roads()
{
    static const QList<QPair<const char *, Road>> all = {
        {"a click on another row", Road::Click}, {"Down in the list", Road::Down},
        {"a name into the list, Tab", Road::NameTab}, {"Esc", Road::Esc}, {"Alt+К", Road::AltK},
        {"the window closed", Road::Close}};
    return all;
}

// Each message box a road puts: its text and whether "Нет" was preselected. The first is
// answered as given ("Нет" by Enter, the preselected button; "Да" by a click), any later one
// by Enter.
struct Questions {
    QStringList texts;
    bool noPreselected = true;
};

Questions answering(const std::function<void()> &road, bool yes)
{
    Questions seen;
    QList<QWidget *> handled;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || handled.contains(box))
                continue;
            handled << box;
            const bool first = seen.texts.isEmpty();
            seen.texts << box->text();
            if (!box->defaultButton() || box->defaultButton() != box->button(QMessageBox::No))
                seen.noPreselected = false;
            if (first && yes && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    });
    timer.start(10);
    road();
    QTest::qWait(30);
    QApplication::processEvents();
    timer.stop();
    return seen;
}

bool initialising(QWidget *window)
{
    for (QAbstractBasePanel *panel : window->findChildren<QAbstractBasePanel *>()) {
        if (panel->initPending())
            return true;
    }
    return false;
}

QString heldValue(QWidget *input)
{
    if (auto *number = qobject_cast<QDoubleEdit *>(input))
        return number->dbText();
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(input))
        return text->toPlainText();
    if (auto *text = qobject_cast<QTextEdit *>(input))
        return text->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(input))
        return combo->currentText();
    if (auto *mark = qobject_cast<QAbstractButton *>(input))
        return mark->isChecked() ? QStringLiteral("отмечено") : QStringLiteral("не отмечено");
    return QString();
}

// The inputs of the panel a user can type into or mark now: text, number and date fields
// (not the one inside a combo), texts, combos other than the list, check marks and radio
// buttons.
QList<QWidget *> shownInputs(QWidget *panel)
{
    QList<QWidget *> inputs;
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus
            || widget->objectName() == QLatin1String("cmbList"))
            continue;
        bool part = false;
        for (QWidget *above = widget->parentWidget(); above && !part; above = above->parentWidget())
            part = qobject_cast<QComboBox *>(above) || qobject_cast<QAbstractItemView *>(above);
        if (part)
            continue;
        auto *edit = qobject_cast<QLineEdit *>(widget);
        auto *text = qobject_cast<QPlainTextEdit *>(widget);
        auto *rich = qobject_cast<QTextEdit *>(widget);
        auto *mark = qobject_cast<QAbstractButton *>(widget);
        if ((edit && !edit->isReadOnly()) || (text && !text->isReadOnly()) || (rich && !rich->isReadOnly())
            || qobject_cast<QComboBox *>(widget) || (mark && mark->isCheckable()))
            inputs << widget;
    }
    return inputs;
}

QString inputName(QWidget *input)
{
    QStringList path;
    for (QWidget *widget = input; widget && !qobject_cast<QReferencePanel *>(widget); widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty())
            path.prepend(widget->objectName());
    }
    return path.join(QLatin1Char('/'));
}

// Changes the input as a user does: another row of a combo, a mark clicked, a field or text
// typed over (a date with a date, a figure with a figure).
void changeAsUser(QWidget *input)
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

// A part of the form as the user changes it: an input, or an address changed in its dialog
// or emptied by its "X".
struct Part {
    QString name;
    std::function<void()> change;
    std::function<QString()> value;
    QWidget *focus = nullptr;
};

// The address dialog the field opened: the flat typed anew, "Ok".
void changeFlatInDialog(QWidget *field)
{
    QTest::mouseClick(field->findChild<QAbstractButton *>(QStringLiteral("pbAddress")), Qt::LeftButton);
    QDialog *dialog = nullptr;
    QTest::qWaitFor([&] {
        for (QDialog *each : field->findChildren<QDialog *>()) {
            if (each->isVisible())
                dialog = each;
        }
        return dialog != nullptr;
    });
    QVERIFY(dialog);
    auto *flat = dialog->findChild<QLineEdit *>(QStringLiteral("edFlat"));
    QVERIFY(flat);
    RefBook::type(flat, QStringLiteral("14А"));
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("pbOk")), Qt::LeftButton);
    QApplication::processEvents();
}

QList<Part> formParts(QWidget *panel)
{
    QList<Part> parts;
    for (QWidget *input : shownInputs(panel))
        parts << Part{inputName(input), [input] { changeAsUser(input); }, [input] { return heldValue(input); }, input};
    for (auto *button : panel->findChildren<QAbstractButton *>(QStringLiteral("pbAddress"))) {
        QWidget *field = button->parentWidget();
        auto *text = field->findChild<QLineEdit *>(QStringLiteral("edAddress"));
        if (!button->isVisible() || !text)
            continue;
        const auto value = [text] { return text->text(); };
        parts << Part{field->objectName() + QStringLiteral(" (its dialog)"), [field] { changeFlatInDialog(field); },
                      value, button};
        auto *clear = field->findChild<QAbstractButton *>(QStringLiteral("pbClear"));
        parts << Part{field->objectName() + QStringLiteral(" (its X)"),
                      [clear] { QTest::mouseClick(clear, Qt::LeftButton); }, value, button};
    }
    return parts;
}

int listRow(QReferencePanel *panel, const QString &key)
{
    for (int row = 0; row < panel->cmbList->count(); ++row) {
        if (panel->cmbList->codeAt(row) == key)
            return row;
    }
    return -1;
}

// The shortest beginning of the name of the record `key` that the list's combo completes to
// that name; empty when there is none.
QString completingBeginning(QReferencePanel *panel, const QString &key)
{
    const QComboBox *list = panel->cmbList;
    const int row = listRow(panel, key);
    const QString name = list->itemText(row);
    for (int length = 1; row >= 0 && length <= name.size(); ++length) {
        const int first = list->findText(name.left(length), Qt::MatchStartsWith);
        if (first == row)
            return name.left(length);
        if (list->itemText(first).compare(name, Qt::CaseInsensitive) == 0)
            break;
    }
    return QString();
}

void pressAlt(QWidget *target, int key, const QString &text)
{
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, Qt::AltModifier);
    if (QWidget *still = QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, still, Qt::Key(key), text, Qt::AltModifier);
    QApplication::processEvents();
}

// One book's window on the screen and the user's hands on it.
struct Book {
    const BookCase &c;
    QPointer<QWidget> window;
    QReferencePanel *panel = nullptr;

    explicit Book(const BookCase &c)
        : c(c)
    {
    }

    ~Book() { shut(); }

    bool open()
    {
        shut();
        window = c.open();
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitFor([this] { return !initialising(window); }, 5000))
            return false;
        panel = window->findChildren<QReferencePanel *>().value(0);
        return panel && choose(c.key);
    }

    void shut()
    {
        if (!window)
            return;
        DialogAnswerer dropping({QMessageBox::Yes, QMessageBox::Yes});
        window->close();
        delete window.data();
        QApplication::processEvents();
    }

    bool isOpen() const { return window && window->isVisible(); }

    // The program's own choice of a record (no user's road).
    bool choose(const QString &key)
    {
        if (panel->cmbList->currentCode() != key) {
            DialogAnswerer dropping({QMessageBox::Yes, QMessageBox::Yes});
            panel->cmbList->select(key);
            QApplication::processEvents();
        }
        return panel->cmbList->currentCode() == key;
    }

    QString shown() const { return panel->cmbList->currentCode(); }

    // Whether the road can be taken in this book (a list shown as a table only has no combo).
    bool offers(Road road) const
    {
        if (road == Road::Down || road == Road::NameTab)
            return panel->cmbList->isVisible() && !completingBeginning(panel, c.other).isEmpty();
        return true;
    }

    // Takes the road towards `to` (target()), the keys going to `focus` (the input typed
    // into, or the list).
    void take(Road road, QWidget *focus, const QString &to)
    {
        QApplication::setActiveWindow(window);
        auto *list = panel->cmbList;
        switch (road) {
        case Road::Click: {
            const int row = listRow(panel, to);
            QVERIFY2(row >= 0, "the list holds no other record");
            QVERIFY(RefBook::clickRow(panel->tblReference, row));
            break;
        }
        case Road::Down:
            // The next row (the one before at the end).
            list->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
            break;
        case Road::NameTab:
            list->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            typeText(list, completingBeginning(panel, to));
            QTest::keyClick(list, Qt::Key_Tab);
            break;
        case Road::Esc:
            focus->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case Road::AltK:
            focus->setFocus(Qt::OtherFocusReason);
            pressAlt(focus, 0x41A, QStringLiteral("к"));
            break;
        case Road::Close:
            window->close();
            break;
        }
        QApplication::processEvents();
    }

    // Where the road leads when nothing stops it: the record it chooses ("" for a form cleared
    // for a new record), or "closed". The other record of the case, or another one the list
    // holds where an input narrowed it.
    QString target(Road road) const
    {
        const int row = listRow(panel, c.key);
        switch (road) {
        case Road::Down:
            return panel->cmbList->codeAt(row + 1 < panel->cmbList->count() ? row + 1 : row - 1);
        case Road::Click:
        case Road::NameTab:
            if (listRow(panel, c.other) >= 0)
                return c.other;
            for (int each = 0; each < panel->cmbList->count(); ++each) {
                const QString code = panel->cmbList->codeAt(each);
                if (code != c.key && (road == Road::Click || !completingBeginning(panel, code).isEmpty()))
                    return code;
            }
            return QString();
        case Road::Esc:
            return QString();
        case Road::AltK:
            return c.key;
        case Road::Close:
            break;
        }
        return QStringLiteral("closed");
    }

    QString state() const { return isOpen() ? shown() : QStringLiteral("closed"); }
};

} // namespace

class TestBookRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KladrTest::Files files;
        QVERIFY(files.valid);
        QVERIFY(kladrTables.load(files.path()));
    }

    void init()
    {
        ADDRESS_TESTDB_OPEN(true);
        defaultAddressGuid = adjustmentValue(QStringLiteral("44"));
        initMonthNames();
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
    }

    void cleanup()
    {
        AddressTest::closeDialogs();
        TestDb::closeMain();
    }

    void roadsWithNothingTyped_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("road");
        for (int i = 0; i < bookCases().size(); ++i) {
            for (int r = 0; r < roads().size(); ++r)
                QTest::addRow("%s, %s", bookCases().at(i).name, roads().at(r).first) << i << r;
        }
    }

    // Nothing typed: no road asks; it does what it does. After Esc (the form cleared for a
    // new record, with whatever the book proposes for one) the window closes without a word.
    void roadsWithNothingTyped()
    {
        QFETCH(int, book);
        QFETCH(int, road);
        const BookCase &c = bookCases().at(book);
        const Road way = roads().at(road).second;
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        Book on(c);
        QVERIFY(on.open());
        if (!on.offers(way))
            QSKIP("the book's list has no combo for the keys");
        const QString to = on.target(way);
        const Questions asked = answering([&] { on.take(way, on.panel->tblReference, to); }, false);
        QVERIFY2(asked.texts.isEmpty(), qPrintable(asked.texts.join(QLatin1Char('|'))));
        QCOMPARE(on.state(), to);
        if (way == Road::Esc) {
            const Questions closing = answering([&] { on.take(Road::Close, nullptr, QString()); }, false);
            QVERIFY2(closing.texts.isEmpty(), qPrintable(closing.texts.join(QLatin1Char('|'))));
            QVERIFY(!on.isOpen());
        }
    }

    void okAfterNoSavesTheRecordShown_data() { roadsWithNothingTyped_data(); }

    // A field of the record typed, a road, "Нет": "Ok" then stores the record shown, with
    // what was typed, and nothing of the other record.
    void okAfterNoSavesTheRecordShown()
    {
        QFETCH(int, book);
        QFETCH(int, road);
        const BookCase &c = bookCases().at(book);
        const Road way = roads().at(road).second;
        if (c.field.isEmpty())
            QSKIP("the book saves its values otherwise (its own tests)");
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        const auto stored = [&c](const QString &key) {
            return TestDb::rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(c.column, c.table, c.keyColumn, key))
                .value(0);
        };
        const QString otherStored = stored(c.other);
        const QString rows = TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)).value(0);
        Book on(c);
        QVERIFY(on.open());
        if (!on.offers(way))
            QSKIP("the book's list has no combo for the keys");
        auto *field = on.panel->findChild<QWidget *>(c.field);
        QVERIFY(field);
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        typeText(field, QStringLiteral("Введено А"));
        const QString to = on.target(way);
        const Questions kept = answering([&] { on.take(way, field, to); }, false);
        QCOMPARE(kept.texts.size(), 1);
        QCOMPARE(on.state(), c.key);
        DialogAnswerer answerer;
        QTest::mouseClick(on.panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(stored(c.key), QStringLiteral("Введено А"));
        QCOMPARE(stored(c.other), otherStored);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)).value(0), rows);
    }

    void deletionNoKeepsTheForm_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<bool>("russian");
        for (int i = 0; i < bookCases().size(); ++i) {
            QTest::addRow("%s, Alt+D", bookCases().at(i).name) << i << false;
            QTest::addRow("%s, Alt+В", bookCases().at(i).name) << i << true;
        }
    }

    // A field of the record typed, Alt+D (Alt+В on the Russian layout): one question, "Нет"
    // preselected (or the refusal of a record in use); "Нет" deletes nothing and leaves the
    // record and what was typed.
    void deletionNoKeepsTheForm()
    {
        QFETCH(int, book);
        QFETCH(bool, russian);
        const BookCase &c = bookCases().at(book);
        if (c.field.isEmpty())
            QSKIP("the book's deletion has its own tests");
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        const QString rows = TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)).value(0);
        Book on(c);
        QVERIFY(on.open());
        auto *field = on.panel->findChild<QWidget *>(c.field);
        QVERIFY(field);
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_End);
        typeText(field, QStringLiteral(" А"));
        const QString typed = heldValue(field);
        const Questions asked = answering(
            [&] { pressAlt(field, russian ? 0x412 : Qt::Key_D, russian ? QStringLiteral("в") : QStringLiteral("d")); },
            false);
        QCOMPARE(asked.texts.size(), 1);
        // The question, or the refusal of a record in use (checked before the question).
        if (!asked.texts.first().startsWith(QStringLiteral("Запись не удалена")))
            QVERIFY2(asked.noPreselected, qPrintable(asked.texts.first()));
        QCOMPARE(on.state(), c.key);
        QCOMPARE(heldValue(field), typed);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)).value(0), rows);
    }

    void roadsWithInputTyped_data() { roadsWithNothingTyped_data(); }

    // Input typed or marked in each part of the form, each road: one question, "Нет"
    // preselected; "Нет" leaves the record, the list and the input; "Да" takes the road and
    // nothing is asked any more.
    void roadsWithInputTyped()
    {
        QFETCH(int, book);
        QFETCH(int, road);
        const BookCase &c = bookCases().at(book);
        const Road way = roads().at(road).second;
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        Book on(c);
        QVERIFY(on.open());
        if (!on.offers(way))
            QSKIP("the book's list has no combo for the keys");
        QStringList faults;
        QSet<QString> tried;
        int typedInto = 0;
        bool reopen = false;
        for (bool more = true; more;) {
            more = false;
            if ((reopen || !on.isOpen() || !on.choose(c.key)) && !on.open())
                QFAIL("the book does not open on its record");
            reopen = false;
            for (const Part &input : formParts(on.panel)) {
                const QString name = input.name;
                if (tried.contains(name))
                    continue;
                tried.insert(name);
                const QString before = input.value();
                {
                    DialogAnswerer others({QMessageBox::No, QMessageBox::No});
                    input.change();
                }
                const QString typed = input.value();
                if (typed == before || on.shown() != c.key) {
                    // Nothing changed (a list of one entry), or the input chose the record
                    // (a name that narrows the list): the window begins anew.
                    more = on.shown() != c.key;
                    if (more)
                        break;
                    continue;
                }
                ++typedInto;
                const QString where = name + QStringLiteral(" «") + typed + QStringLiteral("»: ");
                const QString to = on.target(way);
                if (way != Road::Esc && to.isEmpty()) {
                    // The input narrowed the list to the record shown (its group, its house):
                    // no row leads elsewhere.
                    reopen = more = true;
                    break;
                }
                const Questions kept = answering([&] { on.take(way, input.focus, to); }, false);
                if (kept.texts.size() != 1 || !kept.texts.first().contains(QStringLiteral("не сохранен")))
                    faults << where + QStringLiteral("«Нет» after %1 question(s) «%2»")
                                          .arg(kept.texts.size())
                                          .arg(kept.texts.join(QLatin1Char('|')));
                else if (!kept.noPreselected)
                    faults << where + QStringLiteral("«Нет» not preselected");
                if (on.state() != c.key || input.value() != typed) {
                    faults << where + QStringLiteral("«Нет» left record %1 showing «%2»").arg(on.state(), input.value());
                    more = true;
                    break;
                }
                if (way == Road::NameTab
                    && on.panel->cmbList->currentText() != on.panel->cmbList->itemText(listRow(on.panel, c.key)))
                    faults << where + QStringLiteral("«Нет» left the list's combo at «%1»")
                                          .arg(on.panel->cmbList->currentText());
                const Questions dropped = answering([&] { on.take(way, input.focus, to); }, true);
                if (dropped.texts.size() != 1)
                    faults << where + QStringLiteral("«Да» after %1 question(s) «%2»")
                                          .arg(dropped.texts.size())
                                          .arg(dropped.texts.join(QLatin1Char('|')));
                if (on.state() != to)
                    faults << where + QStringLiteral("«Да» left %1, not %2").arg(on.state(), to);
                else if (way == Road::AltK && input.value() != before)
                    faults << where + QStringLiteral("«Да» left «%1», not «%2»").arg(input.value(), before);
                if (on.isOpen()) {
                    const Questions after =
                        answering([&] { pressAlt(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                              : on.panel->tblReference,
                                                 Qt::Key_R, QStringLiteral("r")); },
                                  false);
                    if (!after.texts.isEmpty())
                        faults << where + QStringLiteral("asked again: ") + after.texts.join(QLatin1Char('|'));
                }
                more = true;
                break;
            }
        }
        QVERIFY2(typedInto > 0, "no input to type into");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

VELMORA_TEST_MAIN(TestBookRoads)
#include "tst_db_bookroads.moc"
