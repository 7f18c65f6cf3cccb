#pragma once
// Panel of a reference book: the list of named records shown twice over one model (the
// editable combo cmbList to pick by name, the table tblReference below the "Ok" row),
// the name edName of the record being edited, copying of a record, group deletion of
// selected table rows, an initial record, and the signals rowSaved and rowSelected
// through which other screens learn which record was saved or picked.
#include "qabstractbasepanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QModelIndex>

#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

class QReferencePanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    QReferencePanel(QWidget *parent, int flags, const QString &initialCode = QString());

    QGridLayout *gridLayout = nullptr;
    QLabel *lblList = nullptr;
    QPopComboBox *cmbList = nullptr;
    QLabel *lblName = nullptr;
    QSelLineEdit *edName = nullptr;
    QPopTableView *tblReference = nullptr;
    QString recordCode;    // code of the record being saved (the new key after an insert)
    QString initialCode;   // selected after the deferred initialisation

public slots:
    virtual void operateSelection(int index);
    virtual void operateSelectionTableRow(int index);
    virtual void operateSelection(const QModelIndex &index);
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateDeletion() override;
    void operateCopying() override;

public:
    virtual void shareListModel();
    virtual void populateList();
    virtual void populateComboBox();
    virtual void beforeCopy();
    virtual void afterCopy();
    virtual void afterCopyConnect();

    void createActions() override;
    void afterInit() override;
    void clearFields() override;
    void clearForNew() override;
    void afterClear() override;
    bool saveRecord() override;
    bool needUpdate() override;
    void fillFields(QSqlQuery query) override;

    // The text of `column` in the list's current row as the list shows it (a deletion's
    // question names the record by it); empty without a current row.
    QString currentListText(int column) const;

signals:
    void rowSaved(QString code);
    void rowSelected(QString code);

private:
    void connectListSelection();
    void disconnectListSelection();
    void connectTableClicks();
    void disconnectTableClicks();
    void connectComboToTable();
    void disconnectComboToTable();
    bool isUsable(const QWidget *widget) const;
};
