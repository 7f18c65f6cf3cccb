// The print form of an inspection sheet: the filled template written into "Reports" and
// read back by LibreOffice and openpyxl, its pages, the missing template, the local
// template, the file name made of the sheet's date and number, and a file that cannot be
// written.
#include "refbookharness.h"
#include "inspectionfixtures.h"

#include "inspectionpanel.h"
#include "inspectionsheetprint.h"
#include "peerwrite.h"
#include "printdialogdriver.h"
#include "printformtesting.h"
#include "printoptions.h"

#include <QDesktopServices>

#include <QStandardItemModel>
#include <QUrl>

using RefBookTest::RefBook;

namespace {

const QString Headings = QStringLiteral("№ п/п");

using ReportTest::pageBreakRows;
using ReportTest::savedRows;

} // namespace

class TestSheetPrint : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { openedUrls << url; }

private:
    QList<QUrl> openedUrls;

    PrintFormFolder program;

    QString reports() const { return program.reports(); }

    void installTemplate(const QString &subfolder = QString(), const QString &title = QString())
    {
        QString text = QString::fromUtf8(ReportTest::readBytes(QStringLiteral(VELMORA_SOURCE_DIR "/templates/WS.xml")));
        QVERIFY(!text.isEmpty());
        if (!title.isEmpty())
            text.replace(QStringLiteral("Ведомость осмотра №"), title);
        QVERIFY(program.writeTemplate(subfolder, QStringLiteral("WS.xml"), text));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(program.attach());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        program.detach();
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(InspectionFixture::baseRows());
        TESTDB_EXEC("INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code, comment, house_state) VALUES (5, '5', '2019-04-09', 1, 'Осмотр после зимы', 'Требуется ремонт кровли');\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (5, 5, 2, 40, 120, 5003, 186000.50, 'Над 2-м подъездом', 2);\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, work_volume, measure_key, work_sum, comment, defect_key) VALUES (6, 5, 3, 12.5, NULL, 999, NULL, NULL, 77);\n");
        program.reset();
    }

    // Every element of the house, numbered in the order of element and material, with the
    // amounts of the inspected ones as numbers; the head as the template words it.
    void printedSheetReadBack()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        installTemplate();
        DialogAnswerer answerer;
        const QString file = printInspectionSheet(QStringLiteral("5"), true);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(file, reports() + QStringLiteral("/Inspect_2019-04-09_5.xml"));
        QVERIFY(QFileInfo::exists(file));

        QString error;
        const QJsonObject cells = program.cellsReadBack(file, &error);
        QVERIFY2(!cells.isEmpty(), qPrintable(error));
        auto value = [&](const QString &cell) { return cells.value(cell).toObject().value("value").toVariant(); };
        auto type = [&](const QString &cell) { return cells.value(cell).toObject().value("type").toString(); };

        QCOMPARE(value("A1").toString(), QStringLiteral("Ведомость осмотра № 5 от 09.04.2019"));
        QCOMPARE(value("C3").toString(), QStringLiteral("ул. Ленина д. 12"));
        QCOMPARE(value("C4").toString(), QStringLiteral("Осмотр после зимы"));
        QCOMPARE(value("C5").toString(), QStringLiteral("Требуется ремонт кровли"));
        QCOMPARE(value("A7").toString(), Headings);

        // Rows 8 to 10: the three elements of the house.
        QCOMPARE(value("A8").toString() + value("A9").toString() + value("A10").toString(), QStringLiteral("123"));
        QCOMPARE(value("B8").toString(), QStringLiteral("Кровельное покрытие"));
        QCOMPARE(value("C8").toString(), QStringLiteral("Рулонная наплавляемая"));
        QCOMPARE(value("D8").toString(), QStringLiteral("Протечки"));
        QCOMPARE(value("E8").toDouble(), 40.0);
        QCOMPARE(value("F8").toDouble(), 120.0);
        QCOMPARE(value("G8").toString(), QStringLiteral("м2"));
        QCOMPARE(value("H8").toDouble(), 186000.5);
        QCOMPARE(value("I8").toString(), QStringLiteral("Над 2-м подъездом"));
        for (const char *cell : {"E8", "F8", "H8", "E9"})
            QCOMPARE(type(cell), QStringLiteral("n"));
        // An inspected line whose defect and unit are gone prints them as its tab shows them.
        QCOMPARE(value("B9").toString(), QStringLiteral("Стены"));
        QCOMPARE(value("E9").toDouble(), 12.5);
        QCOMPARE(value("D9").toString(), QStringLiteral("нет в списке"));
        QCOMPARE(value("G9").toString(), QStringLiteral("нет в списке"));
        QVERIFY(value("H9").isNull());
        // An element that was not inspected has only its element and material.
        QCOMPARE(value("B10").toString(), QStringLiteral("Фундамент"));
        QCOMPARE(value("C10").toString(), QStringLiteral("Бетон"));
        QVERIFY(value("E10").isNull() && value("F10").isNull() && value("H10").isNull() && value("D10").isNull());
        QVERIFY(value("A11").isNull());
        QVERIFY(value("A12").toString().startsWith(QStringLiteral("Осмотр провели")));
    }

    // Lines that do not fit on a page go to the next one under the headings again; without
    // page breaks the table runs on.
    void pages_data() { addPageBreaksColumn(); }

    void pages()
    {
        QFETCH(bool, pageBreaks);
        installTemplate();
        QString rows;
        for (int key = 10; key < 100; ++key)
            rows += QStringLiteral("INSERT INTO zv_house_constructions (house_construction_key, house_code, "
                                   "construction_key, material_key) VALUES (%1, 1, 4, 6);\n")
                        .arg(key);
        TESTDB_EXEC(rows);
        const QString file = printInspectionSheet(QStringLiteral("5"), pageBreaks);
        QVERIFY(!file.isEmpty());
        const QList<QStringList> table = savedRows(file);
        const QList<int> breaks = pageBreakRows(file);

        // Every line once, numbered 1, 2, 3 ...
        int expected = 1;
        for (const QStringList &row : table) {
            if (row.size() == 9 && row.value(0) == QString::number(expected))
                ++expected;
        }
        QCOMPARE(expected - 1, 93);
        // A break follows a line; the headings and the next line come after it.
        QCOMPARE(pagesFault(table, breaks, Headings, pageBreaks), QString());
    }

    // "Печать" on the head: the print dialog's choices reach the form and the dispatcher
    // (here a PDF without page breaks); a cancelled dialog prints nothing.
    void printButton_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("PDF without page breaks") << false;
        QTest::newRow("cancelled") << true;
    }

    void printButton()
    {
        QFETCH(bool, cancelled);
        installTemplate();
        InspectionFixture::setPeriod();
        openedUrls.clear();
        InspectionTest::InspectionPanel panel;
        panel.showMonth("2019", "4");
        QVERIFY(panel.openSheet("5"));
        PrintDialogDriver driver({OptionSavePdf, OptionNoPageBreaks}, cancelled);
        QTest::mouseClick(panel.head->pbPrint, Qt::LeftButton);
        QCOMPARE(driver.title, QStringLiteral("Ведомость осмотра"));
        const QString file = reports() + QStringLiteral("/Inspect_2019-04-09_5.xml");
        const QString pdf = reports() + QStringLiteral("/Inspect_2019-04-09_5.pdf");
        if (cancelled) {
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(openedUrls.isEmpty());
            return;
        }
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(pageBreakRows(file).isEmpty());
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Ведомость осмотра № 5 от 09.04.2019")));
    }

    // "Печать" with no stored sheet on the form (a new sheet, or the form emptied by
    // another month) asks for a sheet: no print dialog, no empty sheet printed.
    void printAsksForASheet_data()
    {
        QTest::addColumn<bool>("monthChanged");
        QTest::newRow("a new sheet") << false;
        QTest::newRow("another month after a sheet") << true;
    }

    void printAsksForASheet()
    {
        QFETCH(bool, monthChanged);
        installTemplate();
        InspectionFixture::setPeriod();
        openedUrls.clear();
        InspectionTest::InspectionPanel panel;
        if (monthChanged) {
            panel.showMonth("2019", "4");
            QVERIFY(panel.openSheet("5"));
            panel.showMonth("2019", "5");
        }
        PrintDialogDriver driver({OptionSavePdf}, true);
        DialogAnswerer answerer;
        QTest::mouseClick(panel.head->pbPrint, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList{"Ведомость осмотра"});
        QCOMPARE(answerer.texts,
                 QStringList{"Выберите ведомость осмотра в списке ведомостей: печатается сохранённая ведомость."});
        QCOMPARE(driver.title, QString());
        QVERIFY(QDir(reports()).entryList(QDir::Files).isEmpty());
    }

    void missingTemplate()
    {
        DialogAnswerer answerer;
        QCOMPARE(printInspectionSheet(QStringLiteral("5"), true), QString());
        QCOMPARE(answerer.titles, QStringList{"Ошибка открытия файла"});
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.value(0).startsWith(QStringLiteral("Не открывается шаблон печатной формы \"%1\": ")
                                                        .arg(program.folder.filePath(QStringLiteral("Templates/WS.xml")))),
                 qPrintable(answerer.texts.value(0)));
        QVERIFY(!QFileInfo::exists(reports() + QStringLiteral("/Inspect_2019-04-09_5.xml")));
    }

    void localTemplateWins()
    {
        installTemplate();
        installTemplate(QStringLiteral("Local"), QStringLiteral("Местная ведомость №"));
        const QString file = printInspectionSheet(QStringLiteral("5"), true);
        QCOMPARE(savedRows(file).value(0).value(0), QStringLiteral("Местная ведомость № 5 от 09.04.2019"));
    }

    // The sheet's number becomes part of the file name without leaving "Reports".
    void numberStaysInsideReports()
    {
        installTemplate();
        TESTDB_EXEC("UPDATE zv_inspection_sheets SET sheet_number = '1/../x' WHERE sheet_key = 5;\n");
        const QString file = printInspectionSheet(QStringLiteral("5"), true);
        QVERIFY(!file.isEmpty());
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(reports()).absoluteFilePath());
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Inspect_2019-04-09_1_.__x.xml"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(savedRows(file).value(0).value(0), QStringLiteral("Ведомость осмотра № 1/../x от 09.04.2019"));
    }

    // Every line of the sheet is printed as its tab «Состав» lists it, what another user
    // deleted marked «нет в списке»: a line whose material is gone, one whose passport row
    // is gone; and every passport row of the house without a line, also one whose element
    // is gone, also beside a line that names no passport row. A passport row that names no
    // material (as an older database holds one) is marked nowhere: nothing is gone.
    void linesOfGoneRecordsArePrinted()
    {
        TESTDB_EXEC("DELETE FROM zv_materials WHERE material_key = 2;\n"
                    "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, "
                    "material_key) VALUES (5, 1, 77, 1);\n"
                    "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, "
                    "material_key) VALUES (6, 1, 5, NULL);\n"
                    "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, "
                    "material_key) VALUES (7, 1, 7, NULL);\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) "
                    "VALUES (9, 5, 6, 7);\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear, "
                    "defect_key) VALUES (7, 5, 99, 30, 1);\n"
                    "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, wear) "
                    "VALUES (8, 5, NULL, 5);\n");
        QStandardItemModel lines;
        QVERIFY(inspectionSheetPrintData(&lines, QStringLiteral("5")));
        QStringList printed;
        for (int row = 0; row < lines.rowCount(); ++row)
            printed << QStringList{lines.index(row, 1).data().toString(), lines.index(row, 2).data().toString(),
                                   lines.index(row, 3).data().toString(), lines.index(row, 4).data().toString()}
                           .join(QLatin1Char('|'));
        // Where a row without a passport row stands depends on how the database orders
        // nulls: the rows are compared as a set.
        printed.sort();
        QStringList expected{"|||5", "Кровельное покрытие|нет в списке|Протечки|40", "Стены|Кирпич|нет в списке|12.5",
                             "Фундамент|Бетон||", "нет в списке|Бетон||", "нет в списке|нет в списке|Трещины|30",
                             "Окна|||7", "Водосточные трубы|||"};
        expected.sort();
        QCOMPARE(printed, expected);
    }

    // A sheet whose house is gone (an earlier release or another tool deleted it) is
    // printed, its house marked «нет в списке» as the list marks it, with every line and
    // passport row the house left.
    void sheetOfAGoneHouseIsPrinted()
    {
        installTemplate();
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 1;\n");
        DialogAnswerer answerer;
        const QString file = printInspectionSheet(QStringLiteral("5"), true);
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(file, reports() + QStringLiteral("/Inspect_2019-04-09_5.xml"));
        const QList<QStringList> table = savedRows(file);
        QCOMPARE(table.value(0).value(0), QStringLiteral("Ведомость осмотра № 5 от 09.04.2019"));
        QVERIFY2(table.value(2).contains(QStringLiteral("нет в списке")), qPrintable(table.value(2).join('|')));
        QStringList elements;
        for (const QStringList &row : table) {
            if (row.size() == 9 && row.value(0).toInt() > 0)
                elements << row.value(1);
        }
        QCOMPARE(elements, (QStringList{"Кровельное покрытие", "Стены", "Фундамент"}));
    }

    // Lines that cannot be read (another session has a table away a moment): told, and no
    // file written in the place of the sheet.
    void linesNotReadAreNotPrinted()
    {
        installTemplate();
        TESTDB_EXEC("ALTER TABLE zv_defects RENAME TO away_table;\n");
        DialogAnswerer answerer;
        const QString file = printInspectionSheet(QStringLiteral("5"), true);
        TESTDB_EXEC("ALTER TABLE away_table RENAME TO zv_defects;\n");
        QCOMPARE(file, QString());
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QVERIFY(QDir(reports()).entryList(QDir::Files).isEmpty());
    }

    void noSuchSheet()
    {
        installTemplate();
        QStandardItemModel lines;
        inspectionSheetPrintData(&lines, QStringLiteral("42"));
        QCOMPARE(lines.rowCount(), 0);
        // No sheet is no empty sheet: told, and no file written.
        DialogAnswerer answerer;
        QCOMPARE(printInspectionSheet(QStringLiteral("42"), true), QString());
        QCOMPARE(answerer.texts,
                 QStringList{"Ведомость осмотра не напечатана: её удалил другой пользователь. Обновите список."});
        QVERIFY(QDir(reports()).entryList(QDir::Files).isEmpty());
    }

    // "Печать" of the sheet shown, which another user deleted meanwhile: told, nothing
    // printed, no file written.
    void deletedSheetIsNotPrinted()
    {
        installTemplate();
        InspectionFixture::setPeriod();
        openedUrls.clear();
        InspectionTest::InspectionPanel panel;
        panel.showMonth("2019", "4");
        QVERIFY(panel.openSheet("5"));
        QString error;
        QVERIFY2(PeerWrite::run("DELETE FROM zv_inspection_sheet_lines WHERE sheet_key = 5;\n"
                                "DELETE FROM zv_inspection_sheets WHERE sheet_key = 5",
                                &error),
                 qPrintable(error));
        PrintDialogDriver driver({OptionSavePdf}, false);
        DialogAnswerer answerer;
        QTest::mouseClick(panel.head->pbPrint, Qt::LeftButton);
        QVERIFY2(answerer.texts.contains(
                     "Ведомость осмотра не напечатана: её удалил другой пользователь. Обновите список."),
                 qPrintable(answerer.texts.join(" / ")));
        QVERIFY(QDir(reports()).entryList(QDir::Files).isEmpty());
        QVERIFY(openedUrls.isEmpty());
    }

    void unwritableReports()
    {
        installTemplate();
        QVERIFY(ReportTest::writeFile(reports(), QStringLiteral("not a folder")));
        DialogAnswerer answerer;
        QCOMPARE(printInspectionSheet(QStringLiteral("5"), true), QString());
        QCOMPARE(answerer.titles, QStringList{"Ошибка сохранения файла"});
        QVERIFY2(answerer.texts.value(0).endsWith(QStringLiteral(": в пути к файлу стоит файл там, где должна быть "
                                                                 "папка. Проверьте путь.")),
                 qPrintable(answerer.texts.value(0)));
    }
};

VELMORA_TEST_MAIN(TestSheetPrint)
#include "tst_db_sheetprint.moc"
