// The print form of an estimate: "SM.xml" filled with the head, the lines in the order
// of their job numbers (their figures for their volumes, the kopecks of rounding ties
// taken in turn) and the totals, saved under "Reports" (made when missing) with
// a safe file name, converted by LibreOffice and read back with openpyxl; page breaks
// with the repeated header, none when breaks are off; a template without the optional
// blocks; a missing template.
#include "smetadock.h"

#include "../report/reporttestutil.h"

#include "officeprocess.h"
#include "peerwrite.h"
#include "programfolder.h"
#include "smetaprint.h"
#include "xmlreport.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const char *const printedLines =
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, overhead_sum, "
    "profit_sum, full_sum) VALUES (2, 1, 3, 3, 20.00, 10.00, 6.00, 4.00, 60.00);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, overhead_sum, "
    "profit_sum, full_sum) VALUES (3, 1, 2, 1.5, 484.88, 300.00, 121.13, 63.75, 727.32);\n"
    "UPDATE zv_Smeta SET comment = 'Кровля и водостоки' WHERE Smeta_key = 1;\n";

// The texts of every row of the saved report's first table.
QList<QStringList> savedRows(const QString &file)
{
    return ReportTest::tableTexts(ReportTest::firstTable(ReportTest::readXml(file)));
}

int rowBreakCount(const QString &file)
{
    return ReportTest::readXml(file).elementsByTagName(QStringLiteral("RowBreak")).size();
}

} // namespace

class TestSmetaPrint : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

    QString reports() const { return folder.filePath(QStringLiteral("Reports")); }

    // The template of the installation, or a fixture in "Templates/Local", which wins.
    void installTemplate(const QString &localFixture = QString())
    {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.filePath(QStringLiteral("Templates/Local")));
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/SM.xml"), folder.filePath(QStringLiteral("Templates/SM.xml")));
        if (!localFixture.isEmpty())
            QFile::copy(ReportTest::fixture(localFixture), folder.filePath(QStringLiteral("Templates/Local/SM.xml")));
    }

    void addLines(int count)
    {
        QString sql;
        for (int i = 0; i < count; ++i)
            sql += QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, "
                                  "direct_exp_sum, overhead_sum, profit_sum, full_sum) VALUES (%1, 1, 2, 1, 10.5, "
                                  "5, 3, 2.5, 10.5);\n").arg(10 + i);
        TESTDB_EXEC(sql);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        setProgramFolder(folder.path());
    }

    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }
    void cleanupTestCase() { setProgramFolder(QString()); }

    void printsTheEstimate()
    {
        const QString soffice = OfficeProcess::findProgram();
        if (soffice.isEmpty())
            SKIP_MISSING("LibreOffice (soffice) is not installed: Debian package libreoffice-calc-nogui");
        installTemplate();
        TESTDB_EXEC(QString::fromUtf8(printedLines));
        QVERIFY(!QFileInfo::exists(reports()));
        const QString file = printSmeta(QStringLiteral("1"), true);
        QCOMPARE(file, QDir(reports()).filePath(QStringLiteral("Smeta_2026-12-05_1.xml")));
        QVERIFY(QFileInfo(file).isFile());

        QTemporaryDir profile;
        OfficeProcess office(soffice);
        QVERIFY2(office.runHeadless({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                                     QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
                                     profile.filePath(QStringLiteral("out")), file}),
                 qPrintable(office.errorText()));
        QString error;
        const QJsonObject book = ReportTest::dumpXlsx(profile.filePath(QStringLiteral("out/Smeta_2026-12-05_1.xlsx")), &error);
        QVERIFY2(!book.isEmpty(), qPrintable(error));
        const QJsonObject cells = book.value(QStringLiteral("sheets")).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
        auto value = [&cells](const QString &cell) { return cells.value(cell).toObject().value(QStringLiteral("value")); };
        auto type = [&cells](const QString &cell) { return cells.value(cell).toObject().value(QStringLiteral("type")).toString(); };

        QCOMPARE(value(QStringLiteral("A1")).toString(), QStringLiteral("ЛОКАЛЬНАЯ СМЕТА № 1 от 05.12.2026"));
        QCOMPARE(value(QStringLiteral("A2")).toString(), QStringLiteral("Объект: ул. Заречная д. 1"));
        QCOMPARE(value(QStringLiteral("A3")).toString(), QStringLiteral("Примечание: Кровля и водостоки"));
        QCOMPARE(value(QStringLiteral("B5")).toString(), QStringLiteral("Номер работы"));
        // Lines in the order of their job numbers, numbered in that order; amounts are numbers.
        const QStringList numbers{"DUP-1", "KR-1", "OK-2"};
        const QStringList measures{"м2", "м2", "100 м2"};
        // The volume, the cost per unit, and the direct expenses, overhead, profit and full
        // cost for the volume: the overhead 1.5 x 121.13 = 181.695 and the profit 1.5 x
        // 63.75 = 95.625 of OK-2 would make 727.33 rounded each, so the first of the two
        // gives the kopeck back.
        const QList<QList<double>> amounts{{3, 20, 30, 18, 12, 60}, {2, 252.5, 280, 135, 90, 505},
                                           {1.5, 484.88, 450, 181.69, 95.63, 727.32}};
        for (int i = 0; i < 3; ++i) {
            const QString row = QString::number(6 + i);
            QCOMPARE(value(QStringLiteral("A") + row).toString(), QString::number(i + 1));
            QCOMPARE(value(QStringLiteral("B") + row).toString(), numbers.at(i));
            QCOMPARE(value(QStringLiteral("D") + row).toString(), measures.at(i));
            for (int c = 0; c < 6; ++c) {
                const QString cell = QString(QChar('E' + c)) + row;
                QCOMPARE(type(cell), QStringLiteral("n"));
                QCOMPARE(value(cell).toDouble(), amounts.at(i).at(c));
            }
        }
        // The totals of the lines, which add up to the total of the full costs.
        QCOMPARE(value(QStringLiteral("B9")).toString(), QStringLiteral("Итого по смете"));
        const QList<double> totals{760, 334.69, 197.63, 1292.32};
        for (int c = 0; c < 4; ++c) {
            const QString cell = QString(QChar('G' + c)) + QStringLiteral("9");
            QCOMPARE(type(cell), QStringLiteral("n"));
            QCOMPARE(value(cell).toDouble(), totals.at(c));
        }
        QVERIFY(value(QStringLiteral("B11")).toString().startsWith(QStringLiteral("Составил")));

        // A second print of the same estimate writes the same file again.
        QCOMPARE(printSmeta(QStringLiteral("1"), true), file);
    }

    // Lines whose figures for the volume are each half a kopeck over (2.5 x 16968.33,
    // 14625.33 and 7779.43): each line gives a kopeck back to make its full cost, the
    // first from the direct expenses, the next from the overhead, the last from the
    // profit. Lines of one job number are printed in the order they were written in.
    void kopecksOfTiesInTurn()
    {
        installTemplate();
        QString sql = QStringLiteral("DELETE FROM zv_Smeta_Lines;\n");
        const QStringList jobs{"4", "3", "1"};
        for (int i = 0; i < jobs.size(); ++i)
            sql += QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, "
                                  "direct_exp_sum, overhead_sum, profit_sum, full_sum) VALUES (%1, 1, %2, 2.5, "
                                  "39373.09, 16968.33, 14625.33, 7779.43, 98432.73);\n")
                       .arg(11 + i)
                       .arg(jobs.at(i));
        TESTDB_EXEC(sql);
        const QList<QStringList> rows = savedRows(printSmeta(QStringLiteral("1"), false));
        // Job number, name, and the direct expenses, overhead, profit and full cost.
        const QList<QStringList> lines{{"DUP-1", "Смена желобов", "42420.82", "36563.33", "19448.58", "98432.73"},
                                       {"DUP-1", "Смена водостоков", "42420.83", "36563.32", "19448.58", "98432.73"},
                                       {"KR-1", "Ремонт кровли", "42420.83", "36563.33", "19448.57", "98432.73"}};
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList row = rows.value(5 + i);
            QCOMPARE(row.mid(1, 2), lines.at(i).mid(0, 2));
            for (int c = 0; c < 4; ++c)
                QCOMPARE_NUMBER(row.value(6 + c), lines.at(i).at(2 + c));
        }
        const QStringList totals{"127262.48", "109689.98", "58345.73", "295298.19"};
        QCOMPARE(rows.value(8).value(1), QStringLiteral("Итого по смете"));
        for (int c = 0; c < 4; ++c)
            QCOMPARE_NUMBER(rows.value(8).value(2 + c), totals.at(c));
    }

    // Three hundred lines whose three figures are each half a kopeck over (2.5 x 16968.33,
    // 14625.33, 7779.43) between three hundred whose overhead and profit alone are rounded
    // up alike (4.6 x 20029.81 and 10654.16): each line gives a kopeck back, and each
    // column gives its share of the ties it was part of and no more, a third of the first
    // kind's kopecks and, for overhead and profit, half of the second's.
    void tiesOfAlternatingKinds()
    {
        installTemplate();
        const QStringList kinds = {QStringLiteral("2.5, 39373.09, 16968.33, 14625.33, 7779.43, 98432.73"),
                                   QStringLiteral("4.6, 64203.39, 33519.42, 20029.81, 10654.16, 295335.59")};
        QString sql = QStringLiteral("DELETE FROM zv_Smeta_Lines;\n");
        for (int i = 0; i < 600; ++i)
            sql += QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, "
                                  "direct_exp_sum, overhead_sum, profit_sum, full_sum) VALUES (%1, 1, 2, %2);\n")
                       .arg(100 + i)
                       .arg(kinds.at(i % 2));
        TESTDB_EXEC(sql);
        const QList<QStringList> rows = savedRows(printSmeta(QStringLiteral("1"), false));
        // Each figure rounded by itself, of the two kinds of lines.
        const QList<QStringList> rounded = {{"42420.83", "36563.33", "19448.58"}, {"154189.33", "92137.13", "49009.14"}};
        int given[3] = {0, 0, 0};
        for (int i = 0; i < 600; ++i) {
            const QStringList row = rows.value(5 + i);
            QString printed;
            for (int c = 0; c < 3; ++c) {
                const QString figure = row.value(6 + c);
                printed = printed.isEmpty() ? figure : addNumbers(printed, figure);
                given[c] += qRound(subtractNumbers(rounded.at(i % 2).at(c), figure).toDouble() * 100);
            }
            QVERIFY2(compareNumbers(printed, QStringLiteral("="), row.value(9)), qPrintable(row.join('|')));
        }
        QCOMPARE(given[0] + given[1] + given[2], 600);
        const int shares[3] = {100, 100 + 150, 100 + 150};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(given[c] <= shares[c],
                     qPrintable(QStringLiteral("%1 %2 %3").arg(given[0]).arg(given[1]).arg(given[2])));
    }

    void pageBreaks_data()
    {
        QTest::addColumn<bool>("breaks");
        QTest::newRow("page breaks between lines under the repeated header") << true;
        QTest::newRow("without horizontal page breaks") << false;
    }

    void pageBreaks()
    {
        QFETCH(bool, breaks);
        installTemplate(QStringLiteral("sm_short_page.xml"));
        addLines(11);
        const QString file = printSmeta(QStringLiteral("1"), breaks);
        QVERIFY(!file.isEmpty());
        const QList<QStringList> rows = savedRows(file);
        int repeated = 0;
        for (const QStringList &row : rows)
            repeated += row.value(0) == QStringLiteral("Продолжение таблицы");
        // Header, column header, 12 lines, the totals.
        QCOMPARE(rows.size(), 15 + repeated);
        // The direct expenses of the lines' volumes: 11 x 5 + 2 x 140.
        QCOMPARE_NUMBER(rows.last().value(1), QStringLiteral("335"));
        if (!breaks) {
            QCOMPARE(repeated, 0);
            QCOMPARE(rowBreakCount(file), 0);
            return;
        }
        QVERIFY2(repeated >= 2, qPrintable(QString::number(repeated)));
        QCOMPARE(rowBreakCount(file), repeated);
        // Each break is followed by the repeated header and then a line.
        const QDomNodeList breakRows = ReportTest::readXml(file).elementsByTagName(QStringLiteral("RowBreak"));
        for (int i = 0; i < breakRows.size(); ++i) {
            const int after = breakRows.at(i).toElement().text().toInt();
            QCOMPARE(rows.value(after).value(0), QStringLiteral("Продолжение таблицы"));
            QCOMPARE(rows.value(after + 1).value(1), QStringLiteral("OK-2"));
        }
    }

    // Only lines: nothing else is written, and the file is named after the estimate all the
    // same, its number made safe for a file name.
    void templateWithoutOptionalBlocks()
    {
        installTemplate(QStringLiteral("sm_details_only.xml"));
        TESTDB_EXEC(QStringLiteral("UPDATE zv_Smeta SET Smeta_number = '12/5 ..' WHERE Smeta_key = 1;\n"));
        const QString file = printSmeta(QStringLiteral("1"), true);
        QCOMPARE(file, QDir(reports()).filePath(QStringLiteral("Smeta_2026-12-05_12_5_._.xml")));
        const QList<QStringList> rows = savedRows(file);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(0), QStringLiteral("Работы сметы"));
        QCOMPARE(rows.at(1).mid(0, 4), (QStringList{"1", "KR-1", "Ремонт кровли", "м2"}));
        QCOMPARE_NUMBER(rows.at(1).value(9), QStringLiteral("505"));
        QVERIFY(!rows.at(1).join(QString()).contains(QLatin1Char('#')));
    }

    // An estimate without lines: the header is filled, the totals are zeros (the lines
    // tab shows its total as 0,00 too).
    void estimateWithoutLines()
    {
        installTemplate();
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_Smeta_Lines;\n"));
        QStandardItemModel model;
        smetaPrintData(&model, QStringLiteral("1"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 10);
        QCOMPARE(model.index(0, 9).data().toString(), QStringLiteral("0"));
        const QString file = printSmeta(QStringLiteral("1"), true);
        const QList<QStringList> rows = savedRows(file);
        QCOMPARE(rows.at(0).value(0), QStringLiteral("ЛОКАЛЬНАЯ СМЕТА № 1 от 05.12.2026"));
        QCOMPARE(rows.at(5).value(1), QStringLiteral("Итого по смете"));
        QCOMPARE(rows.at(5).mid(2), (QStringList{"0", "0", "0", "0"}));
    }

    // A line whose job is gone from the directory is printed after the others, its name
    // saying so with the job's key, and counted in the totals as the lines tab counts it.
    void lineOfAJobGone()
    {
        installTemplate();
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, "
            "overhead_sum, profit_sum, full_sum) VALUES (0, 1, 999999, 3, 100.00, 60.00, 25.00, 15.00, 300.00);\n"));
        const QList<QStringList> rows = savedRows(printSmeta(QStringLiteral("1"), false));
        QCOMPARE(rows.value(5).mid(1, 2), (QStringList{"KR-1", "Ремонт кровли"}));
        QCOMPARE(rows.value(6).mid(1, 3), (QStringList{"", "нет в справочнике работ (работа с кодом 999999)", ""}));
        QCOMPARE_NUMBER(rows.value(6).value(9), QStringLiteral("300"));
        QCOMPARE(rows.value(7).value(1), QStringLiteral("Итого по смете"));
        const QStringList totals{"460", "210", "135", "805"};
        for (int c = 0; c < 4; ++c)
            QCOMPARE_NUMBER(rows.value(7).value(2 + c), totals.at(c));
    }

    // An estimate whose house is gone is printed with its house marked, as its list shows
    // it, and its lines counted.
    void houseGone()
    {
        installTemplate();
        TESTDB_EXEC(QStringLiteral("DELETE FROM houses WHERE house_code = 1;\n"));
        const QList<QStringList> rows = savedRows(printSmeta(QStringLiteral("1"), false));
        QCOMPARE(rows.value(0).value(0), QStringLiteral("ЛОКАЛЬНАЯ СМЕТА № 1 от 05.12.2026"));
        QCOMPARE(rows.value(1).value(0), QStringLiteral("Объект: нет в списке"));
        QCOMPARE(rows.value(5).mid(1, 2), (QStringList{"KR-1", "Ремонт кровли"}));
        QCOMPARE(rows.value(6).value(1), QStringLiteral("Итого по смете"));
        QCOMPARE_NUMBER(rows.value(6).value(5), QStringLiteral("505"));
    }

    // A line whose job's unit is gone prints the unit marked, as the lines tab marks it.
    void unitGone()
    {
        installTemplate();
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_Measures WHERE Measure_key = 1;\n"));
        const QList<QStringList> rows = savedRows(printSmeta(QStringLiteral("1"), false));
        QCOMPARE(rows.value(5).mid(1, 3), (QStringList{"KR-1", "Ремонт кровли", "нет в списке"}));
    }

    // An estimate another user deleted, or whose lines cannot be read (their table away a
    // moment): told, and nothing is written.
    void notPrintedWhenNotRead_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("estimate deleted")
            << "DELETE FROM zv_Smeta_Lines;\nDELETE FROM zv_Smeta" << "Смета"
            << "Смета не напечатана: её удалил другой пользователь. Обновите список.";
        QTest::newRow("lines not read") << "ALTER TABLE zv_Smeta_Lines RENAME TO zv_smeta_lines_away" << "Ошибка"
                                        << QString();
    }

    void notPrintedWhenNotRead()
    {
        QFETCH(QString, other);
        QFETCH(QString, title);
        QFETCH(QString, message);
        installTemplate();
        PEER_WRITE(other);
        DialogAnswerer answerer;
        QCOMPARE(printSmeta(QStringLiteral("1"), true), QString());
        QCOMPARE(answerer.titles, QStringList{title});
        if (!message.isEmpty())
            QCOMPARE(answerer.texts, QStringList{message});
        QVERIFY(!QFileInfo::exists(reports()));
    }

    void missingTemplate()
    {
        QDir(folder.path()).removeRecursively();
        DialogAnswerer answerer;
        QCOMPARE(printSmeta(QStringLiteral("1"), true), QString());
        QCOMPARE(answerer.titles, QStringList{"Ошибка открытия файла"});
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("Не открывается шаблон печатной формы \"%1/Templates/SM.xml\": папки "
                                            "«%1/Templates» нет. Скопируйте её на место из поставки программы или с "
                                            "другого рабочего места.")
                                 .arg(folder.path())});
        QVERIFY(!QFileInfo::exists(reports()));
    }
};

VELMORA_TEST_MAIN(TestSmetaPrint)
#include "tst_db_smetaprint.moc"
