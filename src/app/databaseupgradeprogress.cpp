/*
 * Turns upgrade reports into a stage text and a bar position in a modal window that stays hidden
 * until the first report. Both kinds of report, the backup and the upgrade state, set the widgets
 * and then call paintNow(), which shows the window if needed and handles pending events on the
 * caller's thread. The backup's path is kept between calls, so that a later waiting report can
 * still name the file.
 */
#include "databaseupgradeprogress.h"

#include "shownnumbers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The bar counts in thousandths of the whole upgrade.
const int barMaximum = 1000;

QString count(qint64 number)
{
    return shownFigure(QString::number(number), 0, 0, true);
}

} // namespace

// The labels and the bar are children of the dialog, which deletes them. The window flags leave
// out the close button hint, and the modality is set here because it must be in place before the
// window is first shown.
DatabaseUpgradeProgress::DatabaseUpgradeProgress(const QString &databaseName, int level)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DatabaseUpgradeProgress"));
    setWindowTitle(QStringLiteral("Обновление базы данных"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    auto *what = new QLabel(QStringLiteral("Идёт обновление базы данных «%1» до уровня %2. Оно может занять несколько "
                                           "минут: не закрывайте программу и не выключайте компьютер.")
                                .arg(databaseName)
                                .arg(level),
                            this);
    what->setWordWrap(true);
    m_stage = new QLabel(this);
    m_stage->setObjectName(QStringLiteral("lblStage"));
    m_stage->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, barMaximum);
    m_bar->setValue(0);
    layout->addWidget(what);
    layout->addWidget(m_stage);
    layout->addWidget(m_bar);
    setMinimumWidth(480);
}

void DatabaseUpgradeProgress::showBackup(const QString &fileName)
{
    m_backup = fileName;
    m_stage->setText(QStringLiteral("Сохраняется копия базы данных в файл «%1»…").arg(fileName));
    paintNow();
}

void DatabaseUpgradeProgress::showState(const UpgradeProgress::State &state)
{
    // A waiting report leaves the bar where it is and ignores the step fields.
    if (!state.waiting.isEmpty()) {
        // The backup is written; the upgrade has not begun.
        const QString backup = m_backup.isEmpty()
                                   ? QString()
                                   : QStringLiteral("Копия базы данных сохранена в файл «%1».\n").arg(m_backup);
        m_stage->setText(backup + state.waiting);
        paintNow();
        return;
    }
    QString stage = QStringLiteral("Шаг %1 из %2").arg(state.step).arg(state.steps);
    if (!state.work.isEmpty()) {
        stage += QStringLiteral(": ") + state.work;
        if (state.total > 0)
            stage += QStringLiteral(" — %1 из %2").arg(count(state.done), count(state.total));
    }
    m_stage->setText(stage);
    // Zero steps would divide by zero, so the bar then keeps its value. Steps count from 1 and
    // weigh the same: step 3 of 4 with 50 of 200 done gives (2 + 0.25) * 1000 / 4 = 562. A total
    // of 0 counts as the start of the step.
    if (state.steps > 0) {
        const double inStep = state.total > 0 ? double(state.done) / double(state.total) : 0.0;
        m_bar->setValue(int((state.step - 1 + inStep) * barMaximum / state.steps));
    }
    paintNow();
}

// hide() sends no close event, so the caller can still take the window away.
void DatabaseUpgradeProgress::closeEvent(QCloseEvent *event)
{
    // The upgrade runs to its end; the window goes with it.
    event->ignore();
}

void DatabaseUpgradeProgress::keyPressEvent(QKeyEvent *event)
{
    // Esc would reject the dialog: nothing here may be cancelled.
    event->accept();
}

void DatabaseUpgradeProgress::paintNow()
{
    if (!isVisible()) {
        adjustSize();
        show();
        raise();
        // The window system shows a new window before it can be painted: waited for a
        // moment, once, so that the first report is seen.
        QElapsedTimer waited;
        waited.start();
        // Gives up after about two seconds, so a window that is never exposed cannot hold up the
        // upgrade. The short sleep keeps the loop from spinning when no events are pending.
        while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    QCoreApplication::processEvents();
}
