// The lists of the reference books on laptop screens, each opened from its menu entry in
// a program started on its own start-up road (its style, style sheet and translation, the
// main window maximised by the window manager) on the demo database, a brigade renamed to
// a long name, and so a defect, a call reason, an article of expenses, a material of a
// house and an element of each kind of the job tickets: each list stays within its width (nothing to scroll sideways), its names
// stand whole in at most two lines as it wraps them, and its money shows kopecks with the
// thousands grouped.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the jobs.bookscreens.x* tests); elsewhere
// it skips and says why.
#include "../app/windowopeners.h"

#include "cutnames.h"
#include "dialoganswerer.h"
#include "panelzvbrigadelines.h"
#include "panelzvbrigades.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"
#include "../app/shelltesting.h"

#include <QRegularExpression>
#include <QScrollBar>

using namespace ScreenFit;

namespace {

const QString longBrigade =
    QStringLiteral("Комплексная бригада по ремонту кровель и фасадов жилых домов Заречного района");

// The cells of the money columns that do not show kopecks after a comma with the
// thousands grouped ("185 400,00").
QStringList moneyFaults(const QTableView *list, const QList<int> &columns, const QString &where)
{
    static const QRegularExpression money(QStringLiteral("^-?\\d{1,3}( \\d{3})*,\\d{2}$"));
    QStringList faults;
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column : columns) {
            const QString text = model->index(row, column).data().toString();
            if (!text.isEmpty() && !money.match(text).hasMatch())
                faults << QStringLiteral("%1: column %2, row %3: \"%4\" is no sum in kopecks")
                              .arg(where)
                              .arg(column)
                              .arg(row)
                              .arg(text);
        }
    }
    return faults;
}

// What the list shows cut: names in the given columns, and a list wider than its room.
QStringList listFaults(QTableView *list, const QList<int> &names, const QString &where)
{
    list->scrollToTop();
    settle();
    QStringList faults = CutNames::cutNames(list, names, where);
    if (list->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("%1: the list scrolls sideways").arg(where);
    return faults;
}

} // namespace

class TestBookScreens : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

private slots:
    void initTestCase()
    {
        program.openDemo();
        TESTDB_EXEC(QStringLiteral("UPDATE ZV_Brigades SET Brigade_name = '%1' WHERE Brigade_key = 2;\n").arg(longBrigade));
        // A long name in each of the other books, as real ones have.
        const QString longName = QStringLiteral("Трещины в кирпичной кладке наружных стен шириной раскрытия более пяти "
                                                "миллиметров над оконными проёмами");
        for (const QString &update :
             {QStringLiteral("UPDATE zv_defects SET defect_name = '%1' WHERE defect_key = (SELECT MIN(defect_key) FROM zv_defects)"),
              QStringLiteral("UPDATE zv_call_reasons SET reason_Name = '%1' WHERE reason_key = "
                             "(SELECT MAX(reason_key) FROM zv_call_reasons)"),
              QStringLiteral("UPDATE Expenditures SET Expenditure_Name = '%1' WHERE Expenditure_Code = "
                             "(SELECT MIN(Expenditure_Code) FROM Expenditures)"),
              QStringLiteral("UPDATE zv_materials SET material_name = '%1' WHERE Material_Key = "
                             "(SELECT MIN(Material_Key) FROM zv_materials)"),
              QStringLiteral("UPDATE zv_job_ticket_elements SET element_name = '%1' WHERE element_key IN "
                             "(SELECT MIN(element_key) FROM zv_job_ticket_elements GROUP BY element_type)")})
            TESTDB_EXEC(update.arg(longName) + QStringLiteral(";\n"));
    }
    void cleanupTestCase() { program.close(); }

    void listsStandWhole_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QList<int>>("names");
        QTest::addColumn<QList<int>>("money");
        QTest::newRow("brigades") << "actBrigades" << QList<int>{0, 2} << QList<int>();
        QTest::newRow("service types") << "actServices" << QList<int>{0, 3} << QList<int>{5};
        QTest::newRow("structural elements") << "actConstrElements" << QList<int>{2, 3, 4} << QList<int>();
        QTest::newRow("coefficients") << "actKoeff" << QList<int>{2, 3} << QList<int>();
        QTest::newRow("material prices") << "actMaterialPrice" << QList<int>{2, 6} << QList<int>{5};
        QTest::newRow("material rests") << "actMaterialRest" << QList<int>{2, 6} << QList<int>();
        QTest::newRow("defects") << "actDefects" << QList<int>{0} << QList<int>();
        QTest::newRow("call reasons") << "actCallReasons" << QList<int>{0, 2} << QList<int>();
        QTest::newRow("expenditures") << "actExpenditures" << QList<int>{0, 2, 3} << QList<int>();
        QTest::newRow("house materials") << "actMaterials" << QList<int>{0, 2} << QList<int>();
        QTest::newRow("job materials") << "actJobMaterials" << QList<int>{0, 3, 4} << QList<int>();
        QTest::newRow("machines") << "actJobMechanism" << QList<int>{0, 4} << QList<int>();
        QTest::newRow("professions") << "actJobProff" << QList<int>{0} << QList<int>();
        QTest::newRow("personnel") << "actJobPersonal" << QList<int>{0, 5, 6} << QList<int>();
        QTest::newRow("payment sources") << "actPaymentSources" << QList<int>{0} << QList<int>();
        QTest::newRow("price indices") << "actSmetaIndex" << QList<int>{0, 2, 3, 4, 5, 6} << QList<int>();
    }

    void listsStandWhole()
    {
        QFETCH(QString, entry);
        QFETCH(QList<int>, names);
        QFETCH(QList<int>, money);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        WindowOpeners openers(program);
        QPointer<QWidget> window = openers.open(entry);
        QVERIFY2(window, qPrintable(entry + QStringLiteral(" did not open")));
        auto *book = window->findChild<QReferencePanel *>();
        QVERIFY(book);
        QTRY_VERIFY(book->tblReference->model()->rowCount() > 0);
        QStringList faults = listFaults(book->tblReference, names, window->windowTitle());
        faults << moneyFaults(book->tblReference, money, window->windowTitle());
        if (auto *brigades = qobject_cast<PanelZvBrigades *>(book)) {
            // The members of the brigade of the long name, with its name in each row.
            brigades->cmbList->select(QStringLiteral("2"));
            QTRY_VERIFY(brigades->brigadeLines->tblReference->model()->rowCount() > 0);
            faults << listFaults(brigades->brigadeLines->tblReference, {0, 3}, QStringLiteral("brigade members"));
        }
        window->close();
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestBookScreens)
#include "tst_db_bookscreens.moc"
