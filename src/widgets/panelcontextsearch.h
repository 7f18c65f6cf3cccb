#pragma once
// Finds one record of a table by a part of its name: after every change of the typed
// fragment the matching records are listed in a combo box with a count; "OK" hands
// the key of the picked record back. A search cancelled ("Отмена", Esc on an empty
// fragment) hands back nothing: the screen that opened it stays as it was.
#include <QString>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPopComboBox;
class QPushButton;

class PanelContextSearch : public QWidget
{
    Q_OBJECT
public:
    PanelContextSearch(QWidget *parent, const QString &table, const QString &searchColumn,
                       const QString &keyColumn, const QString &orderColumn);

    QString currentKey();

    // The LIKE pattern of the typed fragment as one literal (sqlQuoted): "\", "%" and "_"
    // escaped so that they match themselves, between two "%".
    static QString likeFragment(const QString &typed);

    QGridLayout *gridLayout = nullptr;
    int maxRows = 20;
    QString foundKey;
    QString searchTable;
    QString searchColumn;
    QString searchKeyColumn;
    QString searchOrderColumn;
    QLabel *lblStatus = nullptr;
    QLineEdit *edSearch = nullptr;
    QPopComboBox *cmbName = nullptr;
    QPushButton *pbOk = nullptr;
    QPushButton *pbCancel = nullptr;
    QCheckBox *chkIgnoreCase = nullptr;

signals:
    // A record was picked: its key, never empty.
    void ContextSearchClose(QString key);
    // The search was cancelled; its window closes.
    void ContextSearchCancelled();

public slots:
    void cmbChange();
    void edChange();
    void populateComboBox();
    void pbOk_clicked();
    void pbCancel_clicked();
    QString EndingOfWord(int NumberForWord);
    QString ListQuery();
    void operateClearing();

private:
    void createWidgets();
    bool built() const { return edSearch != nullptr; }
};
