#pragma once
// What the constant and the management expense panels of a work plan share: the list of
// the plan's lines of one kind, the inputs of an expenditure item, its months, total and
// tariff, the sums of the list, the jobs window of a line and the request for a line's
// work order. The kinds differ in their table's further column (a call reason or a
// percent), their captions and the signals through which they report.
//
// A line's tariff is total / (area x months), shown in the inputs when the months or the
// total are edited; with "Ok" it is stored at the house's area as it is then. A line with
// jobs costs what its jobs cost: its total is not typed, and the jobs window stores the
// line's total and tariff and the plan's tariff with the jobs (PlanTariffs), after which
// the list and the inputs show them as stored. Every save and deletion of a line brings
// the plan's figures along in its transaction; a save writes, and expects as loaded, only
// what the user could change (PlanExpenses::isTypedColumn).
#include "guardedwrite.h"
#include "qreferencepanel.h"

class QDivider;
class QDoubleEdit;
class QLabel;
class QPopComboBoxWithRefDialog;
class QPushButton;
class QSelLineEdit;

class PlanExpensePanel : public QReferencePanel
{
    Q_OBJECT
public:
    // Columns of the list shared by both kinds.
    enum ListColumn { NameColumn = 0, KeyColumn = 1, MonthsColumn = 2, TotalColumn = 3, TariffColumn = 4,
                      OrderColumn = 6 };

    PlanExpensePanel(QWidget *parent, const QString &planKey, bool notifySaved, const QString &kind);

    QString PlanKey;  // the plan whose lines are shown
    QString Area;     // the house's total area ("," or "."); empty when unknown

    QLabel *lblSum = nullptr;
    QDivider *divider = nullptr;
    QLabel *lblExpenditure = nullptr;
    QPopComboBoxWithRefDialog *cmbExpenditure = nullptr;
    QLabel *lblMonths = nullptr;
    QSelLineEdit *edMonths = nullptr;
    QLabel *lblTotalSum = nullptr;
    QDoubleEdit *edTotalSum = nullptr;
    QLabel *lblTariffSum = nullptr;
    QDoubleEdit *edTariffSum = nullptr;
    QPushButton *pbGoOrder = nullptr;

    const QString kind;  // "const" or "manage"

    QString deleteQuery() override;
    void beforeInsert() override;
    QList<RecordReference> savedReferences() override;
    bool beforeDelete() override;
    // A line is written only while its plan is there and, when it is updated, while it is
    // as it was loaded.
    bool beforeSave() override;
    bool writeRecord() override;
    // The plan's figures follow the line saved or deleted, in the same transaction.
    bool postSave() override;
    bool afterDelete() override;
    // A typed total of zero or more, the months above zero.
    bool checkInputExtra() override;
    // A line with jobs shows their total, which is not typed.
    void afterClear() override;
    // A refused save shows the list as stored, the form keeping what was typed.
    bool saveRecord() override;

    // The list (and the sums) as stored now, the line shown kept with what the user typed
    // in it; a line that is gone from the list is shown no longer, unless the user typed in
    // it: the input stays, and "Ok" tells that the line was deleted. A tariff of months or a
    // total the user typed is figured at the area the panel holds now; the tariff of a line
    // shown as stored stays as stored.
    void showStoredList();
    // The list and the line `code` read anew (what was typed in it is dropped); without
    // it in the list the form starts clean.
    void readStoredAnew(const QString &code);

public slots:
    void populate();
    void GetSum(bool need_tariff_change);
    void GetSum();
    void pbGoOrder_clicked();
    void TabDblClicked();
    void GetSumJobLine();
    void recalcTariff();
    void operateDeletion() override;
    // "Скопировать": the line chosen, as the form shows it, saved as a new line of the plan
    // with its jobs and their resources (a line's cost is its jobs'), in one transaction;
    // the copy is then shown and the sums follow.
    void operateCopying() override;
    // Reading the tab anew empties a new line (readStoredAnew): what is typed in one is at
    // stake as an edit is, and so is a line another user deleted, or whose list could not be
    // read, kept on the screen with what was typed in it (the list no longer holds it).
    bool editsUnsaved() override;
    // Alt+R, "Обновить" (QAbstractBasePanel): after the question when the form holds what
    // was typed, readStoredAnew.
    QString showStoredAnew() override;

protected:
    QString table() const;
    QString keyColumn() const;
    QString cellText(int row, int column) const;
    // "<key column> = <the chosen line>".
    QString lineCondition() const;

    // The line whose jobs window is open.
    QString jobsLine;
    // The stored line whose copy is being saved (empty when no copy is).
    QString copiedLine;
    // The line the form shows with typed input, which another user deleted meanwhile (its
    // name as the list showed it); empty otherwise.
    QString goneLine;
    QString goneLineName;
    // The line the form shows with typed input, whose list could not be read anew (its
    // name as the list showed it); empty otherwise.
    QString unreadLineName;

    // After the list was read anew, `shown` the line the form showed (named `name`): false
    // when the read failed (the list told it). The form then lets go of the line: what was
    // typed stays on the screen and "Ok" refuses it, since without the line's row it would
    // be saved as a new line; a form without typed input is emptied.
    bool listReadAgain(const QString &shown, const QString &name);

    // The columns a save of a line writes: the plan key and the kind's five columns in
    // the order of their values.
    const QStringList lineColumns;
    // The chosen line as loaded (fillFields of the kind loads it).
    LoadedRecord record;
    // The chosen line's total is its jobs' (not typed): read with the line.
    bool costOfJobs = false;

    // The guarded UPDATE of the chosen line with `values` (SQL literals in the order of
    // lineColumns): it writes and expects as loaded only what the user could change.
    QString lineUpdate(const QStringList &values) const;

    // Whether the form holds what the user typed and has not saved (a line shown or a new one).
    bool formTyped();
    // The kind's own input (a call reason or a percent).
    QWidget *ownInput = nullptr;

    // The inputs, created by the derived panel in the order its required-field check
    // meets them.
    void createExpenditureInput();
    void createTariffInput();
    void createTotalInput();
    void createMonthsInput();
    // Grid places of the shared inputs and of the kind's own input in columns 8 and 9,
    // the list's columns, the first fill, the order button and the shared connections.
    void finishForm(QLabel *ownLabel, QWidget *ownInput, const QStringList &titles, const QList<int> &widths);

    // "... = %1 руб. ... = %2 руб." with the tariff sum and the total sum.
    virtual QString sumCaption() const = 0;
    virtual void sendSums(const QString &total, const QString &tariff, bool needTariffChange) = 0;
    virtual void sendOrder(const QString &lineKey, const QString &orderKey) = 0;
};
