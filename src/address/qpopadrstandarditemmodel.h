#pragma once
// The item model of a KLADR level list: column 0 the shown "NAME SOCR", column 1 the
// classifier code. It is filled from the classifier under a parent code, or from an
// item model in the field order of the address register tables.
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

class KladrTables;

class QPopAdrStandardItemModel : public QStandardItemModel
{
public:
    explicit QPopAdrStandardItemModel(QObject *parent = nullptr);

    // The objects of `level` (0 region … 4 street) under the parent code `prefix`; a
    // non-empty filter keeps only the codes it lists (the first 17 characters of a
    // street code, the first 11 of any other). Without a prefix only the regions list.
    virtual void populate(KladrTables *tables, int level, const QString &prefix, QStringList *filter);
    // The rows of a register table model under `parentCode`: houses (level 5) by their
    // object code and end date, other levels by parent code and register level.
    virtual void populateFromModel(QAbstractItemModel *source, int level, const QString &parentCode);

    // The register level (AOLevel) of an object of the list level.
    static bool levelFits(int level, int registerLevel);

private:
    void appendEntry(const QString &name, const QString &code);
};
