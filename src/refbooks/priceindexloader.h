#pragma once
// Loader of a price-index text file. The file's name carries the start date as
// "yyyyMMdd" just before a four-character extension ("20190101.txt"); each line holds
// a value, ";", an index type and ";" (what follows is ignored). A value is a decimal
// with "," or "." whose first character is a digit 1 to 9; lines whose value does not
// begin so (headers, comments, a leading 0, a blank line) are skipped. The text is
// UTF-8, or UTF-16 or UTF-8 with a byte-order mark.
//
// Nothing is written unless the whole file is sound: a name without a valid date, a
// file without any index, or a line whose value is no number or does not fit the
// book's fields (6 digits and 4 decimals) or whose type is none of the book's, or a type
// that more than one line gives, refuses the file with one message, and a statement that fails undoes the lines written
// before it (one transaction).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class PriceIndexLoader
{
public:
    struct Entry
    {
        int lineNumber = 0;
        QString value; // "." as decimal separator
        QString type;
    };

    // The start date of a file name; invalid when the eight characters before the
    // last four of the path are no "yyyyMMdd" date.
    static QDate startDateOfName(const QString &path);

    // Reads the lines of `content`: the entries to store, and in `badLines` the
    // numbers (from 1) of lines that begin like a value but are no value and type of
    // the book.
    static QList<Entry> parse(const QByteArray &content, QList<int> *badLines);

    // Loads the file into the index table. Returns the start date of the loaded file;
    // an invalid date when the file was refused or not written (the reason shown over
    // `parent`) or nothing was chosen.
    static QDate load(QWidget *parent, const QString &path);
};
