#pragma once
// Dated quantities of materials kept in one table each: prices (zv_element_prices) and
// stock rests (ZV_Element_Rest). A row names a material (a job-ticket element of kind
// 1050), a day and a number, one row per material and day (a unique index): a second
// one is refused with a message that names the stored one, inside the save and under a
// lock of the table, so that two users saving the same day run one after the other. The
// list is newest first and can be narrowed to the materials whose nomenclature number
// holds a typed fragment until the next clearing.
#include "qreferencepanel.h"
#include "storedlinks.h"

class QDateLineEditWithCalendar;
class QDoubleEdit;
class QLabel;
class QPopComboBoxWithRefDialog;
class QPushButton;

class PanelMaterialDated : public QReferencePanel
{
    Q_OBJECT
public:
    // What tells the two books apart.
    struct Book
    {
        QString table;          // "zv_element_prices"
        QString keyColumn;      // "price_key"
        QString dateColumn;     // "price_date"
        QString valueColumn;    // "price"
        QString listCaption;    // "Список цен материалов работ"
        QString valueName;      // object name suffix of the value's label and edit: "Price"
        QString valueLabel;     // "Цена"
        QString valueMessage;   // required-field text of the value
        int digits = 0;
        int decimals = 0;
        // The refusal of a second row of a material and day: %1 the material, %2 the day,
        // %3 the stored value.
        QString duplicateText;
        // The same for a row that has a twin stored (a database made before one row per
        // day was kept): %3 the row's value, %4 the twin's; the user deletes one of them.
        QString twinText;
        // The deletion's question: %1 the material, %2 the day, %3 the value.
        QString deletionText;
        // The column of `table` that names the material (storedlinks.h).
        const StoredLink *element = nullptr;
    };

    PanelMaterialDated(QWidget *parent, QString code, bool notifySaved, const Book &book);

    QString numberFilter;
    bool needElementList = true;

    QLabel *lblElement = nullptr;
    QPopComboBoxWithRefDialog *cmbElement = nullptr;
    QLabel *lblDate = nullptr;
    QDateLineEditWithCalendar *edDate = nullptr;
    QLabel *lblValue = nullptr;
    QDoubleEdit *edValue = nullptr;
    QLabel *lblMeasure = nullptr;
    QPushButton *pbSearch = nullptr;

    void fillFields(QSqlQuery query) override;
    // The required fields, a date that exists and a value of zero or more.
    bool fineFields() override;
    // Inside the save: no other row of the material and day.
    bool beforeSave() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    QList<RecordReference> savedReferences() override;
    // The deletion's question names the record: its material, day and value, so that
    // two rows of one material and day are told apart.
    bool okToDelete() override;

public slots:
    void operateClearing(bool changeFocus) override;
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void getMeasure();
    void FindFromNumber();
    void StartComboBox();

private:
    // How the list and the messages show the value: money in kopecks with its thousands
    // grouped, a quantity without the zeros that end its scale ("7", not "7,0000").
    struct FigureForm
    {
        int leastDecimals;
        bool grouped;
    };
    FigureForm valueForm() const;
    QString shownValue(const QString &value) const;

    void buildForm();
    QString valueList() const;

    Book book;
};
