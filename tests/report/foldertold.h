#pragma once
// Answers the message boxes shown while it lives (Ok, as a user would) and notes, for
// each, its title and text and the entries of a folder at the moment it was shown: what
// a user who reads the message finds beside the file it names.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

class FolderTold : public QObject
{
public:
    explicit FolderTold(const QString &folder) : folder(folder)
    {
        connect(&timer, &QTimer::timeout, this, &FolderTold::answer);
        timer.start(5);
    }

    QStringList titles;
    QStringList texts;
    QList<QStringList> entries;  // of the folder, per box

private:
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || handled.contains(box))
                continue;
            handled << box;
            entries << QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
            titles << box->windowTitle();
            texts << box->text();
            box->done(QMessageBox::Ok);
        }
    }

    QString folder;
    QTimer timer;
    QList<QPointer<QMessageBox>> handled;
};
