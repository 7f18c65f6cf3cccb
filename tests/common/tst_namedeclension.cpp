// Declension of Russian personal names into the grammatical cases.
#include "namedeclension.h"

#include <QtTest>

// Checks the declension functions at two levels: whole names through declineFullName and
// declineNameParts, and single words through applyEndingRules with one chosen table. The rule
// tables are globals shared by the tests, so initTestCase fills them before the first test runs.
// Qt Test pairs each slot with the slot of the same name ending in _data: the data slot builds
// rows, then the test slot runs once per row. The last tests need no rows and cover a letter
// outside the pattern, empty name parts and the shape of the tables.
class TestNameDeclension : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initDeclensionRules(); }

    // Values are streamed in the order of the addColumn calls, and their types must match the
    // columns. String literals are read as UTF-8, so the file has to stay in that encoding.
    void fullNames_data()
    {
        QTest::addColumn<QString>("fullName");
        // Cases 2 to 6 decline the name; the rows with 0, 1 and 7 get their input back.
        QTest::addColumn<int>("grammaticalCase");
        // 0 leaves the gender to the name itself, 1 forces male endings and 2 female ones.
        QTest::addColumn<int>("hint");
        // 1 writes all three parts, 2 the last name and then initials, 3 the initials first; 4
        // returns the name as given.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        // A man in every case.
        QTest::newRow("man 2") << "Петров Иван Сергеевич" << 2 << 0 << 1 << "Петрова Ивана Сергеевича";
        QTest::newRow("man 3") << "Петров Иван Сергеевич" << 3 << 0 << 1 << "Петрову Ивану Сергеевичу";
        // For a man case 4 has the same forms as case 2; for a woman they differ (Петрову against
        // Петровой), so both need rows.
        QTest::newRow("man 4") << "Петров Иван Сергеевич" << 4 << 0 << 1 << "Петрова Ивана Сергеевича";
        QTest::newRow("man 5") << "Петров Иван Сергеевич" << 5 << 0 << 1 << "Петровым Иваном Сергеевичем";
        QTest::newRow("man 6") << "Петров Иван Сергеевич" << 6 << 0 << 1 << "Петрове Иване Сергеевиче";
        // A woman in every case and the three formats.
        QTest::newRow("woman 2") << "Петрова Анна Ивановна" << 2 << 0 << 1 << "Петровой Анны Ивановны";
        QTest::newRow("woman 3") << "Петрова Анна Ивановна" << 3 << 0 << 1 << "Петровой Анне Ивановне";
        QTest::newRow("woman 4") << "Петрова Анна Ивановна" << 4 << 0 << 1 << "Петрову Анну Ивановну";
        QTest::newRow("woman 5") << "Петрова Анна Ивановна" << 5 << 0 << 1 << "Петровой Анной Ивановной";
        QTest::newRow("woman 6") << "Петрова Анна Ивановна" << 6 << 0 << 1 << "Петровой Анне Ивановне";
        // Only the last name shows the case here, since an initial has no ending to change.
        QTest::newRow("woman 3 format 2") << "Петрова Анна Ивановна" << 3 << 0 << 2 << "Петровой А. И.";
        QTest::newRow("woman 3 format 3") << "Петрова Анна Ивановна" << 3 << 0 << 3 << "А. И. Петровой";
        QTest::newRow("adjective woman 4") << "Толстая Мария Петровна" << 4 << 0 << 1 << "Толстую Марию Петровну";
        // Special first names and last-name endings.
        QTest::newRow("Лев") << "Толстой Лев Николаевич" << 2 << 0 << 1 << "Толстого Льва Николаевича";
        // Павел loses its "е" before the ending: Павлу, not Павелу.
        QTest::newRow("Павел") << "Жуков Павел Ильич" << 3 << 0 << 1 << "Жукову Павлу Ильичу";
        QTest::newRow("Илья unchanged") << "Зубок Илья Ильич" << 2 << 0 << 1 << "Зубка Илья Ильича";
        QTest::newRow("-ых kept") << "Черных Пётр Ильич" << 5 << 0 << 1 << "Черных Пётром Ильичем";
        QTest::newRow("-ых woman kept") << "Черных Ольга Ивановна" << 3 << 0 << 1 << "Черных Ольге Ивановне";
        // The fourth word belongs to the patronymic. That pair keeps its endings and only gets
        // capitals, while the last and first names decline as usual.
        QTest::newRow("ogly") << "Алиев Гасан Мамед оглы" << 3 << 0 << 1 << "Алиеву Гасану Мамед Оглы";
        // The two-word patronymic gives one initial, from "Мамед"; "оглы" adds none.
        QTest::newRow("ogly format 2") << "Алиев Гасан Мамед оглы" << 5 << 0 << 2 << "Алиевым Г. М.";
        // Letter case of the input does not matter; hyphenated parts stay lower case.
        QTest::newRow("capitals") << "ИВАНОВ ИВАН ИВАНОВИЧ" << 2 << 0 << 1 << "Иванова Ивана Ивановича";
        QTest::newRow("hyphenated") << "Петров-Водкин Кузьма Сергеевич" << 2 << 0 << 1
                                    << "Петров-водкина Кузьмы Сергеевича";
        // Initials are only capitalised; a one-letter patronymic sends the gender
        // test to the last name.
        QTest::newRow("initials man") << "Петров И.С." << 3 << 0 << 1 << "Петрову И С";
        // Format 2 puts the dots back that splitting removed; format 1 in the row above leaves the
        // bare letters. "Петров" does not end in "а", so the male ending gives Петрову.
        QTest::newRow("initials man format 2") << "Петров И.С." << 3 << 0 << 2 << "Петрову И. С.";
        // "Петрова" ends in "а", so the one-letter patronymic leads to the female ending -ой.
        QTest::newRow("initials woman") << "Петрова И.С." << 3 << 0 << 3 << "И. С. Петровой";
        // No patronymic: the gender comes from the hint alone.
        QTest::newRow("no patronymic, no hint") << "Сидорова Мария" << 2 << 0 << 1 << "Сидоровы Марии ";
        // Hint 2 selects the female ending -ой, where the row above without a hint gets -ы. The
        // blank at the end is the separator before the empty patronymic.
        QTest::newRow("no patronymic, hint 2") << "Сидорова Мария" << 2 << 2 << 1 << "Сидоровой Марии ";
        QTest::newRow("hint 1 over patronymic") << "Петрова Анна Ивановна" << 2 << 1 << 1 << "Петровы Анны Ивановнаа";
        // Cases and formats that do not decline.
        QTest::newRow("case 1") << "ПЕТРОВ иван Сергеевич" << 1 << 0 << 2 << "ПЕТРОВ иван Сергеевич";
        QTest::newRow("case 0") << "Петров Иван Сергеевич" << 0 << 0 << 1 << "Петров Иван Сергеевич";
        // The case is decisive before the format: format 3 would put initials first, yet case 7
        // returns the full name untouched.
        QTest::newRow("case 7") << "Петров Иван Сергеевич" << 7 << 0 << 3 << "Петров Иван Сергеевич";
        // Even the capitals are left alone, although case 2 would otherwise decline the name.
        QTest::newRow("format 4") << "петров иван сергеевич" << 2 << 0 << 4 << "петров иван сергеевич";
        // An empty name gives an empty result, not the two separators that format 1 puts between
        // empty parts.
        QTest::newRow("empty") << "" << 2 << 0 << 1 << "";
    }

    // The names and types in QFETCH must equal those of the columns. The comparison is exact, so
    // blanks at the end of a result count too.
    void fullNames()
    {
        QFETCH(QString, fullName);
        QFETCH(int, grammaticalCase);
        QFETCH(int, hint);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(declineFullName(fullName, grammaticalCase, hint, format), expected);
    }

    // The first column names a rule table and must be one of the keys of the map in words(). Input
    // words are lower case, and the result starts with a capital.
    void words_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("grammaticalCase");
        QTest::addColumn<QString>("expected");
        // This word ends in both -чий and -ий. The special rule has to win, because the general
        // one gives -ого and -ому, as in Вишневскому.
        QTest::newRow("-чий before -ий") << "maleLast" << "горячий" << 2 << "Горячего";
        QTest::newRow("-чий case 5") << "maleLast" << "горячий" << 5 << "Горячим";
        QTest::newRow("-щий case 6") << "maleLast" << "тощий" << 6 << "Тощем";
        QTest::newRow("-ей") << "maleLast" << "гордей" << 2 << "Гордея";
        QTest::newRow("-ой") << "maleLast" << "толстой" << 2 << "Толстого";
        QTest::newRow("-ий") << "maleLast" << "вишневский" << 3 << "Вишневскому";
        QTest::newRow("-ый") << "maleLast" << "белый" << 5 << "Белым";
        // Case 5 separates -ян from -ин: Иваняном takes -ом, but Ильиным in the next row takes
        // -ым.
        QTest::newRow("-ян") << "maleLast" << "иванян" << 5 << "Иваняном";
        QTest::newRow("-ин") << "maleLast" << "ильин" << 5 << "Ильиным";
        QTest::newRow("-ач") << "maleLast" << "ткач" << 5 << "Ткачем";
        QTest::newRow("-ук") << "maleLast" << "шевчук" << 2 << "Шевчука";
        QTest::newRow("-ок") << "maleLast" << "зубок" << 6 << "Зубке";
        // The "ё" turns into "ь" before the ending, королёк to Корольком, whereas -ок simply drops
        // its vowel: зубок to Зубке.
        QTest::newRow("-ёк") << "maleLast" << "королёк" << 5 << "Корольком";
        QTest::newRow("-ь") << "maleLast" << "гусь" << 3 << "Гусю";
        QTest::newRow("-да") << "maleLast" << "сковорода" << 4 << "Сковороду";
        // After "ч" the ending is "и", not the "ы" that другие words in -а such as Никиты take.
        QTest::newRow("-ча") << "maleLast" << "гребенча" << 2 << "Гребенчи";
        QTest::newRow("-ко kept") << "maleLast" << "бондаренко" << 3 << "Бондаренко";
        QTest::newRow("-ая") << "femaleLast" << "толстая" << 4 << "Толстую";
        QTest::newRow("woman -ова") << "femaleLast" << "петрова" << 5 << "Петровой";
        // The female table has no rule for this ending, so the word is only capitalised; the male
        // table turns the same word into Шевчука.
        QTest::newRow("woman -ук kept") << "femaleLast" << "шевчук" << 2 << "Шевчук";
        QTest::newRow("-ей first") << "maleFirst" << "андрей" << 2 << "Андрея";
        QTest::newRow("-рь first") << "maleFirst" << "игорь" << 5 << "Игорем";
        QTest::newRow("-та first") << "maleFirst" << "никита" << 2 << "Никиты";
        QTest::newRow("-ка first") << "maleFirst" << "лука" << 2 << "Луки";
        QTest::newRow("-ня first") << "maleFirst" << "ваня" << 5 << "Ваней";
        // Words in -ия take -ии in case 3, unlike Наталья below, which becomes Наталье.
        QTest::newRow("-ия first") << "maleFirst" << "гордия" << 3 << "Гордии";
        QTest::newRow("Илья") << "maleFirst" << "илья" << 2 << "Илья";
        QTest::newRow("Ольга 2") << "femaleFirst" << "ольга" << 2 << "Ольги";
        QTest::newRow("Ольга 3") << "femaleFirst" << "ольга" << 3 << "Ольге";
        QTest::newRow("Любовь 5") << "femaleFirst" << "любовь" << 5 << "Любовью";
        // Case 4 equals the base form, while case 5 in the row above adds "ю" after the soft sign.
        QTest::newRow("Любовь 4") << "femaleFirst" << "любовь" << 4 << "Любовь";
        QTest::newRow("Мария 3") << "femaleFirst" << "мария" << 3 << "Марии";
        QTest::newRow("Наталья 3") << "femaleFirst" << "наталья" << 3 << "Наталье";
        QTest::newRow("Ирина 2") << "femaleFirst" << "ирина" << 2 << "Ирины";
        QTest::newRow("male patronymic") << "malePatronymic" << "сергеевич" << 5 << "Сергеевичем";
        QTest::newRow("female patronymic") << "femalePatronymic" << "ивановна" << 4 << "Ивановну";
        QTest::newRow("one letter") << "maleFirst" << "и" << 2 << "И";
        QTest::newRow("empty") << "maleFirst" << "" << 2 << "";
        // At this level an unknown case still capitalises the word, unlike declineFullName, which
        // returns its input unchanged.
        QTest::newRow("case 7 only capitalises") << "maleLast" << "петров" << 7 << "Петров";
    }

    void words()
    {
        QFETCH(QString, table);
        QFETCH(QString, word);
        QFETCH(int, grammaticalCase);
        QFETCH(QString, expected);
        // Pointers to the global tables, so the lookup sees the rules that initTestCase filled in.
        const QMap<QString, const DeclensionRules *> tables{
            {"maleLast", &maleLastNameRules},       {"femaleLast", &femaleLastNameRules},
            {"maleFirst", &maleFirstNameRules},     {"femaleFirst", &femaleFirstNameRules},
            {"malePatronymic", &malePatronymicRules}, {"femalePatronymic", &femalePatronymicRules}};
        // QMap::value gives a null pointer for an unknown key, and it is dereferenced here, so a
        // new table name in the rows needs an entry in the map as well.
        QCOMPARE(applyEndingRules(word, *tables.value(table), grammaticalCase), expected);
    }

    // In Unicode "а" to "я" is U+0430 to U+044F, and "ё" is U+0451, outside that range.
    void patronymicEndingInYo()
    {
        // "[а-я]" does not cover "ё": such a word keeps its form.
        QCOMPARE(applyEndingRules(QStringLiteral("тестё"), malePatronymicRules, 2),
                 QStringLiteral("Тестё"));
    }

    void partsKeepEmptyPlaces()
    {
        // Format 1 keeps both separators even when the parts after them are empty, hence two
        // blanks at the end.
        QCOMPARE(declineNameParts("Петров", "", "", 2, 0, 1), QStringLiteral("Петрова  "));
        QCOMPARE(declineNameParts("", "Иван", "", 3, 0, 1), QStringLiteral(" Ивану "));
        // Format 3 adds nothing for an empty first name or patronymic, so no stray dot or blank
        // remains.
        QCOMPARE(declineNameParts("Петров", "", "", 2, 0, 3), QStringLiteral("Петрова"));
    }

    void tablesAreFilledOnce()
    {
        // This is the second call after initTestCase. If it appended the rules again, the first
        // table would hold 28 entries instead of 14.
        initDeclensionRules();
        QCOMPARE(maleLastNameRules.size(), 14);
        QCOMPARE(femaleLastNameRules.size(), 2);
        QCOMPARE(maleFirstNameRules.size(), 8);
        QCOMPARE(femaleFirstNameRules.size(), 5);
        QCOMPARE(malePatronymicRules.size(), 1);
        QCOMPARE(femalePatronymicRules.size(), 1);
        for (const DeclensionRules *table : {&maleLastNameRules, &femaleLastNameRules,
                                             &maleFirstNameRules, &femaleFirstNameRules,
                                             &malePatronymicRules, &femalePatronymicRules}) {
            // Five endings match the five declining cases, 2 to 6, so a new rule has to supply all
            // of them.
            for (const DeclensionRule &rule : *table)
                QCOMPARE(rule.endings.size(), 5);
        }
    }
};

// Supplies a main without a GUI application. The .moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNameDeclension)
#include "tst_namedeclension.moc"
