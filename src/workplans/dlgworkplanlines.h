#pragma once
// Window "Работы плана работ": the jobs of one expense line of a work plan, opened by a
// double click on the line in the plan's expense tabs. Window-modal; saving keeps it
// open, the user closes it.
#include "qmodmainwindow.h"

class PanelWorkPlanLines;

class DlgWorkPlanLines : public QModMainWindow
{
    Q_OBJECT
public:
    DlgWorkPlanLines(QWidget *parent, QString code, bool notifySaved, QString PlanKey, QString TypePlanLine,
                     QString PlanLineKey);

    PanelWorkPlanLines *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;
    void operateRefreshing() override;
};
