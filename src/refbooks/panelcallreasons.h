#pragma once
// Reference book of call reasons (zv_call_reasons): groups and reasons in one table;
// a reason may belong to one group, a group to none. A group typed in full into the
// group combo is chosen when the combo is left; a text that names no group stays
// and the save is refused, so that no typed group is silently dropped.
#include "qreferencepanel.h"

class QCheckBox;
class QLabel;
class QPopComboBox;

class PanelCallReasons : public QReferencePanel
{
    Q_OBJECT
public:
    PanelCallReasons(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblGroup = nullptr;
    QPopComboBox *cmbGroup = nullptr;
    QCheckBox *cbIsGroup = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // The group (the parent) the record is stored under.
    QList<RecordReference> savedReferences() override;
    // A reason is not its own group (a group made a reason keeps no group of itself).
    bool beforeSave() override;
    bool okToDelete() override;
    // A group text that names no group refuses the save.
    bool checkInputExtra() override;

public slots:
    void cbIsGroup_clicked();
    void populateComboBox() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;

private slots:
    void takeTypedGroup();

private:
    // The row of the group that a typed text names: the one group of that name (letter
    // case aside, an exact match preferred); -1 for none or several.
    int groupRowNamed(const QString &typed) const;
    // Whether a call reason of the key is stored (a group or not).
    static bool isStoredReason(const QString &key);
    // True when the group combo's text is empty or is its current row's name.
    bool groupTextChosen() const;
    QString groupFlagText();
    QString groupKeyText();
};
