#pragma once
// The window "Адрес по ФИАС": one postal address composed level by level from the
// address register (region, area, city, settlement, street, house in cascading lists;
// house numbers, flat, room and postal index typed; the chosen codes shown below). It
// edits its caller's record in place: it shows the record when it opens and writes the
// choice back on OK, then emits addressIsSet(). Window-modal, it does not block its
// caller and deletes itself when closed. Esc and the window's ✕ are "Отмена", asked first where
// something was changed.
#include <QDialog>

#include "fiasaddressrecord.h"
#include "forminputs.h"

class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;

class QFIASAddressDialog : public QDialog
{
    Q_OBJECT
public:
    QFIASAddressDialog(FiasAddressRecord *address, QWidget *parent);

    // Runs a dialog on the record modally; the dialog's result code.
    static int getAddress(QWidget *parent, FiasAddressRecord *address);

    // Switches on the search of an object of the main database by the chosen address:
    // `queryTemplate` holds "%1" for the condition on the Addresses columns (under the
    // alias `aliasPrefix`); option 1 compares flat and room as R1/R2.Room_Number, option
    // 2 searches as soon as a street is chosen. OK puts the chosen object's code into
    // *objectCode.
    void setObjectSearch(QString *objectCode, const QString &caption, const QString &queryTemplate,
                         const QString &aliasPrefix, int flags);

    // With false, for an owner that keeps neither a room nor a postal index of its own:
    // the room is not offered (and stored empty) and the postal index is the one the
    // register gives the chosen house, shown but not typed.
    void offerRoomAndIndex(bool offered);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QPopComboBox *cmbRegion = nullptr;
    QPopComboBox *cmbArea = nullptr;
    QPopComboBox *cmbCity = nullptr;
    QPopComboBox *cmbTown = nullptr;
    QPopComboBox *cmbStreet = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QSelLineEdit *edHouse = nullptr;
    QSelLineEdit *edBuilding = nullptr;
    QSelLineEdit *edStructure = nullptr;
    QSelLineEdit *edFlat = nullptr;
    QLabel *lblRoom = nullptr;
    QSelLineEdit *edRoom = nullptr;
    QSelLineEdit *edPostalIndex = nullptr;
    QLabel *lblObject = nullptr;
    QPopComboBox *cmbObject = nullptr;
    QPlainTextEdit *teCodes = nullptr;
    QPushButton *pbOk = nullptr;
    QPushButton *pbCancel = nullptr;

signals:
    void addressIsSet();

public slots:
    void pbOk_clicked();
    void pbCancel_clicked();
    void cmbRegion_currentIndexChanged(int index);
    void cmbArea_currentIndexChanged(int index);
    void cmbCity_currentIndexChanged(int index);
    void cmbTown_currentIndexChanged(int index);
    void cmbStreet_currentIndexChanged(int index);
    void cmbHouse_currentIndexChanged(int oldIndex, QString oldText);
    // A house chosen from the list (or its exact name and Enter).
    void cmbHouse_activated(int index);
    void populateObject();

protected:
    // The window's ✕ cancels as "Отмена" does, asking first where something was changed.
    void closeEvent(QCloseEvent *event) override;

private:
    // What the inputs showed as the address was shown: Esc and ✕ ask where the user changed it.
    FormInputs shownAddress;

    void setupForm();
    void connectLevels();
    void disconnectLevels();
    // Refills the lists below the changed level (0 region … 4 street, 5 house) and shows
    // the postal index and the codes of the chosen levels.
    void refillAddressLevels(int level);
    void clearHouseParts();
    // Takes the numbers of the chosen house into the three edits and locks them, or
    // takes a typed house that the list lacks as the house number.
    void splitHouseText(const QString &text);
    void showAddress(int level);
    void setInitialFocus();
    void storeAddress();
    // The condition of the object search, empty when no city, settlement or street is chosen.
    QString objectCondition() const;
    // The codes of the six lists as chosen now (region … house).
    QStringList chosenCodes() const;
    // The house number, building and structure as the three edits show them.
    QStringList houseNumbers() const;
    // What the record held that the lists do not offer (an object or house no longer in
    // the register's current lists), as the dialog showed it when it opened: kept on OK
    // while nothing is chosen otherwise.
    void rememberUnlisted();

    FiasAddressRecord *address = nullptr;
    QString *objectCode = nullptr;
    QString queryTemplate;
    QString aliasPrefix;
    int searchFlags = 0;
    bool roomAndIndexOffered = true;
    // The house number, building and structure are those of the house chosen in the list
    // (locked until the user types over the house).
    bool houseNumbersListed = false;
    // The record's codes (region … house) that its lists lack, "" where the list shows
    // the record's own; the lists' codes and the house numbers as the dialog opened.
    QStringList unlistedCodes;
    QStringList unlistedNames;
    QStringList openedCodes;
    QStringList openedNumbers;
};
