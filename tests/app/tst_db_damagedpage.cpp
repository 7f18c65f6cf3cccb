// A page of one table of the SQLite database damaged while the program runs (a disk
// fault, another program writing over the file), found by the window that reads the
// table: it is told once, in words, as the start-up tells a damaged file, naming the
// file and the folder of the backups to restore it from. A server database has no file
// of the program's to damage.
#include "dialoganswerer.h"
#include "shelltesting.h"
#include "testdb.h"

#include "database.h"
#include "mainwindow.h"
#include "mainwindowform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Writes garbage over the root page of `table` in the database file `path` (its b-tree
// page header: no page of SQLite's kinds), and counts the file as changed, so that every
// connection reads its pages from the file again.
bool damageTable(const QString &path, const QString &table, QString *error)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND lower(name) = %1")
                        .arg(sqlValue(table.toLower())))
        || !query.next()) {
        *error = QStringLiteral("no table %1").arg(table);
        return false;
    }
    const qint64 page = query.value(0).toLongLong();
    query.finish();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray header = file.read(100);
    const quint16 sizeField = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(header.constData()) + 16);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    const quint32 changes = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(header.constData()) + 24);
    uchar counter[4];
    qToBigEndian<quint32>(changes + 1, counter);
    const bool written = file.seek((page - 1) * pageSize) && file.write(QByteArray(16, '\xEE')) == 16
                         && file.seek(24) && file.write(reinterpret_cast<const char *>(counter), 4) == 4
                         && file.flush();
    if (!written)
        *error = file.errorString();
    return written;
}

} // namespace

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
