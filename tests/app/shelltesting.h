#pragma once
// Helpers of the shell's tests: the message boxes recorded instead of shown, and a
// settings file written into a temporary working folder.
#include "shellmessages.h"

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
