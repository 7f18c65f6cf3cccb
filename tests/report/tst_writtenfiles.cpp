// The files the report engine writes and the documents it reads. The XML report, its
// XLSX copy and its PDF are made for their owner only (read back with stat), also over
// an earlier file that others could read; a write that fails (a disk that is full, a
// directory in the way) leaves an earlier file of the name as it was, no partial file
// beside it, and says so. Documents that declare entities are refused as unreadable,
// the "billion laughs" among them, without expanding them.
#include "dialoganswerer.h"
#include "foldertold.h"
#include "hostilefiles.h"
#include "printbook.h"
#include "printreport.h"
#include "reporttestutil.h"
#include "xmlreport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace HostileFiles;

class TestWrittenFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir work;

    QString source() const { return work.filePath(QStringLiteral("report.xml")); }

    // Where a writer puts its file.
    QString target(const QString &writer) const
    {
        if (writer == QLatin1String("pdf"))
            return PrintReport::pdfFileName(source());
        return work.filePath(writer == QLatin1String("xlsx copy") ? QStringLiteral("copy.xlsx")
                                                                   : QStringLiteral("saved.xml"));
    }

    // Writes the source report with the writer; false when it says it failed (the
    // answerer, DialogAnswerer or FolderTold, noted a box).
    template <class Answerer>
    bool write(const QString &writer, Answerer *answerer)
    {
        if (writer == QLatin1String("pdf")) {
            PrintReport(nullptr).printFile(source(), false, 1, QString(), 0, 0, true, true);
            QApplication::processEvents();
            return answerer->titles.isEmpty();
        }
        XmlReport report;
        if (!report.load(source()))
            return false;
        const bool saved = report.save(target(writer), writer == QLatin1String("xlsx copy"));
        fault = report.fileFault();
        return saved;
    }

    // Why the last write of the report engine failed, as it tells it.
    QString fault;

    // The files of the work folder other than the source.
    QStringList leftOver() const
    {
        QStringList names = QDir(work.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeAll(QStringLiteral("report.xml"));
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QString rows;
        for (int i = 1; i <= 200; ++i)
            rows += QStringLiteral("<Row><Cell><Data ss:Type=\"String\">Дом %1, кв. %2, примечание жильца</Data></Cell>"
                                   "</Row>")
                        .arg(i)
                        .arg(i * 3);
        QVERIFY(ReportTest::writeFile(source(), ReportTest::workbookXml(ReportTest::sheetXml(rows))));
    }

    void cleanup()
    {
        for (const QString &name : leftOver()) {
            QFile::remove(work.filePath(name));
            QDir(work.filePath(name)).removeRecursively();
        }
    }

    void writers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("xml report") << "xml report" << QByteArray("<?xml");
        QTest::newRow("xlsx copy") << "xlsx copy" << QByteArray("PK");
        QTest::newRow("pdf") << "pdf" << QByteArray("%PDF");
    }

    // A new file and one written over an earlier file of mode 0644: owner only.
    void writtenForTheOwnerOnly_data() { writers_data(); }

    void writtenForTheOwnerOnly()
    {
        QFETCH(QString, writer);
        QFETCH(QByteArray, begins);
        DialogAnswerer answerer;
        QVERIFY(write(writer, &answerer));
        QCOMPARE(permissionBits(target(writer)), 0600);
        QVERIFY(readBytes(target(writer)).startsWith(begins));

        QVERIFY(writeBytes(target(writer), "earlier"));
        QVERIFY(QFile::setPermissions(target(writer), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(write(writer, &answerer));
        QCOMPARE(permissionBits(target(writer)), 0600);
        QVERIFY(readBytes(target(writer)).startsWith(begins));
        QCOMPARE(leftOver(), QStringList{QFileInfo(target(writer)).fileName()});
        QCOMPARE(answerer.titles, QStringList());
    }

    void failedWriteKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("failure");
        for (const char *writer : {"xml report", "xlsx copy", "pdf"}) {
            for (const char *failure : {"disk full", "directory in the way"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(writer, failure))) << writer << failure;
        }
    }

    void failedWriteKeepsTheEarlierFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, failure);
        const QString file = target(writer);
        const QByteArray earlier("an earlier good print of the same report");
        const bool full = failure == QLatin1String("disk full");
        if (full)
            QVERIFY(writeBytes(file, earlier));
        else
            QVERIFY(QDir().mkpath(QDir(file).filePath(QStringLiteral("inside"))));
        FolderTold told(work.path());
        bool written = true;
        {
            // No file of the process grows beyond 1 KB while the writer runs.
            FileSizeLimit limit(full ? 1024 : RLIM_INFINITY);
            QVERIFY(limit.active);
            written = write(writer, &told);
        }
        QVERIFY(!written);
        if (full)
            QCOMPARE(readBytes(file), earlier);
        else
            QVERIFY(QFileInfo(QDir(file).filePath(QStringLiteral("inside"))).isDir());
        QCOMPARE(leftOver(), QStringList{QFileInfo(file).fileName()});
        // Why, in Russian: the disk, or the folder in the way of the file.
        const QString words = full ? QStringLiteral("не хватает места") : QStringLiteral("это папка, а не файл");
        if (writer != QLatin1String("pdf"))
            QVERIFY2(fault.contains(words), qPrintable(fault));
        if (writer == QLatin1String("pdf")) {
            QCOMPARE(told.titles, QStringList{"Ошибка сохранения файла"});
            QVERIFY(told.texts.first().contains(QFileInfo(file).fileName()));
            QVERIFY2(told.texts.first().contains(words), qPrintable(told.texts.first()));
            // Nothing written in part lies beside the file while the message is read.
            QCOMPARE(told.entries.first(), (QStringList{QFileInfo(file).fileName(), QStringLiteral("report.xml")}));
        }
    }

    // A report small enough to wait whole in the file's buffer, written onto a disk that
    // takes only part of it: refused and told, never given the name cut short.
    void smallReportOntoAFullDisk()
    {
        const QString small = work.filePath(QStringLiteral("small.xml"));
        QVERIFY(ReportTest::writeFile(small, ReportTest::workbookXml(ReportTest::sheetXml(
                                                 QStringLiteral("<Row><Cell><Data ss:Type=\"String\">%1</Data></Cell>"
                                                                "</Row>")
                                                     .arg(QString(1500, QLatin1Char('x')))))));
        const QString file = target(QStringLiteral("xml report"));
        const QByteArray earlier("an earlier good print of the same report");
        QVERIFY(writeBytes(file, earlier));
        XmlReport report;
        QVERIFY(report.load(small));
        bool saved = true;
        {
            FileSizeLimit limit(1024);
            QVERIFY(limit.active);
            saved = report.save(file, false);
        }
        QVERIFY(!saved);
        QCOMPARE(readBytes(file), earlier);
        QVERIFY2(report.fileFault().contains(QStringLiteral("на диске не хватает места")), qPrintable(report.fileFault()));
        QFile::remove(small);
    }

    void entityDeclarations_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");  // the cell's text once read; empty: refused
        const QByteArray body = ReportTest::workbookXml(ReportTest::sheetXml(
                                                            QStringLiteral("<Row><Cell><Data ss:Type=\"String\">"
                                                                           "%1</Data></Cell></Row>")))
                                    .toUtf8();
        const auto withDoctype = [&body](const QByteArray &doctype, const QByteArray &text) {
            QByteArray content = body;
            content.replace("%1", text);
            return content.replace("<?xml version=\"1.0\"?>\n", "<?xml version=\"1.0\"?>\n" + doctype + "\n");
        };
        QTest::newRow("no document type") << withDoctype(QByteArray(), "&amp; &#1046;") << QStringLiteral("& Ж");
        QTest::newRow("a document type without entities")
            << withDoctype("<!DOCTYPE Workbook>", "text") << QStringLiteral("text");
        // Comments, processing instructions, literals and CDATA that only name a
        // declaration declare nothing.
        QTest::newRow("a comment of the document type naming an entity declaration")
            << withDoctype("<!DOCTYPE Workbook [\n<!-- no <!ENTITY org \"x\"> here -->\n]>", "text")
            << QStringLiteral("text");
        QTest::newRow("a processing instruction of the document type naming one")
            << withDoctype("<!DOCTYPE Workbook [<?note <!ENTITY org 'x'> ?>]>", "text") << QStringLiteral("text");
        QTest::newRow("a comment naming one after a literal holding a bracket")
            << withDoctype("<!DOCTYPE Workbook [<!NOTATION note SYSTEM \"a]b\"><!-- <!ENTITY org 'x'> -->]>", "text")
            << QStringLiteral("text");
        QTest::newRow("a CDATA section naming one")
            << withDoctype("<!DOCTYPE Workbook [<!ELEMENT Workbook ANY>]>", "<![CDATA[<!ENTITY org \"x\">]]>")
            << QStringLiteral("<!ENTITY org \"x\">");
        QTest::newRow("one small internal entity")
            << withDoctype("<!DOCTYPE Workbook [<!ENTITY org \"ООО «Управдом»\">]>", "&org;") << QString();
        QTest::newRow("an entity declared but not used")
            << withDoctype("<!DOCTYPE Workbook [<!ENTITY org \"x\">]>", "text") << QString();
        QTest::newRow("an entity declared after a comment and a processing instruction")
            << withDoctype("<!DOCTYPE Workbook [<!-- a note --><?note ?><!ENTITY org \"x\">]>", "&org;") << QString();
        QTest::newRow("an entity declared after a notation")
            << withDoctype("<!DOCTYPE Workbook [<!NOTATION note SYSTEM \"a>b\"><!ENTITY org \"x\">]>", "text")
            << QString();
        QTest::newRow("an external entity")
            << withDoctype("<!DOCTYPE Workbook [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>", "&secret;")
            << QString();
        QTest::newRow("an external entity of a document type with an external subset")
            << withDoctype("<!DOCTYPE Workbook SYSTEM \"book.dtd\" [<!ENTITY secret SYSTEM \"/etc/passwd\">]>",
                           "&secret;")
            << QString();
        QTest::newRow("a parameter entity")
            << withDoctype("<!DOCTYPE Workbook [<!ENTITY % part \"<!ENTITY x 'y'>\"> %part;]>", "text") << QString();
        QTest::newRow("a parameter entity declared alone")
            << withDoctype("<!DOCTYPE Workbook [<!ENTITY % part \"text\">]>", "text") << QString();
        QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
        QTest::newRow("UTF-16 with an internal entity")
            << (QByteArray("\xFF\xFE")
                + utf16->fromUnicode(QString::fromUtf8(withDoctype("<!DOCTYPE Workbook [<!ENTITY a \"b\">]>", "&a;"))
                                         .replace(QLatin1String("<?xml version=\"1.0\"?>"),
                                                  QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))))
            << QString();
        QTest::newRow("billion laughs, 200 KB") << entityBomb() << QString();
    }

    // The loader of workbooks, templates and imported documents refuses every document
    // that declares an entity before expanding any, and takes one that only names a
    // declaration where it declares nothing; the print reader refuses the expanding one
    // as well. The test simply has to end.
    void entityDeclarations()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        const QString file = work.filePath(QStringLiteral("hostile.xml"));
        QVERIFY(writeBytes(file, content));
        XmlReport report;
        QCOMPARE(report.load(file), !shown.isEmpty());
        if (shown.isEmpty())
            QVERIFY(report.document.documentElement().isNull());
        else
            QCOMPARE(report.document.elementsByTagName(QStringLiteral("Data")).at(0).toElement().text(), shown);
        if (content.size() > 100000) {
            PrintBook book;
            QVERIFY(!book.load(file));
        }
        if (shown.isEmpty())
            QVERIFY2(report.fileFault().startsWith(QStringLiteral("файл повреждён (")), qPrintable(report.fileFault()));
    }

    // A document that cannot be read is told why, in Russian: a missing file or folder, a
    // file cut short (where its text breaks off), an empty one; a file of the program's
    // own place (a template) is to be copied there again, a chosen one chosen anew.
    void unreadDocumentsTold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("words");
        QTest::newRow("missing, chosen") << "missing" << false
                                         << "такого файла нет. Проверьте, не удалён, не переименован и не перенесён ли "
                                            "он, и выберите его заново";
        QTest::newRow("missing, placed") << "missing" << true
                                         << "такого файла нет. Скопируйте его на место из поставки программы или с "
                                            "другого рабочего места";
        QTest::newRow("no folder, placed") << "no folder" << true
                                           << "папки «%1/нет» нет. Скопируйте её на место из поставки программы или "
                                              "с другого рабочего места";
        QTest::newRow("cut short, placed") << "cut short" << true
                                           << "файл повреждён (разметка нарушена в строке 3, позиция 1). Замените его "
                                              "исправной копией из поставки программы или с другого рабочего места";
        QTest::newRow("cut short, chosen") << "cut short" << false
                                           << "файл повреждён (разметка нарушена в строке 3, позиция 1). Выберите "
                                              "исправный файл";
        QTest::newRow("empty") << "empty" << true
                               << "файл повреждён (он пуст). Замените его исправной копией из поставки программы или "
                                  "с другого рабочего места";
        QTest::newRow("no XML") << "no XML" << false << "файл повреждён (разметка нарушена в строке 1, позиция 1). "
                                                      "Выберите исправный файл";
    }

    void unreadDocumentsTold()
    {
        QFETCH(QString, kind);
        QFETCH(bool, placed);
        QFETCH(QString, words);
        QString file = work.filePath(QStringLiteral("документ.xml"));
        if (kind == QLatin1String("no folder"))
            file = work.filePath(QStringLiteral("нет/документ.xml"));
        else if (kind == QLatin1String("cut short"))
            QVERIFY(writeBytes(file, "<?xml version=\"1.0\"?>\n<Workbook>\n"));
        else if (kind == QLatin1String("empty"))
            QVERIFY(writeBytes(file, QByteArray()));
        else if (kind == QLatin1String("no XML"))
            QVERIFY(writeBytes(file, QByteArray("PK\x03\x04 a workbook of another kind")));
        XmlReport report;
        QVERIFY(!report.load(file));
        const QString fault = report.fileFault(placed ? FileFaults::Origin::Placed : FileFaults::Origin::Chosen);
        QCOMPARE(fault, words.replace(QStringLiteral("%1"), work.path()));
        // A success forgets it.
        QVERIFY(report.load(source()));
        QCOMPARE(report.fileFault(), QString());
    }
};

QTEST_MAIN(TestWrittenFiles)
#include "tst_writtenfiles.moc"
