#pragma once
// The books of the menu «Справочники» on the demo and the user's hands on them, for the tests of
// the roads that move a book's record or close its window: each book with the record shown
// first and the one the roads lead to, the roads, the parts of a form as the user changes
// them, and the questions a road puts, answered.
#include "addresstesting.h"
#include "formreading.h"
#include "kladrtesting.h"
#include "questionanswer.h"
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

// The demo opened for the books' roads, in December 2026 (ADDRESS_DEMO_OPEN).
#define BOOK_ROADS_OPEN()                                                                  \
    do {                                                                                   \
        ADDRESS_DEMO_OPEN();                                                               \
        initMonthNames();                                                                  \
        currentYear = QStringLiteral("2026");                                              \
        currentMonth = QStringLiteral("12");                                               \
    } while (0)

namespace BookRoads {

using namespace FormReading;

inline QString schema()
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
    // The drop-downs that, with no record shown, choose what the list holds rather than hold
    // input of a new record (the group a new record is looked for in).
    QStringList newCriteria = QStringList();
};

inline const QList<BookCase> &bookCases()
{
    static const QList<BookCase> cases = {
        {"defects", book<DlgZvDefects>(), "1", "2", {}, "edDefectName", "zv_defects", "defect_key", "defect_name"},
        {"call reasons", book<DlgCallReasons>(), "5", "6", {}, "edName", "zv_call_reasons", "reason_key",
         "reason_Name"},
        {"expenditures", book<DlgExpenditures>(), "1", "2", {}, "edShortName", "Expenditures", "Expenditure_Code",
         "expenditure_name_short"},
        {"services", book<DlgZvServices>(), "1", "2", {}, "edShortName", "zv_Services", "service_code",
         "service_name_short", {"cmbParent"}},
        {"structural elements", book<DlgZvConstructions>(), "1", "2", {}, "edConstructionName", "zv_constructions",
         "construction_key", "construction_name", {"cmbType", "cmbParent"}},
        {"materials", book<DlgZvMaterials>(), "1", "2", {}, "edMaterialName", "zv_materials", "material_key",
         "material_name", {"QPopComboBoxWithRefDialog/cmbComboBox"}},
        // With no row shown, the house and its area choose which rows are listed.
        {"house passport", book<DlgZvHouseConstructions>(), "1", "3", {}, "edComment", "zv_house_constructions",
         "house_construction_key", "comment", {"cmbHouse", "edTotalArea"}},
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

inline const QList<QPair<const char *, Road>> &roads()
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

inline Questions answering(const std::function<void()> &road, bool yes)
{
    Questions seen;
    answerEachBox(road,
                  [&](QMessageBox *box) {
                      const bool first = seen.texts.isEmpty();
                      seen.texts << box->text();
                      if (!box->defaultButton() || box->defaultButton() != box->button(QMessageBox::No))
                          seen.noPreselected = false;
                      if (first && yes && box->button(QMessageBox::Yes))
                          box->button(QMessageBox::Yes)->click();
                      else
                          QTest::keyClick(box, Qt::Key_Return);
                  },
                  30);
    return seen;
}

inline QString inputName(QWidget *input)
{
    QStringList path;
    for (QWidget *widget = input; widget && !qobject_cast<QReferencePanel *>(widget); widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty())
            path.prepend(widget->objectName());
    }
    return path.join(QLatin1Char('/'));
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
// The address dialog of the field, opened by its button; null when it does not open.
inline QDialog *openAddressDialog(QWidget *field)
{
    QTest::mouseClick(field->findChild<QAbstractButton *>(QStringLiteral("pbAddress")), Qt::LeftButton);
    QDialog *dialog = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QDialog *each : field->findChildren<QDialog *>()) {
            if (each->isVisible())
                dialog = each;
        }
        return dialog != nullptr;
    });
    return dialog;
}

// Each address field of the panel: its dialog opened and left by "Ok" and by Esc, nothing
// changed in it.
inline void leaveAddressDialogsUnchanged(QWidget *panel)
{
    for (auto *button : panel->findChildren<QAbstractButton *>(QStringLiteral("pbAddress"))) {
        if (!button->isVisible())
            continue;
        for (const bool byEsc : {false, true}) {
            QDialog *dialog = openAddressDialog(button->parentWidget());
            QVERIFY(dialog);
            if (byEsc)
                QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("edFlat")), Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("pbOk")), Qt::LeftButton);
            QApplication::processEvents();
            QVERIFY(!dialog->isVisible());
        }
    }
}

inline void changeFlatInDialog(QWidget *field)
{
    QDialog *dialog = openAddressDialog(field);
    QVERIFY(dialog);
    auto *flat = dialog->findChild<QLineEdit *>(QStringLiteral("edFlat"));
    QVERIFY(flat);
    RefBookTest::RefBook::type(flat, QStringLiteral("14А"));
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("pbOk")), Qt::LeftButton);
    QApplication::processEvents();
}

inline QList<Part> formParts(QWidget *panel)
{
    QList<Part> parts;
    for (QWidget *input : shownInputs(panel))
        parts << Part{inputName(input), [input] { RefBookTest::changeAsUser(input); }, [input] { return heldValue(input); }, input};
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

inline void pressAlt(QWidget *target, int key, const QString &text)
{
    pressKey(target, key, text, Qt::AltModifier);
}

// One book's window on the screen and the user's hands on it.
struct Book {
    const BookCase &c;
    // The record the roads start from: the case's record, or none for a new record typed.
    QString base;
    QPointer<QWidget> window;
    QReferencePanel *panel = nullptr;

    explicit Book(const BookCase &c, bool newRecord = false)
        : c(c)
        , base(newRecord ? QString() : c.key)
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
        return panel && choose(base);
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
            if (key.isEmpty()) {
                panel->tblReference->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(panel->tblReference, Qt::Key_Escape);
            } else {
                panel->cmbList->select(key);
            }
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
            QVERIFY(RefBookTest::RefBook::clickRow(panel->tblReference, row));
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
        const int row = listRow(panel, base);
        switch (road) {
        case Road::Down:
            return panel->cmbList->codeAt(row + 1 < panel->cmbList->count() ? row + 1 : row - 1);
        case Road::Click:
        case Road::NameTab:
            if (listRow(panel, c.other) >= 0)
                return c.other;
            for (int each = 0; each < panel->cmbList->count(); ++each) {
                const QString code = panel->cmbList->codeAt(each);
                if (code != base && (road == Road::Click || !completingBeginning(panel, code).isEmpty()))
                    return code;
            }
            return QString();
        case Road::Esc:
            return QString();
        case Road::AltK:
            return base;
        case Road::Close:
            break;
        }
        return QStringLiteral("closed");
    }

    QString state() const { return isOpen() ? shown() : QStringLiteral("closed"); }
};

} // namespace BookRoads
