#pragma once
// Frame of the inputs of one identity document of a person (kind, series and number,
// issuing authority, date of issue, department code); it loads one row of
// Identity_Cards by its key and stores the inputs back.
#include <QFrame>
#include <QString>

class QDateLineEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPopComboBox;

class QIdentityCardEdit : public QFrame
{
    Q_OBJECT
public:
    QIdentityCardEdit(QWidget *parent = nullptr, const QString &placeQuery = QString(),
                      const QString &departmentQuery = QString());

    void loadCard(const QString &key);
    // True when nothing had to be written or the statement stored the document.
    bool saveCard();

    QString cardKey;
    QString placeQuery;
    QString departmentQuery;
    QGridLayout *gridLayout = nullptr;
    QLabel *lblType = nullptr;
    QPopComboBox *cmbType = nullptr;
    QLabel *lblNumber = nullptr;
    QLineEdit *edNumber = nullptr;
    QLabel *lblDate = nullptr;
    QDateLineEdit *edDate = nullptr;
    QLabel *lblDepartment = nullptr;
    QPopComboBox *cmbDepartment = nullptr;
    QLabel *lblPlace = nullptr;
    QPopComboBox *cmbPlace = nullptr;

public slots:
    void clear();

private:
    QLabel *makeLabel(const QString &text, const QString &name);
    QPopComboBox *makeCombo(bool clearInvalidateText, const QString &name);
};
