// The price indexes through their window: values typed for a start date, a date loaded
// and saved again, a zero or negative value removing its type, a cleared field leaving
// it, deleting a date (the question names it), the required date and values, a date that
// does not exist, and one stored form of a date that the shared price-index lookup finds.
#include "refbookharness.h"
#include "filedialoganswer.h"
#include "questionanswer.h"

#include "businesslookups.h"
#include "dlgsmetaindex.h"
#include "panelsmetaindex.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "otherwriter.h"
#include "priceindexhelpers.h"
#include "refbookfixtures.h"

#include <QMenu>
#include <QTemporaryDir>

using namespace RefBookTest;
using PriceIndexTest::storedIndexes;

class TestPriceIndex : public QObject
{
    Q_OBJECT

    static QModMainWindow *open(QWidget *parent, const QString &code, bool notify)
    {
        return new DlgSmetaIndex(parent, code, notify);
    }

    // The five values of the list row of a date, "." as separator, 4 decimals.
    static QStringList listValues(RefBook &book, const QString &date)
    {
        const QStringList rows = book.list();
        for (const QString &row : rows) {
            const QStringList cells = row.split('|');
            if (cells.value(0) != date)
                continue;
            QStringList values;
            for (int i = 2; i < cells.size(); ++i)
                values << roundNumber(cells.at(i), 4);
            return values;
        }
        return {QStringLiteral("<no row>")};
    }

    // Runs a statement through a second connection, as another user; the error, if any.
    static QString otherUserRuns(const QString &statement)
    {
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        if (!peer.isOpen())
            return error;
        QSqlQuery query(peer);
        return query.exec(statement) ? QString() : query.lastError().text();
    }

private slots:
    void initTestCase() { QCOMPARE(QLocale().decimalPoint(), QChar(',')); }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20000, '2018-01-01', 7.5);\n"
                    "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (2, 20001, '2018-01-01', 7.25);\n"
                    "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (3, 20004, '2018-01-01', 7);\n"
                    "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (4, 20002, '2017-01-01', 6.5);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void windowAndList()
    {
        RefBook book(open);
        QCOMPARE(book.window->windowTitle(),
                 QStringLiteral("Индексы к ФЕР-2001 по объектам строительства - Ивановская область"));
        QCOMPARE(book.listColumn(0), (QStringList{"01.01.2018", "01.01.2017"}));
        QCOMPARE(listValues(book, "01.01.2018"), (QStringList{"7.5000", "7.2500", "0.0000", "0.0000", "7.0000"}));
        QCOMPARE(listValues(book, "01.01.2017"), (QStringList{"0.0000", "0.0000", "6.5000", "0.0000", "0.0000"}));
        QMenu menu;
        book.panel->formContextMenu(&menu);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Удалить"));
    }

    void typedValuesForNewDate()
    {
        RefBook book(open);
        DialogAnswerer answerer;
        book.type("edStartDate", "01.01.2019");
        book.type("edValue0", "1,05");
        book.type("edValue4", "1,1");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedIndexes().mid(4), (QStringList{"20000|2019-01-01|1.0500", "20004|2019-01-01|1.1000"}));
        QCOMPARE(RefBook::rows("SELECT koef_key FROM zv_index_price WHERE koef_key > 4 ORDER BY 1"),
                 (QStringList{"5", "6"}));
        QCOMPARE(listValues(book, "01.01.2019"), (QStringList{"1.0500", "0.0000", "0.0000", "0.0000", "1.1000"}));
        QCOMPARE(book.text("edStartDate"), QString());
        QCOMPARE(book.text("edValue0"), QString());
        QCOMPARE(book.currentKey(), QString());
        // The shared lookup compares with a "yyyy-MM-dd" literal and finds the value.
        QCOMPARE(RefBook::value("SELECT koef_value FROM zv_index_price WHERE koef_type = 20004 AND "
                                "start_date <= '2019-06-30' ORDER by start_date desc limit 1")
                     .toDouble(),
                 1.1);
    }

    // Enter in the last value reaches "Ok" and a second Enter saves; "Из файла" comes
    // after "Ok" and Enter on it opens no file dialog.
    void enterFromLastValueReachesOk()
    {
        RefBook book(open);
        DialogAnswerer answerer;
        book.type("edStartDate", "01.01.2019");
        book.type("edValue4", "1,1");
        book.press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(book.panel->pbOk));
        QCOMPARE(storedIndexes().size(), 4);
        book.press(Qt::Key_Return);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedIndexes().mid(4), QStringList{"20004|2019-01-01|1.1000"});

        auto *fromFile = book.field<QPushButton>("pbFromFile");
        book.panel->pbOk->setFocus(Qt::OtherFocusReason);
        book.press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fromFile));
        QSignalSpy clicked(fromFile, SIGNAL(clicked()));
        book.press(Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(QApplication::focusWidget() != fromFile);
    }

    void loadedDateSavedAgainChangesNothing()
    {
        const QStringList before = storedIndexes();
        RefBook book(open);
        QVERIFY(book.clickKey("01.01.2018"));
        QCOMPARE(book.text("edStartDate"), QStringLiteral("01.01.2018"));
        QCOMPARE(book.text("edValue0"), QStringLiteral("7,5000"));
        QCOMPARE(book.text("edValue2"), QStringLiteral("0,0000"));
        book.save();
        QCOMPARE(storedIndexes(), before);
        QCOMPARE(book.list().size(), 2);
    }

    void zeroOrNegativeRemovesType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-1,5";
    }

    void zeroOrNegativeRemovesType()
    {
        QFETCH(QString, typed);
        RefBook book(open);
        QVERIFY(book.clickKey("01.01.2018"));
        book.type("edValue0", typed);
        book.type("edValue1", "7,3");
        book.type("edValue4", "");
        book.save();
        QCOMPARE(storedIndexes(), (QStringList{"20002|2017-01-01|6.5000", "20001|2018-01-01|7.3000",
                                               "20004|2018-01-01|7.0000"}));
    }

    void negativeForAbsentTypeWritesNothing()
    {
        const QStringList before = storedIndexes();
        RefBook book(open);
        DialogAnswerer answerer;
        book.type("edStartDate", "01.01.2020");
        book.type("edValue3", "-2");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedIndexes(), before);
    }

    // A value that the database refuses leaves the other values of the date unwritten
    // and the form as typed.
    void failedValueWritesNone()
    {
        QVERIFY(PriceIndexTest::refuseValuesFrom100());
        RefBook book(open);
        DialogAnswerer answerer;
        book.type("edStartDate", "01.01.2019");
        book.type("edValue0", "1,05");
        book.type("edValue1", "150");
        book.save();
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(storedIndexes(), QStringList());
        QCOMPARE(book.text("edStartDate"), QStringLiteral("01.01.2019"));
        QVERIFY(book.text("edValue1").startsWith("150"));
    }

    void deleteDateRemovesEveryType()
    {
        TESTDB_EXEC("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (5, 20777, '2018-01-01', 3);\n");
        RefBook book(open);
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::Yes);
        QVERIFY(book.clickKey("01.01.2018"));
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Удалить запись «01.01.2018» из справочника?"});
        QCOMPARE(storedIndexes(), QStringList{"20002|2017-01-01|6.5000"});
        QCOMPARE(book.listColumn(0), QStringList{"01.01.2017"});
    }

    // A date whose values another user changed (or set for another type, or removed)
    // after it was shown is not deleted; the other user's values stay.
    void deleteRefusedWhenChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("value changed")
            << "UPDATE zv_index_price SET koef_value = 7.5001 WHERE koef_key = 1"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5001", "20001|2018-01-01|7.2500",
                           "20004|2018-01-01|7.0000"};
        QTest::newRow("value of another type set")
            << "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (6, 20003, "
               "'2018-01-01', 1.1)"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5000", "20001|2018-01-01|7.2500",
                           "20003|2018-01-01|1.1000", "20004|2018-01-01|7.0000"};
        QTest::newRow("value removed")
            << "DELETE FROM zv_index_price WHERE koef_key = 2"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5000", "20004|2018-01-01|7.0000"};
    }

    void deleteRefusedWhenChangedMeanwhile()
    {
        QFETCH(QString, other);
        QFETCH(QStringList, stored);
        RefBook book(open);
        QVERIFY(book.clickKey("01.01.2018"));
        const QString error = otherUserRuns(other);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::Yes);
        book.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, (QStringList{"Удалить запись «01.01.2018» из справочника?",
                                              "Запись не удалена: её изменил другой пользователь. Обновите список."}));
        QCOMPARE(storedIndexes(), stored);
    }

    // A value that another user stored, changed or deleted after this window showed its
    // type and date is not written over: the save is refused with words naming the index,
    // its date and what the other user did, the other user's values stay, and the form
    // keeps what was typed. A date of the list typed by hand is saved as the list showed it.
    void valueStoredMeanwhileIsNotOverwritten_data()
    {
        QTest::addColumn<QString>("date");      // typed, or "loaded:<date>" picked from the list
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("other");     // the other user's statement after this one typed
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("refusal");   // what the other user did, as told
        QTest::newRow("new date typed, the other user stores the type")
            << "01.01.2019" << "edValue0"
            << "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (9, 20000, "
               "'2019-01-01', 9.2)"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5000", "20001|2018-01-01|7.2500",
                           "20004|2018-01-01|7.0000", "20000|2019-01-01|9.2000"}
            << "индекс «МКД, кирпичные» с 01.01.2019 добавил другой пользователь";
        QTest::newRow("date of the list typed, the other user stores a type it lacked")
            << "01.01.2018" << "edValue2"
            << "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (9, 20002, "
               "'2018-01-01', 9.2)"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5000", "20001|2018-01-01|7.2500",
                           "20002|2018-01-01|9.2000", "20004|2018-01-01|7.0000"}
            << "индекс «МКД, монолитные» с 01.01.2018 добавил другой пользователь";
        QTest::newRow("date of the list typed, the other user changes the type")
            << "01.01.2018" << "edValue0"
            << "UPDATE zv_index_price SET koef_value = 9.2 WHERE koef_key = 1"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|9.2000", "20001|2018-01-01|7.2500",
                           "20004|2018-01-01|7.0000"}
            << "индекс «МКД, кирпичные» с 01.01.2018 изменил другой пользователь";
        QTest::newRow("date loaded, the other user stores a type it lacked")
            << "loaded:01.01.2018" << "edValue2"
            << "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (9, 20002, "
               "'2018-01-01', 9.2)"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5000", "20001|2018-01-01|7.2500",
                           "20002|2018-01-01|9.2000", "20004|2018-01-01|7.0000"}
            << "индекс «МКД, монолитные» с 01.01.2018 добавил другой пользователь";
        QTest::newRow("date loaded, the other user deletes the type")
            << "loaded:01.01.2018" << "edValue1" << "DELETE FROM zv_index_price WHERE koef_key = 2"
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|7.5000", "20004|2018-01-01|7.0000"}
            << "индекс «МКД, панельные» с 01.01.2018 удалил другой пользователь";
        QTest::newRow("date loaded, the other user deletes the date")
            << "loaded:01.01.2018" << "edValue0" << "DELETE FROM zv_index_price WHERE start_date = '2018-01-01'"
            << QStringList{"20002|2017-01-01|6.5000"} << "индексы с 01.01.2018 удалил другой пользователь";
        QTest::newRow("date of the list typed, nobody else: saved")
            << "01.01.2018" << "edValue0" << QString()
            << QStringList{"20002|2017-01-01|6.5000", "20000|2018-01-01|8.1000", "20001|2018-01-01|7.2500",
                           "20004|2018-01-01|7.0000"}
            << QString();
    }

    void valueStoredMeanwhileIsNotOverwritten()
    {
        QFETCH(QString, date);
        QFETCH(QString, field);
        QFETCH(QString, other);
        QFETCH(QStringList, stored);
        QFETCH(QString, refusal);
        RefBook book(open);
        if (date.startsWith("loaded:")) {
            date = date.mid(7);
            QVERIFY(book.clickKey(date));
        } else {
            book.type("edStartDate", date);
        }
        book.type(field, "8,1");
        if (!other.isEmpty()) {
            const QString error = otherUserRuns(other);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(storedIndexes(), stored);
        if (other.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            return;
        }
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts, QStringList{"Значения индексов не сохранены: " + refusal + ". Обновите список."});
        QCOMPARE(book.text("edStartDate"), date);
        QVERIFY2(book.text(field).startsWith("8,1"), qPrintable(book.text(field)));
    }

    // Alt+R after another user deleted the date shown: told as a deletion naming the date,
    // the form starts clean, and the list no longer holds the date.
    void dateDeletedMeanwhileIsTold()
    {
        RefBook book(open);
        QVERIFY(book.clickKey("01.01.2018"));
        const QString error = otherUserRuns("DELETE FROM zv_index_price WHERE start_date = '2018-01-01'");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        DialogAnswerer answerer;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Индексы с 01.01.2018 удалил другой пользователь."});
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("edValue0"), QString());
        QCOMPARE(book.listColumn(0), QStringList{"01.01.2017"});
    }

    // Another user's save of the same type and date is in progress while this user, whose
    // window shows no row of it, saves: the save waits for it (no "database is locked"),
    // then is refused in words, and the other user's row is the only one of the pair
    // (PostgreSQL refuses the second row by the table's unique index).
    void saveInProgressIsWaitedForAndKept()
    {
        RefBook book(open);
        book.type("edStartDate", "01.01.2019");
        book.type("edValue0", "8,1");
        OtherWriter other("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (9, 20000, "
                          "'2019-01-01', 9.2)");
        QString error;
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer;
        book.save();
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts, QStringList{"Значения индексов не сохранены: индекс «МКД, кирпичные» с 01.01.2019 "
                                             "добавил другой пользователь. Обновите список."});
        QCOMPARE(storedIndexes().mid(4), QStringList{"20000|2019-01-01|9.2000"});
        QVERIFY2(book.text("edValue0").startsWith("8,1"), qPrintable(book.text("edValue0")));
        // No transaction stays open: the next save goes through.
        book.type("edValue0", "");
        book.type("edValue1", "8,3");
        book.save();
        QCOMPARE(storedIndexes().mid(4), (QStringList{"20000|2019-01-01|9.2000", "20001|2019-01-01|8.3000"}));
    }

    void requiredInput_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "" << "1,2" << "Не введено обязательное поле" << "Введите дату";
        QTest::newRow("values") << "01.01.2021" << "" << "Не введен ни один индекс"
                                << "Введите хотя бы одно значение индекса";
    }

    void requiredInput()
    {
        QFETCH(QString, date);
        QFETCH(QString, value);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const QStringList before = storedIndexes();
        RefBook book(open);
        DialogAnswerer answerer;
        book.type("edStartDate", date);
        book.type("edValue2", value);
        book.save();
        QCOMPARE(answerer.titles, QStringList{title});
        QCOMPARE(answerer.texts, QStringList{text});
        QCOMPARE(storedIndexes(), before);
        if (value.isEmpty())
            QTRY_COMPARE(book.window->focusWidget(), book.field("edValue0"));
    }

    // A start date that does not exist is refused with a message naming it; the text stays
    // for a correction and nothing is stored, also at a second "Ok".
    void impossibleDateRefused()
    {
        const QStringList before = storedIndexes();
        RefBook book(open);
        DialogAnswerer answerer;
        book.type("edValue2", "1,2");
        auto *panel = qobject_cast<PanelSmetaIndex *>(book.panel);
        // Set as the field keeps what was typed, whether it makes a date or not.
        static_cast<QLineEdit *>(panel->edStartDate->edDate)->setText("31.02.2021");
        const QString message = QStringLiteral("Даты 31.02.2021 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг.");
        book.save();
        book.save();
        QCOMPARE(answerer.titles, (QStringList{"Ошибка ввода", "Ошибка ввода"}));
        QCOMPARE(answerer.texts, (QStringList{message, message}));
        QCOMPARE(storedIndexes(), before);
        QCOMPARE(book.text("edStartDate"), QStringLiteral("31.02.2021"));
    }

    // "Из файла" over the date shown: with nothing typed the loaded date is shown without a
    // word (a dialog cancelled leaves the date shown chosen); with a value typed it asks first,
    // "Нет" preselected: "Нет" opens no file, loads nothing and leaves the date and the value;
    // "Да" loads the file and shows its date, and nothing is asked any more.
    void fromFileOverTheDateShown_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("file");  // "" for the file dialog cancelled
        QTest::addColumn<bool>("yes");
        QTest::newRow("nothing typed, cancelled") << false << "" << false;
        QTest::newRow("nothing typed, a file") << false << "20190101.txt" << false;
        QTest::newRow("typed, Нет") << true << "20190101.txt" << false;
        QTest::newRow("typed, Да") << true << "20190101.txt" << true;
        QTest::newRow("typed, the date's own file, Да") << true << "20180101.txt" << true;
    }

    void fromFileOverTheDateShown()
    {
        QFETCH(bool, typed);
        QFETCH(QString, file);
        QFETCH(bool, yes);
        QTemporaryDir folder;
        const QString path = file.isEmpty() ? QString() : folder.filePath(file);
        if (!path.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("1,052;20000;\n");
        }
        RefBook book(open);
        QVERIFY(book.clickKey(QStringLiteral("01.01.2018"), 0));
        if (typed)
            book.type("edValue4", "7,7");
        const QStringList before = storedIndexes();
        auto *fromFile = book.field<QPushButton>("pbFromFile");
        FileDialogAnswer picking(path);
        const AskedQuestion asked = answerQuestion([&] { QTest::mouseClick(fromFile, Qt::LeftButton); }, yes);
        QApplication::processEvents();
        if (!typed) {
            QCOMPARE(asked.text, QString());
            QCOMPARE(book.currentKey(), file.isEmpty() ? QStringLiteral("01.01.2018") : QStringLiteral("01.01.2019"));
            return;
        }
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранен")), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        if (!yes) {
            QVERIFY(!picking.answered);
            QCOMPARE(storedIndexes(), before);
            QCOMPARE(book.currentKey(), QStringLiteral("01.01.2018"));
            QCOMPARE(book.text("edValue4"), QStringLiteral("7,7000"));
            return;
        }
        QCOMPARE(book.currentKey(), path.contains(QLatin1String("2019")) ? QStringLiteral("01.01.2019")
                                                                            : QStringLiteral("01.01.2018"));
        QCOMPARE(book.text("edValue0"), QStringLiteral("1,0520"));
        QVERIFY(book.text("edValue4") != QStringLiteral("7,7000"));
        DialogAnswerer after;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(after.texts, QStringList());
    }

    // The shared lookup of a document's index reads what the book stored.
    void documentLookupReadsStoredIndex()
    {
        RefBook book(open);
        book.type("edStartDate", "15.03.2019");
        book.type("edValue3", "8,25");
        book.save();
        TESTDB_EXEC("INSERT INTO houses (house_code, house_name, house_type) VALUES (1, 'Ленина 1', 310);\n"
                    "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (1, 1, 999);\n"
                    "INSERT INTO zv_orders (order_key, order_number, order_date, house_code) VALUES (1, '1', '2019-04-01', 1);\n"
                    "INSERT INTO zv_orders (order_key, order_number, order_date, house_code) VALUES (2, '2', '2019-03-14', 1);\n");
        QCOMPARE(roundNumber(priceIndexCoefficient("order", "1"), 4), QStringLiteral("8.2500"));
        QCOMPARE(priceIndexCoefficient("order", "2"), QStringLiteral("1"));
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestPriceIndex)
#include "tst_db_priceindex.moc"
