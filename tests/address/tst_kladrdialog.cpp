// The KLADR address dialog over the classifier of the demo town: the window by its
// title, the record shown level by level, matching without the abbreviation, "Подбор",
// the two filter lists, Esc (on the form and on an open list), OK and Cancel with the event that tells the parent.
#include "addressrecord.h"
#include "dialoganswerer.h"
#include "kladrtesting.h"
#include "popupkeys.h"
#include "qaddressdialog.h"
#include "qpopadrcombobox.h"
#include "qpopadrstandarditemmodel.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "usertyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

using namespace KladrTest;

namespace {

// The parent of a dialog, keeping the accepted flags of the events it was sent.
class Receiver : public QWidget
{
public:
    QList<bool> answers;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            answers << e->isAccepted();
        return QWidget::event(e);
    }
};

QStringList items(const QComboBox *combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

void fillLeninaNames(AddressRecord *record)
{
    record->regionName = QStringLiteral("Северная обл");
    record->areaName = QStringLiteral("Березовский р-н");
    record->cityName = QStringLiteral("Березовск г");
    record->streetName = QStringLiteral("Ленина ул");
    record->house = QStringLiteral("12");
    record->flat = QStringLiteral("5");
}

} // namespace

class TestKladrDialog : public QObject
{
    Q_OBJECT

    KladrTables tables;
    Files files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.valid);
        QVERIFY(tables.load(files.path()));
    }

    void windowByTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("selection");
        QTest::newRow("no title") << QString() << "Адрес" << 380 << false;
        QTest::newRow("a title") << "Адрес жильца" << "Адрес жильца" << 760 << true;
    }

    void windowByTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QFETCH(int, width);
        QFETCH(bool, selection);
        Receiver parent;
        AddressRecord record(&tables);
        QAddressDialog dialog(&record, &parent, title, 0);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), shownTitle);
        QCOMPARE(dialog.width(), width);
        QCOMPARE(dialog.height(), 200);
        QCOMPARE(dialog.minimumWidth(), width);
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QCOMPARE(dialog.pbSelection->isVisible(), selection);
        QCOMPARE(dialog.pbSelection->text(), QStringLiteral("Подбор"));
        QVERIFY(!dialog.cmbObject->isVisible());
        QCOMPARE(items(dialog.cmbRegion), QStringList({"Москва г", "Северная обл"}));
        QCOMPARE(dialog.cmbRegion->currentIndex(), -1);
        QCOMPARE(items(dialog.cmbArea), QStringList());
        QCOMPARE(dialog.focusWidget(), dialog.cmbRegion);
    }

    // The record's names choose each level; the lists under them follow, the code and
    // the postal index of the deepest level show, the focus waits on the house.
    void showsTheRecord()
    {
        Receiver parent;
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QStringLiteral("5"), QString());
        QAddressDialog dialog(&record, &parent, QString(), 0);
        dialog.show();
        QCOMPARE(dialog.cmbRegion->currentText(), QStringLiteral("Северная обл"));
        QCOMPARE(items(dialog.cmbArea), QStringList({"Березовский р-н", "Заречный р-н"}));
        QCOMPARE(dialog.cmbArea->currentText(), QStringLiteral("Березовский р-н"));
        QCOMPARE(dialog.cmbCity->currentText(), QStringLiteral("Березовск г"));
        QCOMPARE(dialog.cmbTown->currentIndex(), -1);
        QCOMPARE(items(dialog.cmbStreet),
                 QStringList({"Ленина ул", "Мира пр-кт", "Огородная ул", "Садовая ул", "Советская ул"}));
        QCOMPARE(dialog.cmbStreet->currentText(), QStringLiteral("Ленина ул"));
        QCOMPARE(dialog.edCode->text(), Demo::lenina);
        QCOMPARE(dialog.edPostalIndex->text(), QStringLiteral("165300"));
        QCOMPARE(dialog.edHouse->text(), QStringLiteral("12"));
        QCOMPARE(dialog.edFlat->text(), QStringLiteral("5"));
        QCOMPARE(dialog.focusWidget(), dialog.edHouse);

        // Another street: its code and index; another area: the lists below follow.
        dialog.cmbStreet->setCurrentIndex(dialog.cmbStreet->findText(QStringLiteral("Советская ул")));
        QCOMPARE(dialog.edCode->text(), Demo::sovetskaya);
        QCOMPARE(dialog.edPostalIndex->text(), QStringLiteral("165301"));
        dialog.cmbArea->setCurrentIndex(dialog.cmbArea->findText(QStringLiteral("Заречный р-н")));
        QCOMPARE(items(dialog.cmbCity), QStringList());
        QCOMPARE(items(dialog.cmbTown), QStringList({"Луговое с"}));
        QCOMPARE(items(dialog.cmbStreet), QStringList());
        QCOMPARE(dialog.edCode->text(), Demo::otherArea);
    }

    void namesWithoutAbbreviation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("city");
        QTest::newRow("as stored") << 0 << QString();
        QTest::newRow("mode 1: the name alone") << 1 << "Березовск г";
    }

    // Mode 1 matches the part before the last blank, so another abbreviation still finds
    // the object.
    void namesWithoutAbbreviation()
    {
        QFETCH(int, mode);
        QFETCH(QString, city);
        Receiver parent;
        AddressRecord record(&tables);
        record.regionName = QStringLiteral("Северная область");
        record.areaName = QStringLiteral("Березовский район");
        record.cityName = QStringLiteral("Березовск город");
        QAddressDialog dialog(&record, &parent, QString(), mode);
        QCOMPARE(dialog.cmbCity->currentIndex() >= 0 ? dialog.cmbCity->currentText() : QString(), city);
        QCOMPARE(dialog.cmbRegion->currentIndex() >= 0, mode == 1);
    }

    // "Подбор" chooses the levels below the deepest chosen one by the record's names and
    // puts the record's house parts back.
    void selectionFillsTheLowerLevels()
    {
        Receiver parent;
        AddressRecord record(&tables);
        fillLeninaNames(&record);
        QAddressDialog dialog(&record, &parent, QStringLiteral("Адрес жильца"), 0);
        dialog.show();
        dialog.cmbArea->setCurrentIndex(-1);
        QCOMPARE(dialog.cmbCity->currentIndex(), -1);
        QCOMPARE(dialog.cmbStreet->count(), 0);
        dialog.edHouse->setText(QStringLiteral("99"));
        QTest::mouseClick(dialog.pbSelection, Qt::LeftButton);
        QCOMPARE(dialog.cmbArea->currentText(), QStringLiteral("Березовский р-н"));
        QCOMPARE(dialog.cmbCity->currentText(), QStringLiteral("Березовск г"));
        QCOMPARE(dialog.cmbStreet->currentText(), QStringLiteral("Ленина ул"));
        QCOMPARE(dialog.edHouse->text(), QStringLiteral("12"));
        // With the street chosen there is nothing left to choose.
        dialog.edHouse->setText(QStringLiteral("99"));
        QTest::mouseClick(dialog.pbSelection, Qt::LeftButton);
        QCOMPARE(dialog.edHouse->text(), QStringLiteral("99"));
    }

    // A street filter holds whole 17-digit codes, a settlement filter the first 11 digits.
    void filtersNarrowTheLists()
    {
        Receiver parent;
        QStringList settlements{QStringLiteral("35002000001")};
        QStringList streets{Demo::mira, Demo::sovetskaya};
        AddressRecord record(&tables);
        fillLeninaNames(&record);
        record.setFilters(&settlements, &streets);
        QAddressDialog dialog(&record, &parent, QString(), 0);
        QCOMPARE(items(dialog.cmbStreet), QStringList({"Мира пр-кт", "Советская ул"}));
        QCOMPARE(dialog.cmbStreet->currentIndex(), -1);  // «Ленина ул» is not offered
        QCOMPARE(items(dialog.cmbTown), QStringList());   // Сосновка is not in the filter
        dialog.cmbArea->setCurrentIndex(dialog.cmbArea->findText(QStringLiteral("Заречный р-н")));
        QCOMPARE(items(dialog.cmbTown), QStringList({"Луговое с"}));
        streets.clear();  // an empty list restricts nothing
        dialog.cmbArea->setCurrentIndex(dialog.cmbArea->findText(QStringLiteral("Березовский р-н")));
        dialog.cmbCity->setCurrentIndex(0);
        QCOMPARE(dialog.cmbStreet->count(), 5);
    }

    // OK with nothing chosen: no object at all (nothing of the former one stays), the
    // typed parts and index; the parent is told with the accepted flag set.
    void okWithNothingChosen()
    {
        Receiver parent;
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        QAddressDialog dialog(&record, &parent, QString(), 0);
        dialog.show();
        dialog.cmbRegion->setCurrentIndex(-1);
        dialog.edHouse->clear();
        QCOMPARE(dialog.edCode->text(), QString());
        QCOMPARE(dialog.cmbStreet->currentIndex(), -1);
        // Numbers typed with spaces around them are the numbers.
        dialog.edHouse->setText(QStringLiteral(" 7 "));
        dialog.edBuilding->setText(QStringLiteral("2 "));
        dialog.edPostalIndex->setText(QStringLiteral(" 123456"));
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QCOMPARE(parent.answers, QList<bool>{true});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(record.code, QString());
        QCOMPARE(record.cityName + record.streetName + record.regionName, QString());
        QCOMPARE(record.house, QStringLiteral("7"));
        QCOMPARE(record.building, QStringLiteral("2"));
        QCOMPARE(record.postalIndex, QStringLiteral("123456"));
        QCOMPARE(record.addressText(AddressRecord::shortForm), QStringLiteral("д. 7, корп. 2"));
    }

    // A postal index typed, then another street chosen: the classifier's index goes only into
    // a field not typed into, so the typed one stays and Ok stores it.
    void typedPostalIndexStays()
    {
        Receiver parent;
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        QAddressDialog dialog(&record, &parent, QString(), 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QCOMPARE(dialog.edPostalIndex->text(), QStringLiteral("165300"));
        dialog.edPostalIndex->QWidget::setFocus(Qt::OtherFocusReason);
        dialog.edPostalIndex->selectAll();
        QTest::keyClick(dialog.edPostalIndex, Qt::Key_Delete);
        typeText(dialog.edPostalIndex, QStringLiteral("165399"));
        const int other = dialog.cmbStreet->findText(QStringLiteral("Мира пр-кт"));
        QVERIFY(other >= 0);
        dialog.cmbStreet->setFocus();
        dialog.cmbStreet->showPopup();
        QAbstractItemView *view = dialog.cmbStreet->view();
        const QModelIndex index = view->model()->index(other, dialog.cmbStreet->modelColumn());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        QCOMPARE(dialog.cmbStreet->currentText(), QStringLiteral("Мира пр-кт"));
        QCOMPARE(dialog.edPostalIndex->text(), QStringLiteral("165399"));
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QCOMPARE(record.postalIndex, QStringLiteral("165399"));
    }

    // Esc that closes an open list closes only the list: region, town, street, house,
    // flat and postal index stay; Esc on the form afterwards, nothing changed, is "Отмена":
    // the dialog closes, the address as it was.
    void escOnAnOpenListKeepsTheAddress_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::newRow("region") << "region";
        QTest::newRow("town") << "city";
        QTest::newRow("street") << "street";
    }

    void escOnAnOpenListKeepsTheAddress()
    {
        QFETCH(QString, combo);
        Receiver parent;
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QStringLiteral("5"), QString());
        QAddressDialog dialog(&record, &parent, QString(), 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const auto shown = [&dialog]() {
            return QStringList{dialog.cmbRegion->currentText(), dialog.cmbCity->currentText(),
                               dialog.cmbStreet->currentText(), dialog.edHouse->text(),
                               dialog.edFlat->text(),           dialog.edPostalIndex->text()};
        };
        const QStringList address{"Северная обл", "Березовск г", "Ленина ул", "12", "5", "165300"};
        QCOMPARE(shown(), address);
        QComboBox *list = combo == QLatin1String("region") ? dialog.cmbRegion
                        : combo == QLatin1String("city")   ? dialog.cmbCity
                                                           : dialog.cmbStreet;

        QVERIFY(PopupKeys::openList(list));
        PopupKeys::press(Qt::Key_Escape);
        QVERIFY(!PopupKeys::popupOpen());
        QVERIFY(dialog.isVisible());
        QCOMPARE(shown(), address);
        QCOMPARE(dialog.edCode->text(), Demo::lenina);

        DialogAnswerer answerer({QMessageBox::No});
        PopupKeys::press(Qt::Key_Escape);
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(parent.answers, QList<bool>{false});
        QCOMPARE(record.code, Demo::lenina);
        QCOMPARE(record.house, QStringLiteral("12"));
    }

    void okTakesTheChosenStreet()
    {
        Receiver parent;
        AddressRecord record(&tables);
        QAddressDialog dialog(&record, &parent, QString(), 0);
        dialog.show();
        const QList<QPair<QComboBox *, QString>> choices{{dialog.cmbRegion, QStringLiteral("Северная обл")},
                                                         {dialog.cmbArea, QStringLiteral("Березовский р-н")},
                                                         {dialog.cmbTown, QStringLiteral("Сосновка д")},
                                                         {dialog.cmbStreet, QStringLiteral("Лесная ул")}};
        for (const auto &choice : choices)
            choice.first->setCurrentIndex(choice.first->findText(choice.second));
        QCOMPARE(dialog.edCode->text(), Demo::lesnaya);
        dialog.edHouse->setFocus();
        typeText(dialog.edHouse, QStringLiteral("5"));
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QCOMPARE(record.code, Demo::lesnaya);
        QCOMPARE(record.addressText(0), QStringLiteral("Северная обл, Березовский р-н, Сосновка д, Лесная ул, д. 5"));
        QCOMPARE(record.postalIndex, QStringLiteral("165310"));
    }

    // «Дом» or «Квартира» typed over ("12" → "124") and, in some rows, typed back (Backspace),
    // then Esc or the window's ✕: a value typed back to what was shown asks nothing and the
    // dialog closes as «Отмена»; one still changed asks ("Нет" keeps the dialog as typed).
    void cancelAsksOnlyForAChangedValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byEsc");
        QTest::addColumn<bool>("typedBack");
        QTest::newRow("house typed back, Esc") << "edHouse" << true << true;
        QTest::newRow("house typed back, ✕") << "edHouse" << false << true;
        QTest::newRow("flat typed back, Esc") << "edFlat" << true << true;
        QTest::newRow("flat typed back, ✕") << "edFlat" << false << true;
        QTest::newRow("house changed, Esc") << "edHouse" << true << false;
        QTest::newRow("flat changed, ✕") << "edFlat" << false << false;
    }

    void cancelAsksOnlyForAChangedValue()
    {
        QFETCH(QString, field);
        QFETCH(bool, byEsc);
        QFETCH(bool, typedBack);
        Receiver parent;
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QStringLiteral("12"), QString());
        QAddressDialog dialog(&record, &parent, QString(), 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *edit = dialog.findChild<QSelLineEdit *>(field);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        edit->QWidget::setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit, Qt::Key_End);
        typeText(edit, QStringLiteral("4"));
        if (typedBack)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), typedBack ? QStringLiteral("12") : QStringLiteral("124"));
        DialogAnswerer answerer({QMessageBox::No});
        if (byEsc)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            dialog.close();
        QApplication::processEvents();
        if (typedBack) {
            QCOMPARE(answerer.texts, QStringList());
            QVERIFY(!dialog.isVisible());
            if (byEsc)
                QCOMPARE(parent.answers, QList<bool>{false});
        } else {
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("не сохранен")), qPrintable(answerer.texts.value(0)));
            QVERIFY(dialog.isVisible());
            QCOMPARE(edit->text(), QStringLiteral("124"));
        }
        QCOMPARE(record.house, QStringLiteral("12"));
        QCOMPARE(record.flat, QStringLiteral("12"));
    }

    // Cancel leaves the record as it was and tells the parent with the flag clear; the
    // dialog hides and stays the parent's child.
    void cancelChangesNothing()
    {
        Receiver parent;
        AddressRecord record(&tables);
        record.setAddress(Demo::lenina, QStringLiteral("12"), QString(), QString(), QString());
        auto *dialog = new QAddressDialog(&record, &parent, QString(), 0);
        dialog->show();
        dialog->cmbStreet->setCurrentIndex(dialog->cmbStreet->findText(QStringLiteral("Мира пр-кт")));
        dialog->edHouse->setText(QStringLiteral("99"));
        QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
        QCOMPARE(parent.answers, QList<bool>{false});
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->parent(), &parent);
        QCOMPARE(record.code, Demo::lenina);
        QCOMPARE(record.house, QStringLiteral("12"));
        QCOMPARE(record.streetName, QStringLiteral("Ленина ул"));
    }

    // A list filled from a table model of the register's field order: objects by parent
    // and level, houses by their object and end date.
    void listFromRegisterModel()
    {
        QStandardItemModel source(0, 26);
        auto addRow = [&source](const QMap<int, QVariant> &cells) {
            QList<QStandardItem *> items;
            for (int column = 0; column < 26; ++column)
                items << new QStandardItem(cells.value(column).toString());
            source.appendRow(items);
        };
        addRow({{0, 1}, {1, "R"}, {3, 1}, {15, "Северная"}, {25, "обл"}});
        addRow({{0, 2}, {1, "A"}, {3, 3}, {15, "Березовский"}, {19, "R"}, {25, "р-н"}});
        addRow({{0, 0}, {1, "A0"}, {3, 3}, {15, "Снятый"}, {19, "R"}, {25, "р-н"}});
        addRow({{0, 3}, {1, "C"}, {3, 4}, {15, "Березовск"}, {19, "R"}, {25, "г"}});
        QPopAdrComboBox combo;
        combo.populateFromModel(&source, 0, QString());
        QCOMPARE(items(&combo), QStringList({"Северная обл"}));
        combo.populateFromModel(&source, 1, QStringLiteral("R"));
        QCOMPARE(items(&combo), QStringList({"Березовский р-н"}));
        combo.populateFromModel(&source, 1, QString());
        QCOMPARE(items(&combo), QStringList());

        QStandardItemModel houses(0, 7);
        for (const auto &house : {QStringList{"S", "", "2079-06-06", "", "H1", "", "12"},
                                  QStringList{"S", "", "2015-03-01", "", "H2", "", "16"},
                                  QStringList{"T", "", "2079-06-06", "", "H3", "", "5"}}) {
            QList<QStandardItem *> cells;
            for (const QString &text : house)
                cells << new QStandardItem(text);
            cells[2]->setData(QDate::fromString(house.at(2), Qt::ISODate), Qt::DisplayRole);
            houses.appendRow(cells);
        }
        combo.populateFromModel(&houses, 5, QStringLiteral("S"));
        QCOMPARE(items(&combo), QStringList({"12"}));
        QCOMPARE(combo.codeAt(0), QStringLiteral("H1"));
        QVERIFY(QPopAdrStandardItemModel::levelFits(4, 7) && !QPopAdrStandardItemModel::levelFits(3, 4));
    }

    // An empty classifier: empty lists, and OK stores what the edits hold.
    void emptyClassifier()
    {
        Receiver parent;
        KladrTables empty;
        AddressRecord record(&empty);
        QAddressDialog dialog(&record, &parent, QString(), 0);
        QCOMPARE(dialog.cmbRegion->count(), 0);
        dialog.edFlat->setText(QStringLiteral("3"));
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QCOMPARE(record.flat, QStringLiteral("3"));
        QCOMPARE(parent.answers, QList<bool>{true});
    }
};

QTEST_MAIN(TestKladrDialog)
#include "tst_kladrdialog.moc"
