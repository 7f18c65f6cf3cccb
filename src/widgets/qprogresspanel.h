#pragma once

#include <QWidget>

class QHBoxLayout;
class QProgressBar;
class QPushButton;

// Progress bar with a cancel button for long computations on the GUI
// thread: every change of the value processes pending events, so a click
// on "Отмена" sets the cancel flag while the computation runs.
class QProgressPanel : public QWidget
{
    Q_OBJECT
public:
    explicit QProgressPanel(QWidget *parent = nullptr);

    void startProgress(int maximum);

    bool cancel = false;
    QProgressBar *progressBar;

    QPushButton *button() const { return cancelButton; }

public slots:
    void setCancel();
    void reset();
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void progressChanged();

private:
    QHBoxLayout *layout;
    QPushButton *cancelButton;
};
