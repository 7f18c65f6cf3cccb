#pragma once
// The resource lines of one job (zv_job_lines), embedded in the jobs directory below
// the job's fields: an editor row (kind, element, norm per unit of the job's volume,
// justification, remark) above the list of the job's lines. The jobs panel saves the
// edited line with the job, in one transaction; the line has no "Ok" of its own.
#include "embeddedlinespanel.h"

class QLabel;
class QPlainTextEdit;
class QDoubleEdit;
class QPopComboBox;
class QPopComboBoxWithRefDialog;

class PanelZvJobLines : public EmbeddedLinesPanel
{
    Q_OBJECT
public:
    PanelZvJobLines(QWidget *parent, QString key, bool selectMode);

    QString jobKey;

    QLabel *lblElementType = nullptr;
    QPopComboBox *cmbElementType = nullptr;
    QLabel *lblElement = nullptr;
    QPopComboBoxWithRefDialog *cmbElement = nullptr;
    QLabel *lblNorm = nullptr;
    QDoubleEdit *edNorm = nullptr;
    QLabel *lblMeasure = nullptr;
    QPopComboBox *cmbMeasure = nullptr;
    QLabel *lblNormBy = nullptr;
    QPopComboBox *cmbNormBy = nullptr;
    QLabel *lblReason = nullptr;
    QPopComboBox *cmbReason = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;

    QString headKey() const override { return jobKey; }
    QString headTable() const override { return QStringLiteral("zv_jobs"); }
    QString headKeyColumn() const override { return QStringLiteral("job_key"); }
    QString headGoneText() const override;
    QString lineCondition() const override;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;

public slots:
    void operateColumnsInfo();
    void populateComboBox() override;
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    bool AllFieldEmpty();
    // The chosen line, after a question naming its element and its job.
    void operateDeletion() override;

protected:
    void focusAfterListing() override;
    QString lineTable() const override { return QStringLiteral("zv_job_lines"); }
    // The resource named by its element.
    QString lineGoneText(bool deleted) const override;
    // A line gone from the job is named with its job.
    QString shownRecordFateText(bool deleted) const override;

private:
    void buildForm();
    // The full name of the job whose lines are listed.
    QString jobName() const;
    // The written columns' values (SQL literals) in the order of the insert.
    QStringList valueLiterals() const;
    // The job chosen as justification; empty for a free text.
    QString reasonKey() const;
    // The stored justification shown again: the job it names, else the free text.
    void showReason(const QString &reasonKey, const QString &reasonName);
};
