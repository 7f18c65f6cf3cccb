// The books of the menu «Справочники», each on the demo, through every road that moves its
// record or closes its window: a click on another row of its list, Down in its list's combo,
// the beginning of another name typed into that combo and Tab, Esc, Alt+К (Alt+R on the
// Russian layout) and the window's close. With nothing typed (an address dialog opened and left
// by "Ok" or Esc with nothing changed in it is nothing typed) no road asks: the other record
// is shown, Esc clears the form (and the window then closes without a word), Alt+К keeps the
// record chosen. With input typed or marked in any part of the form, each road asks once,
// "Нет" preselected: "Нет" leaves the list, the record and the input as they were; "Да" does
// what the road does (tst_db_bookroadstyped); Ok after "Нет" stores the record shown. Alt+D over
// typed input: "Нет" keeps the record and the input.
#include "bookroads.h"

using namespace BookRoads;
using namespace RefBookTest;


class TestBookRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KLADR_LOAD_DEMO(kladrTables); }

    void init() { BOOK_ROADS_OPEN(); }

    void cleanup() { AddressTest::closeDialogsAndDatabase(); }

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
        leaveAddressDialogsUnchanged(on.panel);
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

    void okAfterYesStoresNothingOfTheRecordLeft_data()
    {
        QTest::addColumn<int>("book");
        for (int i = 0; i < bookCases().size(); ++i)
            QTest::newRow(bookCases().at(i).name) << i;
    }

    // Input in a part of the record shown (each part in turn), another record clicked, "Да":
    // Ok on the other record, nothing typed into it, stores nothing different: nothing of the
    // record left is carried into the other one's rows (its address, its document, its mark).
    void okAfterYesStoresNothingOfTheRecordLeft()
    {
        QFETCH(int, book);
        const BookCase &c = bookCases().at(book);
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        QStringList tables{QStringLiteral("Addresses"), QStringLiteral("Identity_Cards"),
                           QStringLiteral("house_additions"), QStringLiteral("zv_contractors")};
        tables << (c.table.isEmpty() ? QStringLiteral("zv_index_price") : c.table);
        const auto snapshot = [&tables] {
            QStringList rows;
            for (const QString &table : qAsConst(tables))
                rows << table << TestDb::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            return rows;
        };
        const QStringList before = snapshot();
        Book on(c);
        QStringList faults;
        QSet<QString> tried;
        for (bool more = true; more;) {
            more = false;
            QVERIFY(on.open());
            for (const Part &input : formParts(on.panel)) {
                if (tried.contains(input.name))
                    continue;
                tried.insert(input.name);
                const QString shown = input.value();
                {
                    DialogAnswerer others({QMessageBox::No, QMessageBox::No});
                    input.change();
                }
                const QString to = on.target(Road::Click);
                if (input.value() == shown || on.shown() != c.key || to.isEmpty()) {
                    more = true;
                    break;
                }
                const Questions dropped = answering([&] { on.take(Road::Click, input.focus, to); }, true);
                DialogAnswerer answerer;
                QTest::mouseClick(on.panel->pbOk, Qt::LeftButton);
                QApplication::processEvents();
                const QStringList after = snapshot();
                if (dropped.texts.size() != 1 || on.shown() != QString() || !answerer.texts.isEmpty()
                    || after != before)
                    faults << QStringLiteral("%1: %2 question(s), the form on «%3», told «%4»%5")
                                  .arg(input.name)
                                  .arg(dropped.texts.size())
                                  .arg(on.shown(), answerer.texts.join(QLatin1Char('|')),
                                       after != before ? QStringLiteral(", rows changed") : QString());
                more = true;
                break;
            }
        }
        QVERIFY2(!tried.isEmpty(), "no input to type into");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void refusedDateKeepsTheRecord_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("field");
        for (int i = 0; i < bookCases().size(); ++i) {
            const QString name = QString::fromLatin1(bookCases().at(i).name);
            if (name == QLatin1String("persons"))
                QTest::newRow("persons, birth date") << i << "edBirthDate";
            if (name == QLatin1String("coefficients"))
                QTest::newRow("coefficients, start date") << i << "edStartDate";
        }
    }

    // A date that does not exist typed, another row clicked: asked (or told of the date), and
    // "Нет" leaves the record shown with the date as typed; nothing is stored.
    void refusedDateKeepsTheRecord()
    {
        QFETCH(int, book);
        QFETCH(QString, field);
        const BookCase &c = bookCases().at(book);
        if (!c.setup.isEmpty())
            QVERIFY(TestDb::exec(c.setup + QStringLiteral(";\n")));
        Book on(c);
        QVERIFY(on.open());
        QWidget *holder = on.panel->findChild<QWidget *>(field);
        QVERIFY(holder);
        QLineEdit *date = qobject_cast<QLineEdit *>(holder);
        if (!date)
            date = holder->findChild<QLineEdit *>();
        QVERIFY(date);
        const QStringList stored = TestDb::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(c.table));
        RefBookTest::RefBook::type(date, QStringLiteral("31.02.2025"));
        const QString to = on.target(Road::Click);
        const Questions told = answering([&] { on.take(Road::Click, date, to); }, false);
        QVERIFY2(!told.texts.isEmpty(), "nothing told");
        QCOMPARE(on.state(), c.key);
        QCOMPARE(date->text(), QStringLiteral("31.02.2025"));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(c.table)), stored);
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

};

VELMORA_TEST_MAIN(TestBookRoads)
#include "tst_db_bookroads.moc"
