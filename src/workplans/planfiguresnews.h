#pragma once
// News of the figures of work plans stored by a window other than the plans' own (the
// house passport storing a house's new area, which its plans' tariffs followed in the
// same transaction): the windows of the plans show them as stored once it is committed.
#include <QObject>
#include <QString>

class PlanFiguresNews : public QObject
{
    Q_OBJECT
public:
    // The one object of the run that carries the news.
    static PlanFiguresNews *instance();

signals:
    // The tariffs of the house's plans were stored at its new area.
    void houseAreaStored(QString houseCode);

private:
    PlanFiguresNews() = default;
};
