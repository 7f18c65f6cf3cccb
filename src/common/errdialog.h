#pragma once
// Dialog that reports a failed database statement: a fixed warning for the user and
// the driver's error text behind "Подробнее" for support staff.
#include <QDialog>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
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
    QPlainTextEdit *teDetails = nullptr;

    QString detailText;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void pbExpand_clicked();
};
