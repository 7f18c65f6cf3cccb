#pragma once
// Report files of the application (template lookup, clearing old outputs, new
// output names), the lower-case month names, base64 and the import log file.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Path of the current log file; empty until setLogFile sets it.
extern QString logFilePath;
// The 64 characters of the standard base64 alphabet, "A" first, "/" last.
extern const QByteArray base64Chars;

// "<folder>/Local/<fileName>" when that file exists, else "<folder>/<fileName>".
QString templatePath(const QString &fileName, const QString &folder);
// The same with the folder "Reports" of the program folder.
QString reportsTemplatePath(const QString &fileName);

// Deletes the plain, not hidden files of the folder that match one of the wildcard
// patterns (none, when there is no pattern); an empty folder means the program folder.
// Failures stay silent.
void removeFiles(const QString &folder, const QStringList &nameFilters);
// A name "<folder>/<prefix><number>.<extension>" with a random number, of a file that
// did not exist: it is created, empty, exclusively and for its owner only, so that no
// other caller (nor another program on a shared folder) gets the same name. An empty folder means the
// program folder. When the folder takes no file, the name is returned uncreated.
QString uniqueFileName(const QString &folder, const QString &prefix, const QString &extension);
// "<prefix><number>" with a random number.
QString randomName(const QString &prefix);

// Lower-case Russian month name of 1 to 12, nominative or genitive; else empty.
QString monthName(int month, bool genitive);
QString monthNameOf(const QString &month, bool genitive);

// Standard base64 (RFC 4648, padded with "=", no line breaks).
QByteArray base64Encode(const char *bytes, int length);
// Decodes up to the first "=" or the first character outside the alphabet.
QByteArray base64Decode(const QByteArray &text);

// Makes "<program folder>/<fileName>" the log file and empties it (for its owner only).
void setLogFile(const QString &fileName);
// Appends the text and a line feed, in Windows-1251, to the file of the path or,
// for an empty path, to the log file (a new file for its owner only). Nothing happens
// when it cannot be opened.
void writeLogLine(const QString &path, const QString &text);
