#pragma once
// A combo of one KLADR level in the address dialog. It remembers the parent code of its
// last fill, so that a refill under the same parent keeps the list and its choice.
#include "qabstractpopcombobox.h"

#include <QStringList>

class KladrTables;
class QPopAdrStandardItemModel;

class QPopAdrComboBox : public QAbstractPopComboBox
{
    Q_OBJECT
public:
    explicit QPopAdrComboBox(QWidget *parent = nullptr);

    void populate(KladrTables *tables, int level, const QString &prefix, QStringList *filter);
    void populateFromModel(QAbstractItemModel *source, int level, const QString &parentCode);

    QString lastPrefix;

private:
    QPopAdrStandardItemModel *levelModel();
    void showFilledModel();
};
