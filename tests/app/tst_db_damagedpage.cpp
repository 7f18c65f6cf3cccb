// A page of one table of the SQLite database damaged while the program runs (a disk
// fault, another program writing over the file), found by the window that reads the
// table: it is told once, in words, as the start-up tells a damaged file, naming the
// file and the folder of the backups to restore it from. A server database has no file
// of the program's to damage.
#include "damagedpage.h"
#include "dialoganswerer.h"
#include "shelltesting.h"
#include "testdb.h"

#include "database.h"
#include "mainwindow.h"
#include "mainwindowform.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

class TestDamagedPage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init()
    {
        if (TestDb::isPostgres())
            QSKIP("a server database has no file of the program's to damage");
        OPEN_DEMO_FOR_PROGRAM(dir.path());
        window = startShownProgram(writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(),
                                                          QStringLiteral("AutoUnload=0\nUnloadPath=Копии/\n")));
        QVERIFY(window);
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget != window.get() && widget->isVisible() && widget->parentWidget() == window.get())
                widget->close();
        }
        window.reset();
        TestDb::closeFias();
        TestDb::closeMain();
    }

    // The defects book opened after its table's page was damaged: its lists meet the
    // damage on every read, and the user is told once which file it is and where its
    // backups are, never the driver's words alone.
    void damagedTableIsToldWithTheBackups()
    {
        const QString file = mainDatabase.databaseName();
        QString error;
        QVERIFY2(damageTable(file, QStringLiteral("zv_defects"), &error), qPrintable(error));
        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        window->ui->actDefects->trigger();
        QTest::qWait(200);
        QApplication::processEvents();
        const QStringList told = takeErrorDialogWarnings() + answerer.texts;
        QCOMPARE(told, QStringList{QStringLiteral(
                                       "Файл базы данных «%1» повреждён (обрезан или испорчен): программа не может "
                                       "с ним работать. Восстановите базу из резервной копии: когда программа "
                                       "закрыта у всех пользователей, скопируйте на место этого файла последнюю "
                                       "копию «%2_<дата>_….backup» из папки резервных копий «%3».")
                                       .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()),
                                            QFileInfo(file).completeBaseName(),
                                            QDir::toNativeSeparators(dir.filePath(QStringLiteral("Копии"))))});
    }
};

START_UP_ROAD_TEST_MAIN(TestDamagedPage)
#include "tst_db_damagedpage.moc"
