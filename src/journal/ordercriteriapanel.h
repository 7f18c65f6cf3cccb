#pragma once
// The criteria that the order journal and the acts summary share above their tables: a
// range of accounting months, a house (with a search by name), a call reason and a job
// of the jobs directory (with a search by name). The derived report panel places them in
// its filter grid with its own inputs, and empties its table whenever one changes.
#include "qsummaritypanel.h"

#include <QString>

class PanelHierarchy;
class PanelPeriodEdit;
class QLabel;
class QPopComboBox;
class QPushButton;
class ReportColumnLayout;
class VisibleRowsFitter;

class OrderCriteriaPanel : public QSummarityPanel
{
    Q_OBJECT
public:
    explicit OrderCriteriaPanel(QWidget *parent);

    QLabel *lblStartPeriod = nullptr;
    PanelPeriodEdit *pnlStartPeriod = nullptr;
    QLabel *lblEndPeriod = nullptr;
    PanelPeriodEdit *pnlEndPeriod = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QLabel *lblCallReason = nullptr;
    QPopComboBox *cmbCallReason = nullptr;
    QLabel *lblJobs = nullptr;
    PanelHierarchy *pnlJobs = nullptr;
    QPushButton *pbContextSearchJob = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    VisibleRowsFitter *rowsFitter = nullptr;
    // The columns over the table's room, names and statuses with their words whole.
    ReportColumnLayout *columnLayout = nullptr;
    // Running number of the last line row put into the table in the current load.
    int rowNumber = 0;

    // The start period is not after the end period (year and two-digit month compared);
    // otherwise a warning, and the print stays disabled.
    bool periodsInOrder();
    // The conditions of the two period edits on the orders ZVO.
    QString periodCondition() const;
    // Both periods back to the accounting period and no job chosen.
    void resetPeriodsAndJob();
    // The table and its totals row without rows.
    void emptyTable();
    // Fills the table from the statement, widens the columns of wrapped texts to their
    // words and sizes the rows in view to their contents; false when the statement failed
    // (the error has been shown).
    bool populate(const QString &statement);
    // A right-aligned, vertically centred caption of the filter grid.
    QLabel *criteriaLabel(const QString &text);
    // The print-like buttons that a criterion change disables; pbPrint by default.
    virtual QList<QPushButton *> outputButtons() const;

public slots:
    // Loads when the required inputs are filled; "Ok" stays enabled meanwhile.
    void operateLoading() override;
    void SetFocusFromMain();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void pbContextSearchJob_clicked();
    void ContextJob(QString JobKey);
    // A criterion changed: the table and its totals row are emptied, and nothing can be
    // printed before the next load.
    virtual void changeCriteria();

    // The statement of a load ran: its rows follow.
    void beforeStartPopulateCycle(QSqlQuery query) override;
    // Both reports are filled from queries only.
    void finishTotal(int level, QString key) override;
    void needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator position) override;
    void getData(QMap<QList<QVariant>, QStringList>::iterator position) override;
    void startTotal(int level, QMap<QList<QVariant>, QStringList>::iterator position) override;

protected:
    // A year emptied (no bound) is a criterion changed as well, once the field is left or
    // confirmed: the period edit reports only a year of digits.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Builds the shared inputs (not yet placed) and connects their change signals to
    // changeCriteria (the house combo's is left to the derived panel).
    void createCriteriaWidgets();
    // A list combo of the filter grid with an empty choice, named, showing 30 items.
    QPopComboBox *criteriaCombo(const QString &objectName);
    // A bold "Поиск" button that Enter moves past.
    QPushButton *searchButton(const QString &objectName);
    // Fills the lists of houses and of single call reasons.
    void fillCriteriaLists();

private:
    // Both periods as one text ("start-end"), to tell whether the rows shown were read for them.
    QString periodsText() const;

    bool statementRan = false;
    // periodsText() of the rows shown, as the last load read them.
    QString shownPeriods;
};
