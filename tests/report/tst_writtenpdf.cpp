// "Просмотр" with the PDF box: the written PDF goes to the desktop's program for PDF
// files; without one, a message that leaves the work free tells where the file is.
#include "printreport.h"
#include "writtenpdf.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

class TestWrittenPdf : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void init()
    {
        QVERIFY(work.isValid());
        QVERIFY(tools.isValid());
        originalPath = qgetenv("PATH");
        openedUrls.clear();
    }

    void cleanup()
    {
        qputenv("PATH", originalPath);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        for (QMessageBox *box : shownBoxes())
            delete box;
    }

    void messageOnlyWithoutAProgram_data()
    {
        QTest::addColumn<bool>("opens");           // the desktop hands the file on
        QTest::addColumn<QString>("desktopAnswer"); // xdg-mime's default for PDF; "-": none to ask
        QTest::addColumn<bool>("message");

        QTest::newRow("nothing opens files") << false << "-" << true;
        QTest::newRow("opened, the desktop names no program") << true << "" << true;
        QTest::newRow("opened by the program the desktop names") << true << "org.gnome.Evince.desktop" << false;
        QTest::newRow("opened, nobody to ask") << true << "-" << false;
    }

    void messageOnlyWithoutAProgram()
    {
        QFETCH(bool, opens);
        QFETCH(QString, desktopAnswer);
        QFETCH(bool, message);

        // The PATH holds the tools of this case only.
        if (desktopAnswer != QLatin1String("-")) {
            QFile script(tools.filePath(QStringLiteral("xdg-mime")));
            QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write(QStringLiteral("#!/bin/sh\necho '%1'\n").arg(desktopAnswer).toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            QFile::remove(tools.filePath(QStringLiteral("xdg-mime")));
        }
        qputenv("PATH", QFile::encodeName(tools.path()));
        if (opens)
            QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");

        const QString report = work.filePath(QStringLiteral("Отчёт 1.xml"));
        QFile::remove(report);
        QVERIFY(QFile::copy(QStringLiteral(TEST_FIXTURE_DIR "/out_report.xml"), report));
        PrintReport().printFile(report, true, 1, QString(), 0, 0, true, false);
        const QString pdf = work.filePath(QStringLiteral("Отчёт 1.pdf"));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(openedUrls, opens ? QList<QUrl>{QUrl::fromLocalFile(pdf)} : QList<QUrl>{});

        const QList<QMessageBox *> boxes = shownBoxes();
        if (!message) {
            QVERIFY(boxes.isEmpty());
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!boxes.first()->isModal());
        QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Просмотр"));
        QCOMPARE(boxes.first()->text(), pdfWrittenMessage(pdf));
        QVERIFY(boxes.first()->text().endsWith(QDir::toNativeSeparators(pdf)));
    }

private:
    static QList<QMessageBox *> shownBoxes()
    {
        QList<QMessageBox *> boxes;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                boxes << box;
        }
        return boxes;
    }

    QTemporaryDir work;
    QTemporaryDir tools;
    QByteArray originalPath;
    QList<QUrl> openedUrls;
};

QTEST_MAIN(TestWrittenPdf)
#include "tst_writtenpdf.moc"
