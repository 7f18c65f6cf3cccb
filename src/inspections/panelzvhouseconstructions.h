#pragma once
// The structural passport of the houses (zv_house_constructions): for the chosen house,
// its structural elements and items of equipment, each with its material and a comment,
// and the house's total area, which is kept in the house's yearly data (house_additions).
// Without a house the list shows the passport rows of every house.
#include "guardedwrite.h"
#include "housearearows.h"
#include "qreferencepanel.h"

class QDoubleEdit;
class QPlainTextEdit;
class QPopComboBoxWithRefDialog;
class QPushButton;

class PanelZvHouseConstructions : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvHouseConstructions(QWidget *parent, QString code, bool notify);

    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QLabel *lblTotalArea = nullptr;
    QDoubleEdit *edTotalArea = nullptr;
    QLabel *lblConstruction = nullptr;
    QPopComboBoxWithRefDialog *cmbConstruction = nullptr;
    QLabel *lblMaterial = nullptr;
    QPopComboBoxWithRefDialog *cmbMaterial = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;

    // The house's newest yearly row as GetTotalArea read it last, and that house.
    QString additionCode;
    QString totalArea;
    QString additionYear;
    // The house's row of the calendar year `yearReadAt` as GetTotalArea read it with the
    // newest one (empty when there was none): SaveArea writes the year's row only while it
    // is still so.
    HouseAreaRows::Row yearRowRead;
    int yearReadAt = 0;
    QString areaHouse;
    QString areaHouseName;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    QList<RecordReference> savedReferences() override;
    bool okToDelete() override;
    // The row shown named in the questions before typed input goes, as the list names it, with
    // its house ("изменения записи «Фундамент» дома «…»"); a new row, or the house's area
    // alone, in the window's words.
    QString unsavedInputWords() override;
    QString unsavedInputText() override;
    // The comment within the length its column stores.
    bool checkInputExtra() override;
    // A structural element of the house is written only while the house is there and, when
    // it is updated, while its row still holds what was read.
    bool beforeSave() override;
    bool writeRecord() override;
    // Alt+R, "Обновить" (panelzvhouseconstructions_refresh.cpp): the passport row shown and
    // the house's area as stored now; an area typed and not saved is asked about first.
    bool editsUnsaved() override;
    QString showStoredAnew() override;
    // With no row shown the house only narrows the list (newRecordCriteria); the area is
    // typed input only as editsUnsaved tells it (it is read with the house, and a figure typed
    // that differs from the one read is the user's: asked about before the window closes,
    // Alt+R reads anew or the user chooses another house).

public slots:
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    // The materials offered for the chosen element.
    void populateComboBox() override;
    // A house was chosen: its passport rows and its area.
    void populate();
    void operateSaving() override;
    void operateDeletion() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void GetTotalArea();
    void SaveArea();
    // A house and an area, and neither an element nor a material: only the area is saved.
    bool saveHouseOnly();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void operateColumnInfo();

private:
    // The element and the house of the row the form shows, as the list names them; false for
    // a new row.
    bool shownRowNames(QString *element, QString *house) const;
    // Whether the area field holds a figure typed for the house whose area it showed, which
    // no save wrote.
    bool areaTyped() const;
    // Before the user's choice of another house shows that house's area: true when no area
    // typed goes with it, or the user agrees to drop it; else the house shown before is
    // chosen again, its area kept.
    bool typedAreaMayGo();
    // The row shown when the house was last chosen: the list narrowed to the house keeps
    // it, so that the row given another house stays the record that Ok updates, not a new
    // one it inserts.
    QString keptRow;
    void createWidgets();
    void selectHouseAgain(const QString &houseCode);
    // The form lets go of the row it showed (its element, material and comment emptied,
    // the house kept): a new row is typed.
    void dropShownRow();
    QString rowCondition() const;

    // The chosen element's row as read: the columns its save writes.
    LoadedRecord record{QStringLiteral("zv_house_constructions"),
                        {QStringLiteral("house_code"), QStringLiteral("construction_key"), QStringLiteral("material_key"),
                         QStringLiteral("comment")}};
};
