#pragma once
// The estimates dock ("Сметы"): the head of an estimate on the tab "Шапка" and its lines
// on the tab "Состав". The container hands the key of the estimate the head shows to
// the lines and moves the focus between the tabs; it stores nothing itself.
#include "recordlesspanel.h"

class PanelSmetaHead;
class PanelSmetaLines;
class QGridLayout;
class QTabWidget;

class PanelSmeta : public RecordlessPanel
{
    Q_OBJECT
public:
    PanelSmeta(QWidget *parent, QString SmetaKey);

    QString smetaKey; // the estimate handed to the lines
    QGridLayout *gridLayout = nullptr;
    QTabWidget *tabWidget = nullptr;
    PanelSmetaHead *pnlSmetaHead = nullptr;
    PanelSmetaLines *pnlSmetaLines = nullptr;

signals:
    void SmetaChanged(QString SmetaKey);

public slots:
    void ChangeSmetaKey(QString SmetaKey, bool ChangeFocus);
    void GoToLines();
    void InitPnlLines(QString SmetaKey);
    void operateTabChanged();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    // Refresh of the current tab.
    virtual void operateSelection();

public:
    // The head names what of the estimate shown (its head, its lines) holds input not saved.
    QString unsavedInputText() override;
    QString unsavedInputWords() override;

private:
    void enableLines();
    // Before the lines are keyed to `key`: true when the lines keep their rows as they stand
    // (the same estimate again, its lines holding input not saved).
    bool keepUnsavedLines(const QString &key);
    // Before the lines are repriced in the database: their unsaved input saved or dropped,
    // as the user answers; false when the user takes the save of the head back.
    bool settleLinesBeforeRepricing();
};
