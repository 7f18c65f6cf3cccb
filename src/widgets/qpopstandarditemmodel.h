#pragma once
// The item model behind the pop combo boxes and the pop table view: filled from an
// SQL text or a flat list of texts, every value turned into the text the user reads.
// A column declared with setColumnsDecimals keeps each figure exact (the edit role, the
// item's text()) and shows it in the Russian form of its decimals (the display role);
// see figurecolumns.h.
#include "variantkeymap.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

class QPopStandardItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit QPopStandardItemModel(QObject *parent = nullptr);

    // The widget that shows the model (a combo, a list): a failed read is told over its
    // window. Without one it is told with no parent.
    void setOwner(QWidget *widget) { owner = widget; }

    virtual void populate(const QString &query, bool alignByType);
    // Whether the last populate from an SQL text could not read it (the model is then empty,
    // the failure told).
    bool readFailed() const { return lastReadFailed; }
    virtual void populate(const QStringList &list, int cols, bool align);
    virtual void setColumnData(int column, const QVariant &value, int role);
    virtual void setColumnChecksFromText(int column, bool clearText);
    virtual void setColumnChecked(int column, bool checked);
    virtual void setChecked(int row, int column, bool checked);
    virtual bool isChecked(int row, int column);
    virtual void toggleChecked(int row, int column);
    virtual void setColumnAlignments(const QList<int> &alignments);

    void setColumnsDecimals(const QList<int> &columns, int minDecimals, int maxDecimals, bool grouping);
    // The text a cell of the column shows for `text`: a figure of a declared column in its
    // Russian form, a date as SQLite writes it ("yyyy-MM-dd") as "dd.MM.yyyy".
    QString formatCellValue(int column, const QString &text);
    // The text a cell of the column keeps for `text`: a figure of a declared column as it
    // is (it is shown in its form), a date as SQLite writes it as "dd.MM.yyyy".
    QString cellValue(int column, const QString &text) const;

    // A figure of a declared column in its shown form (display role) or exact (edit role
    // and ExactTextRole); any other cell as stored.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QList<int> columnAlignments;
    VariantKeyMap columnFormats;
    QList<int> checkColumns;
    bool hideCheckText = true;
    QSqlDatabase database;

signals:
    void rowPopulated(int row, QSqlQuery qry);

private:
    bool insideModel(int row, int column) const;
    bool lastReadFailed = false;
    QPointer<QWidget> owner;
};
