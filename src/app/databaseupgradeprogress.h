#pragma once
// The window that shows the upgrade of the database at work, from the backup before it to
// its end: which database is brought to which level, what runs now (the backup, what the
// upgrade waits for, step N of M and how far a long step has come), painted anew at every
// report of the upgrade (upgradeprogress.h), so that the user sees the program work
// through a run of minutes.
// It cannot be closed or cancelled: the upgrade is one transaction that runs to its end
// and then says what it did.
#include "upgradeprogress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class DatabaseUpgradeProgress : public QDialog
{
public:
    DatabaseUpgradeProgress(const QString &databaseName, int level);

    // Shown, while the backup is written into the file (its path as the user reads it).
    void showBackup(const QString &fileName);
    // Shown with a report of the upgrade: what it waits for before it begins (after the
    // backup), or its step and how far it has come.
    void showState(const UpgradeProgress::State &state);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Shows the window when hidden and lets the application paint it now.
    void paintNow();

    QString m_backup;  // the file of the backup, once it is being written
    QLabel *m_stage = nullptr;
    QProgressBar *m_bar = nullptr;
};
