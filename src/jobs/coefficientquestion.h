#pragma once
// The question of the norm import when a resource's unit in the document differs from
// the unit its element is kept in: the coefficient that turns the document's norms into
// the element's unit.
#include <QString>

// What the question is asked for: the norm table, the resource row (its code, its name
// in the document, a machine or a material) and the two units.
struct UnitQuestion
{
    QString tableNumber;
    QString resourceCode;
    QString resourceName;
    bool machine = false;
    QString documentUnit;
    QString elementUnit;
};

// The question's text: the table and the resource it is asked for, then "Введите
// коэффициент для перевода <documentUnit> в <elementUnit>".
QString unitQuestionText(const UnitQuestion &question);

// Asks the question (title "Пересчет единиц измерения", "1" offered) until the answer is
// a positive number (spaces and no-break spaces dropped, "," read as "."): an answer that
// is none is refused with the reason (coefficientFault) and the question stays open with
// it for a correction. False when the user cancels.
bool askUnitCoefficient(const UnitQuestion &question, QString *coefficient);

// The answer as a positive decimal number, or empty when it is none.
QString positiveCoefficient(const QString &answer);
// Why the answer is no coefficient: nothing typed, no number, or a number not above zero;
// empty for a coefficient.
QString coefficientFault(const QString &answer);
