#pragma once
// The program's own folder: the folder the program starts in, where it reads
// "Velmora.ini". "Reports", "Templates", "Help" and the log files live there; every
// such path of the program is made here.
#include <QString>

// The program folder; until setProgramFolder is called, the working folder at the time of
// the first call.
QString programFolder();
// Fixes the program folder (the shell calls it at start-up; tests point it at a
// temporary folder). An empty text goes back to the working folder.
void setProgramFolder(const QString &folder);
// "<program folder>/<relative>"; the folder itself for an empty text.
QString programPath(const QString &relative);
// The folder "Reports" of the program folder, created when missing; empty when it
// cannot be created.
QString reportsFolder();
// The folder "Templates" of the program folder (not created).
QString templatesFolder();
// A text fit to be a part of a file name: every character but letters, digits, "-", "_"
// and "." becomes "_", and ".." cannot remain, so the name stays inside its folder.
QString safeFileNamePart(const QString &text);
