// The act and the acts-and-estimates workbook on real files: filled from the fixture,
// saved into "Reports", converted by LibreOffice headless and read back by openpyxl (the
// texts of the page, the signers, numbers as numbers, the group sheets with their names
// cut, cleaned and kept apart, the check sheet), and the XML itself for the page breaks
// and blocks; file names, titles, the refusals (periods, template, save).
#include "journalfixtures.h"
#include "actsfiles.h"

#include "actsreport.h"
#include "russianwords.h"
#include "xmlreport.h"

#include <QDomDocument>

using namespace JournalFixture;
using ActsFiles::Sheet;

namespace {

// Groups whose first fifteen letters agree, one whose name holds "/", each with a member
// reason and a line in December 2012.
const QString moreGroups = QStringLiteral(
    "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) "
    "VALUES (11, 'Электроснабжение подъездов', 1, NULL);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) "
    "VALUES (12, 'Электроснабжение квартир', 1, NULL);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) VALUES (13, 'Кровля/чердак', 1, NULL);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) VALUES (21, 'Не горит свет', 0, 11);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) VALUES (22, 'Нет напряжения', 0, 12);\n"
    "INSERT INTO zv_call_reasons (reason_key, reason_name, is_group, group_key) VALUES (23, 'Протечка кровли', 0, 13);\n");

// The texts of every Data element of the saved workbook's sheet.
QStringList sheetTexts(const QString &file, const QString &sheetName)
{
    QStringList texts;
    const QDomNodeList sheets = ReportTest::readXml(file).elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < sheets.count(); ++i) {
        const QDomElement sheet = sheets.at(i).toElement();
        if (sheet.attribute(QStringLiteral("ss:Name")) != sheetName)
            continue;
        const QDomNodeList data = sheet.elementsByTagName(QStringLiteral("Data"));
        for (int d = 0; d < data.count(); ++d)
            texts << data.at(d).toElement().text();
    }
    return texts;
}

// The rows of the saved workbook's sheet, each the texts of its Data elements joined by
// "|".
QStringList sheetRows(const QString &file, const QString &sheetName)
{
    QStringList rows;
    const QDomNodeList sheets = ReportTest::readXml(file).elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < sheets.count(); ++i) {
        const QDomElement sheet = sheets.at(i).toElement();
        if (sheet.attribute(QStringLiteral("ss:Name")) != sheetName)
            continue;
        const QDomNodeList rowElements = sheet.elementsByTagName(QStringLiteral("Row"));
        for (int r = 0; r < rowElements.count(); ++r) {
            QStringList texts;
            const QDomNodeList data = rowElements.at(r).toElement().elementsByTagName(QStringLiteral("Data"));
            for (int d = 0; d < data.count(); ++d)
                texts << data.at(d).toElement().text();
            rows << texts.join(QLatin1Char('|'));
        }
    }
    return rows;
}

int countOf(const QDomDocument &doc, const QString &tag)
{
    return doc.elementsByTagName(tag).count();
}

} // namespace

class TestActsReport : public QObject
{
    Q_OBJECT

private:
    ActsFiles::ProgramFolder folder;
    QTemporaryDir profile;

    QString reports() const { return folder.reports(); }
    QString converted() const { return folder.filePath(QStringLiteral("converted")); }

    // The saved report converted by LibreOffice and read back by openpyxl.
    QList<Sheet> readBack(const QString &file)
    {
        const QString xlsx = ActsFiles::convertedToXlsx(file, converted(), profile.path());
        if (xlsx.isEmpty())
            return {};
        QString error;
        const QList<Sheet> sheets = ActsFiles::readBook(xlsx, &error);
        if (sheets.isEmpty())
            qWarning("openpyxl: %s", qPrintable(error));
        return sheets;
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(baseRows() + actsRows());
        QVERIFY(folder.start());
        folder.clearReports();
    }

    // The act of the repair lines of November 2012 to February 2013 as LibreOffice reads
    // it: head, period, signers, the house's lines numbered with their amounts as numbers,
    // the reason subtotals and the house total, the footer.
    void actReadBack()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        DialogAnswerer answerer;
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(), QString(),
                                             QStringLiteral("2"), QString(), false, false, false, true);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(file, reports() + QStringLiteral("/Acts_rem_201211-201302.xml"));
        const QList<Sheet> book = readBack(file);
        QCOMPARE(ActsFiles::sheetNames(book), QStringList{"Acts"});
        const Sheet &act = book.first();
        const QStringList rows = act.rows();
        QCOMPARE(rows.mid(0, 8),
                 (QStringList{"Заказчик: ООО «УК Дом»|Подрядчик: ООО «Сервис»", "УТВЕРЖДАЮ|СОГЛАСОВАНО",
                              "Директор ООО «УК Дом»|Генеральный директор ООО «Сервис»",
                              "____________________ Иванов И. И.|____________________ Сидоров С. С.",
                              "«____» ________________ 2013 г.|«____» ________________ 2013 г.",
                              "АКТ ВЫПОЛНЕННЫХ РАБОТ (текущий ремонт)", "за ноябрь 2012 г. - февраль 2013 г.",
                              "Всего выполнено работ на сумму, руб.:|310.5"}));
        QCOMPARE(act.find(QStringLiteral("310.5")).value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        // The lines by date, each reason's subtotal right after its own lines (as the
        // acts summary shows them), then the house's total.
        const QString firstLine = QStringLiteral("1|101|20.11.2012|20.11.2012|ул. Ленина д. 2, кв.15|Течь в квартире|"
                                                 "1.1|Замена прокладки смесителя|шт|1|100.5|20|1.5");
        QVERIFY(rows.contains(firstLine));
        QCOMPARE(rows.mid(rows.indexOf(firstLine), 7),
                 (QStringList{firstLine, "Итого по Течь в квартире|1|100.5|20|1.5",
                              "2|102|05.12.2012|05.12.2012|ул. Ленина д. 2|Засор канализации|1.2|"
                              "Прочистка канализации|м2|2|200|0|2",
                              "Итого по Засор канализации|2|200|0|2",
                              "3|107|20.12.2012|20.12.2012|ул. Ленина д. 2|Течь в квартире|1.1|"
                              "Замена прокладки смесителя|шт|1|10|1|0.25",
                              "Итого по Течь в квартире|1|10|1|0.25", "Итого по дому: ул. Ленина д. 2|4|310.5|21|3.75"}));
        QCOMPARE(act.find(QStringLiteral("100.5")).value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        QCOMPARE(act.find(QStringLiteral("1.5")).value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        QVERIFY(rows.contains(QStringLiteral("Генеральный директор ООО «Сервис»|Директор ООО «УК Дом»")));
        QVERIFY(rows.contains(QStringLiteral("Главный инженер ООО «УК Дом»")));
        QVERIFY(rows.contains(QStringLiteral("____________________ Петров П. П.")));
        QVERIFY(!rows.join(QLatin1Char('\n')).contains(QLatin1Char('#')));
    }

    // The workbook: the act and the estimate of all lines, an act and an estimate sheet
    // per group of reasons (names cut to fifteen letters, cleaned, kept apart; a group
    // without members or without lines gets none), numbered from 1 on each page, the
    // group's full name on its act, and the check sheet of a report of all houses.
    void workbookReadBack()
    {
        SKIP_WITHOUT_LIBREOFFICE();
        TESTDB_EXEC(moreGroups + orderWithLine(31, "2012-12-10", 2, "21", "1", 2, "1", "11", "0", "1")
                    + orderWithLine(32, "2012-12-11", 2, "22", "1", 2, "1", "12", "0", "1")
                    + orderWithLine(33, "2012-12-12", 3, "23", "1", 3, "2", "13.5", "0", "1"));
        DialogAnswerer answerer;
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(), QString(),
                                             QString(), QString(), true, false, true, true);
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(file, reports() + QStringLiteral("/Acts_Full_201211-201302.xml"));
        const QList<Sheet> book = readBack(file);
        QCOMPARE(ActsFiles::sheetNames(book),
                 (QStringList{"общ", "смет", "проверка", "Водоснабжение и канализ… (акт)",
                              "Водоснабжение и канализ… (смет)", "Отопление (акт)", "Отопление (смет)",
                              "Электроснабжение подъез… (акт)", "Электроснабжение подъез… (смет)",
                              "Электроснабжение квартир (акт)", "Электроснабжение квартир (смет)",
                              "Кровля_чердак (акт)", "Кровля_чердак (смет)", "Без группы (акт)",
                              "Без группы (смет)"}));

        const QStringList whole = book.at(0).rows();
        QVERIFY(whole.contains(QStringLiteral("АКТ ВЫПОЛНЕННЫХ РАБОТ")));
        QVERIFY(whole.contains(QStringLiteral("Всего выполнено работ на сумму, руб.:|702.25")));
        const QStringList estimate = book.at(1).rows();
        QVERIFY(estimate.contains(QStringLiteral("СМЕТА ЗАТРАТ РАБОЧИХ-СТРОИТЕЛЕЙ ПО ОБЪЕКТАМ")));
        QVERIFY(estimate.contains(QStringLiteral("Сметная стоимость, руб.:|702.25")));
        QCOMPARE(book.at(1).find(QStringLiteral("702.25")).value(QStringLiteral("type")).toString(),
                 QStringLiteral("n"));
        QVERIFY(estimate.contains(QStringLiteral("2|пр. Мира д. 5|1.2|Прочистка канализации|м2|3|50|0|0.5")));
        // The line of a job gone from the directory is printed and summed in its house.
        QVERIFY(estimate.contains(QStringLiteral("Итого по дому: ул. Ленина д. 10|4|328.25|50|5")));
        QVERIFY(estimate.contains(QStringLiteral("9|ул. Ленина д. 10|работа с кодом 99 (нет в списке)|1|5|0|0")));

        const QStringList check = book.at(2).rows();
        QVERIFY(check.contains(QStringLiteral("Отчет по всем домам")));
        QVERIFY(!check.contains(QStringLiteral("Отчет по одному дому")));

        const QStringList water = book.at(3).rows();
        QVERIFY(water.contains(QStringLiteral("Причина вызова: Водоснабжение и канализация")));
        QVERIFY(water.contains(QStringLiteral("Всего выполнено работ на сумму, руб.:|310.5")));
        QVERIFY(water.contains(QStringLiteral("1|101|20.11.2012|20.11.2012|ул. Ленина д. 2, кв.15|Течь в квартире|1.1|"
                                              "Замена прокладки смесителя|шт|1|100.5|20|1.5")));
        QCOMPARE(book.at(3).find(QStringLiteral("100.5")).value(QStringLiteral("type")).toString(),
                 QStringLiteral("n"));
        const QStringList light = book.at(9).rows();
        QVERIFY(light.contains(QStringLiteral("Причина вызова: Электроснабжение квартир")));
        QVERIFY(light.contains(QStringLiteral("1|132|11.12.2012|11.12.2012|ул. Ленина д. 10|Нет напряжения|1.1|"
                                              "Замена прокладки смесителя|шт|1|12|0|1")));
        QVERIFY(book.at(10).rows().contains(QStringLiteral("Сметная стоимость, руб.:|12")));

        // The acts of the groups, with that of the reasons in no group (the line without a
        // reason), hold every line of the whole act once.
        QVERIFY(book.at(13).rows().contains(QStringLiteral("Причина вызова: Без группы")));
        QCOMPARE(book.at(13).rows().filter(QStringLiteral("|104|")),
                 QStringList{"1|104|28.02.2013|28.02.2013|пр. Мира д. 5|1.2|Прочистка канализации|м2|3|50|0|0.5"});
        QString groups = QStringLiteral("0");
        int groupLines = 0;
        for (const Sheet &sheet : book) {
            if (!sheet.name.endsWith(QStringLiteral(" (акт)")))
                continue;
            const QStringList total = sheet.rows().filter(QStringLiteral("Всего выполнено работ на сумму, руб.:|"));
            QCOMPARE(total.size(), 1);
            groups = addNumbers(groups, total.first().section(QLatin1Char('|'), 1));
            groupLines += sheet.rows().filter(QRegularExpression(QStringLiteral("^\\d+\\|1\\d\\d\\|"))).size();
        }
        QVERIFY2(sameAmount(groups, QStringLiteral("702.25")), qPrintable(groups));
        QCOMPARE(groupLines, whole.filter(QRegularExpression(QStringLiteral("^\\d+\\|1\\d\\d\\|"))).size());
    }

    // The check sheet and the house header of a report of one house.
    void oneHouse()
    {
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QStringLiteral("1"),
                                             QString(), QString(), QString(), true, false, true, true);
        QVERIFY(!file.isEmpty());
        const QStringList check = sheetTexts(file, QStringLiteral("проверка"));
        QVERIFY(check.contains(QStringLiteral("Отчет по одному дому")));
        QVERIFY(!check.contains(QStringLiteral("Отчет по всем домам")));
        QVERIFY(sheetTexts(file, QStringLiteral("общ")).contains(QStringLiteral("Объект: ул. Ленина д. 2")));
        QVERIFY(sheetTexts(file, QStringLiteral("смет")).contains(QStringLiteral("Объект: ул. Ленина д. 2")));
    }

    // A reason chosen on the screen names itself on the act; its lines only.
    void reasonHeader()
    {
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(),
                                             QStringLiteral("4"), QString(), QString(), false, true, false, true);
        const QStringList texts = sheetTexts(file, QStringLiteral("Acts"));
        QVERIFY(texts.contains(QStringLiteral("Причина вызова: Течь в квартире")));
        QCOMPARE(texts.filter(QStringLiteral("Итого по дому")), QStringList{"Итого по дому: ул. Ленина д. 2"});
        QVERIFY(!texts.contains(QStringLiteral("Засор канализации")));
    }

    void housesAddUpTheirPrintedLines_data()
    {
        QTest::addColumn<bool>("estimates");
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("act") << false << QStringList{"Acts"};
        QTest::newRow("acts and estimates") << true << QStringList{"общ", "смет", "Водоснабжение и канализ… (акт)",
                                                                   "Водоснабжение и канализ… (смет)"};
    }

    // Two lines of 210.375 of one house and reason print 210.38 each: the reason's
    // subtotal, the house's total and the total above the lines are the 420.76 that the
    // printed lines make (so are the materials, 0.005 each, and the hours, 0.33335 each,
    // printed to four places), on the act and on the estimate, of all lines and of a group.
    void housesAddUpTheirPrintedLines()
    {
        QFETCH(bool, estimates);
        QFETCH(QStringList, sheets);
        TESTDB_EXEC(orderWithLine(50, "2013-04-10", 1, "4", "2", 2, "1", "210.375", "0.005", "0.33335")
                    + orderWithLine(51, "2013-04-11", 1, "4", "2", 2, "1", "210.375", "0.005", "0.33335"));
        DialogAnswerer answerer;
        const QString file = printActsReport(QStringLiteral("201304"), QStringLiteral("201304"), QString(), QString(),
                                             QString(), QString(), false, false, estimates, true);
        QCOMPARE(answerer.titles, QStringList());
        // The last figures of a row as the cells print them: the sum and the materials to
        // kopecks, the hours to four places.
        auto printed = [](const QString &row) {
            const QStringList cells = row.split(QLatin1Char('|'));
            const QList<int> places = {2, 2, 4};
            QStringList figures;
            for (int i = 0; i < places.size(); ++i)
                figures << roundNumber(cells.value(cells.size() - places.size() + i), places.at(i));
            return figures.join(QLatin1Char('|'));
        };
        for (const QString &sheet : sheets) {
            const QStringList rows = sheetRows(file, sheet);
            const QString where = sheet + QStringLiteral(":\n") + rows.join(QLatin1Char('\n'));
            const QStringList lines = rows.filter(QStringLiteral("|Замена прокладки смесителя|"));
            QCOMPARE(lines.size(), 2);
            for (const QString &row : lines)
                QCOMPARE(printed(row), QStringLiteral("210.38|0.01|0.3334"));
            const QStringList subtotal = rows.filter(QStringLiteral("Итого по Течь в квартире|"));
            QCOMPARE(subtotal.size(), 1);
            QCOMPARE(printed(subtotal.first()), QStringLiteral("420.76|0.02|0.6668"));
            const QStringList house = rows.filter(QStringLiteral("Итого по дому: ул. Ленина д. 2|"));
            QCOMPARE(house.size(), 1);
            QCOMPARE(printed(house.first()), QStringLiteral("420.76|0.02|0.6668"));
            const QStringList total = rows.filter(QRegularExpression(
                QStringLiteral("^(Всего выполнено работ на сумму|Сметная стоимость), руб\\.:\\|")));
            QVERIFY2(total.size() == 1, qPrintable(where));
            QCOMPARE(roundNumber(total.first().section(QLatin1Char('|'), 1), 2), QStringLiteral("420.76"));
        }
    }

    void namesAndTitles_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("estimates");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("period");
        QTest::newRow("no item, one month") << QString() << false << "201212" << "201212" << "Acts_201212.xml"
                                            << "АКТ ВЫПОЛНЕННЫХ РАБОТ" << "за декабрь 2012 г.";
        QTest::newRow("current repair") << "2" << false << "201212" << "201301" << "Acts_rem_201212-201301.xml"
                                        << "АКТ ВЫПОЛНЕННЫХ РАБОТ (текущий ремонт)"
                                        << "за декабрь 2012 г. - январь 2013 г.";
        QTest::newRow("repair with a capital letter") << "4" << false << "201212" << "201212"
                                                      << "Acts_rem_201212.xml"
                                                      << "АКТ ВЫПОЛНЕННЫХ РАБОТ (текущий ремонт)"
                                                      << "за декабрь 2012 г.";
        QTest::newRow("repair in capitals is upkeep") << "3" << false << "201212" << "201212"
                                                      << "Acts_tech_201212.xml" << "АКТ ВЫПОЛНЕННЫХ РАБОТ (содержание)"
                                                      << "за декабрь 2012 г.";
        QTest::newRow("upkeep, workbook") << "1" << true << "201212" << "201212" << "Acts_tech_Full_201212.xml"
                                          << "АКТ ВЫПОЛНЕННЫХ РАБОТ (содержание)" << "за декабрь 2012 г.";
    }

    // File names and the titles of the items (the same criteria give the same name).
    void namesAndTitles()
    {
        QFETCH(QString, item);
        QFETCH(bool, estimates);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, period);
        TESTDB_EXEC(orderWithLine(40, "2012-12-10", 1, "4", "1", 2, "1", "1", "0", "1")
                    + orderWithLine(41, "2012-12-11", 1, "4", "3", 2, "1", "1", "0", "1")
                    + orderWithLine(42, "2012-12-12", 1, "4", "4", 2, "1", "1", "0", "1"));
        QCOMPARE(actsReportFileName(from, to, item, estimates), reports() + QLatin1Char('/') + name);
        const QString file = printActsReport(from, to, QString(), QString(), item, QString(), false, false, estimates,
                                             true);
        QCOMPARE(file, reports() + QLatin1Char('/') + name);
        const QStringList texts = sheetTexts(file, estimates ? QStringLiteral("общ") : QStringLiteral("Acts"));
        QVERIFY2(texts.contains(title), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(period));
        QVERIFY(texts.contains(QStringLiteral("«____» ________________ %1 г.").arg(to.left(4))));
    }

    // Without a matching line the act stays empty, no group sheet is made, the check
    // sheet is filled and the file is saved all the same.
    void nothingMatches()
    {
        const QString file = printActsReport(QStringLiteral("202001"), QStringLiteral("202001"), QString(), QString(),
                                             QString(), QString(), false, false, true, true);
        QCOMPARE(file, reports() + QStringLiteral("/Acts_Full_202001.xml"));
        const QDomDocument doc = ReportTest::readXml(file);
        QStringList names;
        const QDomNodeList sheets = doc.elementsByTagName(QStringLiteral("Worksheet"));
        for (int i = 0; i < sheets.count(); ++i)
            names << sheets.at(i).toElement().attribute(QStringLiteral("ss:Name"));
        QCOMPARE(names, (QStringList{"общ", "смет", "проверка"}));
        QCOMPARE(sheetTexts(file, QStringLiteral("общ")), QStringList());
        QVERIFY(sheetTexts(file, QStringLiteral("проверка")).contains(QStringLiteral("Отчет по всем домам")));
    }

    void pageBreaks_data()
    {
        QTest::addColumn<bool>("pageBreaks");
        QTest::newRow("broken into pages") << true;
        QTest::newRow("one long page") << false;
    }

    // Sixty lines of one house: with page breaks the detail goes onto pages, each later
    // page under the column headings again, and the signatures onto a page of their own
    // when they do not fit below the last line; without, no break and one heading.
    void pageBreaks()
    {
        QFETCH(bool, pageBreaks);
        TESTDB_EXEC(sixtyLines("2013-05-15"));
        const QString file = printActsReport(QStringLiteral("201305"), QStringLiteral("201305"), QString(), QString(),
                                             QString(), QString(), true, false, false, pageBreaks);
        const QDomDocument doc = ReportTest::readXml(file);
        const int breaks = countOf(doc, QStringLiteral("RowBreak"));
        const int headings = sheetTexts(file, QStringLiteral("Acts")).count(QStringLiteral("Наименование работы"));
        if (pageBreaks) {
            QVERIFY(breaks >= 1);
            // A page begins under the headings, or with the whole footer.
            const QStringList rows = sheetRows(file, QStringLiteral("Acts"));
            const QDomNodeList breakRows = doc.elementsByTagName(QStringLiteral("RowBreak"));
            int underHeadings = 0;
            for (int i = 0; i < breakRows.count(); ++i) {
                const int first = breakRows.at(i).toElement().text().toInt();
                const QString begins = rows.mid(first, 2).join(QLatin1Char('\n'));
                if (begins.startsWith(QStringLiteral("№")))
                    ++underHeadings;
                else
                    QVERIFY2(begins == QStringLiteral("\nРаботы сдал:|Работы принял:"), qPrintable(begins));
            }
            QCOMPARE(headings, underHeadings + 1);
        } else {
            QCOMPARE(breaks, 0);
            QCOMPARE(headings, 1);
        }
        QCOMPARE(sheetTexts(file, QStringLiteral("Acts")).count(QStringLiteral("Замена прокладки смесителя")), 60);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString periods = QStringLiteral("Укажите год и месяц начального и конечного периодов. Отчет не сформирован.");
        QTest::newRow("no month") << "201200" << "201212" << "Предупреждение" << periods;
        QTest::newRow("no year") << "12" << "201212" << "Предупреждение" << periods;
        QTest::newRow("two-digit year") << "1212" << "201212" << "Предупреждение" << periods;
        QTest::newRow("month 13") << "201211" << "201213" << "Предупреждение" << periods;
        QTest::newRow("no template") << "201211" << "201212" << "Ошибка открытия файла"
                                     << "Не открывается шаблон печатной формы \"%1/Templates/ActsReport.xml\": такого "
                                        "файла нет. Скопируйте его на место из поставки программы или с другого "
                                        "рабочего места.";
    }

    // Refused periods and a missing template give their message, an empty name and no file.
    void refusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (title == QStringLiteral("Ошибка открытия файла"))
            QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Templates/ActsReport.xml"))));
        DialogAnswerer answerer;
        QCOMPARE(printActsReport(from, to, QString(), QString(), QString(), QString(), false, false, false, true),
                 QString());
        QCOMPARE(answerer.titles, QStringList{title});
        QCOMPARE(answerer.texts, QStringList{text.arg(folder.path())});
        QVERIFY(QDir(reports()).entryList(QDir::Files).isEmpty());
    }

    // What the act shows cannot be read (another session has a table away a moment): told
    // as the read's failure, and no file written in the place of the act or the workbook.
    void unreadLinesWriteNothing_data()
    {
        QTest::addColumn<bool>("estimates");
        QTest::addColumn<QString>("table");
        QTest::newRow("act, its lines") << false << "zv_measures";
        QTest::newRow("workbook, its lines") << true << "zv_measures";
    }

    void unreadLinesWriteNothing()
    {
        QFETCH(bool, estimates);
        QFETCH(QString, table);
        TESTDB_EXEC(QStringLiteral("ALTER TABLE %1 RENAME TO away_table;\n").arg(table));
        DialogAnswerer answerer;
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(), QString(),
                                             QString(), QString(), false, false, estimates, true);
        TESTDB_EXEC(QStringLiteral("ALTER TABLE away_table RENAME TO %1;\n").arg(table));
        QCOMPARE(file, QString());
        QVERIFY(!answerer.titles.isEmpty());
        QVERIFY(QDir(reports()).entryList(QDir::Files).isEmpty());
    }

    // A local template takes the place of the delivered one.
    void localTemplate()
    {
        const QString local = folder.filePath(QStringLiteral("Templates/Local"));
        QVERIFY(QDir().mkpath(local));
        QString text = QString::fromUtf8(
            ReportTest::readBytes(folder.filePath(QStringLiteral("Templates/ActsReport_color.xml"))));
        text.replace(QStringLiteral("Заказчик: "), QStringLiteral("Заказчик (местный): "));
        QVERIFY(ReportTest::writeFile(local + QStringLiteral("/ActsReport_color.xml"), text));
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(), QString(),
                                             QString(), QString(), false, true, false, true);
        QDir(local).removeRecursively();
        QVERIFY(sheetTexts(file, QStringLiteral("Acts")).contains(QStringLiteral("Заказчик (местный): ООО «УК Дом»")));
    }

    // "Reports" is made when missing; a file that cannot be written is reported and
    // gives an empty name.
    void savingTheFile()
    {
        QVERIFY(!QFileInfo::exists(reports()));
        const QString file = printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(), QString(),
                                             QString(), QString(), false, false, false, true);
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));  // a folder in the way of the file
        DialogAnswerer answerer;
        QCOMPARE(printActsReport(QStringLiteral("201211"), QStringLiteral("201302"), QString(), QString(), QString(),
                                 QString(), false, false, false, true),
                 QString());
        QCOMPARE(answerer.titles, QStringList{"Ошибка сохранения файла"});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Не удалось сохранить файл отчёта \"%1\": это папка, а не "
                                                            "файл. Выберите файл.")
                                                 .arg(file)});
    }

    void groupSheetParts_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("parts");
        // A sheet name holds 31 characters: the part at most 24 beside " (смет)".
        QTest::newRow("whole names") << QStringList{"Общестроительные работы", "Электроснабжение квартир"}
                                     << QStringList{"Общестроительные работы", "Электроснабжение квартир"};
        QTest::newRow("cut where too long, and kept apart")
            << QStringList{"Электроснабжение подъездов 1", "Электроснабжение подъездов 2", "Электроснабжение подъездов 3"}
            << QStringList{"Электроснабжение подъез…", "Электроснабжение подъ… 2", "Электроснабжение подъ… 3"};
        QTest::newRow("kept apart whatever the case") << QStringList{"Кровля", "КРОВЛЯ"}
                                                      << QStringList{"Кровля", "КРОВЛЯ 2"};
        QTest::newRow("characters a sheet name cannot hold")
            << QStringList{"a:b\\c/d?e*f[g]h"} << QStringList{"a_b_c_d_e_f_g_h"};
        QTest::newRow("an empty name takes the key") << QStringList{"  "} << QStringList{"7"};
    }

    void groupSheetParts()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, parts);
        QStringList taken;
        QStringList made;
        for (const QString &name : names)
            made << actsGroupSheetPart(name, QStringLiteral("7"), &taken);
        QCOMPARE(made, parts);
    }
};

VELMORA_TEST_MAIN(TestActsReport)
#include "tst_db_actsreport.moc"
