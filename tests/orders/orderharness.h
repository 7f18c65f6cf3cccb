#pragma once
// Shared harness of the work-order tests: a test database with the houses, firms and
// books an order points at; the main window offscreen with the order dock opened from
// its menu (or from a work plan); the user's hands on the head (typing, picking,
// saving, clearing) and the stored rows read back.
#include "dialoganswerer.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "desktopwidth.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelorders.h"
#include "panelperiodedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "russianwords.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace OrderTest {

// Houses, organisations with their roles, call reasons, services, expenditure items and
// the numbered settings of a new order (orders without request, plain numbers).
inline const char *fixtureSql()
{
    return "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Ленина д. 12', '12');\n"
           "INSERT INTO houses (house_code, house_name, house) VALUES (2, 'ул. Ленина д. 14', '14');\n"
           "INSERT INTO houses (house_code, house_name, house) VALUES (3, 'пр. Мира д. 27', '27');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'УК Жилищный стандарт');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (2, 'Управдом-Сервис');\n"
           "INSERT INTO firms (firm_code, firm_name) VALUES (3, 'ТСЖ Садовое');\n"
           "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (1, 0);\n"
           "INSERT INTO zv_contractors (firm_code, contractor_type) VALUES (2, 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) VALUES (1, 'Водоснабжение', 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (5, 'Течь в квартире', 0, 1);\n"
           "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (6, 'Засор канализации', 0, 1);\n"
           "INSERT INTO zv_Services (service_code, service_name) VALUES (1, 'Содержание общего имущества');\n"
           "INSERT INTO zv_Services (service_code, service_name) VALUES (2, 'Текущий ремонт');\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Содержание');\n"
           "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (2, 'Текущий ремонт');\n"
           "INSERT INTO Adjustment (Adjustment_Key, Adjustment_Name, Adjustment_Value) VALUES (500, 'Тип', '1');\n";
}

// A date as the database takes it in a literal.
inline QString dbDate(const QDate &date)
{
    return TestDb::isPostgres() ? date.toString(QStringLiteral("dd.MM.yyyy")) : date.toString(Qt::ISODate);
}

// The rows of a query, each as its values joined by "|", and the first of them.
inline QStringList rows(const QString &sql)
{
    return TestDb::rows(sql);
}

inline QString value(const QString &sql)
{
    const QStringList all = rows(sql);
    return all.isEmpty() ? QString() : all.first();
}

// An order head row with the columns a test cares about, of the default firms of a new
// order (the head's firm fields filter the list); the rest NULL.
inline QString insertOrderSql(int key, const QDate &date, const QString &number, int house,
                              const QString &client = QString(), const QString &more = QString(),
                              const QString &moreValues = QString())
{
    return QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, UK_code, "
                          "ServiseFirm_code, client%5) VALUES (%1, '%2', '%3', %4, 1, 2, %6%7);\n")
        .arg(QString::number(key), dbDate(date), number, QString::number(house), more, sqlValue(client),
             moreValues);
}

// The main window with the order dock opened from its menu, its deferred start done.
class OrderDock
{
public:
    // With a key the dock is opened as from a work plan (GoToOrderPanel), else by the menu.
    explicit OrderDock(const QStringList &infoKey = {})
    {
        static bool registered = false;
        if (!registered) {
            initMonthNames();
            registerShellResources();
            registerBuiltInWindows();
            registered = true;
        }
        window.reset(new MainWindow(nullptr));
        window->show();
        QApplication::setActiveWindow(window.get());
        if (infoKey.size() == 4)
            window->GoToOrderPanel(infoKey.at(0), infoKey.at(1), infoKey.at(2), infoKey.at(3));
        else
            window->ui->actOrders->trigger();
        const int index = window->panelCodes.indexOf(QStringLiteral("3"));
        dockWidget = index < 0 ? nullptr : window->dockWidgets.at(index);
        dock = dockWidget ? qobject_cast<PanelOrders *>(dockWidget->widget()) : nullptr;
        head = dock ? dock->head : nullptr;
        if (head)
            QTRY_VERIFY_WITH_TIMEOUT(!head->firstClearing, 5000);
    }

    ~OrderDock()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool isOpen() const { return head && !head->firstClearing; }

    // Replaces a text field's text by typing, as a user does.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        QApplication::processEvents();
    }

    // Types a date and leaves the field as the user does (Tab).
    void typeDate(QDateLineEditWithCalendar *date, const QString &text)
    {
        type(date->edDate, text);
        QTest::keyClick(date->edDate, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void save()
    {
        head->pbOk->click();
        QApplication::processEvents();
    }

    // The order keys of the list, in its order.
    QStringList listKeys() const { return listColumn(OrderListKey); }

    QStringList listColumn(int column) const
    {
        QStringList values;
        const QAbstractItemModel *model = head->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }

    // The text of a list cell of the order `key`; "<none>" when it is not listed.
    QString listCell(const QString &key, int column) const
    {
        const QAbstractItemModel *model = head->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, OrderListKey).data().toString() == key)
                return model->index(row, column).data().toString();
        }
        return QStringLiteral("<none>");
    }

    std::unique_ptr<MainWindow> window;
    QDockWidget *dockWidget = nullptr;
    PanelOrders *dock = nullptr;
    PanelOrderHead *head = nullptr;
};

// Clicks the list row of the order, as the user does.
inline void clickListRow(OrderDock &dock, const QString &key)
{
    QPopTableView *table = dock.head->tblReference;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, OrderListKey).data().toString() != key)
            continue;
        const QModelIndex index = model->index(row, OrderListNumber);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
        QApplication::processEvents();
        return;
    }
    QFAIL(qPrintable(QStringLiteral("order %1 is not listed").arg(key)));
}

// The period of the test: the month of today, as the shell reads it at start-up.
inline void setCurrentPeriod(const QDate &date = QDate::currentDate())
{
    currentYear = QString::number(date.year());
    currentMonth = QString::number(date.month());
}

} // namespace OrderTest
