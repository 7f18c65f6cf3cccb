/*
 * Shows a work plan's head, its costs and tariffs by kind, and a notice with a button when the
 * stored tariffs no longer match the figures they come from. readHead fills the captions and
 * houseArea, which the expense tabs are then given. showWhetherUpToDate sets the notice and
 * remembers the stored figures in shownFigures; when the window becomes active again, a queued
 * look compares them with the database and reloads only on a difference. EditInfo takes one kind's
 * new figures and renews the totals, and bringAlong refigures the tariffs in a transaction.
 */
#include "panelcalcultariffs.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "keyfilter.h"
#include "maintransaction.h"
#include "panelkeys.h"
#include "panelworkplanconstexps.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "planexpenses.h"
#include "plantariffs.h"
#include "shownnumbers.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

// PlanKey is set in the initializer list because createWidgets already reads the plan through
// initInfo. The key filter goes in after the widgets exist.
PanelCalculTariffs::PanelCalculTariffs(QWidget *parent, QString PlanKey)
    : RecordlessPanel(parent, DeferredInit)
    , PlanKey(PlanKey)
{
    hideOkRow();
    setObjectName(QStringLiteral("PanelCalculTariffs"));
    createWidgets();
    installFilterRecursive(this, this);
    createActions();
}

PanelCalculTariffs::~PanelCalculTariffs() = default;

namespace {

// A figure's groups of thousands joined by no-break spaces: a caption that wraps never
// breaks the figure.
QString unbroken(QString text)
{
    // The bounds leave out the first and last characters, which lack a neighbour on one side. In
    // "1 234 567" the spaces at 1 and 5 are replaced; a space between a digit and a letter stays,
    // so the caption can still break there.
    for (int i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(' ') && text.at(i - 1).isDigit() && text.at(i + 1).isDigit())
            text[i] = QChar(0x00A0);
    }
    return text;
}

} // namespace

QLabel *PanelCalculTariffs::newLabel(const QString &name, const QString &text, bool bold)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // On a narrow screen a long name or a large figure goes onto a second line rather than
    // widen the window past the screen.
    label->setWordWrap(true);
    if (bold) {
        QFont boldFont = label->font();
        boldFont.setWeight(75);
        label->setFont(boldFont);
    }
    return label;
}

void PanelCalculTariffs::createWidgets()
{
    grid = new QGridLayout();
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    mainVLayout->insertLayout(0, grid);

    lblHouse = newLabel(QStringLiteral("lblHouse"), tr("Дом:"), false);
    lblCosts = newLabel(QStringLiteral("lblCosts"), tr("Затраты:"), true);
    lblTariffs = newLabel(QStringLiteral("lblTariffs"), tr("Тарифы:"), true);
    lblFirm = newLabel(QStringLiteral("lblFirm"), tr("Управляющая компания:"), false);
    lblConstCost = newLabel(QStringLiteral("lblConstCost"), tr("- постоянные:    "), false);
    lblConstTariff = newLabel(QStringLiteral("lblConstTariff"), tr("- постоянные:    "), false);
    lblPlan = newLabel(QStringLiteral("lblPlan"), tr("План работ:"), false);
    lblDefectCost = newLabel(QStringLiteral("lblDefectCost"), tr("- по дефектам:  "), false);
    lblDefectTariff = newLabel(QStringLiteral("lblDefectTariff"), tr("- по дефектам:  "), false);
    lblSheet = newLabel(QStringLiteral("lblSheet"), tr("Ведомость осмотра:"), false);
    lblManageCost = newLabel(QStringLiteral("lblManageCost"), tr("- на управление:"), false);
    lblManageTariff = newLabel(QStringLiteral("lblManageTariff"), tr("- на управление:"), false);
    const QList<QList<QLabel *>> rows{{lblHouse, lblCosts, lblTariffs},
                                      {lblFirm, lblConstCost, lblConstTariff},
                                      {lblPlan, lblDefectCost, lblDefectTariff},
                                      {lblSheet, lblManageCost, lblManageTariff}};
    // Rows start at 1 because row 0 belongs to the notice and its button; the tabs follow in row
    // 5.
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 3; ++column)
            grid->addWidget(rows.at(row).at(column), row + 1, column);
    }

    lblOutOfDate = new QLabel(this);
    lblOutOfDate->setObjectName(QStringLiteral("lblOutOfDate"));
    lblOutOfDate->setWordWrap(true);
    lblOutOfDate->setStyleSheet(QStringLiteral("QLabel { color : #b00000; }"));
    lblOutOfDate->setText(tr("Записанные тарифы плана не соответствуют площади дома и суммам работ строк затрат. "
                             "Они будут пересчитаны при сохранении строки затрат или кнопкой «Пересчитать тарифы»."));
    lblOutOfDate->hide();
    grid->addWidget(lblOutOfDate, 0, 0, 1, 2);
    pbBringAlong = new QPushButton(tr("Пересчитать тарифы"), this);
    pbBringAlong->setObjectName(QStringLiteral("pbBringAlong"));
    pbBringAlong->setAutoDefault(false);
    pbBringAlong->hide();
    grid->addWidget(pbBringAlong, 0, 2, Qt::AlignLeft);
    connect(pbBringAlong, SIGNAL(clicked()), this, SLOT(bringAlong()));

    tabExps = new QTabWidget(this);
    tabExps->setObjectName(QStringLiteral("tabExps"));
    tabExps->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(tabExps, 5, 0, 1, 3);
    createExpenseTabs();
    initInfo();
    // Connected last, so that a currentChanged emitted while the tabs are being made does not run
    // operateTabChanged on a half-built panel.
    connect(tabExps, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
}

// ---- the plan's head --------------------------------------------------------------------

void PanelCalculTariffs::initInfo()
{
    readHead();
    handOnPlan();
    showWhetherUpToDate();
}

// Returns whether the query ran, not whether the plan was found: a key without a row resets the
// captions and still gives true. A failed read resets them too and gives false.
bool PanelCalculTariffs::readHead()
{
    QSqlQuery query(mainDatabase);
    // This arg call with several texts fills its markers in one pass, so a "%1" inside a value is
    // not replaced again. For the same reason a marker inside one of the arguments would stay
    // unfilled.
    const QString statement =
        QStringLiteral("SELECT '№' || WP.plan_number || ' от ' || %2, %4, %5, %6, "
                       "WP.house_code FROM %3zv_work_plans WP LEFT JOIN %3houses H ON H.house_code = WP.house_code "
                       "LEFT JOIN %3firms F ON F.firm_code = WP.firm_code "
                       "LEFT JOIN %3zv_inspection_sheets ZVIS ON ZVIS.sheet_key = WP.sheet_key "
                       "WHERE WP.plan_key = %1")
            .arg(sqlValue(PlanKey), sqlDateText(QStringLiteral("WP.plan_date")), tablePrefix,
                 // A plan whose house, firm or sheet is gone is read all the same, what is
                 // gone marked.
                 UnlistedReference::shownHouseName(QStringLiteral("WP.house_code")),
                 UnlistedReference::shownName(QStringLiteral("F.firm_name"), QStringLiteral("WP.firm_code"),
                                              QStringLiteral("F.firm_code")),
                 UnlistedReference::shownName(QStringLiteral("case when WP.sheet_key IS NULL then '' else '№' || "
                                                             "ZVIS.sheet_number || ' от ' || ")
                                                  + sqlDateText(QStringLiteral("ZVIS.sheet_date")) + QStringLiteral(" end"),
                                              QStringLiteral("WP.sheet_key"), QStringLiteral("ZVIS.sheet_key")));
    // Cleared first, so that a failed read or a missing plan does not leave the previous house's
    // area behind.
    houseArea.clear();
    // A database found busy stops the reads that would follow in the same turn.
    const bool read = execRead(query, statement);
    if (read && query.next()) {
        // The area the plan's tariffs are figured at (PlanTariffs), as the user reads it.
        const QString area = PlanTariffs::houseArea(variantText(query.value(4)));
        // houseArea carries a decimal comma for the tabs, "54.5" becoming "54,5", while the
        // caption below formats the untouched text with the point.
        houseArea = QString(area).replace(QLatin1Char('.'), QLatin1Char(','));
        lblPlan->setText(tr("План работ %1").arg(variantText(query.value(0))));
        lblHouse->setText(tr("Дом: %1, общая площадь %2 кв.м")
                              .arg(variantText(query.value(1)), area.isEmpty() ? area : unbroken(shownNumber(area, 2, true))));
        lblFirm->setText(tr("Управляющая компания: %1").arg(variantText(query.value(2))));
        lblSheet->setText(tr("Ведомость осмотра %1").arg(variantText(query.value(3))));
    } else {
        lblPlan->setText(tr("План работ:"));
        lblHouse->setText(tr("Дом: "));
        lblFirm->setText(tr("Управляющая компания: "));
        lblSheet->setText(tr("Ведомость осмотра: "));
    }
    return read;
}

PlanTariffs::Figures PanelCalculTariffs::figuresAsStored(bool *failed) const
{
    // Read only to tell whether the notice shows: a failed read leaves it hidden and tells
    // nothing, since the plan's head and its tabs read the same tables and tell their
    // failures themselves (once).
    QString failure;
    // Named so that it lives until figure() has returned; a bare temporary would be gone before
    // the read it is meant to cover.
    const PlanTariffs::OnConnection quiet(mainDatabase, &failure);
    bool notRead = false;
    const PlanTariffs::Figures figures = PlanTariffs::figure(PlanKey, &notRead);
    if (failed)
        *failed = notRead || !failure.isEmpty();
    return figures;
}

QString PanelCalculTariffs::showWhetherUpToDate()
{
    // A plan not found counts as up to date here, so notice and button stay hidden. shownFigures
    // is what followStoredFigures later compares against, and the returned stored tariff is what
    // bringAlong sends on with tariff_changed.
    const PlanTariffs::Figures figures = figuresAsStored();
    const bool outOfDate = figures.found && !figures.upToDate();
    lblOutOfDate->setVisible(outOfDate);
    pbBringAlong->setVisible(outOfDate);
    shownFigures = figures.stored();
    return figures.storedTariff;
}

bool PanelCalculTariffs::event(QEvent *event)
{
    const bool handled = RecordlessPanel::event(event);
    // Every widget of a window is told when the window becomes the active one. The look
    // waits until control is back in the event loop: a window may become active while a
    // write of this window is still in its transaction (a failure shown in a dialog).
    if (event->type() == QEvent::WindowActivate && !storedLookPending) {
        // The flag folds several activations into one queued look until that look has run.
        storedLookPending = true;
        QMetaObject::invokeMethod(this, "followStoredFiguresNow", Qt::QueuedConnection);
    }
    return handled;
}

void PanelCalculTariffs::followStoredFiguresNow()
{
    // Lowered before the check, so that the next activation can queue a look even when this one
    // may not read.
    storedLookPending = false;
    if (mayReadUnasked())
        noteUnaskedRead(followStoredFigures());
}

bool PanelCalculTariffs::followStoredFigures()
{
    // False comes back only when the figures could not be read; an empty key or unchanged figures
    // count as success and leave the panel untouched. On a difference, showWhetherUpToDate runs
    // last and stores the new shownFigures.
    if (PlanKey.isEmpty())
        return true;
    bool failed = false;
    const PlanTariffs::Figures figures = figuresAsStored(&failed);
    if (failed)
        return false;
    if (figures.stored() == shownFigures)
        return true;
    readHead();
    showStored();
    showWhetherUpToDate();
    return true;
}

void PanelCalculTariffs::followSavedHead()
{
    // Reloads without comparing shownFigures first, so the captions are renewed even where the
    // figures have stayed the same.
    readHead();
    showStored();
    showWhetherUpToDate();
}

QString PanelCalculTariffs::showStoredAnew()
{
    // Nothing more is read once the head could not be (told by the window's list).
    if (!readHead())
        return QString();
    // Runs after readHead, which sets the houseArea handed on here. The casts give both panels one
    // pointer type for the list; the defect panel gets its key and area separately below.
    for (PlanExpensePanel *lines : {static_cast<PlanExpensePanel *>(pnlConstExps),
                                    static_cast<PlanExpensePanel *>(pnlManageExps)}) {
        lines->PlanKey = PlanKey;
        lines->Area = houseArea;
    }
    pnlDefectExps->PlanKey = PlanKey;
    pnlDefectExps->Area = houseArea;
    showWhetherUpToDate();
    return QString();
}

void PanelCalculTariffs::bringAlong()
{
    // Every way out after a successful begin ends the transaction: Done commits, Failed and
    // Refused roll back. For a refusal the rollback comes before the message, so the transaction
    // does not stay open while the user reads it. After a failed commit the panel is not reloaded
    // and no signal goes out.
    if (!MainTransaction::begin(this))
        return;
    QString refusal;
    switch (PlanTariffs::bringAlong(this, PlanKey, &refusal)) {
    case PlanTariffs::Outcome::Done:
        if (!MainTransaction::commit(this))
            return;
        // The panel is reloaded before tariff_changed, so receivers of the signal meet it already
        // showing the new figures.
        initInfo();
        emit tariff_changed(showWhetherUpToDate());
        return;
    case PlanTariffs::Outcome::Failed:
        MainTransaction::rollback(this);
        return;
    case PlanTariffs::Outcome::Refused:
        MainTransaction::rollback(this);
        WindowMessage::warning(this, tr("Внимание!"), tr("Тарифы не пересчитаны: %1").arg(refusal), QMessageBox::Ok);
        return;
    }
}

// ---- costs and tariffs of the kinds ---------------------------------------------------------

void PanelCalculTariffs::EditInfo(QString ExpType, QString ExpSum, QString Tariff, bool needSignal)
{
    const QString cost = unbroken(TariffKindValues::costText(ExpSum));
    const QString tariff = unbroken(TariffKindValues::tariffText(Tariff));
    // Only the captions get the formatted texts; values receives ExpSum and Tariff as they came. A
    // kind other than these three changes no caption of its own, yet the totals are still
    // rewritten.
    if (ExpType == QLatin1String("const")) {
        lblConstCost->setText(tr("- постоянные:    %1 руб.").arg(cost));
        lblConstTariff->setText(tr("- постоянных:    %1 руб.").arg(tariff));
    } else if (ExpType == QLatin1String("defect")) {
        lblDefectCost->setText(tr("- по дефектам:   %1 руб.").arg(cost));
        lblDefectTariff->setText(tr("- по дефектам:   %1 руб.").arg(tariff));
    } else if (ExpType == QLatin1String("manage")) {
        lblManageCost->setText(tr("- на управление: %1 руб.").arg(cost));
        lblManageTariff->setText(tr("- на управление: %1 руб.").arg(tariff));
    }
    // Must come before the totals are read from values, or they would still count this kind's
    // previous figures.
    values.set(ExpType, ExpSum, Tariff);

    lblCosts->setText(tr("Затраты ") + unbroken(shownMoney(values.costTotal())) + tr(" руб., в том числе:"));
    lblTariffs->setText(tr("Тариф ") + shownNumber(values.tariffTotal(), 4, false)
                        + tr(" руб., в том числе из затрат:"));
    // Comes last, so that afterTabWrite finds the captions and totals already renewed.
    if (needSignal)
        afterTabWrite(ExpType);
}

void PanelCalculTariffs::operateClearing()
{
    operateClearing(true);
}

bool PanelCalculTariffs::eventFilter(QObject *watched, QEvent *event)
{
    // takePanelKey is asked first; an event it takes goes no further, and the base class filters
    // only what it leaves.
    return takePanelKey(this, watched, event) || RecordlessPanel::eventFilter(watched, event);
}
