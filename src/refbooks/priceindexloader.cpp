#include "priceindexloader.h"

#include "priceindexstore.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QObject>

namespace {

const QString loaderTitle = QObject::tr("Загрузка индексов");

bool startsLikeValue(const QString &value)
{
    return !value.isEmpty() && value.at(0) >= QLatin1Char('1') && value.at(0) <= QLatin1Char('9');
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
    const QList<QByteArray> lines = content.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray bytes = lines.at(i);
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        const QString line = QString::fromUtf8(bytes);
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
        if (!PriceIndexStore::isPlainDecimal(value) || !PriceIndexStore::isIndexType(type)) {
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
                              QObject::tr("Не удалось открыть файл \"%1\": %2").arg(path, file.errorString()),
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
        QMessageBox::critical(parent, loaderTitle,
                              QObject::tr("Файл \"%1\" не загружен: в строках %2 нет значения индекса и его типа "
                                          "в виде \"значение;тип;\".")
                                  .arg(QFileInfo(path).fileName(), numbers.join(QStringLiteral(", "))),
                              QMessageBox::Ok);
        return QDate();
    }
    QList<PriceIndexStore::TypedValue> values;
    for (const Entry &entry : entries)
        values.append({entry.value, entry.type});
    if (!PriceIndexStore::saveAll(parent, values, startDate))
        return QDate();
    return startDate;
}
