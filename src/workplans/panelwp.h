#pragma once
// The work area "Планы работ": tab "Шапка" with the plan head and tab "Состав" with the
// tariff summary of the same plan. It follows the plan of the head, refreshes the head's
// list when the summary writes a new tariff, and binds the head to the inspection sheet
// the main window gives it. "Состав" is enabled only while a plan is current.
//
// Both tabs show the figures as stored now: when the window is active again or shown,
// after a house's area was stored elsewhere in the program (while the window's reads do not
// fail: mayReadUnasked), and after a refused save, keeping what the user typed; Alt+R (or
// "Обновить") reads both tabs anew, after a question when something typed would be lost.
#include "recordlesspanel.h"

#include <QString>

class PanelCalculTariffs;
class PanelWorkPlan;
class QGridLayout;
class QTabWidget;

class PanelWP : public RecordlessPanel
{
    Q_OBJECT
public:
    PanelWP(QWidget *parent, QString SheetKey);
    ~PanelWP() override;

    QString SheetKey;
    QTabWidget *tabWidget = nullptr;
    PanelWorkPlan *pnlWorkPlan = nullptr;
    PanelCalculTariffs *pnlCalculTariffs = nullptr;


    bool eventFilter(QObject *watched, QEvent *event) override;

    // Before the inspection sheets' window shows the sheet `SheetKey`, which this window then
    // follows: true when nothing typed in the head or in "Состав" would go, or when the user,
    // asked in the words of the plan ("Нет" preselected), agrees to drop it; the sheet then
    // announced is followed without asking again.
    Q_INVOKABLE bool mayFollowSheet(const QString &SheetKey);
    // For one question of the inspection sheets' window over its own input and this one's:
    // what following the sheet `SheetKey` would drop ("изменения плана работ №1 от
    // 01.12.2026", "новый план работ"), empty when nothing typed would go; and, the user
    // having agreed there, the sheet then announced is followed without asking again.
    Q_INVOKABLE QString inputLostFollowing(const QString &SheetKey);
    Q_INVOKABLE void agreeToFollow(const QString &SheetKey);
    // The plan shown: "изменения плана работ №1 от 01.12.2026", "новый план работ".
    QString unsavedInputWords() override;
    // The questions of the window's roads name the plan shown ("Изменения плана работ №1 от
    // 01.12.2026 не сохранены"); a new one is asked about in the window's words.
    QString unsavedInputText() override;

protected:
    bool event(QEvent *event) override;
    // Names the plan shown and, while a sheet is to be followed, that sheet.
    QString anotherRecordQuestion() const override;

public slots:
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    virtual void operateSelection();
    void ChangeSheetPlanKey(QString PlanKey, bool NeedFocusChange);
    void ChangeSheetPlanKeyFromMain(QString SheetKey);
    void ChangeSheetPlanKeyFromMain();
    void GoToLines();
    void operateTabChanged();
    void from_tariff_changed();
    // Both tabs show the figures as stored now, keeping what the user typed: false when a
    // read failed (nothing more is read then).
    bool followStored();
    // The same at no action of the user's, unless the window's reads fail (mayReadUnasked).
    void followStoredUnasked();

private:
    bool followPending = false;
    // The sheet the user agreed to follow before its window announced it (null: none); the
    // sheet named by the question being asked ("№7 от 10.12.2026"; "-" for none).
    QString agreedSheet;
    QString followedSheetName;
    bool followedSheetAsked = false;
    // Asks about following the sheet `key`.
    bool askToFollow(const QString &key);
    // followStoredUnasked once control is back in the event loop (a write of this window may
    // be in its transaction while a message it shows makes the window active again).
    void followStoredLater();

    void createWidgets();
    // "Состав" is enabled exactly while the head's list has a current plan.
    void enableLinesByList();

    QGridLayout *grid = nullptr;
};
