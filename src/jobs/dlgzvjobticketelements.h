#pragma once
// Window of the job-ticket elements of one kind (materials, machines, professions or
// personnel), opened from the menu or from the reference button of an element combo.
#include "refbookwindow.h"

class PanelZvJobTicketElements;

class DlgZvJobTicketElements : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvJobTicketElements(QWidget *parent, int elementType, QString key, bool selectMode);

    PanelZvJobTicketElements *panel = nullptr;
};
