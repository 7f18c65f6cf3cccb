// The lines of an estimate on the tab "Состав": what a cell typed into the table's own
// editor does to its line (one table of the steps), the blank row of an empty table,
// the row-delete button, and the columns of figures as wide as the estimate shown needs.
#include "listpositiondelegate.h"
#include "smetadock.h"
#include "textmeasuring.h"

using SmetaTest::SmetaDock;

namespace {

enum Prepare {
    StoredLine = 0,    // act on row 0, the stored line of job KR-1, volume 2
    NewRow = 1,        // "Добавить строку", act on the new row 1
    NewLineOfOk2 = 2   // the same, with "OK-2" typed into the new row first
};

// The cell is drawn in one colour: no text in it (its grid lines left aside).
bool paintsNothing(QTableWidget *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QRect cell = table->visualRect(index).intersected(table->viewport()->rect()).adjusted(1, 1, -1, -1);
    if (cell.width() < 20)
        return false;
    const QImage image = table->viewport()->grab(cell).toImage();
    if (image.isNull())
        return false;
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                return false;
        }
    }
    return true;
}

QMessageBox::StandardButton button(const QString &name)
{
    return name == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No;
}

} // namespace

class TestSmetaLines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void lineSteps_data()
    {
        QTest::addColumn<int>("prepare");
        QTest::addColumn<QStringList>("typed");    // "column=text", or "job=<job key>" picked in the job combo
        QTest::addColumn<QStringList>("answers");  // answers to the questions, in order
        QTest::addColumn<QStringList>("expected"); // "column=text" exact, "column~number", "column@key" (list position)
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("storedKeys"); // lines of estimate 1 in the database afterwards
        QTest::addColumn<int>("currentColumn");      // -1: not checked

        const QStringList ok2Line{"0=2", "2=OK-2", "3@2", "4@2", "5=1", "6=484,88", "7=300,00", "8=127,50",
                                  "9=22,50", "10=75,00", "11=0,95", "12=121,13", "13=0,50", "14=63,75",
                                  "15=484,88", "16=2", "17=2", "total=989,88"};
        QTest::newRow("a new line by its job number in another case, shares of 20051 and 20101")
            << int(NewRow) << QStringList{"2=ok-2"} << QStringList() << ok2Line << QStringList()
            << QStringList{"1"} << 5;
        QTest::newRow("a new line by its job number typed with blanks around it")
            << int(NewRow) << QStringList{"2=  OK-2 "} << QStringList() << ok2Line << QStringList()
            << QStringList{"1"} << 5;
        QTest::newRow("its own number with blanks around it: the same job refreshed, no question")
            << int(StoredLine) << QStringList{"2= KR-1  "} << QStringList()
            << QStringList{"2=KR-1", "3@1", "5=2", "7=150,00", "16=1"} << QStringList() << QStringList{"1"} << 5;
        QTest::newRow("a job picked in the job column")
            << int(NewRow) << QStringList{"job=2"} << QStringList() << ok2Line << QStringList()
            << QStringList{"1"} << -1;
        QTest::newRow("its own number in another case: refreshed under the index, volume kept")
            << int(StoredLine) << QStringList{"2=kr-1"} << QStringList()
            << QStringList{"2=KR-1", "3@1", "5=2", "7=150,00", "8=75,00", "12=67,50", "6=262,50", "15=525,00",
                           "16=1", "total=525,00"}
            << QStringList() << QStringList{"1"} << 5;
        QTest::newRow("another job, Yes: the new job with volume 1")
            << int(StoredLine) << QStringList{"2=OK-2"} << QStringList{"Yes"}
            << QStringList{"2=OK-2", "3@2", "5=1", "6=484,88", "15=484,88", "16=2"}
            << QStringList{"Изменить работу в смете?"} << QStringList{"1"} << 5;
        QTest::newRow("another job, No: the old job refreshed with its volume")
            << int(StoredLine) << QStringList{"2=OK-2"} << QStringList{"No"}
            << QStringList{"2=KR-1", "3@1", "5=2", "7=150,00", "15=525,00", "16=1"}
            << QStringList{"Изменить работу в смете?"} << QStringList{"1"} << 5;
        QTest::newRow("clearing the number of a stored line, Yes: deleted at once, a blank row")
            << int(StoredLine) << QStringList{"2="} << QStringList{"Yes"} << QStringList{"blank", "total=0,00"}
            << QStringList{"Удалить из сметы строку 1 «Ремонт кровли»?"} << QStringList() << 2;
        QTest::newRow("clearing the number of a stored line, No: the number comes back")
            << int(StoredLine) << QStringList{"2="} << QStringList{"No"}
            << QStringList{"2=KR-1", "16=1", "5~2"} << QStringList{"Удалить из сметы строку 1 «Ремонт кровли»?"}
            << QStringList{"1"} << -1;
        QTest::newRow("clearing the number of an unsaved line: blank without a question")
            << int(NewLineOfOk2) << QStringList{"2="} << QStringList() << QStringList{"blank", "total=505,00"}
            << QStringList() << QStringList{"1"} << 2;
        QTest::newRow("clearing the number of a line without a job: nothing")
            << int(NewRow) << QStringList{"2="} << QStringList() << QStringList{"0=2", "2=", "3=", "16="}
            << QStringList() << QStringList{"1"} << int(PanelSmetaLines::ColJob);
        QTest::newRow("wages 1 with the share 1.234951: overhead 1,24")
            << int(StoredLine) << QStringList{"8=1", "11=1,234951"} << QStringList()
            << QStringList{"7=61,00", "11=1,234951", "12=1,24", "14=0,60", "6=62,84", "15=125,68", "total=125,68"}
            << QStringList() << QStringList{"1"} << -1;
        QTest::newRow("the volume changes only the full cost and the total")
            << int(StoredLine) << QStringList{"5=3"} << QStringList()
            << QStringList{"5=3", "6=252,50", "7=140,00", "8=75,00", "12=67,50", "14=45,00", "15=757,50",
                           "total=757,50"}
            << QStringList() << QStringList{"1"} << -1;
        QTest::newRow("an unknown number keeps the line's job")
            << int(StoredLine) << QStringList{"2=ZZ-9"} << QStringList()
            << QStringList{"2=KR-1", "16=1", "5~2", "7~140"} << QStringList{"Работа с таким номером не найдена"}
            << QStringList{"1"} << -1;
        // A database made earlier may hold two jobs of one number: the number is told to name
        // them both, and the user picks one by its name.
        const QString twoJobs = QStringLiteral("Номером «dup-1» в справочнике названы две работы: «Смена водостоков», "
                                               "«Смена желобов». Выберите нужную работу в графе «Наименование работы».");
        QTest::newRow("a number of two jobs is told, the line keeps its job")
            << int(StoredLine) << QStringList{"2=dup-1"} << QStringList() << QStringList{"2=KR-1", "16=1", "7=140,00"}
            << QStringList{twoJobs} << QStringList{"1"} << int(PanelSmetaLines::ColJob);
        QTest::newRow("a number of two jobs is told, a new line stays without a job")
            << int(NewRow) << QStringList{"2=dup-1"} << QStringList() << QStringList{"2=", "3=", "16=", "5="}
            << QStringList{twoJobs} << QStringList{"1"} << int(PanelSmetaLines::ColJob);
        QTest::newRow("a volume typed with a point shows as the column shows volumes")
            << int(StoredLine) << QStringList{"5=2.50"} << QStringList()
            << QStringList{"5=2,5", "15=631,25", "total=631,25"} << QStringList() << QStringList{"1"} << -1;
        QTest::newRow("an unknown number leaves a new line without a job")
            << int(NewRow) << QStringList{"2=ZZ-9"} << QStringList() << QStringList{"2=", "3=", "16=", "5="}
            << QStringList{"Работа с таким номером не найдена"} << QStringList{"1"} << -1;
    }

    void lineSteps()
    {
        QFETCH(int, prepare);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, storedKeys);
        QFETCH(int, currentColumn);

        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.table()->rowCount(), 1);
        int row = 0;
        if (prepare != StoredLine) {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            row = 1;
            QCOMPARE(dock.table()->rowCount(), 2);
            if (prepare == NewLineOfOk2) {
                dock.typeInCell(row, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
                QCOMPARE(dock.cell(row, PanelSmetaLines::ColJobKey), QStringLiteral("2"));
            }
        }

        DialogAnswerer answerer;
        for (const QString &answer : answers)
            answerer.queue(button(answer));
        for (const QString &step : typed) {
            const int equals = step.indexOf(QLatin1Char('='));
            const QString what = step.left(equals);
            const QString text = step.mid(equals + 1);
            if (what == QLatin1String("job"))
                dock.chooseJob(row, dock.lines->jobKeys.indexOf(text));
            else
                dock.typeInCell(row, what.toInt(), text);
        }
        QCOMPARE(answerer.texts, messages);

        for (const QString &check : expected) {
            if (check == QLatin1String("blank")) {
                for (int column = 0; column < PanelSmetaLines::ColumnCount; ++column)
                    QVERIFY2(dock.cell(row, column).isEmpty(), qPrintable(QString::number(column)));
                continue;
            }
            const int at = check.indexOf(QRegularExpression(QStringLiteral("[=~@]")));
            const QString what = check.left(at);
            const QChar kind = check.at(at);
            const QString value = check.mid(at + 1);
            if (what == QLatin1String("total")) {
                const QString label = dock.lines->lblTotal->text();
                if (kind == QLatin1Char('~')) {
                    const QString prefix = QStringLiteral("Общая стоимость сметы: ");
                    QVERIFY2(label.startsWith(prefix) && label.endsWith(QStringLiteral(" руб.")), qPrintable(label));
                    QCOMPARE_NUMBER(label.mid(prefix.size()).chopped(5), value);
                } else {
                    QCOMPARE(label, QStringLiteral("Общая стоимость сметы: %1 руб.").arg(value));
                }
                continue;
            }
            const int column = what.toInt();
            const QString actual = dock.cell(row, column);
            if (kind == QLatin1Char('~')) {
                QCOMPARE_NUMBER(actual, value);
            } else if (kind == QLatin1Char('@')) {
                const QStringList &keys = column == PanelSmetaLines::ColJob ? dock.lines->jobKeys
                                                                             : dock.lines->measureKeys;
                bool ok = false;
                const int position = actual.toInt(&ok);
                QVERIFY2(ok && position >= 0 && position < keys.size(), qPrintable(check + " / " + actual));
                QCOMPARE(keys.at(position), value);
            } else {
                QVERIFY2(actual == value, qPrintable(QStringLiteral("column %1: %2, not %3").arg(what, actual, value)));
            }
        }
        // Every figure shows a comma, whatever wrote it; money shows kopecks.
        for (int r = 0; r < dock.table()->rowCount(); ++r) {
            for (int column = PanelSmetaLines::ColVolume; column <= PanelSmetaLines::ColFull; ++column) {
                const QString text = dock.cell(r, column);
                QVERIFY2(!text.contains(QLatin1Char('.')), qPrintable(text));
                const bool share = column == PanelSmetaLines::ColOverheadShare
                                   || column == PanelSmetaLines::ColProfitShare;
                if (column != PanelSmetaLines::ColVolume && !share && !text.isEmpty())
                    QVERIFY2(text.indexOf(QLatin1Char(',')) == text.size() - 3, qPrintable(text));
            }
        }
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines WHERE smeta_key = 1 "
                                                "ORDER BY 1")),
                 storedKeys);
        if (currentColumn >= 0) {
            QCOMPARE(dock.table()->currentRow(), row);
            QCOMPARE(dock.table()->currentColumn(), currentColumn);
        }
    }

    // The blank row that the clearing adds to an empty table is no line of the first job
    // of the list; the stored lines show their amounts with a comma.
    void blankRowAndLoadedLines()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QCOMPARE(dock.table()->rowCount(), 1);
        for (int column = 1; column < PanelSmetaLines::ColumnCount; ++column)
            QVERIFY2(dock.cell(0, column).isEmpty(), qPrintable(QString::number(column)));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColNumber), QStringLiteral("1"));
        QCOMPARE(dock.table()->currentColumn(), int(PanelSmetaLines::ColJobNumber));

        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.row(0, {0, 1, 2, 16, 17}), (QStringList{"1", "1", "KR-1", "1", "1"}));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColFull).left(3), QStringLiteral("505"));
        QVERIFY(dock.cell(0, PanelSmetaLines::ColFull).mid(3).isEmpty()
                || dock.cell(0, PanelSmetaLines::ColFull).at(3) == QLatin1Char(','));
        QCOMPARE(dock.lines->lblTotal->text().left(26), QStringLiteral("Общая стоимость сметы: 505"));
        // On the tab "Состав" the cursor stands on the volume of the first line.
        QCOMPARE(dock.table()->currentColumn(), int(PanelSmetaLines::ColVolume));
    }

    // "Добавить строку" gives a row that shows no job and no unit (the lists' first ones
    // were drawn in its empty cells), with the cursor in its job number: a number typed at
    // once goes into the row, and Enter takes it there instead of adding another row.
    void addedRowIsBlankAndTakesTheNumber()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        QCOMPARE(dock.table()->rowCount(), 2);
        QApplication::processEvents();
        for (int column : {int(PanelSmetaLines::ColJob), int(PanelSmetaLines::ColMeasure)})
            QVERIFY2(paintsNothing(dock.table(), 1, column), qPrintable(QString::number(column)));
        QVERIFY2(!paintsNothing(dock.table(), 0, PanelSmetaLines::ColJob), "the stored line's job is drawn");

        QWidget *typing = QApplication::focusWidget();
        QVERIFY(typing);
        QVERIFY2(dock.table()->isAncestorOf(typing), typing->metaObject()->className());
        QTest::keyClicks(typing, QStringLiteral("KR-1"));
        QTest::keyClick(typing, Qt::Key_Return);
        QTRY_COMPARE(dock.cell(1, PanelSmetaLines::ColJobKey), QStringLiteral("1"));
        QCOMPARE(dock.table()->rowCount(), 2);
        QCOMPARE(dock.row(1, {2, 5, 15}), (QStringList{"KR-1", "1", "262,50"}));
    }

    // The number of a group of jobs typed into a line is told: a new row stays without a
    // job, a stored line keeps its own; the group never stands in a line.
    void groupNumberTold_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::newRow("new row") << true;
        QTest::newRow("stored line") << false;
    }

    void groupNumberTold()
    {
        QFETCH(bool, newRow);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number) VALUES (20, 'Кровли', 'GR');\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key, measure_key, direct_exp_sum) "
            "VALUES (21, 'Смена кровли', 'GR-01', 20, 1, 10.00);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        int row = 0;
        if (newRow) {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            row = 1;
        }
        DialogAnswerer answerer;
        dock.typeInCell(row, PanelSmetaLines::ColJobNumber, QStringLiteral("gr"));
        QCOMPARE(answerer.texts, QStringList{"Номером «gr» в справочнике названа группа работ «Кровли», а не работа. "
                                             "Введите номер работы этой группы."});
        QCOMPARE(dock.cell(row, PanelSmetaLines::ColJobKey), newRow ? QString() : QStringLiteral("1"));
        QCOMPARE(dock.cell(row, PanelSmetaLines::ColJobNumber), newRow ? QString() : QStringLiteral("KR-1"));
        QCOMPARE(dock.table()->currentRow(), row);
        QCOMPARE(dock.table()->currentColumn(), int(PanelSmetaLines::ColJobNumber));
    }

    // Lines typed and not saved when the user chooses another estimate in the head's list:
    // asked first, before anything moves ("Да" drops them and shows the other estimate, "Нет"
    // keeps the list, the head and the lines on their estimate, as typed). Saving the head
    // keeps them without a question.
    void unsavedLinesWhenAnotherEstimateIsShown_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedVolume");
        QTest::addColumn<QString>("shownKey");
        QTest::newRow("dropped") << int(QMessageBox::Yes) << "2" << "2";
        QTest::newRow("kept") << int(QMessageBox::No) << "2" << "1";
    }

    void unsavedLinesWhenAnotherEstimateIsShown()
    {
        QFETCH(int, answer);
        QFETCH(QString, storedVolume);
        QFETCH(QString, shownKey);
        TESTDB_EXEC(SmetaTest::secondEstimateSql());
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));

        // The head saved: the lines stay as typed.
        {
            DialogAnswerer none;
            dock.panel->tabWidget->setCurrentIndex(0);
            typeOver(dock.head->edComment, QStringLiteral("Кровля"));
            dock.saveHead();
            QCOMPARE(none.texts, QStringList());
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("3"));
        }

        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        QAbstractItemView *list = dock.head->tblReference;
        const QRect row = list->visualRect(list->model()->index(dock.listedKeys().indexOf(QStringLiteral("2")), 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{"Изменения строк сметы №1 от 05.12.2026 на вкладке «Состав» не "
                                             "сохранены. Показать другую смету и отказаться от них?"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 1")).value(0)
                     .left(1),
                 storedVolume);
        QCOMPARE(dock.head->cmbList->currentCode(), shownKey);
        QCOMPARE(dock.lines->smetaKey, shownKey);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColLineKey), shownKey);
        if (answer == QMessageBox::No)
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("3"));
    }

    // "Удалить строку" asks first, naming the line, with "Нет" preselected; "Да" deletes
    // a stored line at once. When the line is already gone (another user deleted it) the
    // refusal is shown and the row stays; a blank row goes without a question.
    void deleteRowButton_data()
    {
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::addColumn<int>("storedLeft");
        QTest::newRow("stored line deleted") << false << int(QMessageBox::Yes) << 0 << 0;
        QTest::newRow("the question answered No: the line stays") << false << int(QMessageBox::No) << 1 << 1;
        QTest::newRow("line already deleted: the row stays") << true << int(QMessageBox::Yes) << 1 << 0;
    }

    void deleteRowButton()
    {
        QFETCH(bool, deletedMeanwhile);
        QFETCH(int, answer);
        QFETCH(int, rowsLeft);
        QFETCH(int, storedLeft);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        if (deletedMeanwhile)
            TESTDB_EXEC(QStringLiteral("DELETE FROM zv_Smeta_Lines WHERE smeta_line_key = 1;\n"));
        QStringList texts;
        {
            SmetaTest::QuestionWatch answerer{QMessageBox::StandardButton(answer)};
            dock.table()->setCurrentCell(0, PanelSmetaLines::ColVolume);
            QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
            texts = answerer.texts;
            QCOMPARE(answerer.noPreselected.value(0), true);
        }
        QCOMPARE(texts.value(0), QStringLiteral("Удалить из сметы строку 1 «Ремонт кровли»?"));
        QCOMPARE(texts.size(), deletedMeanwhile ? 2 : 1);
        QCOMPARE(dock.table()->rowCount(), rowsLeft);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines")),
                 QStringList{QString::number(storedLeft)});
        if (rowsLeft == 0)
            QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 0,00 руб."));

        // A blank row goes without a question.
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        SmetaTest::QuestionWatch none(QMessageBox::Yes);
        dock.table()->setCurrentCell(rowsLeft, PanelSmetaLines::ColVolume);
        QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
        QCOMPARE(none.texts, QStringList());
        QCOMPARE(dock.table()->rowCount(), rowsLeft);
    }

    // A stored line whose job is no longer in the directory (an earlier release's line of a
    // job deleted since) is shown, its job marked «нет в списке» with the job's key, and
    // counted in the total; it can be given another job or deleted, the question naming it;
    // its volume corrected, it is saved keeping its job, nobody blamed.
    void lineOfAJobGone_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("stored"); // key|job
        QTest::newRow("another job given")
            << "job OK-2" << "Yes" << QStringList{"Изменить работу в смете?"} << QStringList{"1|1", "2|2"};
        QTest::newRow("another job not taken")
            << "job OK-2" << "No" << QStringList{"Изменить работу в смете?"} << QStringList{"1|1", "2|999999"};
        QTest::newRow("deleted")
            << "delete" << "Yes" << QStringList{"Удалить из сметы строку 2 (работа с кодом 999999 — нет в списке)?"}
            << QStringList{"1|1"};
        QTest::newRow("its volume saved") << "volume 4" << "Yes" << QStringList{} << QStringList{"1|1", "2|999999"};
    }

    void lineOfAJobGone()
    {
        QFETCH(QString, act);
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
            "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
            "(2, 1, 999999, 3, 100.00, 100.00, 40.00, 20.00, 40.00, NULL, NULL, NULL, NULL, 300.00);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.table()->rowCount(), 2);
        QCOMPARE(dock.row(1, {PanelSmetaLines::ColJobNumber, PanelSmetaLines::ColVolume, PanelSmetaLines::ColFull,
                              PanelSmetaLines::ColJobKey}),
                 (QStringList{"", "3", "300,00", "999999"}));
        const QModelIndex job = dock.table()->model()->index(1, PanelSmetaLines::ColJob);
        QCOMPARE(dock.lines->jobDelegate->shownText(job), QStringLiteral("нет в списке (код 999999)"));
        QVERIFY(!paintsNothing(dock.table(), 1, PanelSmetaLines::ColJob));
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 805,00 руб."));

        SmetaTest::QuestionWatch answerer(button(answer));
        if (act == QLatin1String("delete")) {
            dock.table()->setCurrentCell(1, PanelSmetaLines::ColVolume);
            QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
        } else if (act.startsWith(QLatin1String("job "))) {
            dock.typeInCell(1, PanelSmetaLines::ColJobNumber, act.mid(4));
            dock.saveLines();
        } else {
            dock.typeInCell(1, PanelSmetaLines::ColVolume, act.mid(7));
            dock.saveLines();
        }
        QCOMPARE(answerer.texts, messages);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key, job_key FROM zv_Smeta_Lines ORDER BY 1")),
                 stored);
        if (act.startsWith(QLatin1String("volume ")))
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT CASE WHEN volume = 4 AND full_sum = 400 THEN 'stored' "
                                                    "ELSE 'not stored' END FROM zv_Smeta_Lines WHERE smeta_line_key = 2")),
                     QStringList{"stored"});
        if (stored.value(1) == QLatin1String("2|999999")) {
            // The line keeps its job gone, shown as such, without a number typed.
            QCOMPARE(dock.cell(1, PanelSmetaLines::ColJobNumber), QString());
            QCOMPARE(dock.lines->jobDelegate->shownText(job), QStringLiteral("нет в списке (код 999999)"));
        }
        if (stored.value(1) == QLatin1String("2|2"))
            QCOMPARE(dock.row(1, {PanelSmetaLines::ColJobNumber, PanelSmetaLines::ColVolume}),
                     (QStringList{"OK-2", "1"}));
        if (stored.size() == 1)
            QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 505,00 руб."));
    }

    // A line whose job's unit is gone from the units (deleted since) shows the unit marked
    // «нет в списке» with its key, as the job's form marks it; given a job whose unit is
    // there, the line shows that unit.
    void lineOfAUnitGone()
    {
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_Measures WHERE Measure_key = 1;\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        const QModelIndex unit = dock.table()->model()->index(0, PanelSmetaLines::ColMeasure);
        QCOMPARE(dock.lines->measureDelegate->shownText(unit), QStringLiteral("нет в списке (код 1)"));
        QVERIFY(!paintsNothing(dock.table(), 0, PanelSmetaLines::ColMeasure));
        SmetaTest::QuestionWatch answerer(QMessageBox::Yes);
        dock.typeInCell(0, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
        QCOMPARE(answerer.texts, QStringList{"Изменить работу в смете?"});
        QCOMPARE(dock.lines->measureDelegate->shownText(unit), QStringLiteral("100 м2"));
    }

    // Each column of figures fits the estimate shown, whichever was shown before: as wide as
    // its widest figure needs ("126 801,20" stood as "126" over "801,20" after an estimate of
    // smaller figures), and as wide as when the estimate is the first shown.
    void columnsFitTheEstimateShown_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("shown");
        QTest::newRow("larger figures after smaller") << "1" << "2";
        QTest::newRow("smaller figures after larger") << "2" << "1";
    }

    void columnsFitTheEstimateShown()
    {
        QFETCH(QString, before);
        QFETCH(QString, shown);
        // Estimate 2: a direct cost of six digits on its first line, a full cost of seven
        // on its second.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-12-06', '2', 1);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, "
            "wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, "
            "full_sum) VALUES (3, 2, 1, 1, 126913.70, 126801.20, 75.00, 30.00, 126696.20, 0.9, 67.50, 0.6, 45.00, "
            "126913.70);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, "
            "wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, "
            "full_sum) VALUES (4, 2, 1, 4889.377, 252.50, 140.00, 75.00, 30.00, 30.00, 0.9, 67.50, 0.6, 45.00, "
            "1234567.69);\n"));
        QList<int> first;
        {
            SmetaDock dock;
            QVERIFY(dock.ready);
            QVERIFY(dock.showEstimate(shown));
            for (int column = PanelSmetaLines::ColVolume; column <= PanelSmetaLines::ColFull; ++column)
                first << dock.table()->columnWidth(column);
        }
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(before));
        QVERIFY(dock.showEstimate(shown));
        QSumTableWidget *table = dock.table();
        for (int column = PanelSmetaLines::ColVolume; column <= PanelSmetaLines::ColFull; ++column) {
            const QString title = table->columnsTitle.value(column).replace(QLatin1Char('\n'), QLatin1Char(' '));
            QVERIFY2(table->columnWidth(column) >= widestFigureText(table, column),
                     qPrintable(QStringLiteral("«%1»: %2 px for figures of %3 px")
                                    .arg(title)
                                    .arg(table->columnWidth(column))
                                    .arg(widestFigureText(table, column))));
            QVERIFY2(table->columnWidth(column) == first.at(column - PanelSmetaLines::ColVolume),
                     qPrintable(QStringLiteral("«%1»: %2 px, %3 px when the estimate is shown first")
                                    .arg(title)
                                    .arg(table->columnWidth(column))
                                    .arg(first.at(column - PanelSmetaLines::ColVolume))));
        }
    }
};

VELMORA_TEST_MAIN(TestSmetaLines)
#include "tst_db_smetalines.moc"
