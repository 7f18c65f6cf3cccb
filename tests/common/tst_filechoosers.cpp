// Folder and file choosers: where they start, how they are set up, and what they
// make of the chosen name. The dialogs are built but not shown.
#include "filechoosers.h"
#include "programfolder.h"

#include <QDir>
#include <QFileDialog>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

// Checks the path helpers on plain strings and the two dialog builders through the properties of
// the QFileDialog they return. The program folder is a setting shared by all tests: initTestCase()
// points it at a temporary folder, cleanupTestCase() empties it, and the cases without a usable
// path expect to land there. Each dialog is held by a QScopedPointer in its test and is never
// shown.
class TestFileChoosers : public QObject
{
    Q_OBJECT
private:
    // Stands for a folder the user has chosen, kept apart from m_program so that a dialog falling
    // back to the program folder is noticed.
    QTemporaryDir m_dir;
    QTemporaryDir m_program;  // the program folder: neither the working folder nor the executable's

private slots:
    void initTestCase() { setProgramFolder(m_program.path()); }
    void cleanupTestCase() { setProgramFolder(QString()); }

    void startLocations_data()
    {
        QTest::addColumn<QString>("currentPath");
        QTest::addColumn<QString>("expected");
        const QString app = m_program.path();
        QTest::newRow("file in folder") << "/data/reports/act.xml" << "/data/reports";
        // A backslash separates folders on every platform, and the separators are returned as they
        // were given.
        QTest::newRow("backslashes") << "C:\\Work\\Reports\\act.xml" << "C:\\Work\\Reports";
        QTest::newRow("mixed, last wins") << "C:\\Work/Reports\\act.xml" << "C:\\Work/Reports";
        QTest::newRow("folder with slash") << "/data/reports/" << "/data/reports";
        // Without a separator the name comes back unchanged; the program folder is not put in its
        // place.
        QTest::newRow("no separator") << "act.xml" << "act.xml";
        // Cutting at the only slash leaves nothing, so this is treated like an empty path.
        QTest::newRow("root file") << "/act.xml" << app;
        QTest::newRow("empty") << "" << app;
    }

    void startLocations()
    {
        QFETCH(QString, currentPath);
        QFETCH(QString, expected);
        QCOMPARE(fileDialogStartLocation(currentPath), expected);
    }

    void chosenFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/data/backup" << "/data/backup/";
        QTest::newRow("root") << "/" << "/";
        // A closing backslash counts as well, so no slash is added after it.
        QTest::newRow("drive root") << "C:\\" << "C:\\";
        // An empty name means that nothing was chosen and has to stay empty; a slash added to it
        // would name the root folder.
        QTest::newRow("cancelled") << "" << "";
    }

    void chosenFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(folderWithTrailingSlash(folder), expected);
    }

    void savedNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The extension is the filter without its star: "*.xlsx" adds ".xlsx".
        QTest::newRow("no dot") << "/data/act" << "*.xlsx" << "/data/act.xlsx";
        QTest::newRow("has extension") << "/data/act.pdf" << "*.xlsx" << "/data/act.pdf";
        QTest::newRow("dot in folder") << "/data.old/act" << "*.xlsx" << "/data.old/act";
        QTest::newRow("filter without star") << "/data/act" << ".txt" << "/data/act.txt";
        // A cancelled choice must not turn into a file called ".xlsx".
        QTest::newRow("cancelled") << "" << "*.xlsx" << "";
    }

    void savedNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(fileNameWithFilterExtension(fileName, filter), expected);
    }

    void directoryDialogStartsAtProgramFolder()
    {
        QWidget parent;
        // Declared after the parent and so destroyed before it. In the other order the parent
        // would delete its child first and the pointer would delete it again.
        QScopedPointer<QFileDialog> dialog(createDirectoryDialog(&parent, QString(), "Папка выгрузки"));
        QCOMPARE(dialog->parentWidget(), &parent);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Папка выгрузки"));
        QCOMPARE(dialog->directory().absolutePath(),
                 QDir(m_program.path()).absolutePath());
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
        // The builder only prepares the dialog; showing it is left to the caller.
        QVERIFY(!dialog->isVisible());
    }

    void directoryDialogStartsAtGivenFolder()
    {
        QVERIFY(m_dir.isValid());
        QScopedPointer<QFileDialog> dialog(createDirectoryDialog(nullptr, m_dir.path(), "Папка"));
        QCOMPARE(dialog->directory().absolutePath(), QDir(m_dir.path()).absolutePath());
    }

    void openDialogStartsInFolderOfCurrentFile()
    {
        // The folder is really made so that the dialog can start in it; act.xml is not, as only
        // its path is used.
        QVERIFY(QDir(m_dir.path()).mkpath("Reports"));
        const QString current = m_dir.filePath("Reports/act.xml");
        // The last argument chooses between opening (true) and saving (false), which decides both
        // the accept mode and the file mode.
        QScopedPointer<QFileDialog> dialog(
            createFileDialog(nullptr, current, "Открыть отчёт", "*.xml", true));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Открыть отчёт"));
        QCOMPARE(dialog->directory().absolutePath(), QDir(m_dir.filePath("Reports")).absolutePath());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), QStringList{"*.xml"});
        QVERIFY(!dialog->testOption(QFileDialog::ShowDirsOnly));
    }

    void saveDialogWithoutPathStartsAtProgramFolder()
    {
        QScopedPointer<QFileDialog> dialog(createFileDialog(nullptr, QString(), "Сохранить", "*.xlsx", false));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // A file to be saved need not exist yet, so any name is accepted, while the open dialog
        // insists on an existing file.
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog->directory().absolutePath(),
                 QDir(m_program.path()).absolutePath());
        QCOMPARE(dialog->nameFilters(), QStringList{"*.xlsx"});
    }
};

QTEST_MAIN(TestFileChoosers)
#include "tst_filechoosers.moc"
