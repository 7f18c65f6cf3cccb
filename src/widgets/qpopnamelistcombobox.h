#pragma once
// Pop combo box over a fixed list of names whose codes are their positions counted
// from 1 (the month combo of the period picker). Its names are few and short: each of
// them stands whole however narrow its row ("Декабрь", never "Дека").
#include "qabstractpopcombobox.h"

#include <QStringList>

class QPopNameListComboBox : public QAbstractPopComboBox
{
    Q_OBJECT
public:
    explicit QPopNameListComboBox(QWidget *parent = nullptr);

    void populate(const QStringList &names);
    QSize minimumSizeHint() const override;
};
