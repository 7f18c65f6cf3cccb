#pragma once
// A pop combo box with a small "..." button that asks the owning form to open the
// reference book of the list; after a save there the list is re-read and the saved
// record selected.
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPopComboBox;
class QPushButton;

class QPopComboBoxWithRefDialog : public QWidget
{
    Q_OBJECT
public:
    explicit QPopComboBoxWithRefDialog(QWidget *parent = nullptr);

    void setFocus();

    QHBoxLayout *mainHLayout = nullptr;
    QPopComboBox *cmbComboBox = nullptr;
    QPushButton *pbSelect = nullptr;

public slots:
    void selectClicked();
    void savedAndSelected(const QString &code);

signals:
    void selectFromList(QPopComboBoxWithRefDialog *widget, QString code);

private:
    void createWidgets();
};
