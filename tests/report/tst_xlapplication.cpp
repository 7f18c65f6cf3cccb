// The spreadsheet-program road of printed reports over LibreOffice. A stand-in
// "soffice" first on PATH records its arguments (and keeps a copy of the file it was
// handed); a stand-in default printer is named unless a test takes it away; the error
// boxes are collected instead of shown.
#include "automationerror.h"
#include "environmentskips.h"
#include "officeprocess.h"
#include "reporttestutil.h"
#include "xlapplication.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// With a file "exitcode" it fails with that code, after as many good runs as the file
// "goodruns" says. With a file "window" it stays, as a window of its own does, until a
// file "closed" appears; with a file "earlier" it hands the document to the window of an
// earlier run, which holds it open (LibreOffice's lock file beside it), and ends at once.
const char *const standInScript = R"SH(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a" >> "$dir/calls.log"; last="$a"; done
cp "$last" "$dir/received.dat" 2>/dev/null
if [ -f "$dir/earlier" ]; then
  touch "$(dirname "$last")/.~lock.$(basename "$last")#"
fi
if [ -f "$dir/window" ]; then
  while [ ! -f "$dir/closed" ]; do sleep 0.05; done
fi
done=$(grep -c -- "--end--" "$dir/calls.log")
if [ -f "$dir/exitcode" ] && [ "$done" -ge "$(cat "$dir/goodruns" 2>/dev/null || echo 0)" ]; then
  echo "печать не удалась" >&2
  echo "--end--" >> "$dir/calls.log"
  exit "$(cat "$dir/exitcode")"
fi
echo "--end--" >> "$dir/calls.log"
exit 0
)SH";

QString fixture(const QString &name)
{
    return QStringLiteral(TEST_FIXTURE_DIR "/") + name;
}

const QString standInPrinter = QStringLiteral("Принтер отдела");

// The sheet names of an XLSX file, read by openpyxl.
QStringList xlsxSheets(const QString &path)
{
    QStringList names;
    for (const QJsonValue &sheet : ReportTest::dumpXlsx(path).value(QStringLiteral("sheets")).toArray())
        names << sheet.toObject().value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

class TestXlApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void errorText_data();
    void errorText();

    void printRoadPrintsEachCopyHeadless();
    void noDefaultPrinterIsReported();
    void previewRoadOpensCalcDetached();
    void shownCopyGoesWhenNoLongerNeeded_data();
    void shownCopyGoesWhenNoLongerNeeded();
    void pageRangeIsRefused();
    void failedRunIsReported_data();
    void failedRunIsReported();
    void programThatDoesNotStartIsReported();
    void missingOfficeIsReported();
    void missingFileIsReported();
    void sheetIsHandedOverAlone();
    void unknownSheet_data();
    void unknownSheet();

    void realOfficeConvertsAndPrints();

private:
    QStringList calls() const;
    int endedCalls() const { return calls().count(QStringLiteral("--end--")); }

    QTemporaryDir standInDir;
    QByteArray originalPath;
    QStringList boxes;
};

void TestXlApplication::initTestCase()
{
    QVERIFY(standInDir.isValid());
    QFile script(standInDir.filePath(QStringLiteral("soffice")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(standInScript);
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    originalPath = qgetenv("PATH");
    setAutomationErrorHandler([this](const QString &caption, const QString &text) {
        boxes << caption + QLatin1Char('|') + text;
    });
}

void TestXlApplication::init()
{
    qputenv("PATH", standInDir.path().toLocal8Bit() + ':' + originalPath);
    setDefaultPrinterLookup([] { return standInPrinter; });
    boxes.clear();
    for (const char *name : {"calls.log", "received.dat", "exitcode", "goodruns", "window", "closed", "earlier"})
        QFile::remove(standInDir.filePath(QLatin1String(name)));
}

void TestXlApplication::cleanup()
{
    qputenv("PATH", originalPath);
    setDefaultPrinterLookup(nullptr);
}

QStringList TestXlApplication::calls() const
{
    QFile log(standInDir.filePath(QStringLiteral("calls.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestXlApplication::errorText_data()
{
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no code: the detail alone") << qint32(0) << QStringLiteral("det");
    QTest::newRow("unknown name") << AutomationCode::UnknownName
                                  << QStringLiteral("IDispatch::GetIDsOfNames(det) failed with error "
                                                    "-2147352570 - DISP_E_UNKNOWNNAME - (ext)");
    QTest::newRow("exception") << AutomationCode::Exception
                               << QStringLiteral("IDispatch::GetIDsOfNames(det) failed with error "
                                                 "-2147352567 - DISP_E_EXCEPTION - (ext)");
    QTest::newRow("class not registered")
        << AutomationCode::ClassNotRegistered
        << QStringLiteral("IDispatch::GetIDsOfNames(det) failed with error -2147221164 - "
                          "REGDB_E_CLASSNOTREG - (ext)");
    QTest::newRow("code outside the table")
        << qint32(0x80070005u)
        << QStringLiteral("IDispatch::GetIDsOfNames(det) failed with error -2147024891 - "
                          "UNKNOWN ERROR - (ext)");
}

void TestXlApplication::errorText()
{
    QFETCH(qint32, code);
    QFETCH(QString, expected);
    QCOMPARE(automationErrorText(QStringLiteral("IDispatch::GetIDsOfNames"), QStringLiteral("det"),
                                 code, QStringLiteral("ext")),
             expected);
}

void TestXlApplication::printRoadPrintsEachCopyHeadless()
{
    const QString file = fixture(QStringLiteral("out_two_sheets.xml"));
    printWithExcel(file.toLocal8Bit().constData(), false, 2, "", 0, 0);
    QCOMPARE(boxes, QStringList());

    const QStringList args = calls();
    QCOMPARE(args.count(QStringLiteral("--end--")), 2);
    const QStringList first = args.mid(0, args.indexOf(QStringLiteral("--end--")));
    QVERIFY2(first.value(0).startsWith(QLatin1String("-env:UserInstallation=file:///")), qPrintable(first.join(' ')));
    QCOMPARE(first.mid(1, 2), (QStringList{"--headless", "--norestore"}));
    QCOMPARE(first.mid(3, 2), (QStringList{"--pt", standInPrinter}));
    // The XML workbook goes over as an XLSX copy, which carries the page setup; the
    // copy is gone when the road ends.
    const QString handed = first.value(5);
    QVERIFY2(handed.endsWith(QLatin1String(".xlsx")) && handed.contains(QLatin1String("velmora-sheet-")),
             qPrintable(handed));
    QVERIFY(!QFile::exists(handed));
    const QString received = standInDir.filePath(QStringLiteral("received.xlsx"));
    QFile::remove(received);
    QVERIFY(QFile::copy(standInDir.filePath(QStringLiteral("received.dat")), received));
    QCOMPARE(xlsxSheets(received), (QStringList{"Первый", "Второй"}));
}

void TestXlApplication::noDefaultPrinterIsReported()
{
    // The office program ends with success when it has no printer to print on: the road
    // must not get that far.
    setDefaultPrinterLookup([] { return QString(); });
    const QString file = fixture(QStringLiteral("out_two_sheets.xml"));
    printWithExcel(file, false, 1, QString(), 0, 0);
    QCOMPARE(boxes, QStringList{QStringLiteral("Ошибка печати|Документ \"%1\" не напечатан.\n"
                                               "Принтер по умолчанию не задан.")
                                    .arg(file)});
    QCOMPARE(calls(), QStringList());

    // The operation itself checks too.
    boxes.clear();
    CXlApplication excel;
    QVERIFY(excel.open(file));
    QVERIFY(!excel.printOut(1, 1, 32767));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().endsWith(QStringLiteral("\nПринтер по умолчанию не задан.")), qPrintable(boxes.first()));
    QCOMPARE(calls(), QStringList());

    // Showing needs no printer.
    boxes.clear();
    printWithExcel(file, true, 1, QString(), 0, 0);
    QCOMPARE(boxes, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(endedCalls(), 1, 20000);
    QFile::remove(calls().value(calls().size() - 2));
}

void TestXlApplication::previewRoadOpensCalcDetached()
{
    const QString file = fixture(QStringLiteral("out_two_sheets.xml"));
    // Copies and the page range do not matter for showing.
    printWithExcel(file, true, 3, QString(), 2, 3);
    QCOMPARE(boxes, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(endedCalls(), 1, 20000);
    const QStringList args = calls();
    QCOMPARE(args.mid(0, 2), (QStringList{"--calc", "--norestore"}));
    QCOMPARE(args.size(), 4);
    // The window was handed an XLSX copy of the whole workbook.
    const QString handed = args.at(2);
    QVERIFY2(handed.endsWith(QLatin1String(".xlsx")), qPrintable(handed));
    const QString received = standInDir.filePath(QStringLiteral("received.xlsx"));
    QFile::remove(received);
    QVERIFY(QFile::copy(standInDir.filePath(QStringLiteral("received.dat")), received));
    QCOMPARE(xlsxSheets(received), (QStringList{"Первый", "Второй"}));
}

void TestXlApplication::shownCopyGoesWhenNoLongerNeeded_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("a window of its own") << "window";
    QTest::newRow("the window of an earlier run") << "earlier";
}

// The copy in the temporary folder stays while the window that shows it needs it: until
// the program that showed it ends, or, handed to a window of an earlier run that holds it
// open, until the application ends.
void TestXlApplication::shownCopyGoesWhenNoLongerNeeded()
{
    QFETCH(QString, window);
    QFile mark(standInDir.filePath(window));
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    QVERIFY(printWithExcel(fixture(QStringLiteral("out_two_sheets.xml")), true, 1, QString(), 0, 0));
    QCOMPARE(boxes, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(calls().size() >= 3, 20000);
    const QString handed = calls().at(2);
    QVERIFY2(handed.contains(QLatin1String("velmora-sheet-")), qPrintable(handed));
    const QString lock = QFileInfo(handed).dir().filePath(QStringLiteral(".~lock.%1#").arg(QFileInfo(handed).fileName()));
    if (window == QLatin1String("window")) {
        QTest::qWait(300);
        QVERIFY(QFile::exists(handed));
        QFile closed(standInDir.filePath(QStringLiteral("closed")));
        QVERIFY(closed.open(QIODevice::WriteOnly));
        closed.close();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(handed), 20000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(endedCalls(), 1, 20000);
        QTest::qWait(300);
        QVERIFY(QFile::exists(handed));
        // At the application's end.
        removeShownCopies();
        QVERIFY(!QFile::exists(handed));
        QFile::remove(lock);
    }
}

void TestXlApplication::pageRangeIsRefused()
{
    printWithExcel(fixture(QStringLiteral("out_two_sheets.xml")), false, 1, QString(), 2, 3);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(QLatin1String("callDisp|PrintOut(")), qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(QLatin1String("DISP_E_PARAMNOTFOUND")), qPrintable(boxes.first()));
    QVERIFY(boxes.first().contains(QLatin1String("2-3")));
    QCOMPARE(calls(), QStringList());
}

void TestXlApplication::failedRunIsReported_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("goodRuns");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("reached");
    const QString failed = QStringLiteral("Программа электронных таблиц завершилась с ошибкой (код 3).");
    QTest::newRow("print: the first copy fails")
        << false << 0
        << QStringLiteral("Ошибка печати|Документ \"%1\" не напечатан.\n") + failed
               + QStringLiteral("\nпечать не удалась")
        << false;
    QTest::newRow("print: the second copy fails")
        << false << 1
        << QStringLiteral("Ошибка печати|Документ \"%1\" напечатан не полностью.\n") + failed
               + QStringLiteral("\nпечать не удалась\nНапечатано копий: 1 из 2.")
        << false;
    // The program for the user is not waited for: its failure is told when it comes.
    QTest::newRow("show") << true << 0
                          << QStringLiteral("Ошибка просмотра|Документ \"%1\" не показан.\n") + failed << true;
}

void TestXlApplication::failedRunIsReported()
{
    QFETCH(bool, preview);
    QFETCH(int, goodRuns);
    QFETCH(QString, expected);
    QFETCH(bool, reached);
    for (const auto &[name, content] : {std::pair<QString, QByteArray>{QStringLiteral("exitcode"), "3"},
                                       {QStringLiteral("goodruns"), QByteArray::number(goodRuns)}}) {
        QFile file(standInDir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    const QString file = QFileInfo(fixture(QStringLiteral("out_two_sheets.xml"))).absoluteFilePath();
    QCOMPARE(printWithExcel(file, preview, 2, QString(), 1, 32767), reached);
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{expected.arg(file)}, 20000);
    // The failed run ends the road: no further copy is tried.
    QCOMPARE(endedCalls(), goodRuns + 1);
    // The copy the program could not show does not stay behind.
    const QString handed = calls().value(calls().size() - 2);
    QVERIFY2(handed.contains(QLatin1String("velmora-sheet-")), qPrintable(handed));
    QVERIFY(!QFile::exists(handed));
}

void TestXlApplication::programThatDoesNotStartIsReported()
{
    // A program that the system cannot run: its interpreter is missing.
    QTemporaryDir broken;
    QFile script(broken.filePath(QStringLiteral("soffice")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/nonexistent/interpreter\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    qputenv("PATH", broken.path().toLocal8Bit());

    const QString file = QFileInfo(fixture(QStringLiteral("out_two_sheets.xml"))).absoluteFilePath();
    for (const bool preview : {false, true}) {
        boxes.clear();
        QVERIFY(!printWithExcel(file, preview, 1, QString(), 0, 0));
        QCOMPARE(boxes.size(), 1);
        const QString start = preview ? QStringLiteral("Ошибка просмотра|Документ \"%1\" не показан.\n")
                                      : QStringLiteral("Ошибка печати|Документ \"%1\" не напечатан.\n");
        const QString reason = QStringLiteral("Программа электронных таблиц не запустилась: ");
        QVERIFY2(boxes.first().startsWith(start.arg(file) + reason), qPrintable(boxes.first()));
    }
}

void TestXlApplication::missingOfficeIsReported()
{
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    const QString file = fixture(QStringLiteral("out_two_sheets.xml"));
    QVERIFY(!printWithExcel(file, false, 1, QString(), 0, 0));
    QCOMPARE(boxes, QStringList{QStringLiteral("Ошибка печати|Документ \"%1\" не напечатан.\n"
                                               "Программа электронных таблиц LibreOffice не установлена.")
                                    .arg(file)});
    boxes.clear();
    QVERIFY(!printWithExcel(file, true, 1, QString(), 0, 0));
    QCOMPARE(boxes, QStringList{QStringLiteral("Ошибка просмотра|Документ \"%1\" не показан.\n"
                                               "Программа электронных таблиц LibreOffice не установлена.")
                                    .arg(file)});

    // The object itself says so as the automation layer does.
    boxes.clear();
    CXlApplication excel;
    QCOMPARE(boxes, QStringList{QStringLiteral(
                        "CXlApplication::CXlApplication|findExecutable(soffice) failed with error "
                        "-2147221164 - REGDB_E_CLASSNOTREG - (LibreOffice не установлен)")});
    QVERIFY(!excel.isRunning());
    QVERIFY(!excel.open(fixture(QStringLiteral("out_two_sheets.xml"))));
    QVERIFY(!excel.setVisible(true));
    QVERIFY(!excel.printOut(1, 1, 32767));
}

void TestXlApplication::missingFileIsReported()
{
    const QString file = standInDir.filePath(QStringLiteral("нет такого.xml"));
    printWithExcel(file, true, 1, QString(), 0, 0);
    QCOMPARE(boxes, QStringList{QStringLiteral("callDisp|Workbooks.Open(%1) failed with error "
                                               "-2147352567 - DISP_E_EXCEPTION - (Файл не найден или "
                                               "не читается)")
                                    .arg(file)});
    QCOMPARE(calls(), QStringList());
}

void TestXlApplication::sheetIsHandedOverAlone()
{
    printWithExcel(fixture(QStringLiteral("out_two_sheets.xml")), false, 1, QStringLiteral("Второй"), 0, 0);
    QCOMPARE(boxes, QStringList());
    QCOMPARE(endedCalls(), 1);

    // The stand-in was handed a workbook of the chosen sheet alone.
    const QString received = standInDir.filePath(QStringLiteral("received.xlsx"));
    QFile::remove(received);
    QVERIFY(QFile::copy(standInDir.filePath(QStringLiteral("received.dat")), received));
    QCOMPARE(xlsxSheets(received), QStringList{QStringLiteral("Второй")});

    // The print road leaves no copy behind.
    const QString handed = calls().value(calls().size() - 2);
    QVERIFY(handed.contains(QLatin1String("velmora-sheet-")));
    QVERIFY(!QFile::exists(handed));
}

void TestXlApplication::unknownSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<int>("expectedCalls");

    const QString noSheet = QStringLiteral(
        "callDisp|Worksheets(Третий) failed with error -2147352567 - DISP_E_EXCEPTION - (В книге нет "
        "листа с таким именем)");
    const QString notXml = QStringLiteral(
        "callDisp|Worksheets(Третий) failed with error -2147352567 - DISP_E_EXCEPTION - (Лист "
        "выбирается только в книге XML Spreadsheet)");
    const QString noPrint = QStringLiteral("callDisp|PrintOut: лист не выбран");
    QTest::newRow("print: nothing printed")
        << QStringLiteral("out_two_sheets.xml") << QStringLiteral("Третий") << false
        << QStringList{noSheet, noPrint} << 0;
    QTest::newRow("preview: the workbook is shown anyway")
        << QStringLiteral("out_two_sheets.xml") << QStringLiteral("Третий") << true
        << QStringList{noSheet} << 1;
    QTest::newRow("no XML workbook: no sheet can be chosen")
        << QStringLiteral("out_not_xml.xlsx") << QStringLiteral("Третий") << false
        << QStringList{notXml, noPrint} << 0;
}

void TestXlApplication::unknownSheet()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(bool, preview);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(int, expectedCalls);

    printWithExcel(fixture(file), preview, 1, sheet, 0, 0);
    QCOMPARE(boxes, expectedBoxes);
    if (expectedCalls > 0) {
        QTRY_COMPARE_WITH_TIMEOUT(endedCalls(), expectedCalls, 20000);
        // The whole workbook is shown, as its XLSX copy.
        const QString received = standInDir.filePath(QStringLiteral("received.xlsx"));
        QFile::remove(received);
        QVERIFY(QFile::copy(standInDir.filePath(QStringLiteral("received.dat")), received));
        QCOMPARE(xlsxSheets(received), (QStringList{"Первый", "Второй"}));
    } else {
        QCOMPARE(calls(), QStringList());
    }
}

void TestXlApplication::realOfficeConvertsAndPrints()
{
    cleanup(); // the real PATH
    const QString program = OfficeProcess::findProgram();
    if (program.isEmpty() || program.startsWith(standInDir.path()))
        SKIP_MISSING("LibreOffice is not installed");

    // The headless call of the layer (private profile, no restore) does real work.
    QTemporaryDir out;
    OfficeProcess office(program);
    QVERIFY2(office.runHeadless({QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                 QStringLiteral("--outdir"), out.path(),
                                 fixture(QStringLiteral("out_two_sheets.xml"))},
                                120000),
             qPrintable(office.errorText()));
    const QString pdf = out.filePath(QStringLiteral("out_two_sheets.pdf"));
    QVERIFY(QFile::exists(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains(QStringLiteral("Текст первого листа")), qPrintable(content));
    QVERIFY(content.contains(QStringLiteral("Текст второго листа")));

    // The print road with the real program and the system's printers: without a
    // default printer it is refused with a box instead of ending as if it had printed.
    setDefaultPrinterLookup(nullptr);
    const bool hasPrinter = !QPrinterInfo::defaultPrinterName().isEmpty();
    printWithExcel(fixture(QStringLiteral("out_two_sheets.xml")), false, 1, QString(), 0, 0);
    QCOMPARE(boxes.size(), hasPrinter ? 0 : 1);
}

VELMORA_TEST_MAIN(TestXlApplication)
#include "tst_xlapplication.moc"
