// A login that may read the database but not change it, on the demo database: on
// PostgreSQL a real role with the right to read every table and no other, on SQLite a
// connection opened for reading only (as SQLite opens a file its user may not write). The
// windows that write say in Russian that the database may only be read, as the
// read-only SQLite file is told, never that another user did something, and store nothing:
// an order's save and its deletion, a price index's save, the norm import (which
// stops before it writes, its log saying why).
#include "../jobs/importharness.h"
#include "dialoganswerer.h"
#include "refbookharness.h"
#include "shelltesting.h"
#include "testdb.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "dbconnection.h"
#include "dlgsmetaindex.h"
#include "dlgunloadjobfromxml.h"
#include "errdialog.h"
#include "keyfilter.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelorders.h"
#include "panelunloadjobfromxml.h"
#include "programlocale.h"
#include "russianwords.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QSqlQuery>

#include <unistd.h>

using namespace ImportTest;

namespace {

const char *const readerRole = "velmora_reader";

QString readOnlyWords()
{
    if (TestDb::isPostgres())
        return QStringLiteral("База данных открыта только для чтения: изменения не сохранены. У пользователя, под "
                              "которым выполнен вход, нет права изменять данные — его даёт администратор сервера "
                              "базы данных.");
    return QStringLiteral("База данных открыта только для чтения: изменения не сохранены. Проверьте права на запись "
                          "в файл базы данных и в его папку.");
}

const QString orderRows = QStringLiteral("SELECT order_key, order_number, client, telefon FROM ZV_Orders ORDER BY order_key");

} // namespace

class TestReadOnlyLogin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    // The main connection opened again as the login that may only read.
    void loginAsReader()
    {
        if (TestDb::isPostgres()) {
            QSqlQuery admin(mainDatabase);
            admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(QLatin1String(readerRole)));  // kept by the server
            QVERIFY2(admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1")
                                    .arg(QLatin1String(readerRole))),
                     qPrintable(admin.lastError().text()));
            mainDatabase.close();
            mainDatabase.setUserName(QLatin1String(readerRole));
        } else {
            mainDatabase.close();
            // SQLite opens a file its user may not write for reading only; the superuser may
            // write any file, so the connection is opened for reading only as SQLite would
            // open it for anyone else.
            mainDatabase.setConnectOptions(mainDatabase.connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        }
        QString error;
        QVERIFY2(openConfigured(mainDatabase, &error), qPrintable(error));
    }

    PanelOrderHead *orderHead()
    {
        window.reset(new MainWindow(nullptr));
        window->show();
        QApplication::setActiveWindow(window.get());
        window->ui->actOrders->trigger();
        const int index = window->panelCodes.indexOf(QStringLiteral("3"));
        auto *orders = index < 0 ? nullptr : qobject_cast<PanelOrders *>(window->dockWidgets.at(index)->widget());
        PanelOrderHead *head = orders ? orders->head : nullptr;
        if (head && !QTest::qWaitFor([head] { return !head->firstClearing; }, 5000))
            return nullptr;
        return head;
    }

    // The first order of the month's list, shown in the head.
    QString showFirstOrder(PanelOrderHead *head)
    {
        const QAbstractItemModel *list = head->tblReference->model();
        if (list->rowCount() == 0)
            return QString();
        const QString key = list->index(0, OrderListKey).data().toString();
        head->cmbList->select(key);
        QApplication::processEvents();
        return key;
    }

private slots:
    void initTestCase()
    {
        useProgramLocale();
        initMonthNames();
        registerShellResources();
        registerBuiltInWindows();
    }

    void init()
    {
        TESTDB_OPEN_DEMO();
        readCurrentPeriod(&currentYear, &currentMonth);
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestDb::closeMain();
    }

    void orderSaveIsRefusedInWords()
    {
        loginAsReader();
        PanelOrderHead *head = orderHead();
        QVERIFY(head);
        const QString key = showFirstOrder(head);
        QVERIFY(!key.isEmpty());
        const QStringList stored = TestDb::rows(orderRows);
        RefBookTest::RefBook::type(head->edPhone, QStringLiteral("+7 900 000-00-00"));
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QTest::mouseClick(head->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList{readOnlyWords()});
        QCOMPARE(head->edPhone->text(), QStringLiteral("+7 900 000-00-00"));
        QCOMPARE(TestDb::rows(orderRows), stored);
    }

    void orderDeletionIsRefusedInWords()
    {
        loginAsReader();
        PanelOrderHead *head = orderHead();
        QVERIFY(head);
        QVERIFY(!showFirstOrder(head).isEmpty());
        const QStringList stored = TestDb::rows(orderRows);
        DialogAnswerer answerer({QMessageBox::Yes}, DialogAnswerer::LeaveErrorDialogs);
        head->edPhone->setFocus();
        QTest::keyClick(head->edPhone, Qt::Key_D, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.titles.size(), 1);  // the question, answered "Да"
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts.mid(1), QStringList{readOnlyWords()});
        QCOMPARE(TestDb::rows(orderRows), stored);
    }

    void priceIndexSaveIsRefusedInWords()
    {
        loginAsReader();
        const QString stored = QStringLiteral("SELECT koef_type, start_date, koef_value FROM ZV_Index_Price");
        const QStringList before = TestDb::rows(stored);
        RefBookTest::RefBook book(RefBookTest::makeWindow<DlgSmetaIndex>);
        book.type("edStartDate", QStringLiteral("01.03.2031"));
        book.type("edValue0", QStringLiteral("8,1"));
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        book.save();
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList{readOnlyWords()});
        QCOMPARE(book.text("edValue0"), QStringLiteral("8,1000"));  // the input stays, in the field's form
        QCOMPARE(TestDb::rows(stored), before);
    }

    // The import stops at the first norm table: its log and its one dialog say why, and
    // no other user is blamed.
    void normImportStopsInWords()
    {
        loginAsReader();
        const QString stored = QStringLiteral("SELECT job_key, job_number, labor_norm FROM zv_jobs ORDER BY job_key");
        const QStringList before = TestDb::rows(stored);
        ImportFolder folder;
        ImportWindow<DlgUnloadJobFromXml> importer(folder);
        QComboBox *sections = importer.panel()->cmbSection;
        const int section = sections->findText(QStringLiteral("Сборник 58"), Qt::MatchStartsWith);
        QVERIFY(section >= 0);
        sections->setCurrentIndex(section);
        importer.pickFile(QStringLiteral(VELMORA_SOURCE_DIR "/resources/samples/norms-sample.xml"));
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QTest::mouseClick(importer.panel()->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList shown = takeErrorDialogWarnings() + answerer.texts;
        QVERIFY2(!shown.isEmpty(), "nothing was shown");
        for (const QString &text : shown)
            QCOMPARE(text, readOnlyWords());
        const QString log = QString::fromUtf8(folder.newestLog());
        // On the server the section's look-up is refused (its lock needs the right to
        // change); a read-only SQLite file refuses the beginning of the table's writes.
        if (TestDb::isPostgres())
            QVERIFY2(log.contains(readOnlyWords() + QStringLiteral(" Загрузка остановлена.")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("другой пользователь")), qPrintable(log));
        QCOMPARE(TestDb::rows(stored), before);
    }
};

VELMORA_TEST_MAIN(TestReadOnlyLogin)
#include "tst_db_readonlylogin.moc"
