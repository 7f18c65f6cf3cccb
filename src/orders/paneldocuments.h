#pragma once
// The links of a request to its scanned documents (zv_scanned_documents): a document
// type typed freely or picked from the types already used, the path of the file as typed
// or chosen, and a description. The panel lives inside the status window of the request,
// which sets the order, clears the panel with itself and saves the link being edited
// after its own save. A double click on a link opens the file; no file is ever copied,
// moved or changed.
#include "loadedorderrecord.h"
#include "qreferencepanel.h"

class QLabel;
class QPathLineEdit;
class QPlainTextEdit;
class QPopComboBox;

class PanelDocuments : public QReferencePanel
{
    Q_OBJECT
public:
    explicit PanelDocuments(QWidget *parent);

    QString orderKey;  // the order whose links are shown and written

    QLabel *lblDocumentType = nullptr;
    QPopComboBox *cmbDocumentType = nullptr;
    QLabel *lblFileName = nullptr;
    QPathLineEdit *edFileName = nullptr;
    QLabel *lblDescription = nullptr;
    QPlainTextEdit *edDescription = nullptr;

    void fillFields(QSqlQuery query) override;
    QString selectQuery() override;
    QString insertQuery() override;
    QString updateQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    void clearForNew() override;
    // Inside the save's and the deletion's transaction: the request is still there and
    // the loaded link still as it was loaded.
    bool beforeSave() override;
    bool beforeDelete() override;

public slots:
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void populateComboBox() override;
    // The loaded link, after a question that names it.
    void operateDeletion() override;
    // A link clicked in the list: loaded, the focus in its inputs.
    void operateSelection(const QModelIndex &index) override;
    void pbFile_clicked();
    void edFileName_editingFinished();
    // A type chosen while no file is named brings up the order's link of that type.
    void cmbChange();
    // Opens the file of the current link.
    void TabDblClicked();

signals:
    void op_Clear();

public:
    using QReferencePanel::operateSelection;

private:
    void createWidgets();
    QString valueList() const;

    // The link being edited as it was loaded.
    LoadedOrderRecord loadedLink;
};
