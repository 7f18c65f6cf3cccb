#include "priceindexloader.h"

#include "filefaults.h"
#include "priceindexstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QObject>
#include <QTextCodec>

namespace {

const QString loaderTitle = QObject::tr("Загрузка индексов");

bool startsLikeValue(const QString &value)
{
    return !value.isEmpty() && value.at(0) >= QLatin1Char('1') && value.at(0) <= QLatin1Char('9');
}

// A value and type that the book can show: a plain decimal within its fields and one
// of its index types.
bool isBookIndex(const QString &value, const QString &type)
{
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

} // namespace

QDate PriceIndexLoader::startDateOfName(const QString &path)
{
    if (path.size() < 12)
        return QDate();
    const QString digits = path.mid(path.size() - 12, 8);
    for (const QChar ch : digits) {
        if (!ch.isDigit())
            return QDate();
    }
    return QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
}

QList<PriceIndexLoader::Entry> PriceIndexLoader::parse(const QByteArray &content, QList<int> *badLines)
{
    QList<Entry> entries;
    const QStringList lines = fileText(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        const int nul = line.indexOf(QChar(0));
        if (nul >= 0)
            line.truncate(nul);
        const int firstSemicolon = line.indexOf(QLatin1Char(';'));
        QString value = firstSemicolon < 0 ? line : line.left(firstSemicolon);
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!startsLikeValue(value))
            continue;
        value = value.trimmed();
        QString type;
        if (firstSemicolon >= 0) {
            const int secondSemicolon = line.indexOf(QLatin1Char(';'), firstSemicolon + 1);
            type = line.mid(firstSemicolon + 1, secondSemicolon < 0 ? -1 : secondSemicolon - firstSemicolon - 1)
                       .trimmed();
        }
        if (!isBookIndex(value, type)) {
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
    const QDate startDate = startDateOfName(path);
    if (!startDate.isValid()) {
        QMessageBox::critical(parent, loaderTitle,
                              QObject::tr("Файл \"%1\" не загружен: его имя должно оканчиваться датой начала "
                                          "использования индексов в виде ГГГГММДД (например, 20190101.txt).")
                                  .arg(QFileInfo(path).fileName()),
                              QMessageBox::Ok);
        return QDate();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(parent, loaderTitle,
                              QObject::tr("Не удалось открыть файл \"%1\": %2.")
                                  .arg(QDir::toNativeSeparators(path),
                                       FileFaults::reason(file, FileFaults::Access::Read)),
                              QMessageBox::Ok);
        return QDate();
    }
    QList<int> badLines;
    const QList<Entry> entries = parse(file.readAll(), &badLines);
    file.close();
    if (!badLines.isEmpty()) {
        QStringList numbers;
        for (int number : badLines)
            numbers << QString::number(number);
        const QString lines = badLines.size() == 1 ? QObject::tr("в строке %1") : QObject::tr("в строках %1");
        QMessageBox::critical(parent, loaderTitle,
                              QObject::tr("Файл \"%1\" не загружен: %2 нет значения индекса и его типа "
                                          "в виде \"значение;тип;\" (тип: %3; значение: не более 6 цифр до "
                                          "запятой и 4 после неё).")
                                  .arg(QFileInfo(path).fileName(), lines.arg(numbers.join(QStringLiteral(", "))),
                                       PriceIndexStore::shownTypes().join(QStringLiteral(", "))),
                              QMessageBox::Ok);
        return QDate();
    }
    if (entries.isEmpty()) {
        QMessageBox::critical(parent, loaderTitle, QObject::tr("В файле нет индексов"), QMessageBox::Ok);
        return QDate();
    }
    QList<PriceIndexStore::TypedValue> values;
    for (const Entry &entry : entries)
        values.append({entry.value, entry.type});
    if (!PriceIndexStore::saveAll(parent, values, startDate))
        return QDate();
    return startDate;
}
