#pragma once
// The rows of other tables that still point at a reference-book entry. A book refuses
// to delete an entry while such rows exist: its key would be given to the next new
// entry (largest key plus one), which would silently inherit them.
#include <QList>
#include <QString>

class QWidget;

class RowReferences
{
public:
    // One table column that holds keys of the book; `what` names its rows in the
    // refusal ("подчинённые элементы").
    struct Use
    {
        QString table;
        QString column;
        QString what;
    };

    explicit RowReferences(QList<Use> uses) : uses(std::move(uses)) {}

    // The descriptions of the uses that hold `key`; tables or columns missing from the
    // database hold nothing. Empty for an empty key.
    QStringList usesOf(const QString &key) const;

    // True when nothing points at `key`; otherwise a warning box over `parent` says
    // why the entry stays, and the result is false.
    bool allowDeletion(QWidget *parent, const QString &key) const;

private:
    QList<Use> uses;
};
