#pragma once
// Frame of the inputs of one identity document of a person (kind, series and number,
// issuing authority, date of issue, department code); it loads one row of
// Identity_Cards by its key and stores the inputs back, into a row another user has not
// changed or removed since it was loaded.
#include "loadedrow.h"

#include <QFrame>
#include <QString>

class QDateLineEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPopComboBox;
class QSqlQuery;

class QIdentityCardEdit : public QFrame
{
    Q_OBJECT
public:
    QIdentityCardEdit(QWidget *parent = nullptr, const QString &placeQuery = QString(),
                      const QString &departmentQuery = QString());

    // Reads the document of `key` (an empty key: a new, empty document). False when it could
    // not be read: the frame then shows nothing and keeps the key, and its owner tells the
    // failure (the driver's words go to the debug output) and offers nothing for saving.
    bool loadCard(const QString &key);
    // True when nothing had to be written or the statement stored the document. A loaded
    // document emptied in every field is let go: cardKey is emptied and its row stays as it
    // is (as an emptied address). A loaded row that another user changed or removed meanwhile is not
    // written, nor is a document with some fields but no kind or no number (missingField):
    // the text goes to `refusal` when given (the owner tells it after its rollback), else it
    // is shown.
    bool saveCard(QString *refusal = nullptr);

    // Whether every input of the frame is empty.
    bool isEmpty() const;
    // The message for a document that holds something but lacks its kind or its series and
    // number, naming the field; empty when the document can be saved as it is.
    QString missingField() const;
    // Before the owner's save: false, with the message shown and the focus on the field,
    // when a field the document needs is empty while others are filled.
    bool checkFilled();

    QString cardKey;
    // The stored values of the columns the frame writes, as loaded or last saved.
    LoadedRow loadedCard;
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
    // Selects the written columns of the row of cardKey into `query` and moves onto it.
    bool readCard(QSqlQuery &query) const;
    QLabel *makeLabel(const QString &text, const QString &name);
    QPopComboBox *makeCombo(bool clearInvalidateText, const QString &name);
};
