#include "panelkoeff.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimalfields.h"
#include "displaylayout.h"
#include "guifunctions.h"
#include "positivefigure.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookdates.h"
#include "refbookform.h"
#include "refbooklist.h"
#include "sqltextbuilders.h"
#include "storedlinks.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

QString dateField(QDateLineEditWithCalendar *edit)
{
    return sqlValue(edit->edDate->dbText(true));
}

// The name chosen in the combo exactly; a name missing from the choice is shown as it is.
void putName(QComboBox *combo, const QString &name)
{
    const int row = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0) {
        combo->setCurrentIndex(row);
    } else {
        combo->setCurrentIndex(-1);
        combo->setEditText(name);
    }
}

} // namespace

PanelKoeff::PanelKoeff(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
    , references(ReferencedBooks::coefficient)
{
    recordUses = &references;
    buildForm();
    createActions();
}

void PanelKoeff::buildForm()
{
    lblList->setText(tr("Коэффициенты"));
    gridLayout->addWidget(cmbList, 0, 1, 1, 7);
    lblName->hide();
    edName->hide();

    lblKoefName = RefBookForm::label(this, QStringLiteral("lblKoefName"), tr("Наименование полное"), true);
    cmbKoefName = new QPopComboBox(this, false);
    cmbKoefName->setObjectName(QStringLiteral("cmbKoefName"));
    cmbKoefName->setEditable(true);
    cmbKoefName->setMaxVisibleItems(30);
    TextLimits::limit(cmbKoefName->lineEdit(), 250);
    populateComboBox();
    lblShortName = RefBookForm::label(this, QStringLiteral("lblShortName"), tr("Наименование краткое"), false);
    edShortName = new QLineEdit(this);
    edShortName->setObjectName(QStringLiteral("edShortName"));
    TextLimits::limit(edShortName, 250);
    cbShowInvalid = new QCheckBox(tr("отображать не действующие"), this);
    cbShowInvalid->setObjectName(QStringLiteral("cbShowInvalid"));
    // "Показывать недействующие" chooses the rows the list shows: it is no input of the form.
    criteriaInputs = {cbShowInvalid};
    cbShowInvalid->setFocusPolicy(Qt::NoFocus);
    lblValue = RefBookForm::label(this, QStringLiteral("lblValue"), tr("Значение коэффициента"), true);
    edValue = new QDoubleEdit(10, 6, this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setMaxLength(10);
    edValue->setProperty("necessary", tr("Введите значение коэффициента"));
    lblStartDate = RefBookForm::label(this, QStringLiteral("lblStartDate"), tr("Дата начала действия"), true);
    edStartDate = new QDateLineEditWithCalendar(this);
    edStartDate->setProperty("necessary", tr("Введите дату начала действия"));
    edStartDate->edDate->setObjectName(QStringLiteral("edStartDate"));
    lblEndDate = RefBookForm::label(this, QStringLiteral("lblEndDate"), tr("Дата окончания действия"), false);
    edEndDate = new QDateLineEditWithCalendar(this);
    edEndDate->edDate->setObjectName(QStringLiteral("edEndDate"));

    gridLayout->addWidget(lblKoefName, 2, 0);
    gridLayout->addWidget(cmbKoefName, 2, 1);
    gridLayout->addWidget(lblShortName, 2, 2);
    gridLayout->addWidget(edShortName, 2, 3);
    gridLayout->addWidget(cbShowInvalid, 2, 5);
    gridLayout->addWidget(lblValue, 3, 0);
    gridLayout->addWidget(edValue, 3, 1);
    gridLayout->addWidget(lblStartDate, 3, 2);
    gridLayout->addWidget(edStartDate, 3, 3);
    gridLayout->addWidget(lblEndDate, 3, 4);
    gridLayout->addWidget(edEndDate, 3, 5);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1, 0, 1});

    connect(cbShowInvalid, SIGNAL(clicked()), this, SLOT(populate()));
    connect(cmbKoefName, SIGNAL(currentIndexChanged(int)), this, SLOT(populate()));

    RefBookForm::setupTable(tblReference,
                            {QStringLiteral("koef_name"), QStringLiteral("koef_key"), tr("Наименование полное"),
                             tr("Наименование короткое"), tr("Значение"), tr("дата начала"), tr("дата окончания")},
                            distributeColumnWidths({5, 5, 159, 100, 104, 104, 104}, {1}, {0, 1}, 1100, 25), {0, 1});
    tblReference->setColumnsDecimals({4}, 0, 6, false);
    // On a desktop narrower than the window asks, the full name takes what the other
    // columns leave (the end date stays in view) and stands whole, in two lines at the
    // most, as the list wraps it; the rows are as high as their names.
    tblReference->fillColumn = 2;
    RefBookForm::wrapNames(tblReference, {2});
}

void PanelKoeff::populateComboBox()
{
    cmbKoefName->populate(QStringLiteral("SELECT DISTINCT koef_name, NULL FROM %1ZV_Koeff ORDER BY 1").arg(tablePrefix));
}

void PanelKoeff::populate()
{
    const QString shownKey = cmbList->currentCode();
    populateList();
    if (shownKey.isEmpty())
        return;
    RefBookList::reselect(this, shownKey);
    if (cmbList->currentCode() != shownKey && !shownRecordMayLeave(shownKey))
        return;
    // A refill while a row is being loaded runs inside the list's own index change,
    // whose remaining receivers still carry the old row: mark the table row afterwards.
    QTimer::singleShot(0, this, [this]() {
        if (cmbList->currentIndex() >= 0)
            tblReference->selectRow(cmbList->currentIndex());
    });
}

void PanelKoeff::showName(const QString &name)
{
    const QSignalBlocker blocker(cmbKoefName);
    putName(cmbKoefName, name);
}

bool PanelKoeff::shownRecordMayLeave(const QString &shownKey)
{
    // Weighed with the name the record holds: the name picked is what moves the record, the
    // rest of the form is what would go with it.
    const QString picked = cmbKoefName->currentText();
    showName(shownName);
    const bool held = partsHoldInput(this, true);
    showName(picked);
    if (held && !confirmed(anotherRecordQuestion())) {
        // "Нет": the name and the list back on the record shown, with everything typed; an
        // ended record shown keeps the ended ones listed.
        showName(shownName);
        populateList();
        RefBookList::reselect(this, shownKey);
        if (cmbList->currentCode() != shownKey && !cbShowInvalid->isChecked()) {
            cbShowInvalid->setChecked(true);
            populateList();
            RefBookList::reselect(this, shownKey);
        }
        if (cmbList->currentIndex() >= 0)
            tblReference->selectRow(cmbList->currentIndex());
        return false;
    }
    // The record shown has left the list: the form is cleared for a new record of the name
    // picked, never left showing the record as a new one.
    showListedRecord(-1);
    showName(picked);
    return false;
}

QString PanelKoeff::validityCondition(const QDate &date)
{
    const QString day = DbDialect::dateLiteral(date);
    return QStringLiteral(" AND (start_date<=%1) AND (end_date IS NULL OR end_date>%1)").arg(day);
}

QString PanelKoeff::listQuery()
{
    const QString name = cmbKoefName->currentText();
    const QString nameFilter = name.isEmpty() ? QString() : QStringLiteral("AND koef_name = %1 ").arg(sqlValue(name));
    const QString validity = cbShowInvalid->isChecked() ? QString() : validityCondition(QDate::currentDate());
    return QStringLiteral("SELECT koef_name ||': '|| %1 ||'-'|| case when end_date is NULL then '' else %2 end, "
                          "koef_key, koef_name, koef_name_short, koef_value, start_date, end_date FROM %3ZV_Koeff "
                          "WHERE 1=1 %4 %5 ORDER BY case when end_date is NULL then 0 else 1 end, end_date DESC, "
                          "start_date DESC, 1 ASC, 2 ASC")
        .arg(sqlDateText(QStringLiteral("start_date")), sqlDateText(QStringLiteral("end_date")), tablePrefix,
             nameFilter, validity);
}

QString PanelKoeff::selectQuery()
{
    return QStringLiteral("SELECT koef_key, koef_name, koef_value, start_date, end_date, koef_name_short  FROM "
                          "%2ZV_Koeff WHERE koef_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelKoeff::valueList() const
{
    return QStringLiteral("%1, %2, %3, %4, %5")
        .arg(sqlValue(cmbKoefName->currentText()), sqlValue(edValue->dbText()), dateField(edStartDate),
             dateField(edEndDate), sqlValue(edShortName->text()));
}

QString PanelKoeff::updateQuery()
{
    return QStringLiteral("UPDATE ZV_Koeff SET (koef_name, koef_value, start_date, end_date, koef_name_short) = "
                          "(%2) WHERE koef_key = %1")
        .arg(cmbList->currentCode(), valueList());
}

QString PanelKoeff::insertQuery()
{
    return QStringLiteral("INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, "
                          "koef_name_short) VALUES (%1, %2)")
        .arg(recordCode, valueList());
}

QString PanelKoeff::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2ZV_Koeff WHERE koef_key = %1").arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelKoeff::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(koef_key) FROM %1ZV_Koeff").arg(tablePrefix));
}

bool PanelKoeff::fineFields()
{
    if (showsNothing(cmbKoefName->currentText())) {
        showMissingInputMessage(tr("Введите наименование"));
        cmbKoefName->setFocus();
        return false;
    }
    // A coefficient multiplies prices, norms and costs: below zero it would turn them
    // negative; zero stands.
    if (!QReferencePanel::fineFields() || !PositiveFigure::checkNotNegative(edValue, tr("Значение коэффициента"))
        || !RefBookDates::typedDateExists(edStartDate->edDate) || !RefBookDates::typedDateExists(edEndDate->edDate))
        return false;
    // The end is the first day the coefficient no longer holds: on or before the start it
    // would hold on no day and leave every list.
    const QDate start = RefBookDates::storedDate(edStartDate->edDate->text());
    const QDate end = RefBookDates::storedDate(edEndDate->edDate->text());
    if (!end.isValid() || end > start)
        return true;
    WindowMessage::critical(this, tr("Ошибка ввода"),
                            tr("Дата окончания действия (%1) должна быть позже даты начала действия (%2).")
                                .arg(edEndDate->edDate->text(), edStartDate->edDate->text()),
                            QMessageBox::Ok);
    edEndDate->edDate->setFocus();
    return false;
}

bool PanelKoeff::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return references.allowDeletion(this, cmbList->currentCode());
}

void PanelKoeff::afterInit()
{
    QReferencePanel::afterInit();
    // A caller's coefficient that is no longer (or not yet) valid is not in the list of
    // valid rows: the list then shows every row, so that the caller's row is shown.
    if (initialCode.isEmpty() || cmbList->currentIndex() >= 0 || cbShowInvalid->isChecked())
        return;
    cbShowInvalid->setChecked(true);
    populateList();
    cmbList->select(initialCode);
}

void PanelKoeff::fillFields(QSqlQuery query)
{
    // The name is chosen exactly (its change refills the list by that name, which
    // keeps the loaded row); a name missing from the choice is shown as stored.
    const QString name = variantText(query.value(1));
    shownName = name;
    putName(cmbKoefName, name);
    DecimalFields::putValue(edValue, variantText(query.value(2)));
    edStartDate->setText(RefBookDates::shownText(query.value(3)));
    edEndDate->setText(RefBookDates::shownText(query.value(4)));
    edShortName->setText(variantText(query.value(5)));
}

