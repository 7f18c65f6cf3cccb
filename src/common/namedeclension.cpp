/*
 * Declines a Russian last name, first name and patronymic by matching word endings against six
 * tables, one per name part and sex. declineFullName splits and cleans a full name and hands the
 * parts to declineNameParts, which lowers their case, lets guessGender choose the male or female
 * tables, and joins the declined parts in the wanted format. The tables are shared globals that
 * stay empty until initDeclensionRules runs; declineNameParts sees to that, but applyEndingRules
 * does not, and with an empty table it merely capitalises.
 */
#include "namedeclension.h"

#include "personnames.h"

#include <QRegularExpression>

DeclensionRules maleLastNameRules;
DeclensionRules femaleLastNameRules;
DeclensionRules maleFirstNameRules;
DeclensionRules femaleFirstNameRules;
DeclensionRules malePatronymicRules;
DeclensionRules femalePatronymicRules;

namespace {

// A rule from its pattern, lengths and the five endings separated by blanks
// ("-" for an empty ending).
DeclensionRule rule(const char *pattern, int matchLength, int cutLength, const char *endings)
{
    DeclensionRule result;
    result.pattern = QString::fromUtf8(pattern);
    result.matchLength = matchLength;
    result.cutLength = cutLength;
    const QStringList words = QString::fromUtf8(endings).split(QLatin1Char(' '));
    for (const QString &word : words)
        result.endings << (word == QLatin1String("-") ? QString() : word);
    return result;
}

QString capitalised(const QString &word)
{
    if (word.isEmpty())
        return word;
    return word.at(0).toUpper() + word.mid(1);
}

const QString oglyParticle = QStringLiteral("оглы");

// "мамед оглы" is written "Мамед Оглы" and not declined.
bool isOglyPatronymic(const QString &patronymic)
{
    // Compares in lower case only, so the caller must have lowered the patronymic first.
    return patronymic.endsWith(oglyParticle);
}

QString writeOglyPatronymic(const QString &patronymic)
{
    QString result = capitalised(patronymic);
    // The particle's first letter is found by counting back from the end: "мамед оглы" has 10
    // characters, 10 - 4 = 6, and the letter at index 6 is raised. The text must therefore end
    // with the particle.
    const int particle = result.size() - oglyParticle.size();
    result[particle] = result.at(particle).toUpper();
    return result;
}

QString declinePatronymic(const QString &patronymic, const DeclensionRules &rules,
                          int grammaticalCase)
{
    if (isOglyPatronymic(patronymic))
        return writeOglyPatronymic(patronymic);
    return applyEndingRules(patronymic, rules, grammaticalCase);
}

} // namespace

void initDeclensionRules()
{
    // Order matters where patterns overlap. The rule for "х" after a vowel has empty endings and
    // stands before the general vowel and consonant rule, which would otherwise turn "черных" into
    // "Черныха". In the same way "[чшщ]ий" and "ей" must come before the wider rule for "й".
    maleLastNameRules = DeclensionRules{
        rule("[чшщ]ий", 3, 2, "его ему его им ем"),
        rule("ей", 2, 1, "я ю я ем е"),
        rule("[ая]н", 2, 0, "а у а ом е"),
        rule("[аяеэоёуюи]й", 2, 2, "ого ому ого им ом"),
        rule("[аяеэоёуюиы]х", 2, 0, "- - - - -"),
        rule("[аяеэоёуюиы]ч", 2, 0, "а у а ем е"),
        rule("[аяеэуюиы]к", 2, 0, "а у а ом е"),
        rule("[бвгджзклмнпрстфхцчшщ]ь", 2, 1, "я ю я ем е"),
        rule("[бвгджзлмнпрстфхцшщ]а", 2, 1, "ы е у ой е"),
        rule("[еэоёуюиы][бвгджзлмнпрстфхцшщ]", 2, 0, "а у а ым е"),
        rule("ок", 2, 2, "ка ку ка ком ке"),
        rule("ча", 2, 1, "и е у ей е"),
        rule("ый", 2, 2, "ого ому ого ым ом"),
        rule("ёк", 2, 2, "ька ьку ька ьком ьке")};
    // A woman's last name ending in a consonant matches neither rule and stays undeclined.
    femaleLastNameRules = DeclensionRules{
        rule("[бвгджзлмнпрстфхцшщ]а", 2, 1, "ой ой у ой ой"),
        rule("ая", 2, 2, "ой ой ую ой ой")};
    maleFirstNameRules = DeclensionRules{
        rule("[аяеэоёуюиы][бвгджзклмнпрстфхчцшщ]", 2, 0, "а у а ом е"),
        rule("[аяеэоёуюиы]й", 2, 1, "я ю я ем е"),
        rule("[бвгджзклмнпрстфхчцшщ]ь", 2, 1, "я ю я ем е"),
        rule("[бвгджзклмнпрстфхчцшщ]я", 2, 1, "и е ю ей е"),
        rule("[бвгджзклмнпрстфхчцшщь][бвгджзклмнпрстфхчцшщ]", 2, 0, "а у а ом е"),
        rule("[бвгджзлмнпрстфхчцшщ]а", 2, 1, "ы е у ой е"),
        rule("ия", 2, 1, "и и ю ей и"),
        rule("ка", 2, 1, "и е у ой е")};
    // "га" must precede the general rule for "а", whose class also holds "г" and would give
    // "Ольгы" instead of "Ольги".
    femaleFirstNameRules = DeclensionRules{
        rule("га", 2, 1, "и е у ой е"),
        rule("[бвгджзклмнпрстфхчцшщ]а", 2, 1, "ы е у ой е"),
        rule("[бвгджзклмнпрстфхчцшщ]ь", 2, 1, "и и ь ью и"),
        rule("[бвгджзклмнпрстфхчцшщь]я", 2, 1, "и е ю ей е"),
        rule("ия", 2, 1, "и и ю ей и")};
    // One rule serves each sex: the male ending is added to the whole word ("сергеевич",
    // "Сергеевича"), the female one replaces the last letter ("сергеевна", "Сергеевны").
    malePatronymicRules = DeclensionRules{rule("[а-я]", 1, 0, "а у а ем е")};
    femalePatronymicRules = DeclensionRules{rule("[а-я]", 1, 1, "ы е у ой е")};
}

QString applyEndingRules(const QString &word, const DeclensionRules &rules, int grammaticalCase)
{
    if (word.isEmpty())
        return word;
    QString result = word;
    // A single letter is left alone as an initial; without the length check the patronymic rule
    // would turn "с" into "Са".
    if (word.size() >= 2 && grammaticalCase >= GenitiveCase
        && grammaticalCase <= PrepositionalCase) {
        for (const DeclensionRule &candidate : rules) {
            const QRegularExpression pattern(candidate.pattern);
            // The pattern has no anchor: it is tied to the word's end because it sees just the
            // last matchLength characters.
            if (!pattern.match(word.right(candidate.matchLength)).hasMatch())
                continue;
            // For "петров" in the dative the "ов" ending matches, nothing is cut, and index 3 - 2
            // = 1 picks "у": "Петрову".
            result = word.left(word.size() - candidate.cutLength)
                     + candidate.endings.value(grammaticalCase - GenitiveCase);
            break;
        }
    }
    return capitalised(result);
}

QString declineNameParts(const QString &lastName, const QString &firstName,
                         const QString &patronymic, int grammaticalCase, int genderHint,
                         int format)
{
    // Built from the arguments before their case is lowered, so the fallback keeps the caller's
    // spelling.
    const QString undeclined =
        QStringLiteral("%1 %2 %3").arg(lastName, firstName, patronymic);
    if (grammaticalCase < GenitiveCase || grammaticalCase > PrepositionalCase)
        return undeclined;
    // The first table stands for all six, since initDeclensionRules fills them together.
    if (maleLastNameRules.isEmpty())
        initDeclensionRules();

    const QString last = lastName.toLower();
    QString first = firstName.toLower();
    const QString middle = patronymic.toLower();
    // Any answer other than FemaleGender leads to the male tables.
    const bool female = guessGender(middle, last, genderHint) == FemaleGender;

    QString declinedLast, declinedFirst, declinedMiddle;
    if (female) {
        declinedLast = applyEndingRules(last, femaleLastNameRules, grammaticalCase);
        declinedFirst = applyEndingRules(first, femaleFirstNameRules, grammaticalCase);
        declinedMiddle = declinePatronymic(middle, femalePatronymicRules, grammaticalCase);
    } else {
        declinedLast = applyEndingRules(last, maleLastNameRules, grammaticalCase);
        // These names lose a vowel when declined, which an ending rule cannot express. The
        // shortened stems "льв" and "павл" then match the rule for two closing consonants and give
        // "Льва" and "Павла"; unshortened they would become "Лева" and "Павела".
        if (first == QStringLiteral("лев"))
            first = QStringLiteral("льв");
        else if (first == QStringLiteral("павел"))
            first = QStringLiteral("павл");
        declinedFirst = applyEndingRules(first, maleFirstNameRules, grammaticalCase);
        declinedMiddle = declinePatronymic(middle, malePatronymicRules, grammaticalCase);
    }

    switch (format) {
    case FullNameFormat:
        return QStringLiteral("%1 %2 %3").arg(declinedLast, declinedFirst, declinedMiddle);
    case LastNameInitialsFormat:
        return lastNameAndInitials(declinedLast, declinedFirst, declinedMiddle);
    case InitialsLastNameFormat:
        return initialsAndLastName(declinedLast, declinedFirst, declinedMiddle);
    default:
        return undeclined;
    }
}

QString declineFullName(const QString &fullName, int grammaticalCase, int genderHint,
                        int format)
{
    if (fullName.isEmpty())
        return QString();
    QString lastName, firstName, patronymic;
    splitFullName(fullName, &lastName, &firstName, &patronymic);
    static const QRegularExpression dotsAndCommas(QStringLiteral("[.,]"));
    // A trailing dot or comma would hide the ending from the rules, which look at the last
    // characters. The marks are gone from the result even when the case or format leaves the name
    // undeclined.
    auto cleaned = [](const QString &part) { return part.simplified().remove(dotsAndCommas); };
    return declineNameParts(cleaned(lastName), cleaned(firstName), cleaned(patronymic),
                            grammaticalCase, genderHint, format);
}
