#pragma once
// Declension of Russian personal names (last name, first name, patronymic) into
// the grammatical cases 2 to 6 by tables of ending rules.
#include <QString>
#include <QStringList>
#include <QVector>

// Grammatical case numbers.
enum GrammaticalCase {
    NominativeCase = 1,
    GenitiveCase = 2,
    DativeCase = 3,
    AccusativeCase = 4,
    InstrumentalCase = 5,
    PrepositionalCase = 6
};

// Formats of a declined name.
enum DeclinedNameFormat {
    FullNameFormat = 1,          // Петрову Ивану Сергеевичу
    LastNameInitialsFormat = 2,  // Петрову И. С.
    InitialsLastNameFormat = 3   // И. С. Петрову
};

// One ending rule: when the pattern is found in the last matchLength characters of
// a lower-case word, cutLength characters are removed and the ending of the case
// (endings[case - 2]) is added.
struct DeclensionRule
{
    QString pattern;
    int matchLength = 0;
    int cutLength = 0;
    QStringList endings; // cases 2, 3, 4, 5, 6
};

// The rules of one table in the order they are tried; the first match decides.
using DeclensionRules = QVector<DeclensionRule>;

extern DeclensionRules maleLastNameRules;
extern DeclensionRules femaleLastNameRules;
extern DeclensionRules maleFirstNameRules;
extern DeclensionRules femaleFirstNameRules;
extern DeclensionRules malePatronymicRules;
extern DeclensionRules femalePatronymicRules;

// Empties and fills the six rule tables; declineNameParts calls it itself when
// they are still empty.
void initDeclensionRules();

// The lower-case word declined by the first matching rule, with its first letter
// in upper case; a word of one character or that no rule matches is only
// capitalised.
QString applyEndingRules(const QString &word, const DeclensionRules &rules, int grammaticalCase);

// The three parts declined into the case (2 to 6) and written in the format; any
// other case or format gives "<lastName> <firstName> <patronymic>" unchanged.
QString declineNameParts(const QString &lastName, const QString &firstName,
                         const QString &patronymic, int grammaticalCase, int genderHint,
                         int format);
// The same for a full name "Петров Иван Сергеевич"; an empty text gives an empty text.
QString declineFullName(const QString &fullName, int grammaticalCase, int genderHint,
                        int format);
