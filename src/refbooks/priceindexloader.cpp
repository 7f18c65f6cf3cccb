/*
 * Loads a text file of price indexes into PriceIndexStore under the start date that ends the
 * file's name. load drives the work: it checks the name, opens the file, has parse turn the lines
 * into entries, and hands them to saveAll in one call. It takes all or nothing: one bad line, a
 * type given twice or a file without any index ends the load before the store is asked to save. A
 * valid date is returned only after a successful save; an empty path returns an invalid one
 * without a message.
 */
#include "priceindexloader.h"

#include "filefaults.h"
#include "priceindexstore.h"
#include "windowmessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QTextCodec>

namespace {

const QString loaderTitle = QObject::tr("Загрузка индексов");

bool startsLikeValue(const QString &value)
{
    // The emptiness test has to come first, since at(0) needs a character. This test decides
    // whether parse treats a line as an index at all; a blank line, for instance, is passed over
    // and not reported.
    return !value.isEmpty() && value.at(0) >= QLatin1Char('1') && value.at(0) <= QLatin1Char('9');
}

// A value and type that the book can show: a plain decimal within its fields and one
// of its index types.
bool isBookIndex(const QString &value, const QString &type)
{
    // The checks run left to right, so the field size is tested only on text already known to be a
    // plain decimal.
    return PriceIndexStore::isPlainDecimal(value) && PriceIndexStore::fitsValueField(value)
        && PriceIndexStore::shownTypes().contains(type);
}

// The text of the file: UTF-16 or UTF-8 by its byte-order mark (which is dropped),
// UTF-8 without one.
QString fileText(const QByteArray &content)
{
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    return QTextCodec::codecForUtfText(content, utf8)->toUnicode(content);
}

// The most bad lines a message names one by one.
const int shownBadLines = 5;

QString numberList(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QStringLiteral(", "));
}

// "в строке 3", "в строках 2, 3", or for many "в 248 строках (1, 2, 3, 4, 5 и ещё 243)".
QString badLinesText(const QList<int> &lines)
{
    if (lines.size() == 1)
        return QObject::tr("в строке %1").arg(lines.first());
    if (lines.size() <= shownBadLines)
        return QObject::tr("в строках %1").arg(numberList(lines));
    const int count = lines.size();
    // Russian takes the singular after numbers ending in 1 except those ending in 11: 21 and 101
    // are singular, 11 and 111 plural.
    const bool singular = count % 10 == 1 && count % 100 != 11;
    return (singular ? QObject::tr("в %1 строке (%2 и ещё %3)") : QObject::tr("в %1 строках (%2 и ещё %3)"))
        .arg(count)
        .arg(numberList(lines.mid(0, shownBadLines)))
        .arg(count - shownBadLines);
}

// "тип 20000 — в строках 3, 5; тип 20004 — в строках 4, 6, 9" for the types that more
// than one line of the file gives, in the order of their first lines; empty when none.
QString repeatedTypesText(const QList<PriceIndexLoader::Entry> &entries)
{
    // Holds the types in the order they are first met, which the hash below does not keep.
    QStringList types;
    QHash<QString, QList<int>> lines;
    for (const PriceIndexLoader::Entry &entry : entries) {
        if (!lines.contains(entry.type))
            types << entry.type;
        lines[entry.type] << entry.lineNumber;
    }
    QStringList repeated;
    for (const QString &type : qAsConst(types)) {
        if (lines.value(type).size() > 1)
            repeated << QObject::tr("тип %1 — в строках %2").arg(type, numberList(lines.value(type)));
    }
    return repeated.join(QStringLiteral("; "));
}

} // namespace

QDate PriceIndexLoader::startDateOfName(const QString &path)
{
    // Twelve characters are eight date digits and a four-character ending such as ".txt". For
    // "20190101.txt" the digits start at 12 - 12 = 0, and for "idx20190101.txt" at 15 - 12 = 3.
    // With ".text" the window shifts by one, takes in the dot and the name is refused.
    if (path.size() < 12)
        return QDate();
    const QString digits = path.mid(path.size() - 12, 8);
    for (const QChar ch : digits) {
        if (!ch.isDigit())
            return QDate();
    }
    // Eight digits that form no date, such as 20191301, give an invalid QDate here, which load
    // treats like a missing date.
    return QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
}

QList<PriceIndexLoader::Entry> PriceIndexLoader::parse(const QByteArray &content, QList<int> *badLines)
{
    QList<Entry> entries;
    // Splitting at the line feed alone leaves the carriage return of a Windows line in place. It
    // ends up after the last semicolon, where nothing is read, or is trimmed from the value or
    // type.
    const QStringList lines = fileText(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        const int nul = line.indexOf(QChar(0));
        if (nul >= 0)
            line.truncate(nul);
        const int firstSemicolon = line.indexOf(QLatin1Char(';'));
        QString value = firstSemicolon < 0 ? line : line.left(firstSemicolon);
        // Only the value is changed, so a decimal comma is accepted and the point is what gets
        // checked and stored.
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!startsLikeValue(value))
            continue;
        value = value.trimmed();
        QString type;
        if (firstSemicolon >= 0) {
            const int secondSemicolon = line.indexOf(QLatin1Char(';'), firstSemicolon + 1);
            // Without a second semicolon the type runs to the end of the line. For "1,25;20000;"
            // the semicolons are at 4 and 10, so 10 - 4 - 1 = 5 characters are taken, giving type
            // 20000 with value 1.25.
            type = line.mid(firstSemicolon + 1, secondSemicolon < 0 ? -1 : secondSemicolon - firstSemicolon - 1)
                       .trimmed();
        }
        if (!isBookIndex(value, type)) {
            // The list is optional: a caller that passes null gets the good entries and no word of
            // the bad ones. Lines are counted from 1, as an editor shows them.
            if (badLines)
                badLines->append(i + 1);
            continue;
        }
        entries.append({i + 1, value, type});
    }
    return entries;
}

QDate PriceIndexLoader::load(QWidget *parent, const QString &path)
{
    if (path.isEmpty())
        return QDate();
    // Checked before the file is opened, because without a start date its indexes could not be
    // saved.
    const QDate startDate = startDateOfName(path);
    if (!startDate.isValid()) {
        WindowMessage::critical(parent, loaderTitle,
                                QObject::tr("Файл \"%1\" не загружен: его имя должно оканчиваться датой начала "
                                            "использования индексов в виде ГГГГММДД (например, 20190101.txt).")
                                    .arg(QFileInfo(path).fileName()),
                                QMessageBox::Ok);
        return QDate();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        WindowMessage::critical(parent, loaderTitle,
                                QObject::tr("Не удалось открыть файл \"%1\": %2.")
                                    .arg(QDir::toNativeSeparators(path),
                                         FileFaults::reason(file, FileFaults::Access::Read)),
                                QMessageBox::Ok);
        return QDate();
    }
    QList<int> badLines;
    const QList<Entry> entries = parse(file.readAll(), &badLines);
    file.close();
    // Comes before the test for an empty result, so a file whose index lines are all bad is
    // reported by line number and not as having no indexes.
    if (!badLines.isEmpty()) {
        QMessageBox *box = WindowMessage::make(
            parent, QMessageBox::Critical, loaderTitle,
            QObject::tr("Файл \"%1\" не загружен: %2 нет значения индекса и его типа в виде "
                        "\"значение;тип;\" (тип: %3; значение: не более 6 цифр до запятой и 4 после неё).")
                .arg(QFileInfo(path).fileName(), badLinesText(badLines),
                     PriceIndexStore::shownTypes().join(QStringLiteral(", "))),
            QMessageBox::Ok);
        // A file of another kind has a bad line on nearly every line: the message names
        // the first few, and the whole list is behind the details.
        if (badLines.size() > shownBadLines)
            box->setDetailedText(QObject::tr("Строки без значения индекса и его типа: %1.").arg(numberList(badLines)));
        WindowMessage::exec(box);
        return QDate();
    }
    if (entries.isEmpty()) {
        WindowMessage::critical(parent, loaderTitle,
                                QObject::tr("В файле \"%1\" нет индексов: ни одной строки вида \"значение;тип;\".")
                                    .arg(QFileInfo(path).fileName()),
                                QMessageBox::Ok);
        return QDate();
    }
    // A type given twice would leave the last of its values without a word.
    const QString repeated = repeatedTypesText(entries);
    if (!repeated.isEmpty()) {
        WindowMessage::critical(parent, loaderTitle,
                                QObject::tr("Файл \"%1\" не загружен: индекс одного типа дан в нём не один раз (%2). "
                                            "Оставьте в файле одну строку каждого типа.")
                                    .arg(QFileInfo(path).fileName(), repeated),
                                QMessageBox::Ok);
        return QDate();
    }
    // The line numbers served only the messages above; the store gets value and type.
    QList<PriceIndexStore::TypedValue> values;
    for (const Entry &entry : entries)
        values.append({entry.value, entry.type});
    // A failed save returns an invalid date, so the caller can tell it from a finished load.
    if (!PriceIndexStore::saveAll(parent, values, startDate))
        return QDate();
    return startDate;
}
