#pragma once
// Personal names: initials, the guess of the gender, the split of a full name and
// the salutation of a letter.
#include <QString>

// Gender codes; any other value lets guessGender decide.
enum GenderCode { MaleGender = 1, FemaleGender = 2 };

// "И. И. Петров": the initial and ". " of each non-empty first name and patronymic,
// then the last name.
QString initialsAndLastName(const QString &lastName, const QString &firstName,
                            const QString &patronymic);
// "Петров И. И.": the last name, then " X." for each non-empty first name and patronymic.
QString lastNameAndInitials(const QString &lastName, const QString &firstName,
                            const QString &patronymic);
// A hint of 1 or 2 wins; otherwise 2 when the patronymic (or, for a one-letter
// patronymic, the last name) ends in the lower-case "а", else 1.
int guessGender(const QString &patronymic, const QString &lastName, int hint);

// Splits "Петров Иван Сергеевич" at blanks, dots and commas into its three parts;
// a fourth part "оглы" joins the patronymic. An empty full name leaves null texts.
void splitFullName(const QString &fullName, QString *lastName, QString *firstName,
                   QString *patronymic);
// Kind 1: "г-ну" or "г-же"; kind 2: "Уважаемый Иван Сергеевич!" and the like;
// any other kind, or an empty full name, gives an empty text.
QString salutationText(const QString &fullName, int kind, int genderHint);
