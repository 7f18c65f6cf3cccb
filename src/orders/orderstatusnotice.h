#pragma once
// Word that a status line of a request was stored (saved or deleted and committed) by a
// status window, whichever window opened it (the order head, the order journal): every
// list that shows the requests' current statuses hears it and reads them anew.
#include <QObject>
#include <QString>

class OrderStatusNotice : public QObject
{
    Q_OBJECT
public:
    static OrderStatusNotice *instance();
    // Tells the listeners that the status lines of the request `orderKey` were stored.
    static void tell(const QString &orderKey);

signals:
    void statusStored(QString orderKey);

private:
    OrderStatusNotice() = default;
};
