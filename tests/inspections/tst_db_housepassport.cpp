// The structural passport of the houses through its window: the materials offered for an
// element, the required fields, a full save and an area-only save, the list with and
// without a house, the deletion's question and the rows that sheet lines use; rows whose
// element, material or house another user deleted, listed marked «нет в списке», mended
// and deleted (a row whose house is gone is refused until it is given another house); a
// list that could not be read lets go of the row shown.
#include "refbookfixtures.h"
#include "refbookharness.h"
#include "inspectionfixtures.h"
#include "peerwrite.h"
#include "questionanswer.h"
#include "usertyping.h"

#include "dlgcontextsearch.h"
#include "dlgzvconstructions.h"
#include "dlgzvmaterials.h"
#include "panelzvmaterials.h"
#include "panelcontextsearch.h"
#include "dlgzvhouseconstructions.h"
#include "panelzvhouseconstructions.h"
#include "qabstractpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QPlainTextEdit>

using namespace RefBookTest;

namespace {

const QString Lenina12 = QStringLiteral("ул. Ленина д. 12");
const QString Mira27 = QStringLiteral("пр. Мира д. 27");

PanelZvHouseConstructions *passportOf(const RefBook &book)
{
    return qobject_cast<PanelZvHouseConstructions *>(book.panel);
}

DlgContextSearch *openSearch()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *search = qobject_cast<DlgContextSearch *>(widget);
        if (search && search->isVisible())
            return search;
    }
    return nullptr;
}

int passportRows()
{
    return RefBook::value(QStringLiteral("SELECT COUNT(*) FROM zv_house_constructions")).toInt();
}

} // namespace

class TestHousePassport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
    }

    void materialsOfTheElement_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("withoutFreeMaterials");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("own materials") << "    Кровельное покрытие" << false
                                       << QStringList{"Металлочерепица", "Рулонная наплавляемая"};
        QTest::newRow("the parent's") << "    Водосточные трубы" << false << QStringList{"Шифер"};
        QTest::newRow("of no element") << "    Оконные блоки" << false << QStringList{"Песок"};
        QTest::newRow("top element without any") << "Окна" << false << QStringList{"Песок"};
        QTest::newRow("all materials") << "Окна" << true
                                       << QStringList{"Бетон", "Шифер", "Металлочерепица", "Рулонная наплавляемая",
                                                      "Кирпич"};
        QTest::newRow("no element") << QString() << false << QStringList{"Песок"};
    }

    void materialsOfTheElement()
    {
        QFETCH(QString, element);
        QFETCH(bool, withoutFreeMaterials);
        QFETCH(QStringList, offered);
        if (withoutFreeMaterials)
            TESTDB_EXEC("DELETE FROM zv_materials WHERE construction_key IS NULL;\n");
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        if (!element.isEmpty())
            QVERIFY(book.pick("cmbConstruction", element));
        QCOMPARE(book.items("cmbMaterial"), offered);
    }

    void elementsIndentedUnderTheirParents()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QCOMPARE(book.items("cmbConstruction"),
                 (QStringList{"Фундамент", "Кровля", "    Кровельное покрытие", "    Водосточные трубы", "Стены", "Окна",
                              "    Оконные блоки"}));
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << "Выберите дом";
        QTest::newRow("no material") << Mira27 << "500" << "Фундамент" << QString() << "Выберите материал";
        QTest::newRow("no area") << Mira27 << QString() << "Фундамент" << "Бетон" << "Введите общую площадь дома";
        QTest::newRow("material alone") << Mira27 << "500" << QString() << "Песок" << "Выберите элемент/оборудование";
    }

    void requiredFields()
    {
        QFETCH(QString, house);
        QFETCH(QString, area);
        QFETCH(QString, element);
        QFETCH(QString, material);
        QFETCH(QString, message);
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        if (!house.isEmpty())
            QVERIFY(book.pick("cmbHouse", house));
        if (!area.isEmpty())
            book.type("edTotalArea", area);
        if (!element.isEmpty())
            QVERIFY(book.pick("cmbConstruction", element));
        if (!material.isEmpty())
            QVERIFY(book.pick("cmbMaterial", material));
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(answerer.titles, QStringList{"Не введено обязательное поле"});
        QCOMPARE(passportRows(), 4);
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM house_additions"), QStringLiteral("0"));
    }

    // The new row is stored with its comment of the 500 characters its column holds,
    // whole; the house stays chosen with its refreshed list, and the element, material and
    // comment are emptied for the next row; the area goes into the house's data.
    void fullSaveKeepsTheHouse()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        DialogAnswerer answerer;
        QVERIFY(book.pick("cmbHouse", Mira27));
        book.type("edTotalArea", "1540,25");
        QVERIFY(book.pick("cmbConstruction", "Стены"));
        QVERIFY(book.pick("cmbMaterial", "Кирпич"));
        const QString comment = QString(497, QChar(0x0416)) + "'%2";
        typeOver(passportOf(book)->edComment, comment);
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT house_code, construction_key, material_key, length(comment) "
                               "FROM zv_house_constructions WHERE house_construction_key = 5"),
                 QStringList{"3|4|6|500"});
        QCOMPARE(RefBook::value("SELECT comment FROM zv_house_constructions WHERE house_construction_key = 5"), comment);
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("3"));
        QCOMPARE(book.listColumn(1), QStringList{"5"});
        QCOMPARE(book.list().value(0).section('|', 0, 0), QStringLiteral("Стены"));
        QCOMPARE(book.code("cmbConstruction"), QString());
        QCOMPARE(book.code("cmbMaterial"), QString());
        QCOMPARE(passportOf(book)->edComment->toPlainText(), QString());
        QCOMPARE(RefBook::value("SELECT area FROM house_additions WHERE house_code = 3").toDouble(), 1540.25);
        QCOMPARE(book.text("edTotalArea"), QStringLiteral("1540,25"));
    }

    // An area at or below zero and a comment longer than its column are refused on "Ok"
    // with a message that names the field and what it takes; nothing is stored and the
    // text stays for a correction.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("commentLength");
        QTest::addColumn<QString>("message");
        const QString areaRange = "В поле «Общая площадь» должно быть число от 0,01 до 9 999 999 999 999,99.";
        QTest::newRow("a negative area") << "-5" << 10 << areaRange;
        QTest::newRow("a zero area") << "0" << 10 << areaRange;
        QTest::newRow("a comment of 501 characters")
            << "1540,25" << 501 << "Поле «Примечание» вмещает не более 500 знаков, а введено 501. Сократите текст.";
    }

    void refusedInput()
    {
        QFETCH(QString, area);
        QFETCH(int, commentLength);
        QFETCH(QString, message);
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        DialogAnswerer answerer;
        QVERIFY(book.pick("cmbHouse", Mira27));
        book.type("edTotalArea", area);
        QVERIFY(book.pick("cmbConstruction", "Стены"));
        QVERIFY(book.pick("cmbMaterial", "Кирпич"));
        const QString comment(commentLength, QChar(0x0416));
        typeOver(passportOf(book)->edComment, comment);
        book.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(answerer.titles, QStringList{commentLength > 500 ? "Ошибка ввода" : "Неверное значение"});
        QCOMPARE(passportRows(), 4);
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM house_additions"), QStringLiteral("0"));
        QCOMPARE(passportOf(book)->edComment->toPlainText(), comment);
        QCOMPARE(book.code("cmbMaterial"), QStringLiteral("6"));
    }

    // A house, an area and no element or material: only the area is written; the form
    // and the list stay as they are and no required field is asked for.
    void areaOnlySave()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        DialogAnswerer answerer;
        QVERIFY(book.pick("cmbHouse", Lenina12));
        const QStringList list = book.list();
        book.type("edTotalArea", "3250,4");
        typeOver(passportOf(book)->edComment, "не сохраняется");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(passportRows(), 4);
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM house_additions WHERE house_code = 1"), QStringLiteral("1"));
        QCOMPARE(RefBook::value("SELECT area FROM house_additions WHERE house_code = 1").toDouble(), 3250.4);
        QCOMPARE(book.list(), list);
        QCOMPARE(passportOf(book)->edComment->toPlainText(), QStringLiteral("не сохраняется"));
    }

    void loadingARowShowsItsHouseAndArea()
    {
        TESTDB_EXEC("INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (1, 1, 2024, 3000.00);\n"
                    "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (2, 1, 2025, 3100.50);\n"
                    "INSERT INTO house_additions (addition_code, house_code, current_year, area) VALUES (3, 1, NULL, 9999.00);\n");
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.clickKey("2"));
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("1"));
        QCOMPARE(book.code("cmbConstruction"), QStringLiteral("3"));
        QCOMPARE(book.code("cmbMaterial"), QStringLiteral("2"));
        // The newest row by year; a row without a year is older than every dated one.
        QCOMPARE(book.text("edTotalArea"), QStringLiteral("3100,50"));
        QCOMPARE(passportOf(book)->additionCode, QStringLiteral("2"));
        QCOMPARE(passportOf(book)->additionYear, QStringLiteral("2025"));
        QCOMPARE(book.currentKey(), QStringLiteral("2"));
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"1", "2", "3"}));
    }

    void listWithoutHouseShowsEveryHouse()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        const QStringList shown = book.listColumn(0);
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.mid(0, 3).filter(QStringLiteral("ул. Ленина д. 12 : ")).size(), 3);
        QCOMPARE(shown.value(3), QStringLiteral("ул. Ленина д. 14 : Фундамент"));
        QVERIFY(book.pick("cmbHouse", "ул. Ленина д. 14"));
        QCOMPARE(book.list().size(), 1);
        QCOMPARE(book.list().value(0).section('|', 0, 2), QStringLiteral("Фундамент|4|Бетон"));
    }

    void rowUsedBySheetLinesIsKept()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Lenina12));
        {
            DialogAnswerer answerer;
            QVERIFY(book.clickKey("2"));
            book.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.titles, QStringList{"Удаление невозможно"});
            QVERIFY2(answerer.texts.value(0).contains("строки ведомостей осмотра"), qPrintable(answerer.texts.value(0)));
        }
        QCOMPARE(passportRows(), 4);

        DialogAnswerer answerer({QMessageBox::Yes});
        QVERIFY(book.clickKey("3"));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(passportRows(), 3);
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("1"));
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"1", "2"}));
    }

    // Alt+D asks before deleting and names the row as the list shows it: its element with
    // its material and its house, with a house chosen and without; "Нет" is preselected
    // and keeps it, "Да" deletes that row alone.
    void deletionQuestionNamesTheElement_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("house chosen") << Lenina12 << "3"
                                      << "Удалить запись «Стены» (материал «Кирпич») дома «ул. Ленина д. 12» из "
                                         "справочника?";
        QTest::newRow("every house listed") << QString() << "4"
                                            << "Удалить запись «Фундамент» (материал «Бетон») дома «ул. Ленина д. 14» "
                                               "из справочника?";
    }

    void deletionQuestionNamesTheElement()
    {
        QFETCH(QString, house);
        QFETCH(QString, key);
        QFETCH(QString, question);
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        if (!house.isEmpty())
            QVERIFY(book.pick("cmbHouse", house));
        QVERIFY(book.clickKey(key));
        const AskedQuestion kept = answerQuestion([&book]() { book.press(Qt::Key_D, Qt::AltModifier); }, false);
        QCOMPARE(kept.text, question);
        QVERIFY(kept.noPreselected);
        QCOMPARE(passportRows(), 4);

        QVERIFY(book.clickKey(key));
        const AskedQuestion deleted = answerQuestion([&book]() { book.press(Qt::Key_D, Qt::AltModifier); }, true);
        QCOMPARE(deleted.text, question);
        QCOMPARE(passportRows(), 3);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT COUNT(*) FROM zv_house_constructions "
                                               "WHERE house_construction_key = %1")
                                    .arg(key)),
                 QStringLiteral("0"));
    }

    void editingARowUpdatesIt()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("4"));
        book.type("edTotalArea", "2870");
        QVERIFY(book.pick("cmbMaterial", "Бетон"));
        typeOver(passportOf(book)->edComment, "Сборный");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(passportRows(), 4);
        QCOMPARE(RefBook::rows("SELECT house_code, construction_key, material_key, comment FROM zv_house_constructions "
                               "WHERE house_construction_key = 4"),
                 QStringList{"2|1|1|Сборный"});
    }

    // A row shown and given another house is moved there: the list narrowed to that house
    // keeps it, and Ok writes it, storing no second row.
    void anotherHouseMovesTheRow()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("4"));
        QVERIFY(book.pick("cmbHouse", Mira27));
        QCOMPARE(book.currentKey(), QStringLiteral("4"));
        book.type("edTotalArea", "2870");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(passportRows(), 4);
        QCOMPARE(RefBook::rows("SELECT house_code, construction_key, material_key FROM zv_house_constructions "
                               "WHERE house_construction_key = 4"),
                 QStringList{"3|1|1"});
    }

    // Opened with select mode on, the window closes after the first committed save, the
    // area typed with the row stored before it closes, nothing asked.
    void selectModeClosesAfterSave()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>, QString(), true);
        DialogAnswerer answerer;
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        QVERIFY(book.pick("cmbHouse", Mira27));
        book.type("edTotalArea", "100");
        QVERIFY(book.pick("cmbConstruction", "Фундамент"));
        QVERIFY(book.pick("cmbMaterial", "Бетон"));
        book.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("5"));
        QTRY_VERIFY(book.window.isNull());
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::value("SELECT area FROM house_additions WHERE house_code = 3").toDouble(), 100.0);
    }

    // "Поиск" finds a house by its address; a cancelled search ("Отмена", or Esc on an empty
    // fragment) changes nothing: the house chosen and its list stay.
    void houseSearch()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QTest::mouseClick(passportOf(book)->pbContextSearchAddress, Qt::LeftButton);
        QPointer<DlgContextSearch> search;
        QTRY_VERIFY((search = openSearch()) != nullptr);
        QCOMPARE(search->panel->searchTable, QStringLiteral("houses"));
        search->panel->cmbName->select(QStringLiteral("2"));
        QVERIFY(search->panel->pbOk->isEnabled());
        QTest::mouseClick(search->panel->pbOk, Qt::LeftButton);
        QTRY_VERIFY(search.isNull());
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("2"));
        for (const bool escape : {false, true}) {
            // Its parent is the active window, whichever that is after the last search closed.
            QTest::mouseClick(passportOf(book)->pbContextSearchAddress, Qt::LeftButton);
            QTRY_VERIFY((search = openSearch()) != nullptr);
            if (escape)
                QTest::keyClick(search->panel->edSearch, Qt::Key_Escape);
            else
                QTest::mouseClick(search->panel->pbCancel, Qt::LeftButton);
            QTRY_VERIFY(search.isNull());
            QCOMPARE(book.code("cmbHouse"), QStringLiteral("2"));
            QCOMPARE(book.listColumn(1), QStringList{"4"});
        }
    }

    // The element shown deleted by another user: Alt+R tells it, and the house stays
    // chosen with the list of its elements (the form ready for a new element of it).
    void elementDeletedMeanwhileKeepsTheHouse()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Lenina12));
        QVERIFY(book.clickKey("3"));
        PEER_WRITE(QStringLiteral("DELETE FROM zv_house_constructions WHERE house_construction_key = 3"));
        DialogAnswerer answerer;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("удалил другой пользователь")),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("1"));
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"1", "2"}));
        QCOMPARE(book.code("cmbConstruction"), QString());
        // "Ok" on the cleared form stores nothing of the element anew.
        book.save();
        QCOMPARE(passportRows(), 3);
    }

    // A row whose element, material or house another user deleted is listed, what is gone
    // marked; loaded, it keeps the key (the house, which a row needs, is chosen anew), is
    // saved so, and is deleted with Alt+D.
    void rowsOfGoneRecords_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("goneKey");
        QTest::newRow("element") << "DELETE FROM zv_constructions WHERE construction_key = 4" << Lenina12 << "3"
                                 << "нет в списке|3|Кирпич" << "1|4|6|Новое" << "cmbConstruction" << "4";
        QTest::newRow("material") << "DELETE FROM zv_materials WHERE material_key = 6" << Lenina12 << "3"
                                  << "Стены|3|нет в списке" << "1|4|6|Новое" << "cmbMaterial" << "6";
        QTest::newRow("house") << "DELETE FROM houses WHERE house_code = 2" << QString() << "4"
                               << "нет в списке : Фундамент|4|Бетон" << "3|1|1|Новое" << "cmbHouse" << "2";
    }

    void rowsOfGoneRecords()
    {
        QFETCH(QString, deletion);
        QFETCH(QString, house);
        QFETCH(QString, key);
        QFETCH(QString, listed);
        QFETCH(QString, stored);
        QFETCH(QString, combo);
        QFETCH(QString, goneKey);
        TESTDB_EXEC(deletion);
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        if (!house.isEmpty())
            QVERIFY(book.pick("cmbHouse", house));
        const int row = book.listColumn(1).indexOf(key);
        QVERIFY(row >= 0);
        QCOMPARE(book.list().value(row).section('|', 0, 2), listed);

        QVERIFY(book.clickKey(key));
        PanelZvHouseConstructions *passport = passportOf(book);
        auto *gone = qobject_cast<QAbstractPopComboBox *>(book.comboOf(combo));
        QVERIFY(gone);
        QCOMPARE(gone->currentCode(), goneKey);
        QVERIFY(gone->showsUnlistedCode());
        if (house.isEmpty())
            QVERIFY(book.pick("cmbHouse", Mira27));
        typeOver(passport->edComment, "Новое");
        book.type("edTotalArea", "2870");
        DialogAnswerer answerer({QMessageBox::Yes});
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT house_code, construction_key, material_key, comment FROM "
                                              "zv_house_constructions WHERE house_construction_key = %1")
                                   .arg(key)),
                 QStringList{stored});

        QVERIFY(book.clickKey(key));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(passportRows(), 3);
    }

    // A row of a house that is gone, loaded and saved with the house left as it is: a
    // passport row stands under its house, so Ok is refused, nothing is written and the
    // input stays for another house to be chosen.
    void rowOfAGoneHouseKeptAsItIsIsRefused()
    {
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 2");
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.clickKey("4"));
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("2"));
        const QStringList before = RefBook::rows("SELECT * FROM zv_house_constructions ORDER BY 1");
        typeOver(passportOf(book)->edComment, "Ленточный");
        book.type("edTotalArea", "2870");
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: дом удалил другой пользователь. Обновите список."});
        QCOMPARE(RefBook::rows("SELECT * FROM zv_house_constructions ORDER BY 1"), before);
        QCOMPARE(RefBook::rows("SELECT house_code FROM house_additions"), QStringList());
        QCOMPARE(book.currentKey(), QStringLiteral("4"));
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("2"));
        QCOMPARE(passportOf(book)->edComment->toPlainText(), QStringLiteral("Ленточный"));
    }

    // The list read for another house fails (another user's session has the table renamed
    // away) while a row is shown: the failure is told, the form lets go of the row, and
    // "Ok" stores no copy of it (only the area typed for the house).
    void listNotReadLetsTheRowGo()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.clickKey("4"));
        const QStringList stored = RefBook::rows("SELECT * FROM zv_house_constructions ORDER BY 1");
        PEER_WRITE(QStringLiteral("ALTER TABLE zv_house_constructions RENAME TO passport_away"));
        DialogAnswerer answerer;
        const bool picked = book.pick("cmbHouse", Mira27);
        PEER_WRITE(QStringLiteral("ALTER TABLE passport_away RENAME TO zv_house_constructions"));
        QVERIFY(picked);
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QCOMPARE(book.code("cmbConstruction"), QString());
        answerer.titles.clear();
        book.type("edTotalArea", "2870");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT * FROM zv_house_constructions ORDER BY 1"), stored);
        QCOMPARE(RefBook::rows("SELECT house_code FROM house_additions"), QStringList{"3"});
    }

    // The same in the book of the elements' materials: a material another user deleted
    // leaves the list of the element chosen.
    void materialDeletedMeanwhileKeepsTheElement()
    {
        RefBook book(makeWindow<DlgZvMaterials>);
        auto *materials = qobject_cast<PanelZvMaterials *>(book.panel);
        QVERIFY(materials);
        materials->cmbConstruction->cmbComboBox->select(QStringLiteral("3"));
        QApplication::processEvents();
        QCOMPARE(sorted(book.listColumn(1)), (QStringList{"2", "3"}));
        QVERIFY(book.clickKey("3"));
        PEER_WRITE(QStringLiteral("DELETE FROM zv_materials WHERE material_key = 3"));
        DialogAnswerer answerer;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("Металлочерепица")), qPrintable(answerer.texts.first()));
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.listColumn(1), QStringList{"2"});
        QCOMPARE(materials->edMaterialName->text(), QString());
    }

    // The element's "..." opens the elements book on the chosen element; a row saved there
    // is chosen in the combo.
    void elementBookFromTheCombo()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbConstruction", "Стены"));
        auto *combo = passportOf(book)->cmbConstruction;
        QTest::mouseClick(combo->pbSelect, Qt::LeftButton);
        QPointer<DlgZvConstructions> elements;
        QTRY_VERIFY((elements = book.window->findChild<DlgZvConstructions *>()) != nullptr);
        RefBook opened([&](QWidget *, const QString &, bool) -> QModMainWindow * { return elements.data(); });
        QCOMPARE(opened.currentKey(), QStringLiteral("4"));
        opened.type("edConstructionName", "Стены наружные");
        opened.save();
        QTRY_VERIFY(elements.isNull());
        QCOMPARE(book.code("cmbConstruction"), QStringLiteral("4"));
        QCOMPARE(book.text("cmbConstruction"), QStringLiteral("Стены наружные"));
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestHousePassport)
#include "tst_db_housepassport.moc"
