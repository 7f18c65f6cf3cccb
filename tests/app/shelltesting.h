#pragma once
// Helpers of the shell's tests: the message boxes recorded instead of shown, and a
// settings file written into a temporary working folder.
#include "shellmessages.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

struct RecordedMessage
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Records every message box of the shell while it lives.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        m_previous = setShellMessageHandler([this](QMessageBox::Icon icon, QWidget *, const QString &title,
                                                   const QString &text) { messages.append({icon, title, text}); });
    }
    ~MessageRecorder() { setShellMessageHandler(m_previous); }

    QStringList texts() const
    {
        QStringList result;
        for (const RecordedMessage &m : messages)
            result << m.text;
        return result;
    }

    QList<RecordedMessage> messages;

private:
    ShellMessageHandler m_previous;
};

inline bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return true;
}

// The user the test database's login takes: the server's, or the demo's "admin".
inline QString demoLoginUser()
{
    return TestDb::isPostgres() ? qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"))
                                : QStringLiteral("admin");
}

// "Velmora.ini" in `folder` that logs in to database `base` without the dialog (on the
// test server when there is one); `backup` the lines of its backup section. Its path.
inline QString writeAutoLoginSettings(const QString &folder, const QString &base, const QString &fiasBase,
                                      const QString &backup)
{
    QString text = QStringLiteral("[Login]\nAutoLogin=1\nBase=%1\nUser=%2\n[Database]\nFiasBase=%3\n[Backup]\n%4")
                       .arg(base, demoLoginUser(), fiasBase, backup);
    if (TestDb::isPostgres())
        text += QStringLiteral("Server=%1\nPort=%2\n").arg(qEnvironmentVariable("VELMORA_PG_HOST"),
                                                              qEnvironmentVariable("VELMORA_PG_PORT"));
    const QString path = QDir(folder).filePath(QStringLiteral("Velmora.ini"));
    writeTextFile(path, text);
    return path;
}
