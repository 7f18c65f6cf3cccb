#pragma once
// The materials calculator of an estimate line: the materials of the line's job with
// their quantities per unit of work (the job's norms) and their prices at the estimate
// date, all of which the user may change, the cost of each material, and the
// materials cost per unit of work and for the whole volume. "Вставить в смету" hands
// the cost per unit of work back to the line (CalcFinish). Nothing is written to the
// database.
#include "forminputs.h"
#include "recordlesspanel.h"

#include <QString>
#include <QStringList>

class ComboBoxDelegate;
class QDoubleEdit;
class QGridLayout;
class QLabel;
class QSumTableWidget;

class PanelJobMaterials : public RecordlessPanel
{
    Q_OBJECT
public:
    // Columns of the materials table.
    enum Column {
        ColMaterial = 0, // position of the material in materialKeys (shown as its name)
        ColQuantity = 1, // quantity per unit of work
        ColUnit = 2,     // unit of measure
        ColPrice = 3,    // price
        ColCost = 4,     // cost per unit of work
        ColElement = 5,  // element_key (hidden)
        ColumnCount = 6
    };

    PanelJobMaterials(QWidget *parent, QString jobKey, QString smetaDate, QString smetaKey, QString workVolume,
                      QString priceIndex = QString());

    QString jobKey;
    QString smetaDate;
    QString smetaKey;
    QString workVolume;   // "." as the decimal point
    QString priceIndex;   // the index base prices are multiplied by; empty: the estimate's house's
    QString unitSum;      // materials cost per unit of work, as money is shown
    QString materialsSum; // materials cost of the whole volume, as money is shown
    QStringList materialKeys; // an empty entry, then every material by name

    QGridLayout *gridLayout = nullptr;
    QLabel *lblJobName = nullptr;
    QLabel *lblVolume = nullptr;
    QDoubleEdit *edVolume = nullptr;
    QLabel *lblSum = nullptr;
    QSumTableWidget *tblReference = nullptr;
    QPushButton *pbAddRow = nullptr;
    QPushButton *pbDelRow = nullptr;
    ComboBoxDelegate *materialDelegate = nullptr;

    void formContextMenu(QMenu *menu) override;
    QString listQuery() override;

    QString cellText(int row, int column) const;

    // Whether the user changed the calculation since it opened: typed into the volume, or
    // changed the table (a quantity, a price or a material committed, a row added or taken
    // away), and it shows something else now. A figure typed back to what it was, or an
    // empty row added and taken away, is no change; the program's own fills never are.
    bool calculationChanged() const;

signals:
    // The materials cost per unit of work, as money is shown.
    void CalcFinish(QString Sum);

public slots:
    void populateTable();
    void operateColumnsInfo();
    void FromCellChange(int row, int col);
    void ReSumTable();
    void CalcSum();
    void pbAddRow_clicked();
    void pbDelRow_clicked();
    void setEnabledOk();
    void VolumeChanged();
    void operateClearing(bool changeFocus) override;
    // "Вставить в смету": there is no record of its own to save or delete.
    void operateSaving() override;
    void operateDeletion() override;

private:
    void buildWidgets();
    void setCellValue(int row, int column, const QVariant &value);
    QString materialPrice(const QString &elementKey) const;
    void connectRecalculation();
    void disconnectRecalculation();

    int recalculationDepth = 0;

    // The rows of the table as they show a material, its quantity and its price (rows with
    // none of them left out).
    QStringList shownRows() const;
    // What the calculator showed as it opened, and whether the user changed the table since.
    FormInputs inputsAsOpened;
    QStringList rowsAsOpened;
    bool tableTyped = false;
};
