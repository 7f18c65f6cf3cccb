#pragma once
// The locale the program works in. It was made for machines with Russian regional
// settings: numbers are shown with a decimal comma, dates and month names in Russian,
// whatever locale the environment of the process names.
#include <QLocale>

// Russian (Russia).
QLocale programLocale();
// Makes programLocale() the default locale of the process (every QLocale() and every
// widget's locale); called once at start, before any window exists.
void useProgramLocale();
