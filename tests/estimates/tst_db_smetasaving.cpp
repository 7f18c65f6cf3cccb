// Saving the lines of an estimate ("Ok" on the tab "Состав"): new lines get the largest
// key of the whole table plus one, amounts are stored with a point, empty cells as NULL,
// the table is not read again (only what the saving wrote is taken back into it), and a
// refused row or a failed statement writes nothing and leaves the table as the user typed
// it.
#include "smetadock.h"

#include "cutsession.h"
#include "statementtrace.h"

#include <memory>

using SmetaTest::SmetaDock;

// Drives the estimate lines tab the way a user does, with clicks on the add button, typed cells
// and the save action, then compares three things: the rows in the database, the cells of the
// table and the texts of the dialogs shown. Each test builds its own SmetaDock on estimate 1 once
// the SQL it needs beforehand has run, because the table shows what was stored when the estimate
// was opened. A DialogAnswerer stands ready before the saving, so an empty list of texts means the
// saving asked and reported nothing. Two tests also trace the SQLite statements of the saving
// itself.
class TestSmetaSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    // Qt Test runs init and cleanup around each data row, not once per function. The rows depend
    // on it: refusedSavingWritesNothing inserts line key 2 for each of its rows, which would
    // collide if the database carried over.
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void savesLines_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("keys");
        // Key 7 belongs to estimate 2, while estimate 1 has only key 1. A maximum taken within the
        // estimate would give 2 and 3; taken over the table it gives 8 and 9.
        QTest::newRow("lines of another estimate up to key 7: MAX+1 and MAX+2")
            << QStringLiteral("INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES "
                              "(2, '2026-11-02', '4', 2);\n"
                              "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume) VALUES "
                              "(7, 2, 2, 1);\n")
            << QStringList{"1", "8", "9"};
        // With the table empty there is no maximum to add to, and numbering has to start at 1.
        QTest::newRow("no stored line at all: 1 and 2")
            << QStringLiteral("DELETE FROM zv_Smeta_Lines;\n") << QStringList{"1", "2"};
    }

    void savesLines()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, keys);
        TESTDB_EXEC(before);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        const bool storedLine = dock.table()->rowCount() == 1;
        // Without a stored line one more row is added, but still only rows first and first + 1 are
        // filled. The row left blank must not be stored, which the row count after the saving
        // confirms: two keys, two rows.
        if (!storedLine)
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        const int first = storedLine ? 1 : 0;
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(first, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
        // Emptied after the job is chosen, so that the cell is blank by the user's hand. The query
        // for NULL materials below must then find this line (job 2) and not the KR-1 line.
        dock.typeInCell(first, PanelSmetaLines::ColMaterials, QString());
        dock.typeInCell(first + 1, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
        dock.typeInCell(first + 1, PanelSmetaLines::ColVolume, QStringLiteral("12,5"));
        // The cost per unit is 262,50, and 12,5 × 262,50 = 3 281,25. The table shows it before
        // anything is saved, with a decimal comma and a grouping space; the stored value is
        // checked separately below.
        QCOMPARE(dock.cell(first + 1, PanelSmetaLines::ColFull), QStringLiteral("3 281,25"));

        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());

        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines WHERE smeta_key = 1 "
                                                "ORDER BY 1")),
                 keys);
        // The highest key belongs to the KR-1 line, since it is the lower of the two new rows and
        // keys are given in table order.
        const QString last = keys.last();
        const QStringList stored = SmetaTest::rows(
            QStringLiteral("SELECT job_key, volume, full_sum, unit_sum, overhead_koef FROM zv_Smeta_Lines "
                           "WHERE smeta_line_key = %1").arg(last));
        QCOMPARE(stored.size(), 1);
        const QStringList values = stored.first().split(QLatin1Char('|'));
        QCOMPARE(values.at(0), QStringLiteral("1"));
        // Amounts are compared as numbers, because SQLite and PostgreSQL may write the same value
        // with different trailing zeros.
        QCOMPARE_NUMBER(values.at(1), QStringLiteral("12.5"));
        QCOMPARE_NUMBER(values.at(2), QStringLiteral("3281.25"));
        QCOMPARE_NUMBER(values.at(3), QStringLiteral("262.5"));
        QCOMPARE_NUMBER(values.at(4), QStringLiteral("0.9"));
        // The emptied materials cell of the other new line is NULL.
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT job_key FROM zv_Smeta_Lines WHERE smeta_key = 1 AND "
                                                "material_exp_sum IS NULL")),
                 QStringList{"2"});

        // The table is read back: the new lines carry their keys, in key order.
        QCOMPARE(dock.table()->rowCount(), keys.size());
        for (int row = 0; row < keys.size(); ++row)
            QCOMPARE(dock.cell(row, PanelSmetaLines::ColLineKey), keys.at(row));
        // The typed volume and the computed cost must look the same after the saving as before it,
        // although they were stored with a point.
        QCOMPARE(dock.cell(keys.size() - 1, PanelSmetaLines::ColVolume), QStringLiteral("12,5"));
        QCOMPARE(dock.cell(keys.size() - 1, PanelSmetaLines::ColFull), QStringLiteral("3 281,25"));
    }

    // The jobs of the lines are checked together inside the saving, in one statement, not
    // one per line (an estimate holds thousands of lines).
    void jobsOfTheLinesCheckedTogether()
    {
        if (TestDb::isPostgres())
            QSKIP("the statements are counted through SQLite's trace");
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        // OK-2 appears twice, so the single check also has to serve two lines that share a job.
        const QStringList numbers{"OK-2", "KR-1", "OK-2"};
        // Row 0 is the stored line of the fixture, so the new rows start at 1 and take their
        // number from row - 1.
        for (int row = 1; row <= numbers.size(); ++row) {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            dock.typeInCell(row, PanelSmetaLines::ColJobNumber, numbers.at(row - 1));
        }
        DialogAnswerer answerer;
        QStringList checks;
        {
            // The trace starts after the typing, so lookups made while job numbers were entered
            // are not counted. Its block ends before the test's own queries run.
            StatementTrace trace;
            dock.saveLines();
            for (const QString &statement : qAsConst(trace.statements)) {
                // The job check is recognised by this column name in its text. If the check's SQL
                // stops naming the column, the count falls to 0 and the test fails, so change both
                // together.
                if (statement.contains(QLatin1String("hierarchy_key")))
                    checks << statement;
            }
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT job_key FROM zv_Smeta_Lines WHERE smeta_key = 1 ORDER BY "
                                                "smeta_line_key")),
                 (QStringList{"1", "2", "1", "2"}));
        // One check per line would give at least three here, one for each added line.
        QCOMPARE(checks.size(), 1);
    }

    // The saving reads back only what it wrote: the table is not loaded again (an estimate
    // holds thousands of lines). The lines it wrote are those a next saving finds stored,
    // on both databases: a line inserted, then changed and saved again, is updated; a
    // line emptied goes with its row.
    void savedLinesAreNotReadAgain()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
        dock.typeInCell(1, PanelSmetaLines::ColVolume, QStringLiteral("2,5"));
        dock.typeInCell(1, PanelSmetaLines::ColMaterials, QStringLiteral("80,10"));
        // The stored line is changed as well, so one saving has both an update and an insert to
        // take back into the table.
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));
        // This row stays blank on purpose: the saving has to drop it, leaving two rows.
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        DialogAnswerer answerer;
        QStringList reads;
        {
            // A pointer, because the trace exists only on SQLite. On PostgreSQL reads stays empty,
            // and the later checks of keys, volumes and rows are what test the saving there.
            std::unique_ptr<StatementTrace> trace;
            if (!TestDb::isPostgres())
                trace.reset(new StatementTrace);
            dock.saveLines();
            for (const QString &statement : trace ? trace->statements : QStringList()) {
                // The query that loads the table is told apart by this alias and column; renaming
                // the alias there would make this search match nothing.
                if (statement.contains(QLatin1String("ZSL.smeta_line_key")))
                    reads << statement;
            }
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(reads, QStringList());
        // The blank row went, the new line carries its key.
        QCOMPARE(dock.table()->rowCount(), 2);
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColLineKey), QStringLiteral("2"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColNumber), QStringLiteral("2"));
        QVERIFY(!dock.lines->hasUnsavedInput());

        // The line inserted a moment ago is changed without reopening the estimate, so the second
        // saving must know it by the key it was given, 2.
        dock.typeInCell(1, PanelSmetaLines::ColVolume, QStringLiteral("4"));
        dock.typeInCell(0, PanelSmetaLines::ColJobNumber, QString());
        // Queued before the saving, since the question about the deletion is asked while saveLines
        // runs.
        answerer.queue(QMessageBox::Yes);
        dock.saveLines();
        // Nothing is left to save here. A deleted line still remembered as stored would bring the
        // question up again, and the list of texts below allows it once.
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList{"Удалить из сметы строку 1 «Ремонт кровли»?"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key, material_exp_typed FROM zv_Smeta_Lines")),
                 QStringList{"2|1"});
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines")).value(0),
                        QStringLiteral("4"));
        QCOMPARE(dock.table()->rowCount(), 1);
        // The remaining line moves up from number 2 to 1, while its key stays 2.
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColNumber), QStringLiteral("1"));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("4"));
    }

    void refusedSavingWritesNothing_data()
    {
        // An empty typedNumber or typedVolume means that the cell is left alone, not that an empty
        // text is typed into it.
        QTest::addColumn<QString>("typedNumber");
        QTest::addColumn<QString>("typedVolume");
        QTest::addColumn<bool>("lineDeletedMeanwhile");
        QTest::addColumn<QString>("message");
        // The message names row 2, the stored line that vanished; the other messages with a row
        // number name row 3, the added one.
        QTest::newRow("the stored line was deleted by another user")
            << "OK-2" << QString() << true
            << "Строка 2: её больше нет в базе, её удалил другой пользователь. Обновите состав сметы.";
        QTest::newRow("a volume that is no number")
            << "OK-2" << "12,5 м" << false << "Строка 3, графа «Объем работ»: «12,5 м» — не число.";
        QTest::newRow("amounts without a job")
            << QString() << "3" << false << "Строка 3: не выбрана работа.";
        // Five decimals against the four allowed: the column would show 1,2346 for 1,23456, so the
        // value is refused, not rounded.
        QTest::newRow("a volume of five decimals, which the column would show rounded")
            << "OK-2" << "1,23456" << false
            << "Строка 3, графа «Объем работ»: «1,23456» — введите число от 0,0001 до 99 999 999,9999, не более 4 "
               "знаков после запятой.";
        QTest::newRow("a negative volume")
            << "OK-2" << "-2" << false
            << "Строка 3, графа «Объем работ»: «-2» — введите число от 0,0001 до 99 999 999,9999, не более 4 "
               "знаков после запятой.";
        // Zero is a valid number but lies below the smallest volume accepted, 0,0001.
        QTest::newRow("a volume of no work")
            << "OK-2" << "0" << false
            << "Строка 3, графа «Объем работ»: «0» — введите число от 0,0001 до 99 999 999,9999, не более 4 "
               "знаков после запятой.";
        QTest::newRow("a volume too large to be kept exactly")
            << "OK-2" << "1234567890123" << false
            << "Строка 3, графа «Объем работ»: «1234567890123» — введите число от 0,0001 до 99 999 999,9999, не "
               "более 4 знаков после запятой.";
        // The NUL is appended as a QChar because a plain C string converted to QString would end
        // at it, leaving just "3".
        QTest::newRow("a cell holding NUL")
            << "OK-2" << QStringLiteral("3") + QChar(0) << false
            << "Поле «Объем работ» содержит недопустимый символ NUL (код 0). Уберите его: информация не сохранена.";
    }

    void refusedSavingWritesNothing()
    {
        QFETCH(QString, typedNumber);
        QFETCH(QString, typedVolume);
        QFETCH(bool, lineDeletedMeanwhile);
        QFETCH(QString, message);
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume) VALUES "
                                   "(2, 1, 2, 1);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        if (!typedNumber.isEmpty())
            dock.typeInCell(2, PanelSmetaLines::ColJobNumber, typedNumber);
        // setItem replaces the whole item and the table takes ownership of the new one, so it is
        // not deleted here.
        if (typedVolume.contains(QChar(0)))  // pasted: no keyboard types it
            dock.table()->setItem(2, PanelSmetaLines::ColVolume, new QTableWidgetItem(typedVolume));
        else if (!typedVolume.isEmpty())
            dock.typeInCell(2, PanelSmetaLines::ColVolume, typedVolume);
        // Written first, and taken back with the rest.
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("4"));
        // The stored line 2 is changed too: an untouched line is not written.
        dock.typeInCell(1, PanelSmetaLines::ColVolume, QStringLiteral("5"));
        // Deleted after the table was loaded and edited, so the line is still on screen when its
        // row is already gone from the database.
        if (lineDeletedMeanwhile)
            TESTDB_EXEC(QStringLiteral("DELETE FROM zv_Smeta_Lines WHERE smeta_line_key = 2;\n"));
        // Taken after the deletion above, so that the other user's change counts as the starting
        // state and any difference comes from the saving.
        const QStringList storedBefore = SmetaTest::rows(QStringLiteral("SELECT * FROM zv_Smeta_Lines ORDER BY 1"));
        QList<QStringList> typed;
        for (int row = 0; row < 3; ++row)
            typed << dock.row(row, {1, 2, 5, 15, 16});

        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT * FROM zv_Smeta_Lines ORDER BY 1")), storedBefore);
        // The row of the line deleted meanwhile stays in the table too, so the user loses nothing
        // that was typed.
        QCOMPARE(dock.table()->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(dock.row(row, {1, 2, 5, 15, 16}), typed.at(row));
    }

    // The server restarted inside the saving: told once, in words naming the server;
    // nothing stored, the table as typed, and the repeated "Ok" stores it on the
    // connection opened again.
    void restartInsideTheSavingIsToldOnce()
    {
        if (!TestDb::isPostgres())
            QSKIP("a SQLite file has no server connection to lose");
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume) VALUES "
                                   "(2, 1, 2, 1);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("4"));
        dock.typeInCell(1, PanelSmetaLines::ColVolume, QStringLiteral("5"));
        // The trigger is created after the estimate is loaded and acts on updates only. Both
        // stored lines were changed, so the connection is cut when the saving has already begun to
        // write.
        TESTDB_EXEC(CutSession::triggerSql(QStringLiteral("zv_Smeta_Lines"), QStringLiteral("BEFORE UPDATE")));
        const QStringList storedBefore = SmetaTest::rows(QStringLiteral("SELECT * FROM zv_Smeta_Lines ORDER BY 1"));

        DialogAnswerer answerer;
        dock.saveLines();
        // Lets events still queued after the saving run, so that a second message shown late would
        // also land in the list.
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Связь с сервером базы данных «%1:%2» была прервана и "
                                                            "восстановлена. Действие не выполнено: повторите его.")
                                                 .arg(qEnvironmentVariable("VELMORA_PG_HOST"),
                                                      qEnvironmentVariable("VELMORA_PG_PORT"))});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT * FROM zv_Smeta_Lines ORDER BY 1")), storedBefore);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("4"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColVolume), QStringLiteral("5"));

        // Nothing is typed again: the refused edits must still count as unsaved for this call to
        // write them.
        dock.saveLines();
        // Still the one message from the first attempt, so the repeated saving showed none.
        QCOMPARE(answerer.texts.size(), 1);
        const QStringList volumes = SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines ORDER BY smeta_line_key"));
        QCOMPARE(volumes.size(), 2);
        QCOMPARE_NUMBER(volumes.value(0), QStringLiteral("4"));
        QCOMPARE_NUMBER(volumes.value(1), QStringLiteral("5"));
    }
};

VELMORA_TEST_MAIN(TestSmetaSaving)
#include "tst_db_smetasaving.moc"
