/*
 * Forms short and polite versions of a person's name by plain text rules. salutationText joins the
 * steps: splitFullName cuts the full name into parts, guessGender takes the hint or judges by the
 * endings, and the kind selects the form. The two functions for initials stand apart and take
 * parts already split.
 */
#include "personnames.h"

#include <QRegularExpression>
#include <QStringList>

QString initialsAndLastName(const QString &lastName, const QString &firstName,
                            const QString &patronymic)
{
    QString result;
    for (const QString &part : {firstName, patronymic}) {
        if (!part.isEmpty())
            result += QStringLiteral("%1. ").arg(part.at(0));
    }
    return result + lastName;
}

QString lastNameAndInitials(const QString &lastName, const QString &firstName,
                            const QString &patronymic)
{
    QString result = lastName;
    for (const QString &part : {firstName, patronymic}) {
        if (!part.isEmpty())
            result += QStringLiteral(" %1.").arg(part.at(0));
    }
    return result;
}

int guessGender(const QString &patronymic, const QString &lastName, int hint)
{
    if (hint == MaleGender || hint == FemaleGender)
        return hint;
    // A one-letter patronymic is an initial and tells no gender, so the last name is judged: "П"
    // with "Петрова" gives female. An empty patronymic does not turn to the last name and ends as
    // male.
    const QString &word = patronymic.length() == 1 ? lastName : patronymic;
    if (!word.isEmpty() && word.endsWith(QChar(0x0430)))
        return FemaleGender;
    return MaleGender;
}

void splitFullName(const QString &fullName, QString *lastName, QString *firstName,
                   QString *patronymic)
{
    *lastName = QString();
    *firstName = QString();
    *patronymic = QString();
    if (fullName.isEmpty())
        return;
    static const QRegularExpression separators(QStringLiteral("[\\s.,]"));
    // Empty parts are kept, so the place of a part decides which name it is: " Иван Сергеевич",
    // with a blank in front, has an empty last name.
    const QStringList parts = fullName.split(separators, Qt::KeepEmptyParts);
    QString *targets[] = {lastName, firstName, patronymic};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        targets[i]->append(parts.at(i));
    if (parts.size() > 3) {
        static const QRegularExpression dotsAndCommas(QStringLiteral("[.,]"));
        const QString particle = parts.at(3).simplified().remove(dotsAndCommas);
        if (particle.toLower() == QStringLiteral("оглы"))
            patronymic->append(QStringLiteral(" %1").arg(particle));
    }
}

QString salutationText(const QString &fullName, int kind, int genderHint)
{
    if (fullName.isEmpty())
        return QString();
    QString lastName, firstName, patronymic;
    splitFullName(fullName, &lastName, &firstName, &patronymic);
    const bool female = guessGender(patronymic, lastName, genderHint) == FemaleGender;

    // A text of separators alone, such as ".", names nobody, so a letter addresses the company in
    // general.
    if (lastName.isEmpty() && firstName.isEmpty())
        return kind == 2 ? QStringLiteral("Уважаемые Господа!") : QString();

    if (kind == 1)
        return female ? QStringLiteral("г-же") : QStringLiteral("г-ну");
    if (kind != 2)
        return QString();

    QString result = female ? QStringLiteral("Уважаемая ") : QStringLiteral("Уважаемый ");
    // A first name given as an initial cannot be used in an address: "Петров И" becomes "Уважаемый
    // господин Петров!".
    if (lastName.isEmpty() || (firstName.length() != 1 && !patronymic.isEmpty())) {
        result += QStringLiteral("%1 %2").arg(firstName, patronymic);
    } else {
        const QString title = female ? QStringLiteral("госпожа") : QStringLiteral("господин");
        result += QStringLiteral("%1 %2").arg(title, lastName);
    }
    // simplified() drops the blank that an empty patronymic leaves before the "!".
    return result.simplified() + QLatin1Char('!');
}
