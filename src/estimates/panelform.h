#pragma once
// Pieces of the forms of the estimate panels: the grid put at the top of a panel's main
// layout (spacing 3, the given column stretches), the bold type of captions and buttons,
// the sum caption and the editable lines table with its two row buttons.
#include <QList>
#include <QString>

class QBasePanel;
class QGridLayout;
class QLabel;
class QPushButton;
class QSumTableWidget;
class QWidget;

QGridLayout *insertFormGrid(QBasePanel *panel, const QList<int> &stretches);
void setBoldFont(QWidget *widget);
// A bold caption aligned right, as the sums above a table are shown.
QLabel *newSumLabel(QWidget *parent, const QString &text, const QString &objectName);
// The table "tblReference" of editable lines: no row selection, no tree column, no
// context menu, rows 18 pixels high, strong focus, the stretch column taking what the
// others leave.
QSumTableWidget *newLinesTable(QWidget *parent, int columns, int stretchColumn);
// The buttons "Добавить строку" and "Удалить строку", bold and never default, added in
// this order to the panel's button row.
void addRowButtons(QBasePanel *panel, QPushButton **addRow, QPushButton **deleteRow);
