#pragma once
// A reference book of one table with a key and a name and nothing else, its list row
// hidden: the name is typed into edName and the table lists the names. Deleting an
// entry that other rows still use is refused.
#include "qreferencepanel.h"
#include "rowreferences.h"
#include "storedlinks.h"

class SingleNamePanel : public QReferencePanel
{
    Q_OBJECT
public:
    struct Table
    {
        QString name;       // "zv_Measures"
        QString keyColumn;  // "Measure_key"
        QString nameColumn; // "Measure_Name"
    };

    // `book`: the table's entries as other rows name them (their uses, storedlinks.h).
    SingleNamePanel(QWidget *parent, QString code, bool notifySaved, const Table &table, const ReferencedBook &book);

    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool okToDelete() override;

private:
    Table table;
    RowReferences references;
};
