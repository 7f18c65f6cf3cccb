#pragma once
// The criteria a window's list of records is made by (a house, a group, a period), kept
// apart from the form's fields that the user chooses them in. Those fields show the record
// chosen in the list once one is loaded; the list, read anew (Alt+R, "Обновить") or
// refilled for any other reason, keeps what the user chose it by, and never narrows to the
// record shown.
//
// A window names each criterion with the field it is read from (add) and takes the
// fields' values as the list's criteria when the user chooses them with no record shown,
// changes the period or clears the form; its list query reads value(). After a save the
// list stays as chosen and turns only as far as it must to hold the saved record
// (followSaved).
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

class ListCriteria
{
public:
    using Source = std::function<QString()>;

    // The criterion `name`, read from `source` whenever the criteria are taken.
    void add(const QString &name, Source source);
    // The fields' values are the list's criteria from now on.
    void take();
    // After a save: a criterion left empty (every house) stays so, and so does one the
    // field still shows; one the saved record no longer meets (its date moved to another
    // month, its house changed) takes the field's value, so that the list holds it.
    void followSaved();
    // The criterion as last taken; empty (no condition) before the first taking.
    QString value(const QString &name) const;

private:
    QList<QPair<QString, Source>> sources;
    QMap<QString, QString> values;
};
