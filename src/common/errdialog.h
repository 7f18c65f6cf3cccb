#pragma once
// Dialog that reports a failed database statement: a fixed warning for the user (or the
// words of the failure), the driver's error text behind "Подробнее" for support staff, and
// "OK". The warning wraps to the screen the dialog is shown on, so that the whole text and
// the buttons stay on it; Return and Esc close the dialog like "OK". It is modal to the
// window it is shown over.
#include <QDialog>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

class QErrDialog : public QDialog
{
    Q_OBJECT
public:
    QErrDialog(QWidget *parent, const QString &text);
    ~QErrDialog() override;

    QVBoxLayout *verticalLayout_2 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lblMessage = nullptr;
    QPushButton *pbExpand = nullptr;
    QDialogButtonBox *bbClose = nullptr;
    QPushButton *pbOk = nullptr;
    QPlainTextEdit *teDetails = nullptr;

    QString detailText;

    // Shows `message` in place of the warning; a dialog on the screen is fitted to it
    // again (one put on the screen later is fitted as it is shown).
    void setMessage(const QString &message);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void pbExpand_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Sizes the dialog for its warning, wrapped within the screen's available area, and
    // puts it in the middle of that area.
    void fitToScreen();
    // The height the dialog's contents need at `width`.
    int neededHeight(int width) const;
    QRect screenArea() const;
    // Moves the dialog, with room for the window manager's frame, inside the screen.
    void keepOnScreen();

    QString fittedMessage;
};
