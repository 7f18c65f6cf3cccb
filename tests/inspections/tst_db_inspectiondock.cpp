// Dock "1" of the real main window: "Ведомости осмотров" opens from the menu with the
// inspection panel, "Состав" is disabled without a sheet, the save of a new sheet shows its
// lines, and the structural passport opens from its menu entry.
#include "inspectionfixtures.h"

#include "refbookharness.h"
#include "dlgzvhouseconstructions.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelis.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "startup.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QDockWidget>
#include <QTabWidget>

class TestInspectionDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellResources();
        registerBuiltInWindows();
    }

    void init()
    {
        InspectionFixture::setPeriod();
        userOkCode.clear();
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
    }

    void sheetsFromTheMenu()
    {
        MainWindow window(nullptr);
        window.show();
        window.ui->actInspection->trigger();
        QCOMPARE(window.panelCodes, QStringList{"1"});
        QDockWidget *dock = window.dockWidgets.first();
        QCOMPARE(dock->windowTitle(), QStringLiteral("Ведомости осмотров"));
        auto *panel = qobject_cast<PanelIS *>(dock->widget());
        QVERIFY(panel);
        PanelZvInspectionSheets *head = panel->pnlInspectionSheets;
        QTRY_VERIFY(!head->firstClearing && panel->pnlInspectionSheetLines->actDelete);
        QCOMPARE(panel->tabWidget->tabText(0), QStringLiteral("Шапка"));
        QCOMPARE(panel->tabWidget->tabText(1), QStringLiteral("Состав"));
        QCOMPARE(panel->tabWidget->currentIndex(), 0);
        QVERIFY(!panel->tabWidget->isTabEnabled(1));

        DialogAnswerer answerer;
        head->cmbHouse->select(QStringLiteral("1"));
        head->edDate->setText(QStringLiteral("10.12.2026"));
        head->edNumber->setText(QStringLiteral("2"));
        QTest::mouseClick(head->pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBookTest::RefBook::value("SELECT sheet_number, house_code FROM zv_inspection_sheets WHERE sheet_key = 3"),
                 QStringLiteral("2|1"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QVERIFY(panel->tabWidget->isTabEnabled(1));
        PanelZvInspectionSheetLines *lines = panel->pnlInspectionSheetLines;
        QCOMPARE(lines->SheetKey, QStringLiteral("3"));
        QCOMPARE(lines->tblReference->rowCount(), 3);

        // Back on the head, Esc starts a new sheet: "Состав" is out of reach again.
        panel->tabWidget->setCurrentIndex(0);
        QTest::keyClick(head->edDate->edDate, Qt::Key_Escape);
        QCOMPARE(head->cmbList->currentCode(), QString());
        QVERIFY(!panel->tabWidget->isTabEnabled(1));
        QCOMPARE(lines->tblReference->rowCount(), 0);

        // A sheet chosen in the list is shown on the head, its lines are ready.
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(panel->tabWidget->currentIndex(), 0);
        QVERIFY(panel->tabWidget->isTabEnabled(1));
        QCOMPARE(lines->tblReference->rowCount(), 1);

        // A double click in the list shows the sheet's lines.
        QPopTableView *list = head->tblReference;
        const QModelIndex first = list->model()->index(0, 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QCOMPARE(lines->SheetKey, head->cmbList->currentCode());
        panel->tabWidget->setCurrentIndex(0);

        // Asking for the sheet's work plan opens the work-plan dock beside this one.
        QTest::mouseClick(head->pbGoWorkPlan, Qt::LeftButton);
        QCOMPARE(window.panelCodes, (QStringList{"1", "2"}));
    }

    void passportFromTheMenu()
    {
        MainWindow window(nullptr);
        window.show();
        QVERIFY(window.ui->actHouseConstruction->isEnabled());
        window.ui->actHouseConstruction->trigger();
        QPointer<DlgZvHouseConstructions> passport = window.findChild<DlgZvHouseConstructions *>();
        QVERIFY(passport);
        QCOMPARE(passport->windowTitle(), QStringLiteral("Дома: конструктивные элементы и инженерное оборудование"));
        QCOMPARE(passport->windowModality(), Qt::WindowModal);
        passport->close();
        QTRY_VERIFY(passport.isNull());
    }
};

VELMORA_TEST_MAIN(TestInspectionDock)
#include "tst_db_inspectiondock.moc"
