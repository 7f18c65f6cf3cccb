#pragma once
// The resource lines of one job (zv_job_lines), embedded in the jobs directory below
// the job's fields: an editor row (kind, element, norm per unit of the job's volume,
// justification, remark) above the list of the job's lines. The jobs panel saves the
// edited line with the job, in one transaction; the line has no "Ok" of its own.
#include "embeddedlinespanel.h"

#include <QHash>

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

    // Within the transaction that writes the copy `toJob` of the job listed, after its
    // head: the lines the list shows, as they were stored when it was listed, written to the
    // copy under new keys, and the line of the editor (a new one typed, or a listed line
    // changed there in place of its stored version) with them. False with the words that
    // refuse it in `refusal`, naming the line another user deleted or changed since it was
    // listed (empty after a failed statement, which is reported); the transaction is the
    // head's to roll back.
    bool copyWithHead(const QString &toJob, bool withEditedLine, QString *refusal);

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
    QList<RecordReference> savedReferences() override;
    // A norm, where one is typed, is never negative.
    bool checkInputExtra() override;
    // The list of the job's lines, and the lines as stored then (a copy of the job carries
    // them).
    void populateList() override;

public slots:
    void operateColumnsInfo();
    // The lists of the editor's drop-downs, read anew.
    void populateComboBox() override;
    // The elements of the kind chosen; the job's unit proposed for the norm.
    void kindChosen();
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
    // A line another user deleted or changed is not deleted: the refusal names it.
    QString deletionRefusalText(bool deleted) const override;

private:
    void buildForm();
    // The full name of the job whose lines are listed.
    QString jobName() const;
    // The written columns' values (SQL literals) in the order of the insert.
    QStringList valueLiterals() const;
    // The job chosen as justification; empty for a free text.
    QString reasonKey() const;
    // The justification's text as stored: the job's text of now, a free text, or the text
    // stored with a job that is not there.
    QString reasonText() const;
    // The stored justification shown again: the job it names, else the free text; a job
    // that is not there (an earlier release deleted it) stays chosen, marked "нет в
    // списке", its text kept.
    void showReason(const QString &reasonKey, const QString &reasonName);
    // The justifications offered: the free texts stored and the jobs.
    void listReasons();
    QString unlistedReasonText;

    // The written columns of the listed lines by their key, as stored when listed.
    QHash<QString, LoadedRow> listedLines;
};
