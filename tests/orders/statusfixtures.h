#pragma once
// Fixture rows of the status-log, document and print tests: a house, two requests, two
// brigades and three employees (one without a profession), and the status window of a
// request opened offscreen through the reference-book harness.
#include "refbookharness.h"

#include "dlgorderstatus.h"
#include "paneldocuments.h"
#include "panelorderstatus.h"

#include <QString>

namespace StatusFixture {

const QString OrderInfo = QStringLiteral("ул. Ленина д. 12, кв. 5. Заявитель: Петров И. И.");

inline QString baseRows()
{
    return QStringLiteral(
        "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Ленина д. 12', '12');\n"
        "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, object_info, client, order_time, "
        "comment) VALUES (1, '2019-03-01', '1', 1, '5', 'Петров И. И.', '09:00', 'Течь радиатора');\n"
        "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, object_info, client, order_time) "
        "VALUES (2, '2019-03-02', '2', 1, NULL, 'Сидорова А. П.', '11:00');\n"
        "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name) VALUES (1, 'Сантехническая бригада');\n"
        "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name) VALUES (2, 'Аварийная бригада');\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
        "VALUES (9, 'Слесарь', 1052, NULL);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
        "VALUES (11, 'Иванов П. С.', 1053, 9);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
        "VALUES (12, 'Смирнов А. В.', 1053, 9);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) "
        "VALUES (13, 'Без профессии', 1053, NULL);\n");
}

// One status line of an order: status, start date and time, end date and time (empty:
// NULL), worker and brigade keys (empty: NULL), note.
inline QString logLine(int order, int line, const QString &status, const QString &dateStart,
                       const QString &timeStart, const QString &dateEnd = QString(),
                       const QString &timeEnd = QString(), const QString &worker = QString(),
                       const QString &brigade = QString(), const QString &comment = QString())
{
    auto value = [](const QString &text) {
        return text.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(text);
    };
    const QStringList values = {QString::number(order), QString::number(line), status,       value(dateStart),
                                value(timeStart),       value(dateEnd),         value(timeEnd), value(worker),
                                value(brigade),         value(comment)};
    return QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, "
                          "date_end, time_end, worker_key, brigade_key, comment) VALUES (%1);\n")
        .arg(values.join(QStringLiteral(", ")));
}

// The status lines of an order as "status|start date|start time|end date|end time|worker|
// brigade|note", in the order of their keys.
inline QStringList storedLines(int order = 1)
{
    return RefBookTest::RefBook::rows(
        QStringLiteral("SELECT status_key, date_start, time_start, date_end, time_end, worker_key, brigade_key, "
                       "comment FROM ZV_Orders_log WHERE order_key = %1 ORDER BY line_key")
            .arg(order));
}

inline QModMainWindow *openWindow(QWidget *parent, const QString &orderKey, bool)
{
    return new DlgOrderStatus(parent, orderKey, OrderInfo, false);
}

// The status window of a request, opened as the order head opens it.
class StatusWindow : public RefBookTest::RefBook
{
public:
    explicit StatusWindow(const QString &orderKey = QStringLiteral("1"))
        : StatusWindow(openWindow, orderKey)
    {
    }

    // A window opened elsewhere (by the order head), handed over by the factory.
    StatusWindow(const RefBookTest::WindowFactory &factory, const QString &orderKey = QString())
        : RefBook(factory, orderKey)
    {
        // The documents' own deferred first clearing has run once its actions exist.
        QTRY_VERIFY_WITH_TIMEOUT(status()->pnlDocuments->actDelete != nullptr, 5000);
    }

    PanelOrderStatus *status() const { return static_cast<PanelOrderStatus *>(panel); }

    // Codes of the new-status combo's rows.
    QStringList newStatusCodes() const
    {
        QStringList codes;
        for (int row = 0; row < status()->cmbNewStatus->count(); ++row)
            codes << status()->cmbNewStatus->codeAt(row);
        return codes;
    }
};

} // namespace StatusFixture
