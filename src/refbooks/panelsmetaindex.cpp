#include "panelsmetaindex.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "priceindexloader.h"
#include "priceindexstore.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookdates.h"
#include "refbookform.h"
#include "sqltextbuilders.h"
#include "windowmessage.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

const QStringList PanelSmetaIndex::indexTypes = PriceIndexStore::shownTypes();

PanelSmetaIndex::PanelSmetaIndex(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
{
    buildForm();
    createActions();
}

void PanelSmetaIndex::buildForm()
{
    lblList->setText(tr("Список дат\nначала использования индексов"));
    gridLayout->addWidget(cmbList, 0, 1, 1, 5);
    lblName->hide();
    edName->hide();

    const QStringList titles{tr("Дата начала использования"), tr("МКД, кирпичные"), tr("МКД, панельные"),
                             tr("МКД, монолитные"), tr("МКД, прочие"), tr("Прочие объекты")};
    for (int column = 0; column < titles.size(); ++column) {
        auto *label = new QLabel(titles.at(column), this);
        label->setObjectName(QStringLiteral("lblColumn%1").arg(column));
        label->setAlignment(Qt::AlignCenter);
        if (column == 0) {
            QFont bold = label->font();
            bold.setBold(true);
            bold.setWeight(75);
            label->setFont(bold);
        }
        gridLayout->addWidget(label, 1, column);
        lblColumns << label;
    }

    edStartDate = new QDateLineEditWithCalendar(this);
    edStartDate->setProperty("necessary", tr("Введите дату"));
    edStartDate->edDate->setObjectName(QStringLiteral("edStartDate"));
    gridLayout->addWidget(edStartDate, 2, 0);
    for (int i = 0; i < indexTypes.size(); ++i) {
        auto *edit = new QDoubleEdit(10, 4, this);
        edit->setObjectName(QStringLiteral("edValue%1").arg(i));
        edit->setMaxLength(10);
        gridLayout->addWidget(edit, 2, i + 1);
        edValues << edit;
    }
    gridLayout->addWidget(new QLabel(QStringLiteral("      "), this), 2, 6);
    for (int column = 0; column <= 5; ++column)
        gridLayout->setColumnStretch(column, 1);
    gridLayout->setColumnStretch(6, 0);

    pbFromFile = new QPushButton(tr("Из файла"), this);
    pbFromFile->setObjectName(QStringLiteral("pbFromFile"));
    QFont bold = pbFromFile->font();
    bold.setBold(true);
    bold.setWeight(75);
    pbFromFile->setFont(bold);
    pbFromFile->setProperty("buttonNoClickByEnter", true);
    pbOkLayout->addWidget(pbFromFile);
    connect(pbFromFile, SIGNAL(clicked()), this, SLOT(pbFromFile_clicked()));
    // Enter in the last value goes on to "Ok", which saves at the next Enter; "Из файла"
    // comes after it and is passed over by Enter.
    setTabOrder(edValues.last(), pbOk);
    setTabOrder(pbOk, pbFromFile);

    QList<int> widths{edStartDate->sizeHint().width(), 5};
    for (QDoubleEdit *edit : edValues)
        widths << edit->sizeHint().width() + 3;
    tblReference->columnTitles = QStringList{tr("Дата начала"), QString()} + titles.mid(1);
    tblReference->columnWidths = widths;
    tblReference->hiddenColumns = QList<int>{1};
    tblReference->setColumnAlignments({0x81, 0x81, 0x82, 0x82, 0x82, 0x82, 0x82});
    tblReference->widthMode = 2;
}

void PanelSmetaIndex::formContextMenu(QMenu *menu)
{
    if (menu && actDelete)
        menu->addAction(actDelete);
}

QString PanelSmetaIndex::valuesByType(const QString &prefix)
{
    QStringList parts;
    for (int i = 0; i < indexTypes.size(); ++i) {
        QStringList columns;
        for (int j = 0; j < indexTypes.size(); ++j) {
            const QString value = i == j ? QStringLiteral("cast(koef_value as numeric)") : QStringLiteral("0");
            columns << (i == 0 ? QStringLiteral("%1 AS value%2").arg(value).arg(j + 1) : value);
        }
        parts << QStringLiteral("SELECT start_date, %1 FROM %2ZV_Index_Price ZEP JOIN %2Internal_Lists IL ON "
                                "IL.Internal_List_Key = ZEP.koef_type AND IL.Internal_List_Key = %3")
                     .arg(columns.join(QStringLiteral(", ")), prefix, indexTypes.at(i));
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

QString PanelSmetaIndex::summedValues()
{
    QStringList sums;
    for (int i = 1; i <= indexTypes.size(); ++i)
        sums << sqlNumberCommaText(QStringLiteral("sum(value%1)").arg(i));
    return sums.join(QStringLiteral(", "));
}

QString PanelSmetaIndex::listQuery()
{
    return QStringLiteral("SELECT start_date, start_date, %1 FROM (%2) AS AllIndex group by 1, 2 ORDER BY 2 desc")
        .arg(summedValues(), valuesByType(tablePrefix));
}

QString PanelSmetaIndex::selectQuery()
{
    // Grouped: a date none of whose values is stored gives no row (it is gone).
    return QStringLiteral("SELECT %1 FROM (%2) AS AllIndex WHERE start_date = %3 GROUP BY start_date")
        .arg(summedValues(), valuesByType(tablePrefix), RefBookDates::literalOfShown(cmbList->currentCode()));
}

QString PanelSmetaIndex::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2ZV_Index_Price WHERE start_date = %1")
        .arg(RefBookDates::literalOfShown(cmbList->currentCode()), tablePrefix);
}

// The values of the date are deleted only while they are stored as they were shown (none
// stored reads as 0): another user's change meanwhile refuses the deletion. The lock of
// the date is taken first, as a save or a file load of the date takes it: one in progress
// is waited for, and the values read are all it wrote or none of them. PostgreSQL keeps
// the rows locked until the deletion ends.
bool PanelSmetaIndex::beforeDelete()
{
    const QString date = cmbList->currentCode();
    if (!PriceIndexStore::lockStartDate(this, QDate::fromString(date, QStringLiteral("dd.MM.yyyy"))))
        return false;
    if (loadedValues.size() != indexTypes.size())
        return true;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT koef_type, koef_value FROM %1ZV_Index_Price WHERE start_date = %2%3")
                        .arg(tablePrefix, RefBookDates::literalOfShown(date),
                             DbDialect::isSqlite(mainDatabase) ? QString() : QStringLiteral(" FOR UPDATE")))) {
        errorMessage(query, 3);
        return false;
    }
    QStringList stored;
    for (int i = 0; i < indexTypes.size(); ++i)
        stored << QStringLiteral("0");
    while (query.next()) {
        const int type = indexTypes.indexOf(variantText(query.value(0)));
        if (type >= 0)
            stored[type] = variantText(query.value(1));
    }
    for (int i = 0; i < indexTypes.size(); ++i) {
        const QString loaded = loadedValues.at(i).isEmpty() ? QStringLiteral("0") : loadedValues.at(i);
        if (!compareNumbers(stored.at(i), QStringLiteral("="), loaded)) {
            refusal = tr("Запись не удалена: её изменил другой пользователь. Обновите список.");
            return false;
        }
    }
    return true;
}

QString PanelSmetaIndex::updateQuery()
{
    return QString();
}

QString PanelSmetaIndex::insertQuery()
{
    return QString();
}

void PanelSmetaIndex::beforeInsert()
{
}

void PanelSmetaIndex::fillFields(QSqlQuery query)
{
    edStartDate->setText(cmbList->currentText());
    loadedDate = edStartDate->edDate->dbText(false);
    loadedValues.clear();
    for (int i = 0; i < edValues.size(); ++i) {
        QString value = variantText(query.value(i));
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        DecimalFields::putValue(edValues.at(i), value.isEmpty() ? QStringLiteral("0") : value);
        loadedValues << edValues.at(i)->dbText();
    }
}

QString PanelSmetaIndex::shownRecordFateText(bool deleted) const
{
    return (deleted ? tr("Индексы с %1 удалил другой пользователь.")
                    : tr("Индексов с %1 в списке больше нет: их изменил или удалил другой пользователь."))
        .arg(cmbList->currentText());
}

bool PanelSmetaIndex::okToDelete()
{
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return QReferencePanel::okToDelete();
}

bool PanelSmetaIndex::fineFields()
{
    // A start date typed as a day that does not exist is corrected, not dropped.
    if (!QReferencePanel::fineFields() || !RefBookDates::typedDateExists(edStartDate->edDate))
        return false;
    for (QDoubleEdit *edit : edValues) {
        if (!edit->dbText().isEmpty())
            return true;
    }
    WindowMessage::critical(this, tr("Не введен ни один индекс"), tr("Введите хотя бы одно значение индекса"),
                            QMessageBox::Ok);
    edValues.first()->setFocus();
    return false;
}

bool PanelSmetaIndex::SaveIndex(QString koefValue, QString startDate, QString koefType)
{
    return PriceIndexStore::saveIndex(this, koefValue, QDate::fromString(startDate, QStringLiteral("dd.MM.yyyy")),
                                      koefType);
}

QStringList PanelSmetaIndex::shownValues(const QString &date) const
{
    if (!loadedDate.isEmpty() && loadedDate == date && cmbList->currentIndex() >= 0)
        return loadedValues;
    QStringList values;
    const QAbstractItemModel *list = tblReference->model();
    for (int row = 0; list && row < list->rowCount(); ++row) {
        if (cmbList->codeAt(row) != date)
            continue;
        for (int i = 0; i < indexTypes.size(); ++i) {
            QString value = list->index(row, i + 2).data().toString();
            value.replace(QLatin1Char(','), QLatin1Char('.'));
            values << value;
        }
        break;
    }
    return values;
}

void PanelSmetaIndex::operateSaving()
{
    if (!fineFields())
        return;
    // The values of the date are written together or not at all; after a failure the
    // form keeps what was typed. A value is written only where it differs from what the
    // window showed for its type and date, and only while it is stored as shown: a value
    // that another user stored, changed or removed meanwhile is not written over.
    const QString date = edStartDate->edDate->dbText(false);
    const QStringList shown = shownValues(date);
    QList<PriceIndexStore::TypedValue> values;
    for (int i = 0; i < edValues.size(); ++i) {
        const QString value = edValues.at(i)->dbText();
        if (value.isEmpty())
            continue;
        const QString loaded = shown.value(i).isEmpty() ? QStringLiteral("0") : shown.value(i);
        if (!compareNumbers(value, QStringLiteral("="), loaded))
            values.append({value, indexTypes.at(i), loaded, lblColumns.at(i + 1)->text()});
    }
    if (!PriceIndexStore::saveAll(this, values, QDate::fromString(date, QStringLiteral("dd.MM.yyyy"))))
        return;
    populateList();
    operateClearing(true);
    tblReference->clearSelection();
}

void PanelSmetaIndex::pbFromFile_clicked()
{
    // The file loaded is shown: what was typed goes only after the question, asked before a
    // file is chosen, so that "Нет" loads nothing.
    if (!mayShowAnother())
        return;
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Открыть файл"), QDir::currentPath(),
                                                          tr("Файл значений индексов (*.txt);;All files (*.*)"));
    if (fileName.isEmpty())
        return;
    const QDate loaded = PriceIndexLoader::load(this, fileName);
    if (!loaded.isValid())
        return;
    // The list read anew, the date loaded shown as stored now (also the date the form showed).
    refillKeepingShownRecord();
    reselectWithoutLoading(loaded.toString(QStringLiteral("dd.MM.yyyy")));
    if (cmbList->currentIndex() >= 0 && showListedRecord(cmbList->currentIndex()))
        tblReference->selectRow(cmbList->currentIndex());
}
