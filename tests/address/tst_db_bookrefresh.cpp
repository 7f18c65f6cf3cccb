// Alt+R in the persons and organisations books on the demo database, user A with a record on
// screen and user B (a connection of its own) changing what it shows: input A typed into any
// part of the form, also the parts stored in rows of their own (the address, the identity
// document, the customer or contractor mark), is asked about first, "Нет" preselected; "Нет"
// keeps it, "Да" shows every part as stored now, the record still chosen.
#include "addresstesting.h"
#include "kladrtesting.h"
#include "questionanswer.h"
#include "refbookharness.h"

#include "appglobals.h"
#include "database.h"
#include "dlgpersons.h"
#include "dlgself.h"
#include "panelpersons.h"
#include "panelself.h"
#include "qaddressdialog.h"
#include "qaddresslineedit.h"
#include "qidentitycardedit.h"

#include <QRadioButton>

using namespace RefBookTest;

namespace {

QString schema()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

QModMainWindow *persons(QWidget *parent, const QString &code, bool notifySaved)
{
    return new DlgPersons(parent, QString(), code, notifySaved, schema());
}

// B's statement, on a connection of its own.
void asUserB(const QString &sql)
{
    QString error;
    QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(other.isOpen(), qPrintable(error));
    QSqlQuery query(other);
    QVERIFY2(query.exec(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
}

// Alt+R where the focus is, the question answered; its text, or "" when none was put.
AskedQuestion refreshAnswering(RefBook &book, bool yes)
{
    QApplication::setActiveWindow(book.window);
    return answerQuestion([&book] { book.press(Qt::Key_R, Qt::AltModifier); }, yes);
}

// A part of Петров's form (person 2: address row 102 "…, д. 3, корп. 1, кв. 14", document
// row 2, a passport "1917 654321"): what A does to it, what it shows, and B's change of it.
struct PersonPart {
    const char *name;
    std::function<void(RefBook &, PanelPersons *)> type;
    std::function<QString(PanelPersons *)> shown;
    QString typed;    // what the part shows after A's input
    QString peer;     // B's statement
    QString stored;   // what the part shows of B's change
};

const QList<PersonPart> &personParts()
{
    static const QList<PersonPart> parts = {
        {"document number",
         [](RefBook &, PanelPersons *panel) {
             RefBook::type(panel->edIdentityCard->edNumber, QStringLiteral("1999 000111"));
         },
         [](PanelPersons *panel) { return panel->edIdentityCard->edNumber->text(); }, "1999 000111",
         "UPDATE Identity_Cards SET Paper_Number = '1917 000999' WHERE Card_Key = 2", "1917 000999"},
        {"document authority",
         [](RefBook &, PanelPersons *panel) {
             RefBook::type(panel->edIdentityCard->cmbPlace->lineEdit(), QStringLiteral("УФМС"));
         },
         [](PanelPersons *panel) { return panel->edIdentityCard->cmbPlace->currentText(); }, "УФМС",
         "UPDATE Identity_Cards SET Paper_Place = NULL WHERE Card_Key = 2", ""},
        {"flat in the address dialog",
         [](RefBook &, PanelPersons *panel) {
             QTest::mouseClick(panel->adrAddress->pbAddress, Qt::LeftButton);
             QAddressDialog *dialog = nullptr;
             for (QAddressDialog *each : panel->adrAddress->findChildren<QAddressDialog *>()) {
                 if (each->isVisible())
                     dialog = each;
             }
             QVERIFY(dialog);
             RefBook::type(dialog->edFlat, QStringLiteral("14А"));
             QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
             QApplication::processEvents();
         },
         [](PanelPersons *panel) { return panel->adrAddress->edAddress->text(); },
         "Березовск г, Советская ул, д. 3, корп. 1, кв. 14А",
         "UPDATE Addresses SET Flat = '15' WHERE Address_Key = 102",
         "Березовск г, Советская ул, д. 3, корп. 1, кв. 15"},
        {"document kind",
         [](RefBook &, PanelPersons *panel) {
             QVERIFY(RefBook::pick(panel->edIdentityCard->cmbType, QStringLiteral("07 Военный билет")));
         },
         [](PanelPersons *panel) { return panel->edIdentityCard->cmbType->currentText(); }, "07 Военный билет",
         "UPDATE Identity_Cards SET Paper_Key = 2 WHERE Card_Key = 2", "03 Свидетельство о рождении"},
    };
    return parts;
}

} // namespace

class TestBookRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KLADR_LOAD_DEMO(kladrTables); }

    void init() { ADDRESS_DEMO_OPEN(); }

    void cleanup() { AddressTest::closeDialogsAndDatabase(); }

    void personPartTyped_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < personParts().size(); ++i)
            QTest::newRow(personParts().at(i).name) << i;
    }

    void personPartTyped()
    {
        QFETCH(int, index);
        const PersonPart &part = personParts().at(index);
        RefBook book(persons);
        auto *panel = qobject_cast<PanelPersons *>(book.panel);
        QVERIFY(book.clickKey(QStringLiteral("2")));
        part.type(book, panel);
        QCOMPARE(part.shown(panel), part.typed);
        asUserB(part.peer);

        AskedQuestion asked = refreshAnswering(book, false);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранены")), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        QCOMPARE(part.shown(panel), part.typed);
        QCOMPARE(book.currentKey(), QStringLiteral("2"));

        asked = refreshAnswering(book, true);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранены")), qPrintable(asked.text));
        QCOMPARE(part.shown(panel), part.stored);
        QCOMPARE(book.currentKey(), QStringLiteral("2"));
        // Shown as stored, the form holds nothing typed: the next Alt+R asks nothing.
        DialogAnswerer answerer;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList());
    }

    // ТСЖ «Садовое» has no mark; A clicks «Подрядчик» while B marks it the customer.
    void organisationMarkClicked()
    {
        RefBook book(makeWindow<DlgSelf>);
        auto *panel = qobject_cast<PanelSelf *>(book.panel);
        QVERIFY(book.clickKey(QStringLiteral("3")));
        QVERIFY(panel->rbNoMark->isChecked());
        QTest::mouseClick(panel->rbContractor, Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, panel->rbContractor->height() / 2));
        QVERIFY(panel->rbContractor->isChecked());
        asUserB(QStringLiteral("INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (3, 0)"));

        AskedQuestion asked = refreshAnswering(book, false);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранены")), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        QVERIFY(panel->rbContractor->isChecked());
        QCOMPARE(book.currentKey(), QStringLiteral("3"));

        refreshAnswering(book, true);
        QVERIFY(panel->rbCustomer->isChecked());
        QCOMPARE(book.currentKey(), QStringLiteral("3"));
    }
};

VELMORA_TEST_MAIN(TestBookRefresh)
#include "tst_db_bookrefresh.moc"
