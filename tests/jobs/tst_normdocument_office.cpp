// The hand-written norm documents of the fixtures are word-processing documents an
// office suite reads: LibreOffice (headless) opens one and its text holds the title,
// the composition and the resource table.
#include "environmentskips.h"
#include "officeprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestNormDocumentOffice : public QObject
{
    Q_OBJECT

private slots:
    void officeReadsTheNormDocument()
    {
        const QString program = OfficeProcess::findProgram();
        if (program.isEmpty())
            SKIP_MISSING("LibreOffice (soffice) is not installed: Debian package libreoffice-writer-nogui");
        QTemporaryDir out;
        QVERIFY(out.isValid());
        OfficeProcess office(program);
        const QString fixture = QStringLiteral(TEST_FIXTURE_DIR "/norms-worked-example.xml");
        QVERIFY2(office.runHeadless({"--convert-to", "txt:Text (encoded):UTF8", "--outdir", out.path(), fixture}),
                 qPrintable(office.errorText()));
        QFile text(QDir(out.path()).filePath("norms-worked-example.txt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(text.readAll());
        QVERIFY2(content.contains("Таблица ГЭСНр 51-01-001"), qPrintable(content));
        QVERIFY(content.contains("Измеритель: 100 м2 покрытия"));
        QVERIFY(content.contains("Шифр ресурса"));
    }
};

VELMORA_TEST_MAIN(TestNormDocumentOffice)
#include "tst_normdocument_office.moc"
