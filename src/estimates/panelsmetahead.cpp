#include "panelsmetahead.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "busycursor.h"
#include "calendardays.h"
#include "connectionrecovery.h"
#include "database.h"
#include "datedhead.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "documentnumbers.h"
#include "housesearch.h"
#include "keyfilter.h"
#include "maintransaction.h"
#include "panelform.h"
#include "panelkeys.h"
#include "panelperiodedit.h"
#include "printoptions.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "rowlocks.h"
#include "qpopnamelistcombobox.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "reportdispatcher.h"
#include "smetaamounts.h"
#include "smetapriceindex.h"
#include "smetaprint.h"
#include "smetarepricing.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "textlimits.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// A stored date as "dd.MM.yyyy": a date value (PostgreSQL) or a "yyyy-MM-dd" text (SQLite).
QString shownDate(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QDate date = value.type() == QVariant::Date ? value.toDate()
                                                      : QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
}

} // namespace

PanelSmetaHead::PanelSmetaHead(QWidget *parent, QString code, bool notify)
    : QReferencePanel(parent, notify ? (RowHeight | EmitSignals) : RowHeight, code)
{
    setObjectName(QStringLiteral("PanelSmetaHead"));
    deleteQuestion = tr("Удалить смету?");
    buildForm();
    createActions();
}

QLabel *PanelSmetaHead::caption(const QString &text, bool bold)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bold)
        setBoldFont(label);
    return label;
}

void PanelSmetaHead::buildForm()
{
    for (QWidget *widget : {static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName)})
        gridLayout->removeWidget(widget);
    lblName->hide();
    edName->hide();
    const int stretches[] = {0, 1, 0, 0, 1, 0, 5, 0};
    for (int column = 0; column < 8; ++column)
        gridLayout->setColumnStretch(column, stretches[column]);

    lblPeriod = caption(tr("Период"), false);
    gridLayout->addWidget(lblPeriod, 0, 0);
    pnlPeriod = new PanelPeriodEdit(this);
    pnlPeriod->setObjectName(QStringLiteral("pnlPeriod"));
    pnlPeriod->edYear->setMaximumWidth(50);
    pnlPeriod->cmbMonth->setMaximumWidth(150);
    pnlPeriod->setPeriod(currentYear, currentMonth);
    gridLayout->addWidget(pnlPeriod, 0, 1, 1, 7);

    divider = new QDivider(this);
    gridLayout->addWidget(divider, 1, 0, 1, 8);

    lblList->setText(tr("Список смет"));
    gridLayout->addWidget(lblList, 2, 0);
    gridLayout->addWidget(cmbList, 2, 1, 1, 7);

    lblSmetaDate = caption(tr("Дата"), true);
    gridLayout->addWidget(lblSmetaDate, 3, 0);
    edSmetaDate = new QDateLineEditWithCalendar(this);
    edSmetaDate->edDate->setObjectName(QStringLiteral("edSmetaDate"));
    edSmetaDate->setMaximumWidth(150);
    edSmetaDate->setProperty("necessary", tr("Введите дату сметы"));
    gridLayout->addWidget(edSmetaDate, 3, 1);

    lblSmetaNumber = caption(tr("Номер"), true);
    gridLayout->addWidget(lblSmetaNumber, 3, 3);
    edSmetaNumber = new QSelLineEdit(this, 0);
    edSmetaNumber->setObjectName(QStringLiteral("edSmetaNumber"));
    TextLimits::limitToColumn(edSmetaNumber, QStringLiteral("zv_Smeta"), QStringLiteral("Smeta_number"));
    edSmetaNumber->setMaximumWidth(150);
    edSmetaNumber->setProperty("necessary", tr("Введите номер сметы"));
    gridLayout->addWidget(edSmetaNumber, 3, 4);

    lblHouse = caption(tr("Дом"), true);
    gridLayout->addWidget(lblHouse, 3, 5);
    cmbHouse = new QPopComboBox(this, true);
    cmbHouse->setObjectName(QStringLiteral("cmbHouse"));
    cmbHouse->setEditable(true);
    cmbHouse->setMaxVisibleItems(30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    gridLayout->addWidget(cmbHouse, 3, 6);

    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    pbContextSearchAddress->setAutoDefault(false);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    setBoldFont(pbContextSearchAddress);
    gridLayout->addWidget(pbContextSearchAddress, 3, 7);
    setFocusProxy(pbContextSearchAddress);

    lblComment = caption(tr("Примечание"), false);
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLayout->addWidget(lblComment, 4, 0);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 48px; }"));
    TextLimits::limitToColumn(edComment, QStringLiteral("zv_Smeta"), QStringLiteral("comment"));
    gridLayout->addWidget(edComment, 4, 1, 1, 7);

    pbPrint = new QPushButton(tr("Печать"), this);
    pbPrint->setObjectName(QStringLiteral("pbPrint"));
    pbPrint->setAutoDefault(false);
    setBoldFont(pbPrint);
    pbOkLayout->addWidget(pbPrint);

    setTabOrder(cmbList, edSmetaDate);
    setTabOrder(edSmetaDate, edSmetaNumber);
    setTabOrder(edSmetaNumber, cmbHouse);
    setTabOrder(cmbHouse, pbContextSearchAddress);
    setTabOrder(pbContextSearchAddress, edComment);
    setTabOrder(edComment, pbOk);

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    tblReference->setColumnAlignments({left, Qt::AlignCenter, left, int(Qt::AlignRight | Qt::AlignVCenter), left,
                                       left, left});
    operateColumnInfo();

    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
    listCriteria.add(QStringLiteral("house"), [this]() { return cmbHouse->currentCode(); });
    listCriteria.add(QStringLiteral("year"), [this]() { return pnlPeriod->edYear->text(); });
    listCriteria.add(QStringLiteral("month"), [this]() { return pnlPeriod->cmbMonth->currentCode(); });
    listCriteria.take();
    connectCriteria();
    connect(pbPrint, SIGNAL(clicked()), this, SLOT(pbPrint_clicked()));
    installFilterRecursive(this, this);
}

void PanelSmetaHead::connectCriteria()
{
    connect(pnlPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
}

void PanelSmetaHead::disconnectCriteria()
{
    disconnect(pnlPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()));
    disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
}

void PanelSmetaHead::operateColumnInfo()
{
    tblReference->columnTitles = QStringList{QString(), QStringLiteral("Smeta_Key"), tr("Дата"), tr("Номер"),
                                             tr("Адрес"), QStringLiteral("House_Code"), tr("Примечание")};
    tblReference->columnWidths = distributeColumnWidths({10, 10, 65, 70, 285, 10, 370}, {2, 3}, {0, 1, 5},
                                                        availableDesktopWidth(), 25);
    tblReference->hiddenColumns = {0, 1, 5};
    tblReference->fillColumn = 6;
    tblReference->widthMode = 0;
    tblReference->setupColumns();
}

bool PanelSmetaHead::eventFilter(QObject *watched, QEvent *event)
{
    return takePanelKey(this, watched, event) || QReferencePanel::eventFilter(watched, event);
}

// ---- SQL texts ------------------------------------------------------------------------

QString PanelSmetaHead::dateForDatabase() const
{
    return edSmetaDate->edDate->dbText(true);
}

QString PanelSmetaHead::numberText() const
{
    return edSmetaNumber->text();
}

QString PanelSmetaHead::recordValues() const
{
    return QStringList{sqlValue(dateForDatabase()), sqlValue(numberText()), sqlValue(cmbHouse->currentCode()),
                       sqlValue(TextLimits::typedText(edComment))}
        .join(QStringLiteral(", "));
}

QString PanelSmetaHead::updateQuery()
{
    return QStringLiteral("UPDATE zv_Smeta SET (Smeta_date, Smeta_number, house_code, comment) = (%2) "
                          "WHERE Smeta_key = %1")
        .arg(sqlValue(cmbList->currentCode()), recordValues());
}

QString PanelSmetaHead::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment) "
                          "VALUES (%1, %2)")
        .arg(sqlValue(smetaKey), recordValues());
}

QString PanelSmetaHead::selectQuery()
{
    return QStringLiteral("SELECT S.Smeta_key, Smeta_date, Smeta_number, S.house_code, S.comment FROM %2zv_Smeta S "
                          "WHERE S.Smeta_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelSmetaHead::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_Smeta WHERE Smeta_key = %1").arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelSmetaHead::listQuery()
{
    QString conditions;
    const QString house = listCriteria.value(QStringLiteral("house"));
    if (!house.isEmpty())
        conditions += QStringLiteral("AND S.house_code = %1 ").arg(sqlValue(house));
    const QString year = listCriteria.value(QStringLiteral("year"));
    if (!year.isEmpty())
        conditions += QStringLiteral("AND substr(cast(S.Smeta_Date as text), 1, 4) = %1 ").arg(sqlValue(year));
    const QString month = listCriteria.value(QStringLiteral("month"));
    if (!month.isEmpty())
        conditions += QStringLiteral("AND  substr(cast(S.Smeta_Date as text), 6, 2) = %1 ")
                          .arg(sqlValue(month.rightJustified(2, QLatin1Char('0'))));
    const QString date = sqlDateText(QStringLiteral("S.Smeta_Date"));
    // An estimate whose house is gone (deleted by another user or by an earlier release) is
    // listed all the same, its house marked, so that it can be given another or deleted.
    const QString houseName = UnlistedReference::shownHouseName(QStringLiteral("S.house_code"));
    return QStringLiteral("SELECT %3 || ', №'|| Smeta_Number ||' / '|| coalesce(%6, ''), Smeta_Key, %3, "
                          "Smeta_Number, %6, S.House_Code, Comment FROM %2zv_Smeta S LEFT JOIN %2houses H ON "
                          "H.house_code = S.house_code WHERE 1=1 %1 ORDER BY %5, %4, 4 ")
        .arg(conditions, tablePrefix, date, sqlDocumentNumberSortKey(QStringLiteral("S.Smeta_Number")),
             sqlDateSortKey(QStringLiteral("S.Smeta_Date")), houseName);
}

void PanelSmetaHead::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(Smeta_key) FROM %1zv_Smeta").arg(tablePrefix));
    smetaKey = recordCode;
}

bool PanelSmetaHead::beforeSave()
{
    return smetaNumbers.claimInput(this, QDate::fromString(edSmetaDate->edDate->text(), QStringLiteral("dd.MM.yyyy")),
                                   edSmetaNumber, cmbList->currentCode());
}

bool PanelSmetaHead::beforeDelete()
{
    // The lines go with their estimate, in the same transaction. The estimate is locked
    // first, as a saving of its lines locks it: lines another user is saving are either
    // committed before and deleted here, or refused after. A lock that could not be taken
    // refuses the deletion, reported.
    QSqlError lockError;
    const QString estimate = QLatin1String("Smeta_key = ") + sqlValue(cmbList->currentCode());
    if (lockHeadRow(tablePrefix + QLatin1String("zv_Smeta"), estimate, &lockError) == HeadRowState::Failed) {
        reportStatementFailure(this, QStringLiteral("SELECT zv_Smeta FOR UPDATE"), lockError);
        return false;
    }
    QSqlQueryWithLog query(mainDatabase);
    if (query.exec(QStringLiteral("DELETE FROM %2zv_Smeta_Lines WHERE smeta_key = %1")
                       .arg(sqlValue(cmbList->currentCode()), tablePrefix)))
        return true;
    ::errorMessage(this, query);
    return false;
}

void PanelSmetaHead::afterCopy()
{
    const QDate date = QDate::fromString(edSmetaDate->edDate->text(), QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        edSmetaNumber->setText(smetaNumbers.propose(date));
}

QString PanelSmetaHead::shownRecordFateText(bool deleted) const
{
    const QString name = cmbList->currentText();
    return deleted ? tr("Смету «%1» удалил другой пользователь.").arg(name)
                   : tr("Смету «%1» изменил или удалил другой пользователь: в списке смет её больше нет.").arg(name);
}

QString PanelSmetaHead::showStoredAnew()
{
    const QString told = QReferencePanel::showStoredAnew();
    // Still shown (also while the list, not read, holds no row of it): nothing gave way.
    if (shownRecordCode().isEmpty() || !shownFormCode().isEmpty())
        return told;
    smetaKey.clear();
    disconnectCriteria();
    QDate date = defaultDocumentDate(pnlPeriod->edYear->text(), pnlPeriod->cmbMonth->currentCode());
    SetSmetaDateAndNumber(date.isValid() ? date : QDate::currentDate());
    connectCriteria();
    emit SmetaKeyChanged(smetaKey, false);
    return told;
}

// ---- loading, clearing, saving ------------------------------------------------------------

void PanelSmetaHead::fillFields(QSqlQuery query)
{
    disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    smetaKey = cmbList->currentCode();
    edSmetaDate->setText(shownDate(query.value(1)));
    edSmetaNumber->setText(variantText(query.value(2)));
    smetaNumbers.forget();
    cmbHouse->select(variantText(query.value(3)));
    shownHouseGone = cmbHouse->showsUnlistedCode();
    edComment->setPlainText(variantText(query.value(4)));
    emit SmetaKeyChanged(smetaKey, false);
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
}

void PanelSmetaHead::operateClearing(bool changeFocus)
{
    if (firstClearing) {
        StartComboBox();
        firstClearing = false;
    }
    populateList();
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    cmbList->setCurrentIndex(-1);
    operateSelection(-1);
    smetaKey.clear();
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    tblReference->clearSelection();
    if (changeFocus) {
        pnlPeriod->setPeriod(currentYear, currentMonth);
        SetSmetaDateAndNumber(QDate::currentDate());
    }
    // The list shows the estimates of the form as cleared: of every house, of the period.
    listCriteria.take();
    populateList();
    tblReference->clearSelection();
    edSmetaDate->edDate->setFocus();
    emit SmetaKeyChanged(smetaKey, false);
}

void PanelSmetaHead::operateClearing()
{
    operateClearing(true);
}

void PanelSmetaHead::operateSaving()
{
    if (!fineFields())
        return;
    const QString shownKey = cmbList->currentCode();
    const bool isNew = shownKey.isEmpty();
    if (!isNew)
        smetaKey = shownKey;
    repriceOnSave = false;
    indexExpected = IndexExpected();
    if (!isNew && !chooseLinesIndex(shownKey))
        return;
    // A second estimate of the same date and number is refused inside the save's
    // transaction; so is a save whose check cannot be made.
    const bool saved = saveRecord();
    smetaNumbers.tellOutcome(this, saved,
                             tr("Смета с таким номером и такой датой уже существует. Информация не сохранена! "),
                             edSmetaDate->edDate);
    if (!saved)
        return;
    // An estimate whose date left the period shown stays in sight: the list turns to its month.
    DatedHead::followSavedMonth(pnlPeriod, QDate::fromString(edSmetaDate->edDate->text(), QStringLiteral("dd.MM.yyyy")));
    // The list stays as chosen and turns only as far as it must to hold the estimate saved.
    listCriteria.followSaved();
    populateList();
    cmbList->select(smetaKey);
    emit SmetaKeyChanged(smetaKey, isNew);
}

bool PanelSmetaHead::chooseLinesIndex(const QString &key)
{
    // The lines are priced at the index the estimate records; an estimate that records none
    // (lines of an earlier release whose index was not found) at the index of its date and
    // house as stored. The date and house of the form give the index the estimate takes
    // once saved.
    indexExpected = IndexExpected();
    const SmetaPriceIndex::Head stored = SmetaPriceIndex::read(this, key);
    if (!stored.found)
        return true; // deleted meanwhile: the save refuses it
    // A house that is gone gives no index: the lines stay at the index they are priced at
    // until the estimate is given a house.
    if (cmbHouse->showsUnlistedCode())
        return true;
    const QDate date = QDate::fromString(edSmetaDate->edDate->text(), QStringLiteral("dd.MM.yyyy"));
    indexExpected.checked = true;
    indexExpected.recorded = stored.index;
    indexExpected.former = stored.index.isEmpty() ? SmetaPriceIndex::inForce(key) : stored.index;
    indexExpected.next = housePriceIndex(cmbHouse->currentCode(), date);
    if (SmetaPriceIndex::same(indexExpected.former, indexExpected.next))
        return true;
    const int lines = SmetaRepricing::lineCount(this, key);
    if (lines <= 0)
        return lines == 0;
    indexExpected.asked = true;
    const QString former = SmetaPriceIndex::shown(indexExpected.former);
    const QString next = SmetaPriceIndex::shown(indexExpected.next);
    const bool moved = stored.date != edSmetaDate->edDate->text() || stored.house != cmbHouse->currentCode();
    const QString reason =
        moved ? tr("Строки сметы рассчитаны по индексу цен %1. С датой %2 и домом «%3» индекс цен сметы — %4.")
                    .arg(former, edSmetaDate->edDate->text(), shownHouseName(), next)
              : tr("Строки сметы рассчитаны по индексу цен %1, а для дома «%2» на %3 действует индекс цен %4.")
                    .arg(former, shownHouseName(), edSmetaDate->edDate->text(), next);
    QMessageBox *question = WindowMessage::make(
        this, QMessageBox::Question, tr("Индекс цен сметы"),
        tr("%1\n\nПересчитать строки по индексу %2? Затраты, введённые в строках вручную или калькулятором "
           "материалов, объёмы и доли останутся как есть.")
            .arg(reason, next),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    question->setButtonText(QMessageBox::Yes, tr("Пересчитать"));
    question->setButtonText(QMessageBox::No, tr("Оставить по индексу %1").arg(former));
    question->setButtonText(QMessageBox::Cancel, tr("Не сохранять"));
    question->setDefaultButton(QMessageBox::Yes);
    const int answer = WindowMessage::exec(question);
    if (answer == QMessageBox::Cancel)
        return false;
    repriceOnSave = answer == QMessageBox::Yes;
    return !repriceOnSave || !settleLinesBeforeRepricing || settleLinesBeforeRepricing();
}

bool PanelSmetaHead::postSave()
{
    if (!indexExpected.checked)
        return true;
    // Inside the save's transaction: the lines and the index as stored now are those the
    // user was asked about (or needed no question); another user may have saved lines,
    // repriced them or entered an index since.
    const int lines = SmetaRepricing::lineCount(this, smetaKey);
    if (lines < 0)
        return false;
    if (lines == 0)
        return true;
    const SmetaPriceIndex::Head now = SmetaPriceIndex::read(this, smetaKey);
    const QString former = now.index.isEmpty() ? indexExpected.former : now.index;
    const QString next = SmetaPriceIndex::inForce(smetaKey);
    if (!SmetaPriceIndex::same(former, indexExpected.former)
        || (!indexExpected.asked && SmetaPriceIndex::same(next, indexExpected.next)
            && !SmetaPriceIndex::same(former, next))) {
        // Lines saved or repriced by another user: at an index the user was not asked about.
        refusal = tr("Смета не сохранена: пока вы изменяли смету, другой пользователь %1 по индексу цен %2. "
                     "Сохраните смету снова.")
                      .arg(indexExpected.recorded.isEmpty() ? tr("сохранил её строки") : tr("пересчитал её строки"),
                           SmetaPriceIndex::shown(former));
        return false;
    }
    if (!SmetaPriceIndex::same(next, indexExpected.next)) {
        refusal = tr("Смета не сохранена: пока вы изменяли смету, изменился индекс цен: для дома «%1» на %2 "
                     "действует индекс цен %3. Сохраните смету снова.")
                      .arg(now.houseName, now.date, SmetaPriceIndex::shown(next));
        return false;
    }
    return !repriceOnSave || SmetaRepricing::repriceLines(this, smetaKey);
}

void PanelSmetaHead::operateDeletion()
{
    if (cmbList->currentCode().isEmpty())
        return;
    deleteQuestion = tr("Удалить смету №%1 от %2 (%3) вместе с её строками?")
                         .arg(currentListText(3), currentListText(2), currentListText(4));
    QReferencePanel::operateDeletion();
}

void PanelSmetaHead::operateSelection(int index)
{
    // The lines on "Состав" follow the estimate the head shows: the question weighs them with
    // the head, before the list, the head or the lines move.
    if (!listChoiceMayGo(clearedWhole()))
        return;
    showListedRecord(index);
    emit rowSelected(cmbList->currentCode());
}

QString PanelSmetaHead::unsavedInputWords()
{
    // Named with the list on the estimate shown.
    if (formRecordCode().isEmpty())
        return QString();
    const bool lines = unsavedLinesEstimate && !unsavedLinesEstimate().isEmpty();
    const bool head = editsUnsaved();
    const QString estimate = tr("сметы №%1 от %2").arg(currentListText(3), currentListText(2));
    if (lines)
        return head ? tr("изменения %1 и её строк на вкладке «Состав»").arg(estimate)
                    : tr("изменения строк %1 на вкладке «Состав»").arg(estimate);
    return tr("изменения %1").arg(estimate);
}

QString PanelSmetaHead::unsavedInputText()
{
    return notSavedSentence(unsavedInputWords());
}

QString PanelSmetaHead::anotherRecordQuestion() const
{
    // Asked with the list on the estimate shown.
    if (formRecordCode().isEmpty())
        return tr("Новая смета не сохранена. Показать другую смету и отказаться от неё?");
    return tr("%1. Показать другую смету и отказаться от них?")
        .arg(const_cast<PanelSmetaHead *>(this)->unsavedInputText());
}

bool PanelSmetaHead::criteriaMayChange()
{
    // A house or period chosen while an estimate is shown starts a new estimate: what was
    // typed into the estimate shown or its lines goes only on the user's word, asked once.
    if (formRecordCode().isEmpty())
        return true;
    // Weighed with the house the list row of the estimate shown names (as loaded).
    const QString chosenHouse = cmbHouse->currentCode();
    if (holdsInputAsShown(clearedWhole(), cmbHouse, currentListText(5))) {
        // Asked with the estimate's own house shown: "Нет" keeps it.
        {
            const QSignalBlocker quiet(cmbHouse);
            cmbHouse->select(currentListText(5));
        }
        if (!confirmed(tr("%1. Показать сметы другого периода или дома без них?").arg(unsavedInputText()))) {
            pnlPeriod->setPeriod(listCriteria.value(QStringLiteral("year")),
                                 listCriteria.value(QStringLiteral("month")));
            return false;
        }
    }
    const QSignalBlocker quiet(cmbHouse);
    cmbHouse->select(chosenHouse);
    return true;
}

bool PanelSmetaHead::mendsGoneHouse() const
{
    return shownHouseGone && !formRecordCode().isEmpty() && !cmbList->currentCode().isEmpty();
}

QString PanelSmetaHead::shownHouseName() const
{
    return cmbHouse->shownText();
}

void PanelSmetaHead::changeCriteria()
{
    // A house chosen for an estimate whose house is gone is its input: the estimate stays.
    const bool houseChosen = sender() == cmbHouse;
    if (houseChosen && mendsGoneHouse())
        return;
    disconnectCriteria();
    if (!criteriaMayChange()) {
        connectCriteria();
        return;
    }
    const bool estimateShown = !formRecordCode().isEmpty();
    // A house chosen over the estimate shown is the new estimate's and narrows the list, as
    // one chosen with none shown: the clearing for the new estimate keeps it.
    const QString chosenHouse = houseChosen ? cmbHouse->currentCode() : QString();
    // The list, not read, holds no row of the estimate shown: the form becomes a new estimate
    // all the same, nothing of the one shown carried into it.
    if (estimateShown && cmbList->currentIndex() < 0)
        showListedRecord(-1);
    else
        cmbList->setCurrentIndex(-1);
    if (!chosenHouse.isEmpty() && cmbHouse->currentCode() != chosenHouse) {
        const QSignalBlocker quiet(cmbHouse);
        cmbHouse->select(chosenHouse);
    }
    listCriteria.take();
    populateList();
    tblReference->clearSelection();
    QDate date = defaultDocumentDate(pnlPeriod->edYear->text(), pnlPeriod->cmbMonth->currentCode());
    if (!date.isValid())
        date = QDate::currentDate();
    SetSmetaDateAndNumber(date);
    connectCriteria();
    // The estimate shown gave way to a new one: its lines go with it, as the user agreed.
    if (estimateShown) {
        smetaKey.clear();
        emit SmetaKeyChanged(smetaKey, false);
    }
}

void PanelSmetaHead::SetSmetaDateAndNumber(QDate SetFromDate)
{
    // Proposed for a new estimate, only into a field the user has not typed into: a date or
    // number typed stays as typed (the number proposed is the next of the date shown).
    takeProposalsAsShown(DatedHead::proposeUntyped(edSmetaDate, edSmetaNumber, SetFromDate,
                                                   [this](const QDate &date) { return smetaNumbers.propose(date); }));
}

QList<const QWidget *> PanelSmetaHead::choosingInputs() const
{
    // The period only narrows the list; the house of a new estimate does so as well, and
    // chosen alone it is no input.
    QList<const QWidget *> choosing = QReferencePanel::choosingInputs();
    choosing << pnlPeriod;
    if (cmbList->currentIndex() < 0)
        choosing << cmbHouse;
    return choosing;
}

void PanelSmetaHead::SetSmetaDateAndNumber()
{
    SetSmetaDateAndNumber(QDate::currentDate());
}

void PanelSmetaHead::StartComboBox()
{
    cmbHouse->populate(houseNameQuery());
}

// ---- house search, list, print --------------------------------------------------------------

void PanelSmetaHead::pbContextSearchAddress_clicked()
{
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

void PanelSmetaHead::ContextAddress(QString AddressKey)
{
    // A search cancelled (Esc, "Отмена") calls nothing and changes nothing.
    cmbHouse->chooseAsUser(AddressKey);
}

void PanelSmetaHead::TabDblClicked()
{
    const QModelIndex current = tblReference->currentIndex();
    if (!current.isValid())
        return;
    const QString key = current.sibling(current.row(), 1).data(Qt::DisplayRole).toString();
    if (!key.isEmpty())
        emit SmetaKeyChanged(key, true);
}

void PanelSmetaHead::showStoredHead()
{
    const QString key = cmbList->currentCode();
    if (key.isEmpty() || editsUnsaved())
        return;
    // The lines already go by the head as stored now: they are not handed it again.
    const QSignalBlocker quiet(this);
    loadRecord();
    // The list row names the date and number as stored, while the estimate stays listed
    // (a date moved out of the chosen period leaves the list as it was).
    QSqlQuery list(mainDatabase);
    bool listed = false;
    if (execRead(list, listQuery()))
        while (!listed && list.next())
            listed = variantText(list.value(1)) == key;
    if (listed)
        refillKeepingShownRecord();
}

bool PanelSmetaHead::mayPrintStored()
{
    const bool head = !cmbList->currentCode().isEmpty() && editsUnsaved();
    const QString lines = unsavedLinesEstimate ? unsavedLinesEstimate() : QString();
    if (!head && lines.isEmpty())
        return true;
    const QString shown = cmbList->currentText();
    QString unsaved;
    if (head && !lines.isEmpty())
        unsaved = tr("Изменения сметы «%1» и её строк на вкладке «Состав» не сохранены").arg(shown);
    else if (head)
        unsaved = tr("Изменения сметы «%1» не сохранены").arg(shown);
    else
        unsaved = tr("Изменения строк сметы «%1» на вкладке «Состав» не сохранены").arg(lines);
    return WindowMessage::question(this, tr("Внимание!"),
                                   tr("%1, а печатается смета, как она сохранена. Напечатать её без них?").arg(unsaved),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void PanelSmetaHead::pbPrint_clicked()
{
    if (cmbList->currentCode().isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не выбрана смета"), QMessageBox::Ok);
        return;
    }
    // What the form or the lines show unsaved is not on the paper: the user is asked first.
    if (!mayPrintStored())
        return;
    PrintOptions options;
    if (getPrintOptions(this, tr("Смета"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0, &options) != 1)
        return;
    const QString fileName =
        whileBusy([&] { return printSmeta(cmbList->currentCode(), !(options.options & OptionNoPageBreaks)); });
    if (!fileName.isEmpty())
        printReportFile(fileName, &options);
}

QList<RecordReference> PanelSmetaHead::savedReferences()
{
    return {{StoredLinks::estimateHouse, cmbHouse->currentCode(), shownHouseName()}};
}
