// Every print form of the program on the demo database, with its files made to fail for
// real: its template missing, the folder "Templates" missing, the template cut short, a
// document of another kind in the template's place, "Reports" taken by a file, and a disk
// that takes no more (a limit on the size of the files the test writes). Each failure is
// told once, in Russian, naming the file, why and what to do; nothing is left in
// "Reports".
#include "demoprintroad.h"

#include "hostilefiles.h"
#include "printformtesting.h"

#include <memory>

using namespace DemoPrintRoad;

namespace {

// The template each form is filled from; none for the journal, a table of the screen.
QString templateOf(int form)
{
    switch (form) {
    case InspectionSheet: return QStringLiteral("WS.xml");
    case WorkPlan: return QStringLiteral("WP.xml");
    case WorkOrder: return QStringLiteral("WO.xml");
    case Estimate: return QStringLiteral("SM.xml");
    case Acts: return QStringLiteral("ActsReport.xml");
    case ActsInColour: return QStringLiteral("ActsReport_color.xml");
    case ActsWithEstimates: return QStringLiteral("ActsEstimates.xml");
    default: return QString();
    }
}

const char *const formNames[] = {"inspection sheet", "work plan",           "work order",
                                 "estimate",         "act",                 "act in colour",
                                 "acts and estimates", "order journal"};

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestPrintFileFaults : public QObject
{
    Q_OBJECT

private:
    PrintFormFolder program;

    QString templatesFolder() const { return program.folder.filePath(QStringLiteral("Templates")); }

private slots:
    void initTestCase() { QVERIFY(program.attach()); }

    void cleanupTestCase() { program.detach(); }

    void init()
    {
        TESTDB_OPEN_DEMO();
        program.reset();
        QVERIFY(program.writeDeliveredTemplates());
    }

    void cleanup() { TestDb::closeMain(); }

    void faultsAreToldOnce_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("fault");
        for (int form = InspectionSheet; form <= OrderJournal; ++form) {
            const QStringList faults = templateOf(form).isEmpty()
                                           ? QStringList{"Reports a file", "full disk"}
                                           : QStringList{"template missing", "Templates missing", "template cut short",
                                                         "template of another kind", "Reports a file", "full disk"};
            for (const QString &fault : faults)
                QTest::addRow("%s, %s", formNames[form], qPrintable(fault)) << form << fault;
        }
    }

    void faultsAreToldOnce()
    {
        QFETCH(int, form);
        QFETCH(QString, fault);
        const QString templatePath = templatesFolder() + QLatin1Char('/') + templateOf(form);
        QString title = QStringLiteral("Ошибка открытия файла");
        QString opening = QStringLiteral("Не открывается шаблон печатной формы \"%1\": ").arg(templatePath);
        QString words;
        if (fault == QLatin1String("template missing")) {
            QVERIFY(QFile::remove(templatePath));
            words = QStringLiteral("такого файла нет. Скопируйте его на место из поставки программы или с другого "
                                   "рабочего места.");
        } else if (fault == QLatin1String("Templates missing")) {
            QVERIFY(QDir(templatesFolder()).removeRecursively());
            words = QStringLiteral("папки «%1» нет. Скопируйте её на место из поставки программы или с другого "
                                   "рабочего места.")
                        .arg(templatesFolder());
        } else if (fault == QLatin1String("template cut short")) {
            const QByteArray whole = HostileFiles::readBytes(templatePath);
            QVERIFY(HostileFiles::writeBytes(templatePath, whole.left(whole.size() / 2)));
            words = QStringLiteral("файл повреждён (разметка нарушена в строке ");
        } else if (fault == QLatin1String("template of another kind")) {
            // A word-processing document saved under the template's name: well-formed XML.
            QVERIFY(HostileFiles::writeBytes(
                templatePath, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                              "<w:body><w:p><w:r><w:t>Наряд-заказ № {Номер}</w:t></w:r></w:p></w:body>"
                              "</w:wordDocument>\n"));
            words = QStringLiteral("это не шаблон электронной таблицы формата XML Spreadsheet 2003 (его корневой "
                                   "элемент «w:wordDocument»). Замените его файлом из поставки программы или с "
                                   "другого рабочего места.");
        } else if (fault == QLatin1String("Reports a file")) {
            QVERIFY(HostileFiles::writeBytes(program.reports(), "not a folder"));
            title = QStringLiteral("Ошибка сохранения файла");
            opening = QStringLiteral("Не удалось сохранить файл отчёта \"%1/").arg(program.reports());
            words = QStringLiteral("в пути к файлу стоит файл там, где должна быть папка. Проверьте путь.");
        } else {
            title = QStringLiteral("Ошибка сохранения файла");
            opening = QStringLiteral("Не удалось сохранить файл отчёта \"%1/").arg(program.reports());
            // The disk, and what to do (the system names the full disk or only the failed write).
            words = QStringLiteral("не хватает места");
        }

        DialogAnswerer answerer;
        QString printed;
        {
            std::unique_ptr<HostileFiles::FileSizeLimit> limit;
            if (fault == QLatin1String("full disk")) {
                limit.reset(new HostileFiles::FileSizeLimit(4096));
                QVERIFY(limit->active);
            }
            printed = printForm(form);
        }
        QCOMPARE(printed, QString());
        QCOMPARE(answerer.titles, QStringList{title});
        const QString text = answerer.texts.value(0);
        QVERIFY2(text.startsWith(opening), qPrintable(text));
        QVERIFY2(text.contains(words), qPrintable(text));
        if (fault == QLatin1String("full disk"))
            QVERIFY2(text.contains(QStringLiteral("Освободите место на диске")), qPrintable(text));
        // The system's English never reaches the user.
        QVERIFY2(!text.contains(QStringLiteral("File too large")) && !text.contains(QStringLiteral("No such")),
                 qPrintable(text));
        if (QFileInfo(program.reports()).isDir())
            QCOMPARE(filesIn(program.reports()), QStringList());
    }
};

VELMORA_TEST_MAIN(TestPrintFileFaults)
#include "tst_db_printfilefaults.moc"
