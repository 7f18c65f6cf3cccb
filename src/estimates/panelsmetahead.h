#pragma once
// The tab "Шапка" of the estimates dock: the estimates of a period (and of a house) in
// a list above the editor of one estimate's head (date, number, house, note), the
// house search and the print of the estimate. The estimate it shows is announced by
// SmetaKeyChanged, which the dock hands on to the lines.
#include "documentnumberguard.h"
#include "listcriteria.h"
#include "qreferencepanel.h"

#include <QDate>

#include <functional>

class PanelPeriodEdit;
class QDateLineEditWithCalendar;
class QDivider;
class QPlainTextEdit;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;

class PanelSmetaHead : public QReferencePanel
{
    Q_OBJECT
public:
    PanelSmetaHead(QWidget *parent, QString code, bool notify);

    QString smetaKey;          // the estimate in the form (its new key while it is saved)
    bool firstClearing = true; // the first clearing fills the house list

    QLabel *lblPeriod = nullptr;
    PanelPeriodEdit *pnlPeriod = nullptr;
    QDivider *divider = nullptr;
    QLabel *lblSmetaDate = nullptr;
    QDateLineEditWithCalendar *edSmetaDate = nullptr;
    QLabel *lblSmetaNumber = nullptr;
    QSelLineEdit *edSmetaNumber = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QPushButton *pbPrint = nullptr;

    // Set by the dock: the estimate whose lines on the tab "Состав" hold input not yet
    // saved, as its list names it; empty when none does.
    std::function<QString()> unsavedLinesEstimate;
    // Set by the dock: before the lines of the shown estimate are repriced in the database,
    // what the lines tab holds unsaved of them is saved or dropped, as the user answers;
    // false when the user takes the save back.
    std::function<bool()> settleLinesBeforeRepricing;
    // Before another house or period is chosen for the list: whether what the estimate shown
    // and its lines on "Состав" hold may go (asked); false puts the criteria back as the list
    // has them.
    bool criteriaMayChange();
    // The estimate shown as stored now, its list row too, unless the user typed into the
    // head: after the lines tab read the estimate anew under what the user typed there.
    void showStoredHead();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool beforeSave() override;
    QList<RecordReference> savedReferences() override;
    bool beforeDelete() override;
    // What of the estimate shown holds input not saved, named: its head, its lines on
    // "Состав", or both ("Изменения сметы №1 от 05.12.2026 … не сохранены"); empty for a
    // new estimate.
    QString unsavedInputText() override;
    // The same in words that follow the window's name ("изменения сметы №1 от 05.12.2026").
    QString unsavedInputWords() override;
    // The question before another estimate is shown names the estimate and its lines.
    QString anotherRecordQuestion() const override;
    // A copy is a new estimate of the same date: it takes the next number of the date.
    void afterCopy() override;
    // An estimate another user deleted or moved out of the list is told as an estimate.
    QString shownRecordFateText(bool deleted) const override;
    // Alt+R: an estimate another user deleted or moved out of the list leaves the form a new
    // estimate (its date and number proposed) and the lines without an estimate.
    QString showStoredAnew() override;
    // Inside the save's transaction: the lines brought to the estimate's new index when
    // the user chose so.
    bool postSave() override;
    using QReferencePanel::operateSelection;

signals:
    void SmetaKeyChanged(QString SmetaKey, bool FocusNeedChange);

public slots:
    // Another estimate chosen in the list by the user: asked first when the head or the lines
    // on "Состав" hold input not saved, before anything moves; "Нет" keeps the list, the
    // head and the lines on the estimate shown.
    void operateSelection(int index) override;
    void TabDblClicked();
    void changeCriteria();
    void operateColumnInfo();
    void StartComboBox();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void SetSmetaDateAndNumber(QDate SetFromDate);
    void SetSmetaDateAndNumber();
    void pbPrint_clicked();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSaving() override;
    // The question names the estimate the list shows, which goes with its lines.
    void operateDeletion() override;

private:
    // The estimate shown names a house that is gone (deleted by another user or by an
    // earlier release): a house chosen while it is shown is the one it is to have, not a
    // filter of the list, so that it can be mended.
    bool shownHouseGone = false;
    bool mendsGoneHouse() const;
    // The house as the form names it, marked when it is gone.
    QString shownHouseName() const;
    // The house and the period the list shows the estimates of, as the user chose them: the
    // fields hold the estimate shown's own once one is loaded.
    ListCriteria listCriteria;
    // Before the stored estimate is printed: true when nothing unsaved would be left out
    // of the print, or the user agrees to print without it.
    bool mayPrintStored();
    // Before a shown estimate with lines is saved with a date or house of another price
    // index: the user chooses whether its lines follow the new index (repriceOnSave) or
    // stay at the former one; false when the user takes the save back.
    bool chooseLinesIndex(const QString &key);
    bool repriceOnSave = false;
    // What the question before the save found, checked again inside the save's transaction.
    struct IndexExpected
    {
        bool checked = false;  // an estimate shown: its index was looked at
        bool asked = false;    // the user was asked whether its lines follow the new index
        QString recorded;      // the index the estimate recorded (empty: none)
        QString former;        // the index its lines are priced at
        QString next;          // the index its date and house give once saved
    };
    IndexExpected indexExpected;
    // The number proposed to a new estimate and its check inside the save.
    DocumentNumberGuard smetaNumbers{QStringLiteral("zv_Smeta"), QStringLiteral("Smeta_key"), QStringLiteral("Smeta_date"),
                                     QStringLiteral("Smeta_number")};
    void buildForm();
    QLabel *caption(const QString &text, bool bold);
    QString dateForDatabase() const;
    QString numberText() const;
    // The values of the head in the order of the UPDATE and INSERT texts.
    QString recordValues() const;
    void connectCriteria();
    void disconnectCriteria();
};
