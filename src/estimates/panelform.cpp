/*
 * Builds and configures widgets for the panels and keeps no state between calls. The grid and the
 * row buttons go into layouts of the panel, so its mainVLayout and pbOkLayout must exist before
 * the call; the label and the table are only given a parent, and the caller places them.
 */
#include "panelform.h"

#include "qbasepanel.h"
#include "qsumtablewidget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

QGridLayout *insertFormGrid(QBasePanel *panel, const QList<int> &stretches)
{
    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    for (int column = 0; column < stretches.size(); ++column)
        grid->setColumnStretch(column, stretches.at(column));
    // Index 0 puts the grid above whatever the layout holds already; the layout owns it from here
    // on.
    panel->mainVLayout->insertLayout(0, grid);
    return grid;
}

void setBoldFont(QWidget *widget)
{
    // Works on a copy of the widget's font, so family and size stay as they were.
    QFont bold = widget->font();
    bold.setWeight(75);
    widget->setFont(bold);
}

QLabel *newSumLabel(QWidget *parent, const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBoldFont(label);
    return label;
}

QSumTableWidget *newLinesTable(QWidget *parent, int columns, int stretchColumn)
{
    auto *table = new QSumTableWidget(parent);
    table->setObjectName(QStringLiteral("tblReference"));
    table->setColumnCount(columns);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Unlike NoContextMenu, this does not hand the request on to the parent, whose menu would
    // otherwise open over the table.
    table->setContextMenuPolicy(Qt::PreventContextMenu);
    table->setFocusPolicy(Qt::StrongFocus);
    table->levelColumn = -1;
    table->stretchColumn = stretchColumn;
    table->fitMode = 0;
    table->defaultRowHeight = 18;
    // Rows that Qt adds by itself take their height from the header, not from the table's
    // defaultRowHeight.
    table->verticalHeader()->setDefaultSectionSize(18);
    return table;
}

void addRowButtons(QBasePanel *panel, QPushButton **addRow, QPushButton **deleteRow)
{
    *addRow = new QPushButton(QObject::tr("Добавить строку"), panel);
    (*addRow)->setObjectName(QStringLiteral("pbAddRow"));
    *deleteRow = new QPushButton(QObject::tr("Удалить строку"), panel);
    (*deleteRow)->setObjectName(QStringLiteral("pbDelRow"));
    for (QPushButton *button : {*addRow, *deleteRow}) {
        // In a QDialog push buttons are autoDefault unless told otherwise, and Enter in a field
        // could then add or delete a row.
        button->setAutoDefault(false);
        button->setDefault(false);
        setBoldFont(button);
        panel->pbOkLayout->addWidget(button);
    }
}
