#pragma once
// The window "Адрес" in which the user composes a postal address from the KLADR
// classifier: five cascading lists choose region, area, city, settlement and street,
// edits take house, building, flat, room and postal index, and a read-only field shows
// the code of the deepest chosen object. It edits its caller's AddressRecord in place
// on OK and tells its parent the outcome by sending it an event of type QEvent::User
// whose accepted flag is set for OK and clear for Cancel. Closed, it hides and stays a
// child of its parent. Esc and the window's ✕ are "Отмена", asked first where something was
// changed.
#include "forminputs.h"

#include <QDialog>
#include <QString>

class AddressRecord;
class QLabel;
class QLineEdit;
class QPopAdrComboBox;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;

class QAddressDialog : public QDialog
{
    Q_OBJECT
public:
    // Mode bit: the level names are matched without their abbreviation.
    enum Mode { NamesWithoutSocr = 1 };

    QAddressDialog(AddressRecord *address, QWidget *parent, const QString &title, int mode);

    // Runs a dialog modally; its result code.
    static int getAddress(QWidget *parent, AddressRecord *address, const QString &title, int mode);

    // Shows the object search: a list filled from `queryTemplate`, whose "%1" takes a
    // condition on the columns of Addresses; on OK its chosen code goes to *objectCode.
    void setObjectSearch(QString *objectCode, const QString &caption, const QString &queryTemplate);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QPopAdrComboBox *cmbRegion = nullptr;
    QPopAdrComboBox *cmbArea = nullptr;
    QPopAdrComboBox *cmbCity = nullptr;
    QPopAdrComboBox *cmbTown = nullptr;
    QPopAdrComboBox *cmbStreet = nullptr;
    QSelLineEdit *edHouse = nullptr;
    QSelLineEdit *edBuilding = nullptr;
    QSelLineEdit *edFlat = nullptr;
    QSelLineEdit *edRoom = nullptr;
    QSelLineEdit *edPostalIndex = nullptr;
    QLabel *lblObject = nullptr;
    QPopComboBox *cmbObject = nullptr;
    QLineEdit *edCode = nullptr;
    QPushButton *pbOk = nullptr;
    QPushButton *pbCancel = nullptr;
    QPushButton *pbSelection = nullptr;

    AddressRecord *address = nullptr;  // the caller's
    QString title;
    QString queryTemplate;
    QString *objectCode = nullptr;
    int mode = 0;

public slots:
    void pbOk_clicked();
    void pbCancel_clicked();
    void pbSelection_clicked();
    void cmbRegion_currentIndexChanged(int index);
    void cmbArea_currentIndexChanged(int index);
    void cmbCity_currentIndexChanged(int index);
    void cmbTown_currentIndexChanged(int index);
    void cmbStreet_currentIndexChanged(int index);
    void populateObject();

protected:
    // The window's ✕ cancels as "Отмена" does, asking first where something was changed.
    void closeEvent(QCloseEvent *event) override;

private:
    void setupForm();
    void connectSignals();
    void centreOnScreen();
    QPopAdrComboBox *levelCombo(int level) const;
    // The deepest chosen level (0 region … 4 street), -1 when nothing is chosen.
    int deepestChosenLevel() const;
    // The code of the deepest chosen level at or above `level`; empty when none is.
    QString chosenCode(int level) const;
    void refillAddressLevels(int level);
    void showAddress(int level);
    void setInitialFocus();
    void storeAddress();
    void notifyParent(bool accepted);
    QString nameForMatch(const QString &name) const;

    // What the inputs showed as the address was shown: Esc and ✕ ask where the user changed it.
    FormInputs shownAddress;
};
