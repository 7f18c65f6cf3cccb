#pragma once
// The members of one brigade (zv_Brigade_lines), embedded in the brigades book below
// the brigade's head: the list of its employees and the employee of the member row
// being edited. The head's "Ok" saves the member row with the brigade, in one transaction. An employee is
// once in a brigade (a unique index): a second time is refused with a message. A member
// is deleted after a question that names him and his brigade.
#include "embeddedlinespanel.h"

class QLabel;
class QPopComboBoxWithRefDialog;

class PanelZvBrigadeLines : public EmbeddedLinesPanel
{
    Q_OBJECT
public:
    PanelZvBrigadeLines(QWidget *parent, QString code, bool notifySaved);

    QString brigadeKey;
    QLabel *lblWorker = nullptr;
    QPopComboBoxWithRefDialog *cmbWorker = nullptr;

    // True when an employee is chosen for a member row.
    bool hasWorker() const;

    // The refusal of the chosen employee when the brigade has him in another member row;
    // empty when he may be written. A failed look-up is reported and refuses too.
    QString duplicateMember(bool *failed = nullptr);

    QString headKey() const override { return brigadeKey; }
    QString headTable() const override { return QStringLiteral("zv_Brigades"); }
    QString headKeyColumn() const override { return QStringLiteral("Brigade_key"); }
    QString headGoneText() const override;
    QString lineCondition() const override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    QList<RecordReference> savedReferences() override;
    // Before anything is written: true when the chosen employee is not in the brigade yet;
    // otherwise the user is told and the employee keeps the focus.
    bool memberIsNew();
    // Inside the save's transaction, under the lock of the brigade: the same check.
    bool beforeSave() override;

protected:
    // A member gone from the brigade is named with his brigade.
    QString shownRecordFateText(bool deleted) const override;
    QString lineTable() const override { return QStringLiteral("zv_Brigade_lines"); }
    // The member named by his employee.
    QString lineGoneText(bool deleted) const override;

public slots:
    void operateColumnsInfo();
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    // The chosen member, after a question naming him.
    void operateDeletion() override;
};
