// The login dialog "Подключение к базе" driven through its widgets, and the login that
// the settings give without it.
#include "logindata.h"
#include "logindialog.h"
#include "qsellineedit.h"
#include "loginroad.h"
#include "settingsfile.h"
#include "shelltesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Checks the login dialog in two ways: built directly, with fillFields(), clicks and readResult()
// called one by one, or run modally through getLogin() and readLoginSettings(). The modal calls
// return only when the dialog closes, so whenShown() must be called before them to queue the
// action that fills or closes it. Tests of the settings write them with loadSettings(), which
// fills the shared settingsFile that the login functions then read. A result of 1 stands for a
// login given and 0 for none, in which case the login record is emptied.
class TestLoginDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Runs the action on the modal login dialog as soon as it is shown.
    static void whenShown(std::function<void(QLoginDialog *)> action)
    {
        // The zero timer fires inside the dialog's own event loop. If no login dialog is modal
        // yet, the action queues itself again and is tried on the next pass. It is captured by
        // value, so it outlives the call that queued it.
        QTimer::singleShot(0, [action]() {
            auto *dialog = qobject_cast<QLoginDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                whenShown(action);
                return;
            }
            action(dialog);
        });
    }

    // Each call overwrites the same file, so the settings of an earlier row do not linger in it. A
    // failed check leaves this helper only, not the calling test.
    void loadSettings(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("Velmora.ini"));
        QVERIFY(writeTextFile(path, text));
        QVERIFY(settingsFile.load(path));
    }

private slots:
    void databasesWithComments()
    {
        QLoginDialog dialog(nullptr, 0);
        // The empty name between the commas is dropped, which leaves two entries. The single
        // comment goes to the first, so "main" is shown as "main - Рабочая" and "archive" stands
        // bare. The empty last argument gives the default window title.
        dialog.fillFields(QStringLiteral("main,,archive"), QString(), QString(), QStringLiteral("Рабочая"), QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Подключение к базе"));
        QCOMPARE(dialog.cmbBase->count(), 2);
        QCOMPARE(dialog.cmbBase->itemText(0), QStringLiteral("main - Рабочая"));
        QCOMPARE(dialog.cmbBase->itemText(1), QStringLiteral("archive"));
        QCOMPARE(dialog.lblComment->text(), QStringLiteral("Рабочая"));
        dialog.cmbBase->setCurrentIndex(1);
        QCOMPARE(dialog.lblComment->text(), QString());
        LoginData login;
        // The entry shows name and comment together, so reading it back has to cut the comment
        // off: "main - Рабочая" gives "main".
        dialog.readResult(1, login);
        QCOMPARE(login.databaseName, QStringLiteral("archive"));
        dialog.cmbBase->setCurrentIndex(0);
        dialog.readResult(1, login);
        QCOMPARE(login.databaseName, QStringLiteral("main"));
    }

    // The separator between name and comment is also found inside a name: "old - copy" is read
    // back as "old". Names of databases must therefore do without it.
    void nameWithTheSeparatorIsCutWhenReadBack()
    {
        QLoginDialog dialog(nullptr, 0);
        dialog.fillFields(QStringLiteral("old - copy"), QStringLiteral("u"), QStringLiteral("p"), QString(), QStringLiteral("Вход"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Вход"));
        LoginData login;
        dialog.readResult(1, login);
        QCOMPARE(login.databaseName, QStringLiteral("old"));
    }

    // The user list is split at commas but the password is not, so "ivanov,petrov" makes two
    // entries while "a,b" stays one password. With every field filled the focus starts on the OK
    // button.
    void usersAndWholePassword()
    {
        QLoginDialog dialog(nullptr, 0);
        dialog.fillFields(QStringLiteral("main"), QStringLiteral("ivanov,petrov"), QStringLiteral("a,b"), QString(), QString());
        QCOMPARE(dialog.cmbUser->count(), 2);
        QCOMPARE(dialog.cmbUser->currentText(), QStringLiteral("ivanov"));
        QCOMPARE(dialog.edPass->text(), QStringLiteral("a,b"));
        QCOMPARE(dialog.edPass->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.focusWidget(), dialog.pbOk);
        // The user box is editable; a name that is not in its list is accepted as typed.
        dialog.cmbUser->setEditText(QStringLiteral("sidorov"));
        LoginData login;
        dialog.readResult(1, login);
        QCOMPARE(login.userName, QStringLiteral("sidorov"));
        QCOMPARE(login.password, QStringLiteral("a,b"));
        // A result of 0 empties the record, even though the call before had filled it.
        dialog.readResult(0, login);
        QCOMPARE(login.userName, QString());
        QCOMPARE(login.password, QString());
        QCOMPARE(login.databaseName, QString());
    }

    // The dialogs are not shown: focusWidget() of a window also tells which child would get the
    // focus once it is active.
    void focusGoesToTheFirstMissingField()
    {
        QLoginDialog noUser(nullptr, 0);
        noUser.fillFields(QStringLiteral("main"), QString(), QString(), QString(), QString());
        QCOMPARE(noUser.focusWidget(), noUser.cmbUser);
        QLoginDialog noPassword(nullptr, 0);
        noPassword.fillFields(QStringLiteral("main"), QStringLiteral("u"), QString(), QString(), QString());
        QCOMPARE(noPassword.focusWidget(), noPassword.edPass);
    }

    // Each row leaves one field empty and names the message it must cause and the object name of
    // the widget that must get the focus.
    void checksRefuseMissingFields_data()
    {
        QTest::addColumn<QString>("databases");
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no database") << "" << "u" << "p" << "Введите имя базы" << "cmbBase";
        QTest::newRow("no user") << "main" << "" << "p" << "Введите имя пользователя" << "cmbUser";
        QTest::newRow("no password") << "main" << "u" << "" << "Введите пароль" << "edPass";
    }

    void checksRefuseMissingFields()
    {
        QFETCH(QString, databases);
        QFETCH(QString, users);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Created before the click, so that it is in place when the refusal puts up its message.
        MessageRecorder recorder;
        QLoginDialog dialog(nullptr, 0);
        dialog.fillFields(databases, users, password, QString(), QString());
        dialog.show();
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QCOMPARE(recorder.texts(), QStringList({message}));
        QCOMPARE(recorder.messages.first().icon, QMessageBox::Critical);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("Ошибка"));
        // A refused login leaves the dialog open, with the focus on the field to be filled.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
    }

    void escapeDoesNotCloseTheDialog()
    {
        QLoginDialog dialog(nullptr, 0);
        dialog.fillFields(QStringLiteral("main"), QStringLiteral("u"), QString(), QString(), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.edPass, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // 0 is also the result of a dialog that has not ended yet, so the check of visibility
        // above is the one that tells whether Escape closed it.
        QCOMPARE(dialog.result(), 0);
    }

    void confirmedLoginIsOrdinaryWhateverKeysAreHeld_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("no keys") << int(Qt::NoModifier);
        // The flags travel as an int in the table and are turned back into keyboard modifiers for
        // the click.
        QTest::newRow("three modifier keys") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    }

    void confirmedLoginIsOrdinaryWhateverKeysAreHeld()
    {
        QFETCH(int, modifiers);
        LoginData login;
        // The password is given empty to getLogin() and typed here, so "secret" in the record
        // proves that the field was read after the click. Held keys must not switch on
        // skipUserLookup.
        whenShown([modifiers](QLoginDialog *dialog) {
            dialog->edPass->setText(QStringLiteral("secret"));
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
        });
        const int result = QLoginDialog::getLogin(nullptr, QStringLiteral("main,archive"), QStringLiteral("ivanov"),
                                                  QString(), QStringLiteral("Рабочая,Архив"), login, QString(), 0);
        QCOMPARE(result, 1);
        QCOMPARE(login.databaseName, QStringLiteral("main"));
        QCOMPARE(login.userName, QStringLiteral("ivanov"));
        QCOMPARE(login.password, QStringLiteral("secret"));
        QVERIFY(!login.skipUserLookup);
    }

    // Return in the user field moves on to the password instead of confirming; on the OK button it
    // confirms. The password "pw" arrives in the record only if both steps worked.
    void enterMovesOnAndConfirmsOnTheButton()
    {
        LoginData login;
        whenShown([](QLoginDialog *dialog) {
            if (!QTest::qWaitForWindowActive(dialog))
                return;
            dialog->cmbUser->setFocus();
            // The key goes to the line edit inside the editable box, which is where a user's
            // typing would land.
            QTest::keyClick(dialog->cmbUser->lineEdit(), Qt::Key_Return);
            if (QApplication::focusWidget() != dialog->edPass)
                return;  // left open: the test fails on the result below
            QTest::keyClicks(dialog->edPass, QStringLiteral("pw"));
            dialog->pbOk->setFocus();
            QTest::keyClick(dialog->pbOk, Qt::Key_Return);
        });
        // Closes a dialog the keys failed to confirm, so that the test fails instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, []() {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        // Five seconds are the limit for the whole dialog. The guard ends with the test, so it
        // cannot close a dialog of a later one.
        guard.start(5000);
        QCOMPARE(QLoginDialog::getLogin(nullptr, QStringLiteral("main"), QStringLiteral("ivanov"), QString(), QString(),
                                        login, QString(), 0),
                 1);
        QCOMPARE(login.password, QStringLiteral("pw"));
    }

    // With the database choice hidden, an empty name passes the check that refuses it in the
    // ordinary dialog, and the record gets an empty name. The check box is tested for null before
    // use, as it belongs to the ShowSavePassword option.
    void hiddenDatabaseChoiceIsNotChecked()
    {
        MessageRecorder recorder;
        QLoginDialog dialog(nullptr, QLoginDialog::HideDatabase | QLoginDialog::ShowSavePassword);
        dialog.fillFields(QString(), QStringLiteral("u"), QStringLiteral("p"), QString(), QString());
        dialog.show();
        QVERIFY(!dialog.cmbBase->isVisible());
        QVERIFY(!dialog.lblBase->isVisible());
        QVERIFY(dialog.chkSavePassword && dialog.chkSavePassword->isVisible());
        dialog.chkSavePassword->setChecked(true);
        QTest::mouseClick(dialog.pbOk, Qt::LeftButton);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(dialog.result(), 1);
        LoginData login;
        dialog.readResult(dialog.result(), login);
        QVERIFY(login.savePassword);
        QCOMPARE(login.databaseName, QString());
    }

    void emptyPasswordOnlyForAServer_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        // The PostgreSQL client then takes the password from its password file.
        QTest::newRow("server") << "AutoLogin=0\nServer=db1\nBase=main\nUser=ivanov\n" << 1 << QStringList();
        QTest::newRow("server from ServerPG") << "AutoLogin=0\nServerPG=db2\nBase=main\nUser=ivanov\n" << 1
                                              << QStringList();
        // Neither Server nor ServerPG is set, so this is a database file and the missing password
        // is refused.
        QTest::newRow("SQLite file") << "AutoLogin=0\nBase=velmora.db\nUser=ivanov\n" << 0
                                     << QStringList{"Введите пароль"};
    }

    void emptyPasswordOnlyForAServer()
    {
        QFETCH(QString, settings);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        loadSettings(settings);
        MessageRecorder recorder;
        LoginData login;
        // A refused click leaves the dialog open and its event loop running; without the close()
        // readLoginSettings() would not return. The close then gives the result 0 that the row
        // expects.
        whenShown([](QLoginDialog *dialog) {
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
            if (dialog->isVisible())
                dialog->close();  // refused: left as the user would leave it
        });
        QCOMPARE(readLoginSettings(login), result);
        QCOMPARE(recorder.texts(), messages);
        if (result == 1) {
            QCOMPARE(login.userName, QStringLiteral("ivanov"));
            QCOMPARE(login.password, QString());
        }
    }

    // The settings hold a complete login, yet closing the dialog must not let it through. The name
    // put in beforehand shows that the record is emptied rather than left as it was.
    void closedDialogGivesNoLogin()
    {
        loadSettings(QStringLiteral("AutoLogin=0\nBase=main\nUser=ivanov\nPassword=p\n"));
        LoginData login;
        login.userName = QStringLiteral("left over");
        whenShown([](QLoginDialog *dialog) { dialog->close(); });
        QCOMPARE(readLoginSettings(login), 0);
        QCOMPARE(login.userName, QString());
    }

    void autoLoginTakesTheSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("login");
        // The value runs from the first equals sign to the end of the line, so "Password=p=1"
        // gives "p=1". The next row has no section header and no Base: its keys are found all the
        // same and the missing ones come back empty.
        QTest::newRow("all three") << "[Login]\nAutoLogin=1\nBase=work\nUser=ivanov\nPassword=p=1\n"
                                   << QStringList({"work", "ivanov", "p=1"});
        QTest::newRow("no Base") << "AutoLogin=1\nUser=ivanov\n" << QStringList({"", "ivanov", ""});
    }

    void autoLoginTakesTheSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, login);
        loadSettings(settings);
        LoginData record;
        // No action is queued for a dialog here, because AutoLogin=1 must give the login without
        // showing one.
        QCOMPARE(readLoginSettings(record), 1);
        QCOMPARE(QStringList({record.databaseName, record.userName, record.password}), login);
    }

    // Either server setting selects PostgreSQL, and neither selects SQLite with an empty host.
    // Server wins over ServerPG, so db1 is taken when both are set; an empty Server counts as not
    // set and lets db2 through.
    void driverFollowsTheServerSetting_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("host");
        QTest::newRow("no server: SQLite file") << "Base=velmora.db\n" << "QSQLITE" << "";
        QTest::newRow("Server") << "Server=db1\nServerPG=db2\n" << "QPSQL" << "db1";
        QTest::newRow("ServerPG when Server is empty") << "Server=\nServerPG=db2\n" << "QPSQL" << "db2";
    }

    void driverFollowsTheServerSetting()
    {
        QFETCH(QString, settings);
        QFETCH(QString, driver);
        QFETCH(QString, host);
        loadSettings(settings);
        QCOMPARE(databaseDriverName(settingsFile), driver);
        QCOMPARE(databaseHost(settingsFile), host);
    }
};

QTEST_MAIN(TestLoginDialog)
#include "tst_logindialog.moc"
