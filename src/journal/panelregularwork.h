#pragma once
// The regular works (dock "Наряды для регулярных работ"): the work orders of a recurring
// job issued for a period of months in one step. The user picks the house, the firms,
// the call reason, service and expenditure item of the series, a job with its volume,
// the planned sum of the whole period and optionally the execution time; "Ok" makes one
// work order per month (RegularWorkOrders). The list below shows the orders that already
// exist for the house, attributes and period: that is the series, and "Ok" issues only
// the months it has no order of yet (each month checked under a lock), saying which
// months it issued when some were there before.
//
// The form, keyboard and search windows: panelregularwork.cpp; the list, its columns
// and the defaults: panelregularwork_list.cpp; the generation: panelregularwork_orders.cpp.
#include "qreferencepanel.h"

#include "regularworkperiod.h"

class PanelHierarchy;
class PanelPeriodEdit;
class QDoubleEdit;
class QPushButton;
struct RegularWorkSeries;

class PanelRegularWork : public QReferencePanel
{
    Q_OBJECT
public:
    PanelRegularWork(QWidget *parent, QString infoKey, bool mode);

    bool firstClearing = true;   // the first clearing fills the combos

    QLabel *lblPeriodStart = nullptr;
    PanelPeriodEdit *pnlPeriodStart = nullptr;
    QLabel *lblPeriodEnd = nullptr;
    PanelPeriodEdit *pnlPeriodEnd = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QLabel *lblUK = nullptr;
    QPopComboBox *cmbUK = nullptr;
    QLabel *lblServiceFirm = nullptr;
    QPopComboBox *cmbServiceFirm = nullptr;
    QLabel *lblCallReason = nullptr;
    QPopComboBox *cmbCallReason = nullptr;
    QLabel *lblService = nullptr;
    QPopComboBox *cmbService = nullptr;
    QLabel *lblExpenditure = nullptr;
    QPopComboBox *cmbExpenditure = nullptr;
    QLabel *lblJob = nullptr;
    PanelHierarchy *pnlJob = nullptr;
    QPushButton *pbContextSearchJob = nullptr;
    QLabel *lblVolume = nullptr;
    QDoubleEdit *edVolume = nullptr;
    QLabel *lblSumPlan = nullptr;
    QDoubleEdit *edSumPlan = nullptr;
    QLabel *lblExecutionTime = nullptr;
    QDoubleEdit *edExecutionTime = nullptr;

    // The record protocol: the panel keeps no record of its own.
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    void fillFields(QSqlQuery query) override;
    void loadRecord() override;
    // A listed order chosen is only shown: the form always holds a series still to issue, so
    // that what the user typed into it stays typed input whichever order the list shows.
    bool needUpdate() override;

public slots:
    void setFocusFromMain();
    void changeCriteria();
    void StartComboBox();
    void SetFirms();
    void setPeriodFromCurrentDate();
    void operateColumnsInfo();
    void ChangeOrder(int colNum);
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void pbContextSearchJob_clicked();
    void ContextJob(QString JobKey);
    // The sums of a listed order and their sort keys, written from the stored numbers.
    void setAmountTexts(int row, QSqlQuery qry);
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSaving() override;
    // Listed orders are never deleted or copied here: both do nothing.
    void operateDeletion() override;
    void operateCopying() override;

    void NextOrder(QString Year, QString Month, QString SumForMonth, QString JobKey);
    QString GetKoefValue(bool Plan, QString KoefType, QString OrderDate);
    QString GetPriceValue(QString SumFull, QString TempBy, QString koefOther, QString koefInsurance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createInputs();
    void arrangeInputs();
    void connectInputs();
    // Links of the inputs that re-fill the list: the period pickers and the job picker,
    // with `combos` also the six combos.
    void connectCriteria(bool on, bool combos);
    // The combos of the management company and of the service firm as wide as their
    // longest names (a quarter of the desktop at the most, where a longer one shows its
    // beginning); set again as they are laid out, since the style gives every combo its
    // own least width whenever it polishes one. Where the panel then needs more width than
    // the desktop has, the service firm moves to a row of its own below the others and
    // the management company takes the rest of its row.
    void keepFirmNamesWhole();
    void placeServiceFirmBelow();
    bool serviceFirmBelow = false;

    // The period of the pickers; false, with the message shown and the focus on the
    // field, when a year has not four digits, a month is missing or the end lies before
    // the start.
    bool readPeriod(RegularWorkPeriod *period);
    bool refusePeriod(QWidget *field, const QString &text);
    bool refuseJobGroup(const QString &jobKey);
    // The volume, the planned sum and a typed execution time above zero; else a message
    // naming the field and its range, and the focus on it.
    bool acceptedFigures();
    // A ":" typed into the execution time: refused with a message.
    bool refusesClockTime(QEvent *event);
    RegularWorkSeries series() const;

public:
    // The months a run could not issue, under each reason (a sentence), in the order the
    // reasons were met.
    using FailedMonths = QList<QPair<QString, QStringList>>;
    // What a run tells the user, once: the months it issued (a list of "март 2013"), when
    // some months were issued before or some failed; the months that failed with their
    // reasons and what to do; the months issued before with the orders that hold them
    // ("март 2013 (№ 51 от 01.03.2013)"); that nothing was left to issue; nothing after a
    // whole series issued at once.
    // A list longer than `shownMonths` names its count and its first months only, so that
    // the message fits a laptop's screen; issuedDetails then lists every month in full, for
    // the message's scrolling details.
    static QString issuedText(const QStringList &issuedMonths, const QStringList &earlierMonths,
                              const FailedMonths &failedMonths);
    static QString issuedDetails(const QStringList &issuedMonths, const QStringList &earlierMonths,
                                 const FailedMonths &failedMonths);
    static constexpr int shownMonths = 6;
};
