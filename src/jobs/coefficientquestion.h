#pragma once
// The question of the norm import when a resource's unit in the document differs from
// the unit its element is kept in: the coefficient that turns the document's norms into
// the element's unit.
#include <QString>

// Asks "Введите коэффициент для перевода <documentUnit> в <elementUnit>" (title "Пересчет
// единиц измерения", "1" offered) until the answer is a positive number (spaces and
// no-break spaces dropped, "," read as "."). False when the user cancels.
bool askUnitCoefficient(const QString &documentUnit, const QString &elementUnit, QString *coefficient);

// The answer as a positive decimal number, or empty when it is none.
QString positiveCoefficient(const QString &answer);
