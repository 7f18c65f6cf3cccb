#include "qpopstandarditemmodel.h"

#include "database.h"
#include "decimaltext.h"

#include <QApplication>
#include <QDate>
#include <QSqlRecord>

namespace {

const int rightCentred = Qt::AlignRight | Qt::AlignVCenter;

bool alignedRightByType(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return true;
    default:
        return false;
    }
}

// A date stored by SQLite ("yyyy-MM-dd") as the lists show it; any other text unchanged.
QString shownSqliteDate(const QString &text)
{
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    return text;
}

// Restores the override cursor on every way out of a fill.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QPopStandardItemModel::QPopStandardItemModel(QObject *parent)
    : QStandardItemModel(parent)
    , database(mainDatabase)
{
}

void QPopStandardItemModel::populate(const QString &query, bool alignByType)
{
    WaitCursor waitCursor;
    clear();
    if (query.isEmpty())
        return;
    QSqlQuery qry(database);
    if (qry.exec(query)) {
        const int cols = qry.record().count();
        insertColumns(0, cols);
        // The display rule of each column, looked up once for the whole fill.
        const bool sqlite = mainDatabase.driverName() == QLatin1String("QSQLITE");
        QVector<bool> decimalColumns(cols);
        for (int column = 0; column < cols; ++column)
            decimalColumns[column] = columnFormats.rows.contains(QList<QVariant>() << QVariant(column));
        int row = 0;
        while (qry.next()) {
            // The cells of a row are made before the row joins the model: placing a cell
            // in a row of the model one by one is a layout change that every attached
            // view answers over all its rows.
            QList<QStandardItem *> cells;
            cells.reserve(cols);
            for (int column = 0; column < cols; ++column) {
                const QVariant value = qry.value(column);
                QStandardItem *cell = new QStandardItem;
                if (checkColumns.contains(column)) {
                    cell->setText(hideCheckText ? QString() : value.toString());
                    cell->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
                } else {
                    const QString text = variantText(value);
                    cell->setData(decimalColumns.at(column) ? formatCellValue(column, text)
                                                            : sqlite ? shownSqliteDate(text) : text,
                                  Qt::EditRole);
                    if (alignByType) {
                        if (column < columnAlignments.size())
                            cell->setData(columnAlignments.at(column), Qt::TextAlignmentRole);
                        else if (alignedRightByType(value))
                            cell->setData(rightCentred, Qt::TextAlignmentRole);
                    }
                }
                cells.append(cell);
            }
            appendRow(cells);
            emit rowPopulated(row, qry);
            ++row;
        }
    }
    errorMessage(nullptr, qry);
}

void QPopStandardItemModel::populate(const QStringList &list, int cols, bool align)
{
    clear();
    if (list.isEmpty() || cols < 1)
        return;
    const int rows = list.size() / cols;
    insertColumns(0, cols);
    insertRows(0, rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < cols; ++column) {
            const QString &text = list.at(row * cols + column);
            QStandardItem *cell = new QStandardItem;
            if (checkColumns.contains(column)) {
                cell->setText(hideCheckText ? QString() : text);
                cell->setCheckState(text.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
            } else {
                cell->setData(formatCellValue(column, text), Qt::EditRole);
                if (align && column < columnAlignments.size())
                    cell->setData(columnAlignments.at(column), Qt::TextAlignmentRole);
            }
            setItem(row, column, cell);
        }
    }
}

void QPopStandardItemModel::setColumnData(int column, const QVariant &value, int role)
{
    if (column < 0 || column >= columnCount())
        return;
    for (int row = 0; row < rowCount(); ++row)
        setData(index(row, column), value, role);
}

void QPopStandardItemModel::setColumnChecksFromText(int column, bool clearText)
{
    if (column < 0 || column >= columnCount())
        return;
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex cell = index(row, column);
        const bool checked = data(cell, Qt::DisplayRole).toBool();
        setData(cell, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        if (clearText)
            setData(cell, QString(), Qt::DisplayRole);
    }
}

void QPopStandardItemModel::setColumnChecked(int column, bool checked)
{
    setColumnData(column, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void QPopStandardItemModel::setChecked(int row, int column, bool checked)
{
    if (!checkColumns.contains(column) || !insideModel(row, column))
        return;
    setData(index(row, column), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool QPopStandardItemModel::isChecked(int row, int column)
{
    if (!checkColumns.contains(column) || !insideModel(row, column))
        return false;
    return data(index(row, column), Qt::CheckStateRole).toInt() == Qt::Checked;
}

void QPopStandardItemModel::toggleChecked(int row, int column)
{
    setChecked(row, column, !isChecked(row, column));
}

void QPopStandardItemModel::setColumnAlignments(const QList<int> &alignments)
{
    columnAlignments = alignments;
}

void QPopStandardItemModel::setColumnsDecimals(const QList<int> &columns, int minDecimals, int maxDecimals,
                                               bool grouping)
{
    const QStringList format = {QString::number(minDecimals), QString::number(maxDecimals),
                                grouping ? QStringLiteral("1") : QStringLiteral("0")};
    for (int column : columns)
        columnFormats.insertRow(QList<QVariant>() << QVariant(column), format, true);
}

QString QPopStandardItemModel::formatCellValue(int column, const QString &text)
{
    const QList<QVariant> key = QList<QVariant>() << QVariant(column);
    if (columnFormats.rows.contains(key)) {
        const VariantKeyMap::iterator format = columnFormats.find(key);
        const QStringList &texts = format.value();
        return formatDecimals(text, texts.value(0).toInt(), texts.value(1).toInt(), texts.value(2).toInt() != 0);
    }
    return mainDatabase.driverName() == QLatin1String("QSQLITE") ? shownSqliteDate(text) : text;
}

bool QPopStandardItemModel::insideModel(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}
