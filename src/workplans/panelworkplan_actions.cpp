// The buttons of the work-plan head and the double click on its list: a work order for
// the whole plan, the context search of houses, the printing and the copy of the plan; the
// plan's tariff that its expense lines make, and the head shown as stored now.
#include "panelworkplan.h"

#include "appglobals.h"
#include "busycursor.h"
#include "calendardays.h"
#include "connectionrecovery.h"
#include "database.h"
#include "decimalfields.h"
#include "housesearch.h"
#include "planexpenses.h"
#include "plantariffs.h"
#include "panelperiodedit.h"
#include "printoptions.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "refbooklist.h"
#include "reportdispatcher.h"
#include "windowmessage.h"
#include "workplanprint.h"
#include "textlimits.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlQuery>

void PanelWorkPlan::pbGoOrder_clicked()
{
    emit GoToOrder(PlanKey, QString(), QString(), QString());
}

void PanelWorkPlan::TabDblClicked()
{
    const QModelIndex current = tblReference->currentIndex();
    if (!current.isValid())
        return;
    const QString key = current.sibling(current.row(), 1).data(Qt::DisplayRole).toString();
    if (!key.isEmpty())
        emit PlanKeyChanged(PlanKey, true);
}

void PanelWorkPlan::pbContextSearchAddress_clicked()
{
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

void PanelWorkPlan::ContextAddress(QString AddressKey)
{
    cmbHouse->chooseAsUser(AddressKey);
}

void PanelWorkPlan::pbPrint_clicked()
{
    // The plan the form shows is printed: without one nothing is asked of the user.
    if (PlanKey.isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не выбран план работ"), QMessageBox::Ok);
        return;
    }
    PrintOptions options;
    if (getPrintOptions(this, tr("План работ"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0, &options) != 1)
        return;
    const QString file = whileBusy([&] { return printWorkPlan(PlanKey, !(options.options & OptionNoPageBreaks)); });
    if (!file.isEmpty())
        printReportFile(file, &options);
}

void PanelWorkPlan::operateCopying()
{
    const QString original = cmbList->currentCode();
    if (original.isEmpty()) {
        WindowMessage::information(this, tr("Копирование плана работ"),
                                   tr("Выберите в списке план работ, который нужно скопировать."), QMessageBox::Ok);
        return;
    }
    if (!SheetKey.isEmpty()) {
        WindowMessage::information(this, tr("Копирование плана работ"),
                                   tr("Окно показывает план работ ведомости осмотра. Скопируйте план в окне «Планы "
                                      "работ», открытом из меню «Операции»."),
                                   QMessageBox::Ok);
        return;
    }
    // The copy is shown once saved: what is typed in the tabs that follow the head (the
    // lines of the plan copied) would go with the plan left, so it goes only after a question.
    // What is typed in the head itself is copied.
    if (compositionTyped()
        && !confirmed(tr("Изменения во вкладке «Состав» %1 не сохранены. Скопировать план работ и отказаться от "
                         "них?")
                          .arg(shownPlanName())))
        return;
    const QString number = edNumber->text();
    const QString sheet = cmbSheet->currentCode();
    const QString keptSheet = storedSheet;
    // The form is saved as a new plan: the list lets go of the plan copied.
    RefBookList::reselect(this, QString());
    tblReference->clearSelection();
    storedSheet.clear();
    showSheet(QString());
    const QDate date = QDate::fromString(edDate->edDate->text(), QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        edNumber->setText(planNumbers.propose(date));
    operateSaving();
    const QString shown = cmbList->currentCode();
    if (!shown.isEmpty() && shown != original)
        return;
    // Not saved: the plan copied is shown as before, with what was typed in it.
    edNumber->setText(number);
    planNumbers.forget();
    storedSheet = keptSheet;
    showSheet(sheet);
    RefBookList::reselect(this, original);
    tblReference->selectRow(cmbList->currentIndex());
    PlanKey = original;
}

bool PanelWorkPlan::compositionTyped()
{
    QAbstractBasePanel *whole = outermostPanel();
    if (whole == this)
        return false;
    // The panels of the window other than the head.
    for (QAbstractBasePanel *part : whole->findChildren<QAbstractBasePanel *>()) {
        if (part != this && !isAncestorOf(part) && partsHoldInput(part, true))
            return true;
    }
    return false;
}

bool PanelWorkPlan::postSave()
{
    return PlanTariffs::bringAlong(this, recordCode, &refusal) == PlanTariffs::Outcome::Done;
}

QString PanelWorkPlan::shownPlanName() const
{
    if (formRecordCode().isEmpty())
        return QString();
    return tr("плана работ №%1 от %2").arg(currentListText(3), currentListText(2));
}

QString PanelWorkPlan::anotherRecordQuestion() const
{
    const QString plan = shownPlanName();
    return plan.isEmpty() ? tr("Новый план работ не сохранен. Показать другой план работ и отказаться от него?")
                          : tr("Изменения %1 не сохранены. Показать другой план работ и отказаться от них?").arg(plan);
}

bool PanelWorkPlan::showStoredFigures()
{
    const QString shown = cmbList->currentCode();
    QSqlQuery stored(mainDatabase);
    if (!shown.isEmpty()) {
        // A database found busy stops the reads that would follow in the same turn.
        if (!execRead(stored, QStringLiteral("SELECT tariff_sum FROM %1zv_work_plans WHERE plan_key = %2")
                                  .arg(tablePrefix, PlanExpenses::keyLiteral(shown))))
            return false;
        // Another user deleted the plan: the form stays as it is, and its save or deletion
        // tells so.
        if (!stored.next())
            return true;
    }
    RefBookList::refillKeepingRecord(this);
    if (tblReference->readFailed())
        return false;
    if (!shown.isEmpty())
        DecimalFields::putValue(edTariffSum, variantText(stored.value(0)));
    return true;
}

void PanelWorkPlan::readStoredAnew()
{
    if (!SheetKey.isEmpty()) {
        populate();
        initFromInspectionSheet();
        return;
    }
    // Known by its key, also while the list, not read, holds no row of it.
    const QString shown = shownFormCode();
    RefBookList::refillKeepingRecord(this);
    if (shown.isEmpty())
        return;
    if (cmbList->currentCode() == shown) {
        loadRecord();
        return;
    }
    // The list could not be read: nothing is known to have become of the plan, which stays
    // shown as the record it is.
    if (listUnread())
        return;
    // Another user deleted the plan: a new plan of the period is prepared, with what a new
    // plan is proposed (the period's date and number, the management company).
    operateSelection(-1);
    SetPlanDateAndNumber(defaultDocumentDate(periodEdit->edYear->text(), periodEdit->cmbMonth->currentCode()));
    SetUK();
    takeInputsAsShown();
}

QString PanelWorkPlan::showStoredAnew()
{
    readStoredAnew();
    return shownRecordGoneText();
}
