/*
 * Fills a two-column list of names and codes, either by searching the classifier tables or by
 * scanning a register table model row by row. Both ways empty the list first and leave it empty
 * when a level below the regions has no parent code. Rows stay in source order; QPopAdrComboBox
 * sorts them by name afterwards.
 */
#include "qpopadrstandarditemmodel.h"

#include "kladrtables.h"

#include <QDate>

namespace {

QString sourceText(QAbstractItemModel *source, int row, int column)
{
    return source->index(row, column).data().toString();
}

} // namespace

QPopAdrStandardItemModel::QPopAdrStandardItemModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

void QPopAdrStandardItemModel::appendEntry(const QString &name, const QString &code)
{
    appendRow({new QStandardItem(name), new QStandardItem(code)});
}

void QPopAdrStandardItemModel::populate(KladrTables *tables, int level, const QString &prefix, QStringList *filter)
{
    clear();
    if (prefix.isEmpty() && level != 0)
        return;
    // clear() removes the columns too; they are put back so that a list without matches still has
    // two.
    insertColumns(0, 2);
    if (!tables)
        return;
    QByteArray key = kladrBytes(prefix);
    if (key.isNull())
        key = QByteArray("");  // no parent: still a code to search with
    const bool filtered = filter && !filter->isEmpty();
    // With a filter, a code such as 7700000000000 is looked up in it as 77000000000, without its
    // last two characters.
    const int compared = level == 4 ? 17 : 11;
    QByteArray code;
    QByteArray name;
    // The search resumes one past the last match, also after a filtered-out entry; resuming at the
    // match itself would never end.
    for (int index = tables->findByCode(level, false, 0, key, &code, &name); index >= 0;
         index = tables->findByCode(level, false, index + 1, key, &code, &name)) {
        if (filtered && !filter->contains(kladrText(code.left(compared))))
            continue;
        appendEntry(kladrText(name), kladrText(code));
    }
}

// Register levels 2 and 5 fit no list, so such objects are not offered. Houses, list level 5, are
// handled before this is asked.
bool QPopAdrStandardItemModel::levelFits(int level, int registerLevel)
{
    switch (level) {
    case 0:
        return registerLevel == 1;
    case 1:
        return registerLevel == 3;
    case 2:
        return registerLevel == 4;
    case 3:
        return registerLevel == 6;
    case 4:
        return registerLevel > 6;
    default:
        return false;
    }
}

void QPopAdrStandardItemModel::populateFromModel(QAbstractItemModel *source, int level, const QString &parentCode)
{
    clear();
    if (parentCode.isEmpty() && level != 0)
        return;
    insertColumns(0, 2);
    if (!source)
        return;
    const int rows = source->rowCount();
    if (level == 5) {
        const QDate today = QDate::currentDate();
        for (int row = 0; row < rows; ++row) {
            if (sourceText(source, row, 0) != parentCode)
                continue;
            // The end date must lie after today: a house ending today, or one without a readable
            // date, is left out.
            if (source->index(row, 2).data().toDate() > today)
                appendEntry(sourceText(source, row, 6), sourceText(source, row, 4));
        }
        return;
    }
    const bool topLevel = level == 0 || parentCode.isEmpty();
    for (int row = 0; row < rows; ++row) {
        const bool under = topLevel ? source->index(row, 3).data().toInt() == 1
                                    : sourceText(source, row, 19) == parentCode;
        // Children of one parent can belong to different lists: under a region, a row of register
        // level 3 goes to list 1 and one of level 4 to list 2. A zero or non-numeric column 0
        // drops the row.
        if (!under || source->index(row, 0).data().toDouble() == 0
            || !levelFits(level, source->index(row, 3).data().toInt()))
            continue;
        appendEntry(QStringLiteral("%1 %2").arg(sourceText(source, row, 15), sourceText(source, row, 25)),
                    sourceText(source, row, 1));
    }
}
