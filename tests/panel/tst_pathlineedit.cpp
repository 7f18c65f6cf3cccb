// The path field with its "..." button, driven through the real file dialogs:
// where they start, what they put into the field, and the signals around them.
#include "inputtesthelpers.h"
#include "programfolder.h"
#include "qpathlineedit.h"
#include "qsellineedit.h"
#include "textlimits.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

namespace {

// What the user did in the file dialog.
struct DialogVisit
{
    // Stays false when no file dialog came up; the other fields then hold only their defaults.
    // Tests check it before acceptMode, whose default AcceptOpen would otherwise pass for an
    // answer.
    bool opened = false;
    // An absolute path as QDir gives it, without a trailing separator except for the root, so it
    // is compared with tempPath("Data") and not with "Data/".
    QString startFolder;
    QString title;
    QStringList filters;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
};

} // namespace

// Slots that need a window call openForm first, and cleanup deletes it after them. The two
// temporary folders last for the whole run, so files made in initTestCase are there for every
// slot.
class TestPathLineEdit : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    QTemporaryDir program;  // the program folder: neither the working folder nor the executable's
    // Owned here and deleted in cleanup. The two pointers below are set by openForm and may be
    // used only until that cleanup.
    KeyPolicyForm *form = nullptr;
    QPathLineEdit *path = nullptr;
    QLineEdit *next = nullptr;

    // Only builds the name and creates nothing: "Docs/scan.pdf" exists because initTestCase made
    // it, "Docs/act 100%.pdf" does not.
    QString tempPath(const QString &name) const { return QDir(temp.path()).filePath(name); }

    // The field under test is added before the plain one, and typedPathIsAnnouncedOnLeaving relies
    // on that order when Tab and Enter must lead from path to next. The wait for activation is
    // needed because focus and keys depend on it.
    void openForm(int flags, const QString &caption = QString(), const QString &filter = QString())
    {
        form = new KeyPolicyForm;
        path = form->add(new QPathLineEdit(nullptr, flags, caption, filter));
        next = form->add(new QLineEdit);
        form->finish();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    // Clicks "..." and answers the dialog by choosing `choice` (an empty choice cancels).
    DialogVisit clickAndChoose(const QString &choice)
    {
        DialogVisit visit;
        // Set up before the click, because the click returns only once the dialog has been
        // answered. The lambda runs during that time, so visit and choice, which it holds by
        // reference, are still alive.
        ModalAnswerer answerer([&](QDialog *dialog) {
            auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
            if (!fileDialog)
                return;
            // The dialog's state is read before any name is typed into it, so the visit shows how
            // the path field set the dialog up.
            visit.opened = true;
            visit.startFolder = fileDialog->directory().absolutePath();
            visit.title = fileDialog->windowTitle();
            visit.filters = fileDialog->nameFilters();
            visit.fileMode = fileDialog->fileMode();
            visit.acceptMode = fileDialog->acceptMode();
            if (choice.isEmpty())
                return;  // rejected by the answerer: the user cancelled
            // Typed into the dialog's file-name field, as a user does.
            auto *name = fileDialog->findChild<QLineEdit *>("fileNameEdit");
            // This is the object name of the name field in Qt's own dialog. A dialog without that
            // child is left unaccepted, which ends like a cancel, although opened is already true.
            if (!name)
                return;
            name->setText(choice);
            // Called through the QDialog pointer because QFileDialog declares accept as protected;
            // being virtual, it still runs the file dialog's checks.
            dialog->accept();  // the file dialog's own accept, as its Open button
        });
        QTest::mouseClick(path->pbPath, Qt::LeftButton);
        return visit;
    }

private slots:
    void initTestCase()
    {
        // A folder apart from temp, so a dialog that starts here cannot be confused with one that
        // took its folder from the field.
        setProgramFolder(program.path());
        QVERIFY(temp.isValid());
        QVERIFY(QDir(temp.path()).mkpath("Data"));
        QVERIFY(QDir(temp.path()).mkpath("Docs"));
        // An empty file is enough: the ExistingFile mode asks only that the chosen name exists.
        QFile scan(tempPath("Docs/scan.pdf"));
        QVERIFY(scan.open(QIODevice::WriteOnly));
    }

    // Runs after each slot and each data row, failed ones too. startFolderOfAWindowsPath opens no
    // form, and deleting the null pointer then does nothing.
    void cleanup()
    {
        delete form;
        // Without this the cleanup after a slot that opens no form would delete the previous form
        // a second time.
        form = nullptr;
    }

    void chosenFolderGetsATrailingSeparator()
    {
        openForm(QPathLineEdit::ChooseFolder, "Папка выгрузки");
        // Both handlers write to one list, which shows the order of the two signals; separate
        // spies would give only their counts.
        QStringList order;
        connect(path, &QPathLineEdit::buttonClicked, [&] { order << "buttonClicked"; });
        connect(path, &QPathLineEdit::pathReceived, [&] { order << "pathReceived"; });

        DialogVisit visit = clickAndChoose(tempPath("Data"));
        QVERIFY(visit.opened);
        QCOMPARE(visit.startFolder, program.path());
        QCOMPARE(visit.title, QStringLiteral("Папка выгрузки"));
        QCOMPARE(visit.fileMode, QFileDialog::DirectoryOnly);
        QCOMPARE(path->edPath->text(), tempPath("Data") + "/");
        QCOMPARE(order, (QStringList{"buttonClicked", "pathReceived"}));

        // The next dialog starts in the folder already in the field.
        visit = clickAndChoose("/");
        // The field holds "Data/" by now, but the dialog reports its folder without the separator.
        QCOMPARE(visit.startFolder, tempPath("Data"));
        // The root already ends in a separator, so none is added: "/" must not become "//".
        QCOMPARE(path->edPath->text(), QStringLiteral("/"));
    }

    void fileDialogStartsInTheFolderOfThePath()
    {
        openForm(QPathLineEdit::ChooseFile | QPathLineEdit::OpenFile, "Документ", "Все файлы (*.*)");
        path->setText(tempPath("Docs/scan.pdf"));

        DialogVisit visit = clickAndChoose(tempPath("Docs/scan.pdf"));
        QVERIFY(visit.opened);
        QCOMPARE(visit.startFolder, tempPath("Docs"));
        QCOMPARE(visit.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(visit.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(visit.filters, QStringList{"Все файлы (*.*)"});
        // A file path goes in as chosen; the trailing separator is for folders.
        QCOMPARE(path->edPath->text(), tempPath("Docs/scan.pdf"));

        path->setText("scan.pdf");
        visit = clickAndChoose(QString());
        // A bare file name holds no folder, so the dialog falls back to the program folder.
        QCOMPARE(visit.startFolder, program.path());
    }

    // The start is the typed text up to and including its last separator of either kind, left as
    // written: "C:/Docs\2024/scan.pdf" gives "C:/Docs\2024/". With no separator it is the program
    // folder.
    void startFolderOfAWindowsPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("start");
        QTest::newRow("backslashes") << "C:\\Docs\\scan.pdf" << "C:\\Docs\\";
        QTest::newRow("mixed") << "C:/Docs\\2024/scan.pdf" << "C:/Docs\\2024/";
        QTest::newRow("no separator") << "scan.pdf" << program.path();
        QTest::newRow("empty") << "" << program.path();
    }

    void startFolderOfAWindowsPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, start);
        // No form and no dialog: the start path is asked for directly, so the rows also work on a
        // system without a C: drive.
        QPathLineEdit edit(nullptr, QPathLineEdit::ChooseFile | QPathLineEdit::OpenFile);
        edit.setText(typed);
        QCOMPARE(edit.fileStartPath(), start);
    }

    void saveDialogTakesANewName()
    {
        openForm(QPathLineEdit::ChooseFile | QPathLineEdit::SaveFile, "Сохранить как");
        path->setText(tempPath("Docs/scan.pdf"));
        // The name does not exist yet, which a save dialog has to accept, and its space and
        // percent sign must reach the field unchanged.
        const DialogVisit visit = clickAndChoose(tempPath("Docs/act 100%.pdf"));
        QVERIFY(visit.opened);
        QCOMPARE(visit.acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(path->edPath->text(), tempPath("Docs/act 100%.pdf"));
    }

    void cancelledDialogChangesNothing()
    {
        openForm(QPathLineEdit::ChooseFolder);
        path->setText(tempPath("Docs/"));
        QSignalSpy received(path, SIGNAL(pathReceived()));
        const DialogVisit visit = clickAndChoose(QString());
        QVERIFY(visit.opened);
        QCOMPARE(path->edPath->text(), tempPath("Docs/"));
        // pathReceived comes after a cancel as well, so a receiver cannot take it as proof that
        // the path changed.
        QCOMPARE(received.count(), 1);
    }

    // ChooseFile says what is chosen, and only OpenFile or SaveFile beside it brings up a dialog.
    // Both signals are still sent once and the field stays empty.
    void fileFlagAloneOpensNoDialog()
    {
        openForm(QPathLineEdit::ChooseFile);
        QSignalSpy clicked(path, SIGNAL(buttonClicked()));
        QSignalSpy received(path, SIGNAL(pathReceived()));
        const DialogVisit visit = clickAndChoose(tempPath("Docs/scan.pdf"));
        QVERIFY(!visit.opened);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(received.count(), 1);
        QCOMPARE(path->edPath->text(), QString());
    }

    void typedPathIsAnnouncedOnLeaving()
    {
        openForm(QPathLineEdit::ChooseFolder);
        QSignalSpy received(path, SIGNAL(pathReceived()));
        path->setFocus();
        QVERIFY(path->edPath->hasFocus());

        typeText(path->edPath, "/srv/сканы/");
        QTest::keyClick(path->edPath, Qt::Key_Tab);
        QVERIFY(next->hasFocus());  // Tab passes the button by
        QCOMPARE(received.count(), 1);

        path->edPath->setFocus();
        QTest::keyClick(path->edPath, Qt::Key_Return);
        QVERIFY(next->hasFocus());
        // Still 1: Enter moved the focus on, but the text had not changed since the last
        // announcement.
        QCOMPARE(received.count(), 1);
    }

    // Typing stops at 250 characters; a longer path pasted is refused whole with the note
    // of the limit (the field keeps what it had), never cut to its first 250.
    void pathIsAtMost250Characters()
    {
        openForm(QPathLineEdit::ChooseFolder);
        path->setFocus();
        // Of the 300 keystrokes the last 50 are dropped.
        QTest::keyClicks(path->edPath, QString(300, QLatin1Char('a')));
        QCOMPARE(path->edPath->text().size(), 250);
        QCOMPARE(path->pbPath->focusPolicy(), Qt::NoFocus);

        path->setText(QStringLiteral("/home/user/Документы"));
        // Puts the cursor at the end with nothing selected, so the paste would append: 20
        // characters present and 241 pasted make 261, over the limit.
        path->edPath->end(false);
        // Takes down a note that may be left from the typing above, so the one found below belongs
        // to the paste.
        QToolTip::hideText();
        pasteText(path->edPath, QStringLiteral("/") + QString(240, QChar(u'ж')));
        QCOMPARE(path->edPath->text(), QStringLiteral("/home/user/Документы"));
        QTRY_COMPARE(QToolTip::text(), TextLimits::limitMessage(250));
    }
};

QTEST_MAIN(TestPathLineEdit)
#include "tst_pathlineedit.moc"
