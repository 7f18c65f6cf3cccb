/*
 * Runs the form and list of a reference book that stores a number per material and day, with the
 * table, columns, texts and scale taken from the Book given at construction. A chosen row travels
 * from listQuery through selectQuery into fillFields, and goes back through valueList, which the
 * update and the insert share. Before a write, beforeSave takes the table's lock and then looks
 * for another row of the same material and day. The search by nomenclature number works through
 * numberFilter: listQuery reads it, so it has to be set before the list is populated.
 */
#include "panelmaterialdated.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "dlgzvjobticketelements.h"
#include "elementkind.h"
#include "panelzvjobticketelements.h"
#include "positivefigure.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "questionkeys.h"
#include "refbookdates.h"
#include "refbookform.h"
#include "shownnumbers.h"
#include "sqltextbuilders.h"
#include "transactionlock.h"
#include "unlistedreference.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

// The book is copied into the panel, so the temporary that a derived constructor passes may go
// afterwards; the StoredLink it points to is not copied and has to outlive the panel. buildForm
// reads the copy, hence it runs in the body, after the members are set.
PanelMaterialDated::PanelMaterialDated(QWidget *parent, QString code, bool notifySaved, const Book &book)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
    , book(book)
{
    buildForm();
    createActions();
}

void PanelMaterialDated::buildForm()
{
    lblList->setText(book.listCaption);
    gridLayout->addWidget(cmbList, 0, 1, 1, 6);
    // The name field of the base panel is hidden because a row here has no name of its own:
    // material, date and value describe it.
    lblName->hide();
    edName->hide();

    lblElement = RefBookForm::label(this, QStringLiteral("lblElement"), tr("Наименование материала"), true);
    cmbElement = new QPopComboBoxWithRefDialog(this);
    cmbElement->setProperty("necessary", tr("Выберите наименование"));
    cmbElement->cmbComboBox->setMaxVisibleItems(30);
    lblDate = RefBookForm::label(this, QStringLiteral("lblDate"), tr("Дата"), true);
    edDate = new QDateLineEditWithCalendar(this);
    edDate->setProperty("necessary", tr("Введите дату"));
    edDate->setStyleSheet(QStringLiteral("QDateLineEditWithCalendar {  min-width: 70px;}"));
    edDate->edDate->setObjectName(QStringLiteral("edDate"));
    // valueName completes the object names: "Price" gives lblPrice and edPrice.
    lblValue = RefBookForm::label(this, QStringLiteral("lbl") + book.valueName, book.valueLabel, true);
    edValue = new QDoubleEdit(book.digits, book.decimals, this);
    edValue->setObjectName(QStringLiteral("ed") + book.valueName);
    edValue->setProperty("necessary", book.valueMessage);
    edValue->setMaximumWidth(150);
    lblMeasure = RefBookForm::label(this, QStringLiteral("lblMeasure"), QString(), true);

    gridLayout->addWidget(lblElement, 2, 0, Qt::AlignVCenter);
    gridLayout->addWidget(cmbElement, 2, 1);
    gridLayout->addWidget(lblDate, 2, 2);
    gridLayout->addWidget(edDate, 2, 3);
    gridLayout->addWidget(lblValue, 2, 4);
    gridLayout->addWidget(edValue, 2, 5);
    gridLayout->addWidget(lblMeasure, 2, 6);
    RefBookForm::setColumnStretches(gridLayout, {0, 2, 0, 1, 0, 1, 0});

    pbSearch = new QPushButton(tr("Поиск"), this);
    pbSearch->setObjectName(QStringLiteral("pbSearch"));
    QFont bold = pbSearch->font();
    bold.setWeight(75);
    pbSearch->setFont(bold);
    pbSearch->setMaximumWidth(100);
    // In a dialog an auto-default button can be pressed by Enter typed in another field; switching
    // it off keeps that Enter from opening the search.
    pbSearch->setAutoDefault(false);
    pbOkLayout->addWidget(pbSearch);
    setFocusProxy(pbSearch);

    connect(cmbElement, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    connect(cmbElement->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(getMeasure()));
    connect(pbSearch, SIGNAL(clicked()), this, SLOT(FindFromNumber()));

    // Captions, widths and alignments follow the column order of listQuery, counted from 0: 2 is
    // the material's name, 4 the date, 5 the value. okToDelete reads the same numbers, so a column
    // moved in the query has to be moved in these places too.
    RefBookForm::setupTable(tblReference,
                            {tr("Наименование + Дата"), QStringLiteral("element_key"), tr("Наименование"),
                             tr("Номенклатурный номер"), tr("Дата"), book.valueLabel, tr("Ед. изм.")},
                            distributeColumnWidths({5, 5, 500, 150, 80, 80, 80}, {1}, {1, 0}, 1100, 25), {0, 1});
    // On a desktop narrower than the window asks, the material's name takes what the other
    // columns leave: the unit stays in view.
    tblReference->fillColumn = 2;
    RefBookForm::wrapNames(tblReference, {2});
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    tblReference->setColumnAlignments({left, left, left, left, right, right, left});
    // A price is money (kopecks, thousands grouped); a rest is a quantity of its decimals.
    const FigureForm form = valueForm();
    tblReference->setColumnsDecimals({5}, form.leastDecimals, book.decimals, form.grouped);
}

PanelMaterialDated::FigureForm PanelMaterialDated::valueForm() const
{
    // With 2 decimals the form is {2, true}: 1234.5 gets both decimals and grouped thousands. With
    // 4 it is {0, false}: 2.5000 loses its closing zeros and keeps one decimal.
    if (book.decimals <= 2)
        return {book.decimals, true};
    return {0, false};
}

QString PanelMaterialDated::shownValue(const QString &value) const
{
    const FigureForm form = valueForm();
    return shownFigure(value, form.leastDecimals, book.decimals, form.grouped);
}

void PanelMaterialDated::StartComboBox()
{
    cmbElement->cmbComboBox->populate(QStringLiteral("SELECT element_name, element_key FROM %2zv_job_ticket_elements "
                                                     "WHERE element_type = %1 ORDER BY 1")
                                          .arg(QString::number(ElementKind::Material), tablePrefix));
}

void PanelMaterialDated::operateClearing(bool changeFocus)
{
    // The materials are read at the first clearing and not at later ones, because the flag drops
    // here; StartComboBox has to be called again to pick up new ones in bulk.
    if (needElementList) {
        StartComboBox();
        needElementList = false;
    }
    QReferencePanel::operateClearing(changeFocus);
    // Emptied after the base clearing, so calls of listQuery from here on return the full list.
    numberFilter.clear();
}

QString PanelMaterialDated::listQuery()
{
    // The fragment is a LIKE pattern of its own: "%" and "_" in it stay wildcards.
    const QString filter = numberFilter.isEmpty()
        ? QString()
        : QStringLiteral("WHERE lower(stuff_number) like %1").arg(sqlQuoted(QLatin1Char('%') + numberFilter.toLower()
                                                                            + QLatin1Char('%')));
    // A row naming a material that is not there (an earlier release deleted it) is listed,
    // marked, so that it can be given another material or deleted.
    const QString material = UnlistedReference::shownName(QStringLiteral("JTE.element_name"), QStringLiteral("ZEP.element_key"),
                                                    QStringLiteral("JTE.element_key"));
    // Sort column 5 is the bare date column, not its text, so the newest day comes first whatever
    // form the text has; rows of one day follow by the shown name. Both joins are left joins,
    // which keeps a row listed when its material or unit is missing. The parts go in by one arg
    // call, so a "%1" typed into the filter is not replaced.
    return QStringLiteral("SELECT %3 || ' ' || %8, %4, %8, stuff_number, %5, "
                          "%6, IL.internal_list_name FROM %1%7 ZEP "
                          "LEFT JOIN %1zv_job_ticket_elements JTE ON JTE.element_key = ZEP.element_key "
                          "LEFT JOIN %1internal_lists IL ON JTE.measure_key = IL.internal_list_key %2 "
                          "ORDER BY 5 desc, 3 asc")
        .arg(tablePrefix, filter, sqlDateText(book.dateColumn), book.keyColumn, book.dateColumn,
             sqlNumberCommaText(book.valueColumn), book.table, material);
}

// fillFields reads this result by position: 0 the date, 1 the value, 2 the material.
QString PanelMaterialDated::selectQuery()
{
    return QStringLiteral("SELECT %3, %4, element_key FROM %2%5 ZEP WHERE %6 = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix, book.dateColumn, book.valueColumn, book.table,
             book.keyColumn);
}

// The order material, date, value has to match the column lists of updateQuery and insertQuery,
// which paste this text whole.
QString PanelMaterialDated::valueList() const
{
    return QStringLiteral("%1, %2, %3")
        .arg(sqlValue(cmbElement->cmbComboBox->currentCode()), sqlValue(edDate->edDate->dbText(true)),
             sqlValue(edValue->dbText()));
}

QString PanelMaterialDated::updateQuery()
{
    return QStringLiteral("UPDATE %3 SET (element_key, %4, %5) = (%2) WHERE %6 = %1")
        .arg(cmbList->currentCode(), valueList(), book.table, book.dateColumn, book.valueColumn, book.keyColumn);
}

// recordCode must already hold the key that beforeInsert takes.
QString PanelMaterialDated::insertQuery()
{
    return QStringLiteral("INSERT INTO %3 (%4, element_key, %5, %6) VALUES (%1, %2)")
        .arg(recordCode, valueList(), book.table, book.keyColumn, book.dateColumn, book.valueColumn);
}

QString PanelMaterialDated::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2%3 WHERE %4 = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix, book.table, book.keyColumn);
}

// The checks run left to right and stop at the first that fails, so the value's sign is not looked
// at until the date exists.
bool PanelMaterialDated::fineFields()
{
    // A price or a rest below zero feeds the orders, plans and estimates with a figure no
    // material can have; zero stands.
    return QReferencePanel::fineFields() && RefBookDates::typedDateExists(edDate->edDate)
           && PositiveFigure::checkNotNegative(edValue, book.valueLabel);
}

bool PanelMaterialDated::beforeSave()
{
    // The lock comes before the look-up: without it two saves could both find the day free and
    // both write. The table name is lowered for the lock's name, so "ZV_Element_Rest" gives "rows
    // of zv_element_rest".
    if (!QReferencePanel::beforeSave() || !lockForTransaction(this, QStringLiteral("rows of ") + book.table.toLower()))
        return false;
    // Empty for a new record. For a changed one it keeps the row out of the search below;
    // otherwise the row would find itself and be refused as its own duplicate.
    const QString ownKey = needUpdate() ? cmbList->currentCode() : QString();
    QSqlQuery query(mainDatabase);
    const QString statement = QStringLiteral("SELECT %1 FROM %2%3 WHERE element_key = %4 AND %5 = %6%7")
                                  .arg(book.valueColumn, tablePrefix, book.table,
                                       sqlValue(cmbElement->cmbComboBox->currentCode()), book.dateColumn,
                                       sqlValue(edDate->edDate->dbText(true)),
                                       ownKey.isEmpty() ? QString()
                                                        : QStringLiteral(" AND %1 <> %2").arg(book.keyColumn, sqlValue(ownKey)));
    // A failed look-up stops the save, since nothing is then known about the day.
    if (!query.exec(statement)) {
        errorMessage(query, 2);
        return false;
    }
    if (!query.next())
        return true;
    const QString stored = shownValue(variantText(query.value(0)));
    // The row itself is of that material and day: the two are twins, and choosing either
    // in the list does not help.
    const QString twin = ownKey.isEmpty()
        ? QString()
        : selectText(QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 = %5 AND element_key = %6 AND %7 = %8")
                         .arg(book.valueColumn, tablePrefix, book.table, book.keyColumn, sqlValue(ownKey),
                              sqlValue(cmbElement->cmbComboBox->currentCode()), book.dateColumn,
                              sqlValue(edDate->edDate->dbText(true))));
    // Say rows 12 (value 100) and 15 (value 120) share a material and day. Saving row 12 finds row
    // 15; row 12 is itself stored for that day, so twin is 100 and the text names both values. Had
    // row 12 been stored for another day and moved to this one, twin would be empty and the text
    // would name 120 alone. The parts go in by one arg call, so a material name holding "%3" is
    // not taken for a marker.
    refusal = twin.isEmpty()
        ? book.duplicateText.arg(cmbElement->cmbComboBox->currentText(), edDate->edDate->text(), stored)
        : book.twinText.arg(cmbElement->cmbComboBox->currentText(), edDate->edDate->text(), shownValue(twin), stored);
    return false;
}

void PanelMaterialDated::beforeInsert()
{
    // The key is taken from the largest one in the book's own table, so prices and rests are
    // numbered apart.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(%2) FROM %1%3").arg(tablePrefix, book.keyColumn, book.table));
}

void PanelMaterialDated::fillFields(QSqlQuery query)
{
    edDate->setText(RefBookDates::shownText(query.value(0)));
    edValue->setText(variantText(query.value(1)));
    cmbElement->cmbComboBox->select(variantText(query.value(2)));
    // Selecting the material that is already current emits no index change, so the unit is asked
    // for here as well.
    getMeasure();
}

void PanelMaterialDated::getMeasure()
{
    const QString unit = selectText(QStringLiteral("SELECT IL.internal_list_name FROM %2zv_job_ticket_elements JTE "
                                                   "LEFT JOIN %2internal_lists IL ON JTE.measure_key = IL.internal_list_key "
                                                   "WHERE JTE.element_key = %1")
                                        .arg(sqlValue(cmbElement->cmbComboBox->currentCode()), tablePrefix));
    // A material without a unit clears the label; a unit "kg" is shown as "/kg" beside the value.
    lblMeasure->setText(unit.isEmpty() ? QString() : QStringLiteral("/") + unit);
}

void PanelMaterialDated::FindFromNumber()
{
    QInputDialog question;
    question.setWindowTitle(tr("Поиск по номенклатурному номеру"));
    question.setInputMode(QInputDialog::TextInput);
    question.setLabelText(tr("Введите номенклатурный номер материала или любые последовательные символы "
                             "номенклатурного номера"));
    question.setTextEchoMode(QLineEdit::Normal);
    keepWindowKeysOutOf(&question);
    // Cancelling and accepting an empty text both give an empty string and take the same early
    // return.
    const QString wanted = question.exec() == QDialog::Accepted ? question.textValue() : QString();
    const QString before = numberFilter;
    // Cancelled: the list stays as it is, and the next clearing shows every row.
    numberFilter = wanted;
    if (wanted.isEmpty())
        return;
    // Read before the list is filled again, because the new list may not hold this record.
    const QString shown = formRecordCode();
    populateList();
    tblReference->clearSelection();
    // The record shown stays shown, its list on it, where the found list holds it; a new
    // record being typed stays as typed.
    reselectWithoutLoading(shown);
    if (shown.isEmpty() || cmbList->currentCode() == shown) {
        keepListOnForm();
        return;
    }
    // The found list lacks the record shown: it goes, with what was typed into it, only
    // after the question; "Нет" keeps the list as it was and the record on it.
    if (!mayShowAnother()) {
        // The old filter goes back before populateList, which would otherwise read the narrowed
        // list again.
        numberFilter = before;
        populateList();
        tblReference->clearSelection();
        keepListOnForm();
        return;
    }
    showListedRecord(-1);
}

void PanelMaterialDated::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    if (comboBox != cmbElement)
        return;
    // The window is shown without waiting for it, so the row saved there comes back later through
    // rowSaved. Qt drops the connection by itself if either end is destroyed first.
    auto *window = new DlgZvJobTicketElements(QApplication::activeWindow(), ElementKind::Material, code, true);
    connect(window->panel, SIGNAL(rowSaved(QString)), cmbElement, SLOT(savedAndSelected(QString)));
    window->show();
}

bool PanelMaterialDated::okToDelete()
{
    // The texts come from the list, not from the fields, so edits typed but not saved do not enter
    // the question.
    deleteQuestion = book.deletionText.arg(currentListText(2), currentListText(4), currentListText(5));
    return QReferencePanel::okToDelete();
}

QList<RecordReference> PanelMaterialDated::savedReferences()
{
    // The link is dereferenced here, while its default in Book is null: a new kind of book has to
    // set it.
    return {{*book.element, cmbElement->cmbComboBox->currentCode(),
             cmbElement->cmbComboBox->currentText()}};
}
