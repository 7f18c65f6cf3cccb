/*
 * Supplies the base panel with the statements for a table described by three names, so one class
 * serves several books. The list's current code picks the record to read, change or delete, and
 * edName gives the name to store. A new record needs beforeInsert first, as insertQuery uses the
 * key it leaves in recordCode.
 */
#include "singlenamepanel.h"

#include "appglobals.h"
#include "database.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"

// The two flag values differ in one bit: 0x17 is 0x13 plus 0x4, set when notifySaved is true.
SingleNamePanel::SingleNamePanel(QWidget *parent, QString code, bool notifySaved, const Table &table,
                                 const ReferencedBook &book)
    : QReferencePanel(parent, notifySaved ? 0x17 : 0x13, code)
    , table(table)
    , references(book)
{
    // The base gets a pointer to a member, so it stays valid only as long as this panel does.
    recordUses = &references;
    QReferencePanel::createActions();
    // The names take the whole width; the key column stays hidden.
    tblReference->columnTitles = QStringList{tr("Наименование"), QString()};
    // Column 1 is the key because listQuery selects the name first; changing that order means
    // changing this index and the titles.
    tblReference->hiddenColumns = QList<int>{1};
    tblReference->fillColumn = 0;
}

QString SingleNamePanel::listQuery()
{
    return QStringLiteral("SELECT %2, %3 FROM %1%4 ORDER BY %2")
        .arg(tablePrefix, table.nameColumn, table.keyColumn, table.name);
}

QString SingleNamePanel::selectQuery()
{
    return QStringLiteral("SELECT %2 FROM %3%4 WHERE %5 = %1")
        .arg(sqlValue(cmbList->currentCode()), table.nameColumn, tablePrefix, table.name, table.keyColumn);
}

QString SingleNamePanel::updateQuery()
{
    return QStringLiteral("UPDATE %3 SET (%4) = (%2) WHERE %5 = %1")
        .arg(cmbList->currentCode(), sqlValue(edName->text()), table.name, table.nameColumn, table.keyColumn);
}

QString SingleNamePanel::insertQuery()
{
    return QStringLiteral("INSERT INTO %3 (%4, %5) VALUES (%1, %2)")
        .arg(recordCode, sqlValue(edName->text()), table.name, table.keyColumn, table.nameColumn);
}

QString SingleNamePanel::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2%3 WHERE %4 = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix, table.name, table.keyColumn);
}

void SingleNamePanel::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(%2) FROM %1%3").arg(tablePrefix, table.keyColumn, table.name));
}

bool SingleNamePanel::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return references.allowDeletion(this, cmbList->currentCode());
}
