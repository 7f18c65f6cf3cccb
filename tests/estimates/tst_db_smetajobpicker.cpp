// The job picker of an estimate line (the combo of the job column) in the program's own
// look (its style and style sheet), on the demo database: it offers the jobs directory as
// it is when it opens, also a job the norm import writes while the estimates tab is open,
// which the line then takes with the unit the import made for it. Its list opens wide
// enough for the jobs' names, as far as the screen has room, and a name wider than the
// screen shows its beginning, never its middle cut out.
#include "smetadock.h"

#include "popupkeys.h"

#include "importlog.h"
#include "listpositiondelegate.h"
#include "normimportwriter.h"
#include "startup.h"

#include <QAbstractItemView>
#include <QScreen>

using SmetaTest::SmetaDock;

namespace {

// The names of the jobs directory in the order of the picker's list.
QStringList directoryNames()
{
    return SmetaTest::rows(QStringLiteral("SELECT job_name_full FROM zv_jobs ORDER BY 1"));
}

QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The job cell's editor opened as the user opens it (the edit key on the cell).
QComboBox *openPicker(SmetaDock &dock, int row)
{
    QTableWidget *table = dock.table();
    table->setFocus();
    table->setCurrentCell(row, PanelSmetaLines::ColJob);
    QTest::keyClick(table, Qt::Key_F2);
    return qobject_cast<QComboBox *>(table->indexWidget(table->model()->index(row, PanelSmetaLines::ColJob)));
}

// A job and its unit written by the norm import's writer, in a norm table's transaction.
QString importJob(const QString &number, const QString &name, const QString &unit)
{
    ImportLog log(nullptr, 22);
    NormImportWriter writer(log);
    writer.beginTable();
    const QString measure = writer.measureCode(unit);
    const QString key = writer.insertJob(number, name, name, QStringLiteral("4"), measure, QString(), number);
    return writer.commitTable(number) && log.errors() == 0 ? key : QString();
}

} // namespace

class TestSmetaJobPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SmetaTest::registerShell();
        setApplicationStyle(*qApp);
    }
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        TestDb::closeMain();
    }

    void importedJobOffered()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        const QString name = QStringLiteral("Смена покрытий кровель из волнистых асбестоцементных листов");
        const QString unit = QStringLiteral("100 м2 покрытия");
        const QString key = importJob(QStringLiteral("58-01-002-01"), name, unit);
        QVERIFY(!key.isEmpty());

        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        const int row = dock.table()->rowCount() - 1;
        QComboBox *picker = openPicker(dock, row);
        QVERIFY(picker);
        QCOMPARE(itemTexts(picker), directoryNames());
        const int item = picker->findText(name);
        QVERIFY(item >= 0);
        picker->setCurrentIndex(item);
        QTest::keyClick(picker, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(dock.row(row, {PanelSmetaLines::ColJobNumber, PanelSmetaLines::ColJobKey, PanelSmetaLines::ColVolume}),
                 (QStringList{"58-01-002-01", key, "1"}));
        const QAbstractItemModel *model = dock.table()->model();
        QCOMPARE(dock.lines->jobDelegate->shownText(model->index(row, PanelSmetaLines::ColJob)), name);
        QCOMPARE(dock.lines->measureDelegate->shownText(model->index(row, PanelSmetaLines::ColMeasure)), unit);

        // The stored lines keep their jobs: the job read before keeps its place.
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColJobNumber), QStringLiteral("62-01-001-01"));
        QCOMPARE(dock.lines->jobDelegate->shownText(model->index(0, PanelSmetaLines::ColJob)),
                 SmetaTest::rows(QStringLiteral("SELECT job_name_full FROM zv_jobs WHERE job_number = "
                                                "'62-01-001-01'")).value(0));
    }

    void namesWholeOrTheirBeginning()
    {
        // A name wider than any screen, beside the demo's names.
        const QString longName = QStringLiteral("Ремонт кровли ") + QString(40, QChar(0x0436)) +
                                 QStringLiteral(" с разборкой и восстановлением покрытия, уборкой и вывозом "
                                                "строительного мусора за пределы придомовой территории, ")
                                     .repeated(3);
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) "
                                   "VALUES (5001, '%1', '58-01-009-01', 4);\n")
                        .arg(longName));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        QComboBox *picker = openPicker(dock, 0);
        QVERIFY(picker);
        QVERIFY(PopupKeys::openList(picker));
        QAbstractItemView *list = picker->view();
        const QRect screen = picker->screen()->availableGeometry();
        const QRect shown(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
        // Where the list stands is the window system's: judged under X (an offscreen
        // window stands beside a frame that the platform makes up).
        QVERIFY(shown.width() <= screen.width());
        if (!qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREEN"))
            QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("the list stands at %1,%2 %3 x %4")
                                                             .arg(shown.x()).arg(shown.y())
                                                             .arg(shown.width()).arg(shown.height())));
        const int room = list->viewport()->width();
        QStringList cut;
        for (int i = 0; i < picker->count(); ++i) {
            const int needed = list->sizeHintForIndex(list->model()->index(i, 0)).width();
            if (needed > room)
                cut << QStringLiteral("%1 (%2 px in %3 px)").arg(picker->itemText(i)).arg(needed).arg(room);
        }
        // The name wider than the screen is drawn cut, from its end; any other name only
        // where the list already takes the whole width of the screen.
        QVERIFY2(!cut.isEmpty() && cut.filter(longName).size() == 1, qPrintable(cut.join(QLatin1Char('\n'))));
        if (cut.size() > 1)
            QVERIFY2(shown.width() == screen.width(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(room > screen.width() / 2);
        QCOMPARE(list->textElideMode(), Qt::ElideRight);
    }
};

VELMORA_TEST_MAIN(TestSmetaJobPicker)
#include "tst_db_smetajobpicker.moc"
