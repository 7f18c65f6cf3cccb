// The persons book as a new user meets it on the demo database: "Справочники" →
// "Физические лица" opens it with the classifier of the folder KladrPath, "..." lists the
// demo town, and a person with an address and a passport is saved and loads back.
#include "kladrtesting.h"
#include "refbookharness.h"

#include "appglobals.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelpersons.h"
#include "qaddressdialog.h"
#include "qaddresslineedit.h"
#include "qidentitycardedit.h"
#include "qpopadrcombobox.h"
#include "settingsfile.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QMenu>

using namespace RefBookTest;
using namespace KladrTest;

namespace {

// Returns the texts in the order the combo holds them, so comparing the result with a list checks
// count and order as well as the names.
QStringList items(const QComboBox *combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

// Selects by index, which notifies the combo's listeners just as a user's choice does. For a text
// that is not in the list findText gives -1, the selection is cleared and the comparison fails.
// That failure leaves only this helper; the calling test runs on.
void choose(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
    QCOMPARE(combo->currentText(), text);
}

} // namespace

// The generated files live as long as the test object, because the KladrPath setting points at
// their folder through all the tests. The database, by contrast, is opened and closed around each
// test.
class TestPersonsMenu : public QObject
{
    Q_OBJECT

    Files files;

private slots:
    // A failure here makes Qt Test skip the tests. KladrPath is set before any main window is
    // created.
    void initTestCase()
    {
        QVERIFY(files.valid);
        registerShellResources();
        registerBuiltInWindows();
        settingsFile.setValue(QStringLiteral("KladrPath"), files.path());
    }

    void init() { TESTDB_OPEN_DEMO(); }

    // Runs after a failed test too, so the code "7" set by one test cannot hide the menu entry in
    // the next.
    void cleanup()
    {
        userOkCode.clear();
        TestDb::closeMain();
    }

    void hiddenForTheRequestDesk()
    {
        // Has to precede the construction of the main window, whose actions are checked straight
        // away. The window is never shown: a QAction's visibility is its own property and does not
        // depend on that.
        userOkCode = QStringLiteral("7");
        MainWindow main(nullptr);
        QVERIFY(!main.ui->actPersons->isVisible());
    }

    void newUserRoad()
    {
        MainWindow main(nullptr);
        main.show();
        const QList<QAction *> entries = main.ui->menu->actions();
        const int self = entries.indexOf(main.ui->actSelf);
        QVERIFY(self >= 0);
        // value() gives a null pointer past the end of the list, so a missing neighbour fails the
        // comparison instead of asserting.
        QCOMPARE(entries.value(self + 1), main.ui->actPersons);
        QCOMPARE(main.ui->actPersons->text(), QStringLiteral("Физические лица"));
        QVERIFY(main.ui->actPersons->isEnabled() && main.ui->actPersons->isVisible());
        main.ui->actPersons->trigger();
        QModMainWindow *window = nullptr;
        // The opened book is a window of its own yet still has the main window as parent, which is
        // how it is told from other top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->parentWidget() == &main)
                window = qobject_cast<QModMainWindow *>(top);
        }
        QVERIFY(window);
        QVERIFY(kladrTables.isLoaded());
        // The harness gets the window that the menu opened, whatever arguments it passes, so the
        // steps below drive that window and not a second one.
        RefBook book([window](QWidget *, const QString &, bool) -> QModMainWindow * { return window; });
        QCOMPARE(window->windowTitle(), QStringLiteral("Физические лица"));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(book.list(), QStringList({"Ковалёва Мария Игоревна|1", "Петров Сергей Николаевич|2",
                                           "Сидорова Анна|3"}));
        auto *panel = qobject_cast<PanelPersons *>(book.panel);
        QVERIFY(panel);
        QVERIFY(book.clickKey("3"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Сосновка д, Лесная ул, д. 5"));
        QCOMPARE(panel->edIdentityCard->edNumber->text(), QStringLiteral("1910 111222"));
        QCOMPARE(book.text("edBirthDate"), QStringLiteral("25.01.1990"));
        // Leaves person 3 first; with an empty current key the names typed below belong to a new
        // person.
        book.press(Qt::Key_Escape);
        QCOMPARE(book.currentKey(), QString());

        // A new person: the names, "..." through the demo town to a street, a passport.
        DialogAnswerer answerer;
        book.type("edName", QStringLiteral("Лебедев"));
        book.type("edFirstName", QStringLiteral("Олег"));
        book.type("edBirthDate", QStringLiteral("01.02.1975"));
        QVERIFY(book.pick("cmbSex", QStringLiteral("мужской")));
        QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
        QAddressDialog *dialog = panel->adrAddress->findChild<QAddressDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(items(dialog->cmbRegion), QStringList({"Москва г", "Северная обл"}));
        // Goes from the widest level to the narrowest; the street list is compared only after the
        // city is set.
        choose(dialog->cmbRegion, QStringLiteral("Северная обл"));
        choose(dialog->cmbArea, QStringLiteral("Березовский р-н"));
        choose(dialog->cmbCity, QStringLiteral("Березовск г"));
        QCOMPARE(items(dialog->cmbStreet),
                 QStringList({"Ленина ул", "Мира пр-кт", "Огородная ул", "Садовая ул", "Советская ул"}));
        choose(dialog->cmbStreet, QStringLiteral("Садовая ул"));
        RefBook::type(dialog->edHouse, QStringLiteral("8а"));
        RefBook::type(dialog->edFlat, QStringLiteral("4"));
        QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        // The text begins with the city: the region and area chosen above do not appear in it.
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Садовая ул, д. 8а, кв. 4"));
        QVERIFY(book.pick(panel->edIdentityCard->cmbType,
                          QStringLiteral("21 Паспорт гражданина Российской Федерации")));
        RefBook::type(panel->edIdentityCard->edNumber, QStringLiteral("1920 456789"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT Address_Key, Card_Key, Sex_Key FROM Persons WHERE Person_Key = 4"),
                 QStringList{"104|4|1"});
        // The test never enters a postal index, so 165303 has to come from the address choice.
        QCOMPARE(RefBook::rows("SELECT Street_Code, House, Flat, Postal_Index FROM Addresses WHERE Address_Key = 104"),
                 QStringList{"35001001000000400|8а|4|165303"});

        QVERIFY(book.clickKey("4"));
        QCOMPARE(panel->adrAddress->edAddress->text(), QStringLiteral("Березовск г, Садовая ул, д. 8а, кв. 4"));
        QCOMPARE(panel->edIdentityCard->edNumber->text(), QStringLiteral("1920 456789"));
        QCOMPARE(book.text("edBirthDate"), QStringLiteral("01.02.1975"));
        // The row holds only Sex_Key 1; the book has to turn it back into the text picked earlier.
        QCOMPARE(book.text("cmbSex"), QStringLiteral("мужской"));
    }
};

VELMORA_TEST_MAIN(TestPersonsMenu)
#include "tst_db_personsmenu.moc"
