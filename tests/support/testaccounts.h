#pragma once
// Accounts of other users on this machine, for a test of files that several users share:
// groups and users made with groupadd and useradd (so only by root) under names of this
// test run, and removed again by the destructor. Each user has a group of its own, as
// useradd gives it, besides the groups named.
//
//   TestAccounts accounts;
//   QString error;
//   QVERIFY2(accounts.addGroup("share", &error) && accounts.addUser("u1", {"share"}, &error),
//            qPrintable(error));
//   process.start(accounts.runAs("u1").first(), accounts.runAs("u1").mid(1) + arguments);
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

class TestAccounts
{
public:
    TestAccounts() = default;
    TestAccounts(const TestAccounts &) = delete;
    TestAccounts &operator=(const TestAccounts &) = delete;

    ~TestAccounts()
    {
        for (const QString &user : qAsConst(users)) {
            QProcess::execute(QStringLiteral("userdel"), {user});
            // useradd made the user's own group, which userdel removes when nobody else is in it
            if (::getgrnam(user.toLocal8Bit().constData()))
                QProcess::execute(QStringLiteral("groupdel"), {user});
        }
        for (const QString &group : qAsConst(groups))
            QProcess::execute(QStringLiteral("groupdel"), {group});
    }

    // Why accounts cannot be made here; empty when they can.
    static QString missing()
    {
        if (::geteuid() != 0)
            return QStringLiteral("accounts of other users are made only by root");
        for (const char *tool : {"useradd", "groupadd", "userdel", "groupdel", "setpriv"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed: Debian packages passwd and util-linux")
                    .arg(QLatin1String(tool));
        }
        return QString();
    }

    // The account name of `name` in this test run.
    static QString accountName(const QString &name)
    {
        return QStringLiteral("velt%1_%2").arg(QCoreApplication::applicationPid()).arg(name);
    }

    bool addGroup(const QString &name, QString *error)
    {
        const QString group = accountName(name);
        if (!run(QStringLiteral("groupadd"), {group}, error))
            return false;
        groups << group;
        return true;
    }

    // A user with a group of its own, also in the groups named (added before).
    bool addUser(const QString &name, const QStringList &memberOf, QString *error)
    {
        const QString user = accountName(name);
        QStringList extra;
        for (const QString &group : memberOf)
            extra << accountName(group);
        QStringList arguments{QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-s"),
                              QStringLiteral("/usr/sbin/nologin")};
        if (!extra.isEmpty())
            arguments << QStringLiteral("-G") << extra.join(QLatin1Char(','));
        if (!run(QStringLiteral("useradd"), arguments << user, error))
            return false;
        users << user;
        return true;
    }

    static uid_t userId(const QString &name)
    {
        const passwd *entry = ::getpwnam(accountName(name).toLocal8Bit().constData());
        return entry ? entry->pw_uid : uid_t(-1);
    }

    static gid_t groupId(const QString &name)
    {
        const group *entry = ::getgrnam(accountName(name).toLocal8Bit().constData());
        return entry ? entry->gr_gid : gid_t(-1);
    }

    // The program and the arguments that run a program as the user, with its own group and
    // its other groups, put before that program and its arguments.
    static QStringList runAs(const QString &name)
    {
        const passwd *entry = ::getpwnam(accountName(name).toLocal8Bit().constData());
        if (!entry)
            return {QStringLiteral("false")};
        return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(entry->pw_uid),
                QStringLiteral("--regid=%1").arg(entry->pw_gid), QStringLiteral("--init-groups"),
                QStringLiteral("--")};
    }

    // Whether the user may run this test program (its folders and libraries may be closed
    // to other users); false with what it said otherwise.
    static bool mayRunThisProgram(const QString &name, QString *error)
    {
        const QStringList command = runAs(name);
        QProcess process;
        process.start(command.first(),
                      command.mid(1) << QCoreApplication::applicationFilePath() << QStringLiteral("-functions"));
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }

private:
    static bool run(const QString &program, const QStringList &arguments, QString *error)
    {
        QProcess process;
        process.start(program, arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }

    QStringList groups;
    QStringList users;
};
