// Initials, the gender guess, the split of a full name and the salutation of a letter.
#include "personnames.h"

#include <QtTest>

// Checks the functions that take a personal name apart and put it together again: initials before
// or after the last name, the gender as 1 for a man or 2 for a woman, the three parts of a full
// name, and the greeting built from them. Rows from the _data slots feed the test slots of the
// same name. The tests share no state, so they can run alone or in any order.
class TestPersonNames : public QObject
{
    Q_OBJECT
private slots:
    // Each row carries two expected texts, one for each order of initials and last name.
    void initials_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("patronymic");
        QTest::addColumn<QString>("initialsFirst");
        QTest::addColumn<QString>("lastNameFirst");
        QTest::newRow("full") << "Петров" << "Иван" << "Иванович" << "И. И. Петров" << "Петров И. И.";
        QTest::newRow("no patronymic") << "Петров" << "Иван" << "" << "И. Петров" << "Петров И.";
        // A missing first name leaves no gap: the patronymic's initial moves to the front.
        QTest::newRow("no first name") << "Петров" << "" << "Сергеевич" << "С. Петров" << "Петров С.";
        QTest::newRow("last name only") << "Петров" << "" << "" << "Петров" << "Петров";
        // The blank between initials and last name stays even when the last name is empty, at the
        // end of one form and at the start of the other.
        QTest::newRow("no last name") << "" << "Анна" << "Ивановна" << "А. И. " << " А. И.";
    }

    void initials()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, firstName);
        QFETCH(QString, patronymic);
        QFETCH(QString, initialsFirst);
        QFETCH(QString, lastNameFirst);
        QCOMPARE(initialsAndLastName(lastName, firstName, patronymic), initialsFirst);
        QCOMPARE(lastNameAndInitials(lastName, firstName, patronymic), lastNameFirst);
    }

    void gender_data()
    {
        QTest::addColumn<QString>("patronymic");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("expected");
        // The last letter of the patronymic decides, so the male last name has no say here.
        QTest::newRow("female patronymic") << "Ивановна" << "Петров" << 0 << 2;
        QTest::newRow("male patronymic") << "Иванович" << "Петрова" << 0 << 1;
        // A single letter says nothing about gender, so the ending of the last name is used
        // instead.
        QTest::newRow("initial, female last name") << "И" << "Петрова" << 0 << 2;
        QTest::newRow("initial, male last name") << "И" << "Петров" << 0 << 1;
        // Only a lower-case "а" counts as the female ending, so a name in capitals comes out as 1.
        QTest::newRow("capitals") << "ИВАНОВНА" << "" << 0 << 1;
        // The Latin "a" is U+0061 and the Cyrillic one U+0430; they look alike but do not match.
        QTest::newRow("latin a") << "Ivanovna" << "" << 0 << 1;
        // An empty patronymic gives 1 without a look at the last name, unlike a one-letter one.
        QTest::newRow("empty patronymic") << "" << "Петрова" << 0 << 1;
        QTest::newRow("hint female wins") << "Иванович" << "Петров" << 2 << 2;
        QTest::newRow("hint male wins") << "Ивановна" << "Петрова" << 1 << 1;
        // Hints other than 1 and 2 are not binding, so the patronymic decides as with hint 0.
        QTest::newRow("other hint") << "Ивановна" << "" << 7 << 2;
    }

    void gender()
    {
        QFETCH(QString, patronymic);
        QFETCH(QString, lastName);
        QFETCH(int, hint);
        QFETCH(int, expected);
        QCOMPARE(guessGender(patronymic, lastName, hint), expected);
    }

    void fullNameSplit_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("patronymic");
        QTest::newRow("three words") << "Петров Иван Сергеевич" << "Петров" << "Иван" << "Сергеевич";
        // Dot and blank each separate, so "И. И." has an empty part between them. That part
        // becomes the patronymic, and the second "И" lands in fourth place and is dropped.
        QTest::newRow("initials with blank") << "Петров И. И." << "Петров" << "И" << "";
        QTest::newRow("initials without blank") << "Петров И.И." << "Петров" << "И" << "И";
        QTest::newRow("comma") << "Петров,Иван" << "Петров" << "Иван" << "";
        // A fourth part is joined to the patronymic only when it is "оглы", in either letter case;
        // the row with "младший" shows another word being ignored.
        QTest::newRow("ogly") << "Алиев Гасан Мамед оглы" << "Алиев" << "Гасан" << "Мамед оглы";
        QTest::newRow("ogly capital, dot") << "Алиев Гасан Мамед Оглы." << "Алиев" << "Гасан" << "Мамед Оглы";
        QTest::newRow("other fourth part") << "Петров Иван Сергеевич младший" << "Петров" << "Иван" << "Сергеевич";
        QTest::newRow("last name only") << "Петров" << "Петров" << "" << "";
    }

    void fullNameSplit()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, lastName);
        QFETCH(QString, firstName);
        QFETCH(QString, patronymic);
        // Starting from "x" reveals a part that splitFullName fails to write, which an empty start
        // value would hide.
        QString gotLast = "x", gotFirst = "x", gotPatronymic = "x";
        splitFullName(fullName, &gotLast, &gotFirst, &gotPatronymic);
        QCOMPARE(gotLast, lastName);
        QCOMPARE(gotFirst, firstName);
        QCOMPARE(gotPatronymic, patronymic);
    }

    // QCOMPARE treats a null and an empty QString as equal, so isNull is needed to tell that the
    // old values were replaced by null ones.
    void emptyFullNameLeavesNullParts()
    {
        QString last = "x", first = "x", patronymic = "x";
        splitFullName(QString(), &last, &first, &patronymic);
        QVERIFY(last.isNull());
        QVERIFY(first.isNull());
        QVERIFY(patronymic.isNull());
    }

    void salutations_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("hint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("man, names") << "Петров Иван Сергеевич" << 2 << 0 << "Уважаемый Иван Сергеевич!";
        QTest::newRow("woman, names") << "Петрова Анна Ивановна" << 2 << 0 << "Уважаемая Анна Ивановна!";
        // Bare initials are not enough for a greeting by name, so it falls back to "господин" and
        // the last name.
        QTest::newRow("man, initials") << "Петров И.С." << 2 << 0 << "Уважаемый господин Петров!";
        QTest::newRow("woman, initials") << "Петрова И.И." << 2 << 0 << "Уважаемая госпожа Петрова!";
        // Without patronymic or hint the guess is male, whatever the last name ends in; hint 2 in
        // the next row changes that.
        QTest::newRow("last name only") << "Петрова" << 2 << 0 << "Уважаемый господин Петрова!";
        QTest::newRow("last name, hint") << "Петрова" << 2 << 2 << "Уважаемая госпожа Петрова!";
        QTest::newRow("first name, no patronymic") << "Петров Иван" << 2 << 0 << "Уважаемый господин Петров!";
        // The leading blank makes the first part empty, so Иван and Сергеевич still land in their
        // own places.
        QTest::newRow("no last name") << " Иван Сергеевич" << 2 << 0 << "Уважаемый Иван Сергеевич!";
        QTest::newRow("ogly") << "Алиев Гасан Мамед оглы" << 2 << 0 << "Уважаемый Гасан Мамед оглы!";
        // The text is not empty but all its parts are, which gives the greeting to a group; a
        // truly empty name gives no text.
        QTest::newRow("only dots") << "..." << 2 << 0 << "Уважаемые Господа!";
        QTest::newRow("only dots, kind 1") << "..." << 1 << 0 << "";
        // Kind 1 yields only the short form of address in the dative, without the name.
        QTest::newRow("kind 1 man") << "Петров Иван Сергеевич" << 1 << 0 << "г-ну";
        QTest::newRow("kind 1 woman") << "Петрова Анна Ивановна" << 1 << 0 << "г-же";
        QTest::newRow("kind 3") << "Петров Иван Сергеевич" << 3 << 0 << "";
        QTest::newRow("empty, kind 1") << "" << 1 << 0 << "";
        QTest::newRow("empty, kind 2") << "" << 2 << 0 << "";
    }

    void salutations()
    {
        QFETCH(QString, fullName);
        QFETCH(int, kind);
        QFETCH(int, hint);
        QFETCH(QString, expected);
        QCOMPARE(salutationText(fullName, kind, hint), expected);
    }
};

QTEST_GUILESS_MAIN(TestPersonNames)
#include "tst_personnames.moc"
