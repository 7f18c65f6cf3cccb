/*
 * Runs a search by name fragment over one table. Each change of the fragment goes to edChange(),
 * which runs the text of ListQuery(), refills the combo box through populateComboBox() and words
 * the count. The combo's text then drives cmbChange(), which enables "OK" while a record is named.
 * The search ends in one of two signals, with the key or without one.
 */
#include "panelcontextsearch.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "qpopcombobox.h"
#include "sqltextbuilders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

PanelContextSearch::PanelContextSearch(QWidget *parent, const QString &table, const QString &searchColumn,
                                       const QString &keyColumn, const QString &orderColumn)
    : QWidget(parent)
    , searchTable(table)
    , searchColumn(searchColumn)
    , searchKeyColumn(keyColumn)
    , searchOrderColumn(orderColumn)
{
    // When one of these names is empty no widget is made, built() stays false and the methods that
    // need the widgets return early. The order column may be empty: ListQuery() then sorts by the
    // search column.
    if (!table.isEmpty() && !searchColumn.isEmpty() && !keyColumn.isEmpty())
        createWidgets();
}

void PanelContextSearch::createWidgets()
{
    QFont bold = font();
    bold.setWeight(75);

    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(1);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 5);
    gridLayout->setColumnStretch(2, 1);
    gridLayout->setColumnStretch(3, 1);

    lblStatus = new QLabel(this);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblStatus->setText(tr("Введите часть строки для поиска"));
    lblStatus->setFont(bold);
    gridLayout->addWidget(lblStatus, 0, 0, 1, 4, Qt::AlignVCenter);

    edSearch = new QLineEdit(this);
    gridLayout->addWidget(edSearch, 1, 0, 1, 4);

    cmbName = new QPopComboBox(this, false);
    cmbName->setObjectName(tr("cmbName"));
    cmbName->setMaxVisibleItems(maxRows);
    gridLayout->addWidget(cmbName, 1, 1, 1, 3);

    chkIgnoreCase = new QCheckBox(this);
    chkIgnoreCase->setText(tr("Не учитывать регистр букв"));
    gridLayout->addWidget(chkIgnoreCase, 2, 1, 1, 1, Qt::AlignRight);
    chkIgnoreCase->setChecked(true);
    chkIgnoreCase->hide();

    // The first fill needs the check box, whose state ListQuery() reads, and has to come before
    // the connections below: cmbChange() uses pbOk, which does not exist yet.
    populateComboBox();

    pbOk = new QPushButton(this);
    pbOk->setFont(bold);
    pbOk->setAutoDefault(false);
    pbOk->setText(tr("OK"));
    gridLayout->addWidget(pbOk, 2, 2);
    pbOk->setEnabled(false);

    pbCancel = new QPushButton(this);
    pbCancel->setFont(bold);
    pbCancel->setAutoDefault(false);
    pbCancel->setText(tr("Отмена"));
    gridLayout->addWidget(pbCancel, 2, 3);

    connect(chkIgnoreCase, &QCheckBox::clicked, this, &PanelContextSearch::edChange);
    connect(cmbName, &QComboBox::editTextChanged, this, &PanelContextSearch::cmbChange);
    connect(edSearch, &QLineEdit::textChanged, this, &PanelContextSearch::edChange);
    connect(pbOk, &QPushButton::clicked, this, &PanelContextSearch::pbOk_clicked);
    connect(pbCancel, &QPushButton::clicked, this, &PanelContextSearch::pbCancel_clicked);
}

QString PanelContextSearch::likeFragment(const QString &typed)
{
    // The fragment is escaped before the outer "%" are added, so only those two stay wildcards:
    // "5_" becomes the pattern %5\_%.
    return sqlQuoted(QLatin1Char('%') + likeEscaped(typed) + QLatin1Char('%'));
}

QString PanelContextSearch::ListQuery()
{
    if (!built())
        return QString();
    // ORDER BY 3 means the third selected column, the order column put in at %6. Lowering both
    // sides makes the comparison ignore case.
    const QString text = chkIgnoreCase->isChecked()
        ? QStringLiteral("SELECT %2, %3, %6 FROM %5%1 WHERE lower(%2) LIKE lower(%4) ESCAPE '\\' ORDER BY 3")
        : QStringLiteral("SELECT %2, %3, %6 FROM %5%1 WHERE %2 LIKE %4 ESCAPE '\\' ORDER BY 3");
    const QString order = searchOrderColumn.isEmpty() ? searchColumn : searchOrderColumn;
    // One pass: a placeholder inside the typed text is never filled in.
    return text.arg(searchTable, searchColumn, searchKeyColumn, likeFragment(edSearch->text()), tablePrefix, order);
}

void PanelContextSearch::populateComboBox()
{
    if (!built())
        return;
    cmbName->setVisible(true);
    cmbName->populate(ListQuery());
    // The field leaves its full-width place for column 0, since the combo box takes columns 1 to 3
    // of the same row.
    gridLayout->removeWidget(edSearch);
    gridLayout->addWidget(edSearch, 1, 0, 1, 1);
}

void PanelContextSearch::edChange()
{
    if (!built())
        return;
    // Off until the end of the method, so that a change of the field's text meanwhile cannot start
    // a second search inside this one. Both branches have to reach the connect() below, or typing
    // would no longer search.
    disconnect(edSearch, &QLineEdit::textChanged, this, &PanelContextSearch::edChange);
    QSqlQuery query(mainDatabase);
    if (execRead(query, ListQuery()) && query.next()) {
        // next() above only tested for a first record; this puts the query back before it.
        query.seek(-1);
        populateComboBox();
        const int found = querySize(query, mainDatabase);
        // With maxRows at 20, one record is selected at once, 2 to 19 are counted with a request
        // to pick or type on, and 20 already counts as too many.
        if (found == 1) {
            lblStatus->setText(tr("Поиск завершен успешно"));
            cmbName->setCurrentIndex(0);
        } else if (found < maxRows) {
            lblStatus->setText(
                tr("Найдено %1 запис%2. Введите ещё символы или выберите нужную запись из списка")
                    .arg(QString::number(found), EndingOfWord(found)));
            populateComboBox();
        } else {
            lblStatus->setText(
                tr("Найдено слишком много записей (%1). Введите ещё символы или выберите нужную запись из списка")
                    .arg(found));
        }
    } else {
        lblStatus->setText(tr("Не найдено ни одной записи"));
    }
    connect(edSearch, &QLineEdit::textChanged, this, &PanelContextSearch::edChange);
}

QString PanelContextSearch::EndingOfWord(int NumberForWord)
{
    // Endings of "запис" after a number: 1 gives "ь", 3 gives "и", 5 gives "ей". The numbers 11 to
    // 19 are taken out first, because by their last digit 12 would get the "и" of 2.
    if (NumberForWord >= 11 && NumberForWord <= 19)
        return QStringLiteral("ей");
    const int rest = NumberForWord % 10;
    if (rest == 1)
        return QStringLiteral("ь");
    if (rest < 1 || rest > 4)
        return QStringLiteral("ей");
    return QStringLiteral("и");
}

QString PanelContextSearch::currentKey()
{
    // Cleared first, so that a key found earlier is not handed back once the combo names no
    // record.
    foundKey = QString();
    if (!built())
        return foundKey;
    const QString code = cmbName->currentCode();
    if (!code.isEmpty())
        foundKey = code;
    return foundKey;
}

void PanelContextSearch::cmbChange()
{
    if (built())
        pbOk->setEnabled(!currentKey().isEmpty());
}

void PanelContextSearch::pbOk_clicked()
{
    if (!built())
        return;
    foundKey = cmbName->currentCode();
    // No record in the combo (a text typed that names none): nothing to hand back.
    if (foundKey.isEmpty()) {
        pbCancel_clicked();
        return;
    }
    emit ContextSearchClose(foundKey);
}

void PanelContextSearch::pbCancel_clicked()
{
    // Emptied before the signal, so a receiver that reads foundKey finds no key of an earlier
    // choice.
    foundKey = QString();
    emit ContextSearchCancelled();
}

void PanelContextSearch::operateClearing()
{
    // Works in two steps: the first call empties the fragment, which lists the records anew
    // through edChange(), and the next one cancels. A panel without widgets cancels at once.
    if (built() && !edSearch->text().isEmpty())
        edSearch->clear();
    else
        pbCancel_clicked();
}
