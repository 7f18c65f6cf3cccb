// The total area of a house in its yearly data (house_additions), written from the
// structural passport: a new row, an update of this year's row with or without the
// question, a copy of an older row into this year with every yearly column, repeated
// changes that keep one row for the year, and a year's row that another user added,
// changed or deleted after the house was shown; without a house the area takes no input.
#include "refbookfixtures.h"
#include "refbookharness.h"
#include "inspectionfixtures.h"

#include "decimaltext.h"
#include "dlgzvhouseconstructions.h"
#include "houseadditioncolumns.h"
#include "panelzvhouseconstructions.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

using namespace RefBookTest;

namespace {

const QString Mira27 = QStringLiteral("пр. Мира д. 27");
const QString Question = QStringLiteral("Изменение информации о доме");

int thisYear()
{
    return QDate::currentDate().year();
}

// "year|area" of every row of house 3 in key order, the area with two decimals.
QStringList areaRows()
{
    QStringList result;
    for (const QString &row :
         RefBook::rows(QStringLiteral("SELECT current_year, area FROM house_additions WHERE house_code = 3 "
                                      "ORDER BY addition_code"))) {
        const QString area = row.section('|', 1);
        result << row.section('|', 0, 0) + '|' + (area.isEmpty() ? QString() : roundNumber(area, 2));
    }
    return result;
}

QString yearRow(int yearOffset, const QString &area)
{
    return QStringLiteral("%1|%2").arg(thisYear() + yearOffset).arg(area);
}

// Yearly rows of house 3 from "offset:area;...", keys from 10 on.
QString yearlyRows(const QString &rows)
{
    QString statements;
    int key = 10;
    for (const QString &row : rows.split(';', Qt::SkipEmptyParts)) {
        const QString area = row.section(':', 1);
        statements += QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                                     "VALUES (%1, 3, %2, %3);\n")
                          .arg(key++)
                          .arg(thisYear() + row.section(':', 0, 0).toInt())
                          .arg(area.isEmpty() ? QStringLiteral("NULL") : area);
    }
    return statements;
}

// Types the area for house 3 and saves, answering the question with the answers given.
QStringList saveArea(RefBook &book, const QString &typed, QList<QMessageBox::StandardButton> answers)
{
    DialogAnswerer answerer(answers);
    book.type("edTotalArea", typed);
    book.save();
    return answerer.titles;
}

// Chooses a house in the combo of the window, active as the user's window is; false when
// the combo does not keep it.
bool chooseHouse(RefBook &book, const QString &house)
{
    QApplication::setActiveWindow(book.window);
    return book.pick("cmbHouse", house);
}

} // namespace

class TestHouseArea : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
    }

    void savedArea_data()
    {
        QTest::addColumn<QString>("rows");  // yearly rows of house 3: "offset:area;..."
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("shownAfter");
        const int y = 0;
        QTest::newRow("no row") << QString() << "1234,5" << false << false << QStringList{yearRow(y, "1234.50")}
                                << "1234,50";
        // Thirteen digits before the comma and two after it fit: the comma uses up no digit.
        QTest::newRow("13+2 digits") << QString() << "9999999999999,99" << false << false
                                     << QStringList{yearRow(y, "9999999999999.99")} << "9999999999999,99";
        QTest::newRow("this year, yes") << "0:1000.00" << "1100" << true << true << QStringList{yearRow(y, "1100.00")}
                                        << "1100,00";
        QTest::newRow("this year, no") << "0:1000.00" << "1100" << false << true << QStringList{yearRow(y, "1000.00")}
                                       << "1100";
        QTest::newRow("this year without area") << "0:" << "1100" << false << false
                                                << QStringList{yearRow(y, "1100.00")} << "1100,00";
        QTest::newRow("equal in value") << "0:120.00" << "120" << true << false << QStringList{yearRow(y, "120.00")}
                                        << "120";
        QTest::newRow("earlier year") << "-1:1000.00" << "1100" << true << true
                                      << QStringList{yearRow(-1, "1000.00"), yearRow(y, "1100.00")} << "1100,00";
        QTest::newRow("earlier year without area") << "-1:" << "1100" << false << false
                                                   << QStringList{yearRow(-1, ""), yearRow(y, "1100.00")} << "1100,00";
        QTest::newRow("later year") << "1:900.00" << "1100" << true << true
                                    << QStringList{yearRow(1, "900.00"), yearRow(y, "1100.00")} << "900,00";
        QTest::newRow("later year and this year's row")
            << "1:900.00;0:800.00" << "1100" << true << true
            << QStringList{yearRow(1, "900.00"), yearRow(y, "1100.00")} << "900,00";
    }

    void savedArea()
    {
        QFETCH(QString, rows);
        QFETCH(QString, typed);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(QStringList, expected);
        QFETCH(QString, shownAfter);
        TESTDB_EXEC(yearlyRows(rows));
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Mira27));
        const QStringList titles = saveArea(book, typed, {answerYes ? QMessageBox::Yes : QMessageBox::No});
        QCOMPARE(titles, asked ? QStringList{Question} : QStringList());
        QCOMPARE(areaRows(), expected);
        QCOMPARE(book.text("edTotalArea"), shownAfter);
    }

    // The area is the house's stored figure, not a filter: a figure typed for the house
    // shown is asked about on every road that would drop it (the window closed, Alt+R,
    // another house chosen in the combo or found by the search); «Нет» keeps it, with its
    // house, and Ok then stores it. A cleared area is refused naming the field; nothing
    // typed asks nothing.
    void typedAreaIsInput_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("question");  // empty: none
        const QString closing = QStringLiteral("Изменения в окне не сохранены. Закрыть окно и отказаться от них?");
        const QString anotherHouse =
            QStringLiteral("Общая площадь дома «пр. Мира д. 27» не сохранена. Показать другой дом и отказаться от неё?");
        QTest::newRow("window closed") << "close" << closing;
        QTest::newRow("Alt+R") << "refresh"
                               << "Изменения в окне не сохранены. Показать то, что записано в базе данных, и "
                                  "отказаться от них?";
        QTest::newRow("another house in the combo") << "combo" << anotherHouse;
        QTest::newRow("another house found") << "search" << anotherHouse;
        QTest::newRow("nothing typed, another house") << "untyped" << "";
    }

    void typedAreaIsInput()
    {
        QFETCH(QString, road);
        QFETCH(QString, question);
        TESTDB_EXEC(yearlyRows("0:1000.00"));
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        auto *passport = qobject_cast<PanelZvHouseConstructions *>(book.panel);
        QVERIFY(passport);
        QVERIFY(book.pick("cmbHouse", Mira27));
        QCOMPARE(book.text("edTotalArea"), QStringLiteral("1000,00"));
        const bool typed = road != QLatin1String("untyped");
        if (typed)
            book.type("edTotalArea", "1500");
        const auto goAway = [&] {
            if (road == QLatin1String("close"))
                book.window->close();
            else if (road == QLatin1String("refresh"))
                book.press(Qt::Key_R, Qt::AltModifier);
            else if (road == QLatin1String("search"))
                passport->ContextAddress(QStringLiteral("1"));
            else
                chooseHouse(book, QStringLiteral("ул. Ленина д. 12"));
        };
        const auto shownArea = [&] { return roundNumber(book.text("edTotalArea").replace(',', '.'), 2); };
        {
            DialogAnswerer answerer({QMessageBox::No});
            goAway();
            QCOMPARE(answerer.texts, question.isEmpty() ? QStringList() : QStringList{question});
        }
        if (!typed) {
            QCOMPARE(book.code("cmbHouse"), QStringLiteral("1"));
            return;
        }
        // «Нет»: the house and the figure typed for it stay, and Ok stores it.
        QVERIFY(book.isOpen());
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("3"));
        QCOMPARE(shownArea(), QStringLiteral("1500.00"));
        QCOMPARE(saveArea(book, "1500", {QMessageBox::Yes}), QStringList{Question});
        QCOMPARE(areaRows(), QStringList{yearRow(0, "1500.00")});
        // Emptied, it is refused naming the field; nothing is stored.
        DialogAnswerer answerer;
        book.type("edTotalArea", QString());
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Введите общую площадь дома"});
        QCOMPARE(areaRows(), QStringList{yearRow(0, "1500.00")});
    }

    // Without a house the area belongs to nothing: it takes no keys, whichever road left
    // the window without a house (opened so, or cleared by Esc). The house chosen opens it
    // with its own area. The passport row's own fields typed meanwhile are the new row's:
    // the house chosen keeps them, and closing asks about them.
    void noHouseTakesNoArea_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("opened without a house") << "opened";
        QTest::newRow("Esc after a house") << "esc";
    }

    void noHouseTakesNoArea()
    {
        QFETCH(QString, road);
        TESTDB_EXEC(yearlyRows("0:1000.00"));
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        if (road != QLatin1String("opened")) {
            QVERIFY(chooseHouse(book, Mira27));
            QCOMPARE(book.text("edTotalArea"), QStringLiteral("1000,00"));
            book.press(Qt::Key_Escape);
            QCOMPARE(book.code("cmbHouse"), QString());
        }
        QLineEdit *area = book.lineEditOf("edTotalArea");
        QVERIFY(area);
        QVERIFY(!area->isEnabled());
        QTest::keyClicks(area, "500");
        QCOMPARE(area->text(), QString());
        auto *comment = qobject_cast<PanelZvHouseConstructions *>(book.panel)->edComment;
        comment->setFocus();
        typeText(comment, QStringLiteral("трещина"));
        QVERIFY(chooseHouse(book, Mira27));
        QVERIFY(area->isEnabled());
        QCOMPARE(area->text(), QStringLiteral("1000,00"));
        QCOMPARE(comment->toPlainText(), QStringLiteral("трещина"));
        DialogAnswerer answerer({QMessageBox::No});
        book.window->close();
        QCOMPARE(answerer.texts,
                 QStringList{"Изменения в окне не сохранены. Закрыть окно и отказаться от них?"});
        QVERIFY(book.isOpen());
        QCOMPARE(areaRows(), QStringList{yearRow(0, "1000.00")});
    }

    // «Да» to another house shows its area and leaves the figure typed unstored.
    void typedAreaDroppedForAnotherHouse()
    {
        TESTDB_EXEC(yearlyRows("0:1000.00"));
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Mira27));
        book.type("edTotalArea", "1500");
        DialogAnswerer answerer({QMessageBox::Yes});
        QVERIFY(chooseHouse(book, QStringLiteral("ул. Ленина д. 12")));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(book.code("cmbHouse"), QStringLiteral("1"));
        QCOMPARE(book.text("edTotalArea"), QString());
        QCOMPARE(areaRows(), QStringList{yearRow(0, "1000.00")});
    }

    // Changing the area again and again in one sitting keeps a single row for this year.
    void repeatedChangesKeepOneRow()
    {
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Mira27));
        QCOMPARE(saveArea(book, "100", {}), QStringList());
        for (const QString &typed : {QStringLiteral("120"), QStringLiteral("130"), QStringLiteral("100")})
            QCOMPARE(saveArea(book, typed, {QMessageBox::Yes}), QStringList{Question});
        QCOMPARE(areaRows(), QStringList{yearRow(0, "100.00")});
    }

    // A new year's row carries every yearly column of the newest row over unchanged:
    // texts with quotes and placeholders, dates, whole and decimal numbers.
    void copyCarriesEveryYearlyColumn()
    {
        const QStringList columns = houseAdditionCopyColumns();
        QCOMPARE(columns.size(), 118);
        const QSqlRecord record = QSqlDatabase::database(QStringLiteral("ZV_BASE")).record(QStringLiteral("house_additions"));
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QString &column = columns.at(i);
            QVERIFY2(record.indexOf(column) >= 0, qPrintable(column));
            const QVariant::Type type = record.field(column).type();
            if (column.endsWith(QLatin1String("_date")))
                values << QStringLiteral("'2025-03-%1'").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            else if (type == QVariant::Int || type == QVariant::LongLong)
                values << QString::number(100 + i);
            else if (type == QVariant::Double)
                values << QStringLiteral("%1.25").arg(1000 + i);
            else
                values << QStringLiteral("'Д''А %2 №%1'").arg(i);
        }
        TESTDB_EXEC(QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area, %1) "
                                   "VALUES (10, 3, %2, 1000.00, %3);\n")
                        .arg(columns.join(", "), QString::number(thisYear() - 1), values.join(", ")));

        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Mira27));
        QCOMPARE(saveArea(book, "1100", {QMessageBox::Yes}), QStringList{Question});

        const QString select = QStringLiteral("SELECT %1 FROM house_additions WHERE addition_code = %2")
                                   .arg(columns.join(", "));
        const QString source = RefBook::value(select.arg(10));
        QCOMPARE(RefBook::value(select.arg(11)), source);
        QVERIFY(source.contains(QStringLiteral("Д'А %2 №")));
        QVERIFY(source.contains(QStringLiteral("2025-03-")));
        QCOMPARE(RefBook::rows("SELECT addition_code, house_code, current_year FROM house_additions ORDER BY 1"),
                 (QStringList{QStringLiteral("10|3|%1").arg(thisYear() - 1), QStringLiteral("11|3|%1").arg(thisYear())}));
        QCOMPARE(areaRows(), (QStringList{yearRow(-1, "1000.00"), yearRow(0, "1100.00")}));
    }

    // The year's row is written only while it is as it was when the house was shown: the
    // row shown, this year's row beside a later one shown, or no row of the year. Another
    // user's change of its area, its deletion, or a row of the year added meanwhile keeps
    // what they stored and tells the user; a change of another yearly column does not
    // stop the save, nor the next one.
    void yearRowAnotherUserChanged_data()
    {
        QTest::addColumn<QString>("rows");    // yearly rows of house 3 (keys 10, 11, ...)
        QTest::addColumn<QString>("change");  // user B's statement after A chose the house
        QTest::addColumn<QString>("told");    // what A is told; empty when A's save passes
        QTest::addColumn<QStringList>("expected");
        const int y = 0;
        const QString changed = QStringLiteral("её изменил другой пользователь");
        const QString deleted = QStringLiteral("данные дома удалил другой пользователь");
        QTest::newRow("last year's row shown, B adds this year's")
            << "-1:1000.00"
            << QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                              "VALUES (11, 3, %1, 1200.00)").arg(thisYear())
            << changed << QStringList{yearRow(-1, "1000.00"), yearRow(y, "1200.00")};
        QTest::newRow("no row shown, B adds this year's")
            << QString()
            << QStringLiteral("INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                              "VALUES (11, 3, %1, 1200.00)").arg(thisYear())
            << changed << QStringList{yearRow(y, "1200.00")};
        QTest::newRow("this year's row shown, B changes its area")
            << "0:1000.00" << "UPDATE house_additions SET area = 1200.00 WHERE addition_code = 10" << changed
            << QStringList{yearRow(y, "1200.00")};
        QTest::newRow("a later year shown, B changes this year's area")
            << "1:900.00;0:800.00" << "UPDATE house_additions SET area = 850.00 WHERE addition_code = 11" << changed
            << QStringList{yearRow(1, "900.00"), yearRow(y, "850.00")};
        QTest::newRow("a later year shown, B deletes this year's row")
            << "1:900.00;0:800.00" << "DELETE FROM house_additions WHERE addition_code = 11" << deleted
            << QStringList{yearRow(1, "900.00")};
        QTest::newRow("this year's row shown, B changes another column")
            << "0:1000.00" << "UPDATE house_additions SET flats = 40 WHERE addition_code = 10" << QString()
            << QStringList{yearRow(y, "1300.00")};
        QTest::newRow("last year's row shown, B changes another column")
            << "-1:1000.00" << "UPDATE house_additions SET flats = 40 WHERE addition_code = 10" << QString()
            << QStringList{yearRow(-1, "1000.00"), yearRow(y, "1300.00")};
        QTest::newRow("a later year shown, B changes another column of this year's")
            << "1:900.00;0:800.00" << "UPDATE house_additions SET flats = 40 WHERE addition_code = 11" << QString()
            << QStringList{yearRow(1, "900.00"), yearRow(y, "1300.00")};
    }

    void yearRowAnotherUserChanged()
    {
        QFETCH(QString, rows);
        QFETCH(QString, change);
        QFETCH(QString, told);
        QFETCH(QStringList, expected);
        TESTDB_EXEC(yearlyRows(rows));
        RefBook book(makeWindow<DlgZvHouseConstructions>);
        QVERIFY(book.pick("cmbHouse", Mira27));

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery userB(peer);
        QVERIFY2(userB.exec(change), qPrintable(change));

        QString texts;
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            book.type("edTotalArea", "1100");
            book.save();
            texts = answerer.texts.join('\n');
        }
        if (!told.isEmpty()) {
            QVERIFY2(texts.contains(told), qPrintable(texts));
            QCOMPARE(book.text("edTotalArea"), QStringLiteral("1100"));
            QCOMPARE(areaRows(), expected);
            return;
        }
        QVERIFY2(!texts.contains(QStringLiteral("другой пользователь")), qPrintable(texts));
        // A's second save passes too.
        QCOMPARE(saveArea(book, "1300", {QMessageBox::Yes}), QStringList{Question});
        QCOMPARE(areaRows(), expected);
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestHouseArea)
#include "tst_db_housearea.moc"
