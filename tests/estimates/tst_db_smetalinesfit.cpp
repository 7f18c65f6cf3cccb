// The lines of an estimate on laptop screens: the program started on its own start-up road
// (its style, style sheet and translation, the login from Velmora.ini, the main window
// maximised by the window manager) on the demo database, the estimates opened from their
// menu entry, each demo estimate chosen in the head's list and its "Состав" shown, each one
// after each other (the columns fit the estimate shown, not the one before). Every
// figure and every title line of the lines table stands whole as it painted them
// ("126 …" and "15 …" were cut, "126" stood over "801,20" after another estimate had been
// shown, "Сметная стоимость" clipped), each job's name stands whole
// in its lines ("Разборка покрытий кр…" was cut), and the estimate's combo shows the
// estimate whole; at 1366×768 the table shows all its columns without scrolling sideways.
// A volume typed with five decimals stands whole in its cell ("1,…" before), and so does
// a job's name when the user changes a line's job.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the estimates.smetalinesfit.x* tests);
// elsewhere it skips and says why.
#include "smetadock.h"
#include "../app/screenfitjudging.h"

#include "cutnames.h"
#include "cuttexts.h"

#include <QPointer>
#include <QScrollBar>

using namespace ScreenFit;

namespace {

// What the lines of the estimate shown show cut or out of view.
QStringList linesFaults(PanelSmetaLines *lines, const QString &where)
{
    QStringList faults;
    QSumTableWidget *table = lines->tblReference;
    // The widest laptop screen of the two has room for every column.
    if (screenArea().width() >= 1366 && table->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("%1: the lines scroll sideways, %2 px of %3 px in view")
                      .arg(where)
                      .arg(table->viewport()->width())
                      .arg(table->horizontalHeader()->length());
    faults << CutNames::cutNames(table, {PanelSmetaLines::ColJob, PanelSmetaLines::ColMeasure}, where);
    int rows = 0;
    for (const QString &cut : PaintedTexts::cutTextsOf(table, &rows))
        faults << QStringLiteral("%1: %2").arg(where, cut);
    table->horizontalScrollBar()->setValue(0);
    QLineEdit *estimate = lines->cmbSmeta->lineEdit();
    if (estimate && CutFields::textNeed(estimate) > CutFields::textRoom(estimate))
        faults << QStringLiteral("%1: the estimate \"%2\" needs %3 px, its combo gives %4 px")
                      .arg(where, estimate->displayText())
                      .arg(CutFields::textNeed(estimate))
                      .arg(CutFields::textRoom(estimate));
    return faults;
}

} // namespace

class TestSmetaLinesFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void linesStandWhole()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QDockWidget> dock = program.openedDock(QStringLiteral("5"));
        QVERIFY(dock);
        auto *smeta = qobject_cast<PanelSmeta *>(panelOf(dock, "PanelSmeta"));
        QVERIFY(smeta);
        PanelSmetaHead *head = smeta->pnlSmetaHead;
        PanelSmetaLines *lines = smeta->pnlSmetaLines;
        QStringList keys;
        for (int row = 0; row < head->cmbList->count(); ++row)
            keys << head->cmbList->codeAt(row);
        QCOMPARE(keys.size(), 3);
        QStringList faults;
        // The last first, then every estimate after every other.
        const QStringList shown{keys.at(2), keys.at(1), keys.at(0), keys.at(2), keys.at(0), keys.at(1), keys.at(2)};
        for (const QString &key : shown) {
            smeta->tabWidget->setCurrentIndex(0);
            head->cmbList->select(key);
            settle();
            smeta->tabWidget->setCurrentIndex(1);
            settle();
            QVERIFY(lines->tblReference->rowCount() > 0);
            faults << linesFaults(lines, QStringLiteral("estimate %1").arg(head->cmbList->currentText()));
        }

        // Typed into the first estimate: a volume of five decimals, and the job of the
        // longest name of the demo on a line that had a short one.
        smeta->tabWidget->setCurrentIndex(0);
        head->cmbList->select(keys.first());
        settle();
        smeta->tabWidget->setCurrentIndex(1);
        settle();
        QSumTableWidget *table = lines->tblReference;
        SmetaTest::typeInTableCell(table, 0, PanelSmetaLines::ColVolume, QStringLiteral("1,23456"));
        settle();
        QCOMPARE(lines->cellText(0, PanelSmetaLines::ColVolume), QStringLiteral("1,23456"));
        answerer.queue(QMessageBox::Yes);
        SmetaTest::typeInTableCell(table, 0, PanelSmetaLines::ColJobNumber, QStringLiteral("58-04-001-01"));
        settle();
        QCOMPARE(answerer.texts, QStringList{"Изменить работу в смете?"});
        QCOMPARE(lines->cellText(0, PanelSmetaLines::ColJobNumber), QStringLiteral("58-04-001-01"));
        faults << linesFaults(lines, QStringLiteral("estimate %1 as typed").arg(head->cmbList->currentText()));
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestSmetaLinesFit)
#include "tst_db_smetalinesfit.moc"
