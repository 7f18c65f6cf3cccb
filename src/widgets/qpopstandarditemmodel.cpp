#include "qpopstandarditemmodel.h"

#include "busycursor.h"
#include "connectionrecovery.h"
#include "database.h"
#include "figurecolumns.h"

#include <QDate>
#include <QSqlField>
#include <QSqlRecord>
#include <QVector>
#include <QWidget>

namespace {

const int rightCentred = Qt::AlignRight | Qt::AlignVCenter;

bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The shape of a date as SQLite stores it ("yyyy-MM-dd").
bool hasSqliteDateShape(const QString &text)
{
    return text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
}

// A date stored by SQLite as the lists show it ("dd.MM.yyyy"); any other text unchanged.
QString shownSqliteDate(const QString &text)
{
    if (!hasSqliteDateShape(text))
        return text;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The text of a date as SQLite stores it ("yyyy-MM-dd"), shown as "dd.MM.yyyy".
bool isSqliteDateText(const QString &text)
{
    return mainDatabase.driverName() == QLatin1String("QSQLITE") && hasSqliteDateShape(text);
}

// Numbers and dates go right, texts get no alignment, the same on both databases:
// SQLite hands every integer over as a LongLong and a date as its "yyyy-MM-dd" text,
// PostgreSQL a numeric as a text under the high-precision policy, which the field's
// type in the record (`numberField`) tells apart from a text column.
bool alignedRightByType(const QVariant &value, bool numberField, const QString &text)
{
    switch (value.userType()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    case QMetaType::QString:
        return numberField || isSqliteDateText(text);
    default:
        return isNumberType(value.userType());
    }
}

} // namespace

QPopStandardItemModel::QPopStandardItemModel(QObject *parent)
    : QStandardItemModel(parent)
    , database(mainDatabase)
{
}

void QPopStandardItemModel::populate(const QString &query, bool alignByType)
{
    const BusyCursor busy;
    clear();
    lastReadFailed = false;
    if (query.isEmpty())
        return;
    QSqlQuery qry(database);
    lastReadFailed = !execRead(qry, query);
    if (!lastReadFailed) {
        const QSqlRecord record = qry.record();
        const int cols = record.count();
        QVector<bool> numberFields(cols);
        for (int column = 0; column < cols; ++column)
            numberFields[column] = isNumberType(record.field(column).type());
        insertColumns(0, cols);
        // The display rule of each column, looked up once for the whole fill.
        const bool sqlite = mainDatabase.driverName() == QLatin1String("QSQLITE");
        QVector<bool> decimalColumns(cols);
        for (int column = 0; column < cols; ++column)
            decimalColumns[column] = columnFormats.rows.contains(QList<QVariant>() << QVariant(column));
        int row = 0;
        while (qry.next()) {
            // The cells of a row are made before the row joins the model: placing a cell
            // in a row of the model is a layout change that every attached view answers
            // over all its rows.
            QList<QStandardItem *> cells;
            cells.reserve(cols);
            for (int column = 0; column < cols; ++column) {
                const QVariant value = qry.value(column);
                QStandardItem *cell = new QStandardItem;
                if (checkColumns.contains(column)) {
                    cell->setText(hideCheckText ? QString() : value.toString());
                    cell->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
                } else {
                    const QString text = numberFields.at(column) ? numberColumnText(value) : variantText(value);
                    // A figure of a declared column stays exact: the model shows its form.
                    cell->setData(decimalColumns.at(column) ? text : sqlite ? shownSqliteDate(text) : text,
                                  Qt::EditRole);
                    if (alignByType) {
                        if (column < columnAlignments.size())
                            cell->setData(columnAlignments.at(column), Qt::TextAlignmentRole);
                        else if (alignedRightByType(value, numberFields.at(column), text))
                            cell->setData(rightCentred, Qt::TextAlignmentRole);
                    }
                }
                cells.append(cell);
            }
            if (row == 0) {
                // A combo attached to the model makes the first row current as soon as
                // rows arrive in its empty model; that row arrives empty, so that the
                // combo's change handlers meet no code before the fill is over.
                insertRow(0);
                for (int column = 0; column < cols; ++column)
                    setItem(0, column, cells.at(column));
            } else {
                appendRow(cells);
            }
            emit rowPopulated(row, qry);
            ++row;
        }
    }
    errorMessage(owner ? owner->window() : nullptr, qry);
}

void QPopStandardItemModel::populate(const QStringList &list, int cols, bool align)
{
    clear();
    lastReadFailed = false;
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
                cell->setData(cellValue(column, text), Qt::EditRole);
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
    FigureFormat format;
    if (columnFigureFormat(columnFormats, column, &format))
        return shownColumnFigure(text, format);
    return cellValue(column, text);
}

QString QPopStandardItemModel::cellValue(int column, const QString &text) const
{
    if (columnFigureFormat(columnFormats, column, nullptr))
        return text;
    return mainDatabase.driverName() == QLatin1String("QSQLITE") ? shownSqliteDate(text) : text;
}

QVariant QPopStandardItemModel::data(const QModelIndex &index, int role) const
{
    if (role == ExactTextRole)
        return QStandardItemModel::data(index, Qt::EditRole);
    if (role != Qt::DisplayRole || columnFormats.rows.isEmpty())
        return QStandardItemModel::data(index, role);
    FigureFormat format;
    if (!columnFigureFormat(columnFormats, index.column(), &format) || checkColumns.contains(index.column()))
        return QStandardItemModel::data(index, role);
    const QVariant stored = QStandardItemModel::data(index, Qt::EditRole);
    if (stored.userType() != QMetaType::QString)
        return stored;
    return shownColumnFigure(stored.toString(), format);
}

bool QPopStandardItemModel::insideModel(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}
