// Forcing A4 paper in the print options of a saved report, and the messages when
// the file does not load or cannot be saved again.
#include "environmentskips.h"
#include "reporttestutil.h"
#include "xmlprintoptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ReportTest;

namespace {
// Closes the message boxes that the code under test shows and remembers them.
class MessageBoxCatcher : public QObject
{
public:
    // One entry per box in the order shown, as "title|text", so a test can compare both with a
    // single string.
    QStringList seen;
    MessageBoxCatcher()
    {
        // A modal box blocks the code that shows it, but its own event loop still runs timers, so
        // this tick arrives while the tested function is waiting. The catcher must therefore exist
        // before the call that may show a box. Ticks without an active message box do nothing.
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
        timer.start(20);
    }

private:
    QTimer timer;
};

// Gives one string per worksheet: its paper sizes joined by commas, an empty string if its options
// name no size, or "-" if it has no options at all. Two size elements in one sheet would show as
// "9,9", so duplicates are noticed too.
QStringList paperSizes(const QDomDocument &doc)
{
    QStringList sizes;
    const QDomNodeList sheets = doc.elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < sheets.count(); ++i) {
        const QDomNodeList found = sheets.at(i).toElement().elementsByTagName(QStringLiteral("PaperSizeIndex"));
        QStringList here;
        for (int j = 0; j < found.count(); ++j)
            here << found.at(j).toElement().text();
        sizes << (sheets.at(i).toElement().elementsByTagName(QStringLiteral("WorksheetOptions")).isEmpty()
                      ? QStringLiteral("-")
                      : here.join(QLatin1Char(',')));
    }
    return sizes;
}
} // namespace

// Each test prepares a file of its own in the temporary folder, passes it to
// setXmlSpreadsheetPrintOptions() and then checks the result and the file. Where message boxes
// matter, a MessageBoxCatcher is created before the call to close them and record their text.
class TestXmlPrintOptions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void everySheetAsksForA4();
    void emptyPaperSizeIsFilled();
    void missingFileIsReported();
    void failedSaveIsReported();
};

void TestXmlPrintOptions::everySheetAsksForA4()
{
    const QString file = path(QStringLiteral("sheets.xml"));
    // The function rewrites the file in place, so it works on a copy and the shared fixture stays
    // unchanged for other tests.
    QVERIFY(QFile::copy(fixture(QStringLiteral("three_sheets.xml")), file));
    QCOMPARE(paperSizes(readXml(file)), (QStringList{"27", "9", "", "-"}));

    MessageBoxCatcher catcher;
    QVERIFY(setXmlSpreadsheetPrintOptions(file));
    QVERIFY(catcher.seen.isEmpty());

    const QDomDocument saved = readXml(file);
    // A different size is replaced, a 9 is kept and a missing size is added, while the sheet
    // without options is not given any.
    QCOMPARE(paperSizes(saved), (QStringList{"9", "9", "9", "-"}));
    // Nothing else of the options changes.
    QCOMPARE(saved.elementsByTagName(QStringLiteral("NumberofCopies")).at(0).toElement().text(), QStringLiteral("2"));
    QCOMPARE(saved.elementsByTagName(QStringLiteral("Layout")).at(0).toElement().attribute(QStringLiteral("x:Orientation")),
             QStringLiteral("Landscape"));
    const QDomElement print = saved.elementsByTagName(QStringLiteral("Print")).at(2).toElement();
    // The new element goes to the end of the existing "Print", after what was already there.
    QCOMPARE(print.firstChildElement().tagName(), QStringLiteral("ValidPrinterInfo"));
    QCOMPARE(print.lastChildElement().tagName(), QStringLiteral("PaperSizeIndex"));

    // The sheets get "Print" where they have none.
    const QString bare = path(QStringLiteral("bare.xml"));
    QVERIFY(writeFile(bare, workbookXml(sheetXml(QString(), QString(),
        QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup/></WorksheetOptions>")))));
    QVERIFY(setXmlSpreadsheetPrintOptions(bare));
    const QDomDocument bareSaved = readXml(bare);
    const QDomElement options = bareSaved.elementsByTagName(QStringLiteral("WorksheetOptions")).at(0).toElement();
    // "Print" is added after the existing "PageSetup", not in front of it, and holds the paper
    // size as its first child.
    QCOMPARE(options.lastChildElement().tagName(), QStringLiteral("Print"));
    QCOMPARE(options.lastChildElement().firstChildElement().text(), QStringLiteral("9"));
}

void TestXmlPrintOptions::emptyPaperSizeIsFilled()
{
    const QString file = path(QStringLiteral("empty.xml"));
    QVERIFY(writeFile(file, workbookXml(sheetXml(QString(), QString(),
        QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><Print>"
                       "<PaperSizeIndex/><Gridlines/></Print></WorksheetOptions>")))));
    QVERIFY(setXmlSpreadsheetPrintOptions(file));
    const QDomDocument saved = readXml(file);
    // The empty element has to be filled in place. Adding a second one beside it would give a
    // count of 2 here and ",9" from paperSizes().
    QCOMPARE(saved.elementsByTagName(QStringLiteral("PaperSizeIndex")).count(), 1);
    QCOMPARE(paperSizes(saved), QStringList{"9"});
}

void TestXmlPrintOptions::missingFileIsReported()
{
    MessageBoxCatcher catcher;
    const QString missing = path(QStringLiteral("missing.xml"));
    QVERIFY(!setXmlSpreadsheetPrintOptions(missing));
    // Comparing the whole list also proves that just one box was shown.
    QCOMPARE(catcher.seen, QStringList{QStringLiteral("Ошибка открытия файла|Не открывается файл отчёта \"%1\": такого "
                                                      "файла нет. Проверьте, не удалён, не переименован и не "
                                                      "перенесён ли он, и выберите его заново.")
                                           .arg(missing)});
    QVERIFY(!QFile::exists(missing));

    // The tags are never closed, so parsing fails although the file exists. That must add a second
    // message and leave the bytes of the file as they were.
    const QString broken = path(QStringLiteral("broken.xml"));
    QVERIFY(writeFile(broken, QStringLiteral("<Workbook><Worksheet>")));
    QVERIFY(!setXmlSpreadsheetPrintOptions(broken));
    QCOMPARE(catcher.seen.size(), 2);
    QCOMPARE(readBytes(broken), QByteArray("<Workbook><Worksheet>"));
}

void TestXmlPrintOptions::failedSaveIsReported()
{
    const QString file = path(QStringLiteral("locked.xml"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("three_sheets.xml")), file));
    // The file loads but cannot be written: read-only for a normal user, immutable for root.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // chattr returns nonzero if it is refused, and a negative code if it cannot be started. In
    // both cases the flag stays false and read-only permissions are all that protects the file.
    const bool immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
    QFile probe(file);
    // Tests whether the lock really works for this user. Append mode matters: opening with
    // WriteOnly alone would empty the file if the lock did not hold.
    if (probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        probe.close();
        SKIP_MISSING("This user can write a read-only file and cannot lock it (chattr)");
    }
    const QByteArray before = readBytes(file);

    MessageBoxCatcher catcher;
    // The result is kept and checked only after the file is unlocked. A failing QVERIFY returns
    // from the test at once, and an immutable file left behind could not be removed with the
    // temporary folder.
    const bool result = setXmlSpreadsheetPrintOptions(file);
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(!result);
    QCOMPARE(catcher.seen.size(), 1);
    // Only the beginning is compared, because the reason after the colon depends on the system.
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    QVERIFY2(catcher.seen.value(0).startsWith(
                 QStringLiteral("Ошибка сохранения файла|Не удалось сохранить файл отчёта \"%1\": ").arg(file)),
             qPrintable(catcher.seen.value(0)));
    // A failed save must not leave a shortened or partly written report behind.
    QCOMPARE(readBytes(file), before);
}

VELMORA_TEST_MAIN(TestXmlPrintOptions)
#include "tst_xmlprintoptions.moc"
