#pragma once
// Small builders shared by the forms of the reference books: labels and text fields
// named after their members, the grid's stretch factors and the column setup of the
// list table.
#include <QList>
#include <QString>
#include <QStringList>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPopTableView;
class QSelLineEdit;
class QWidget;

namespace RefBookForm {

// A right-aligned, vertically centred label; bold (weight 75) when asked.
QLabel *label(QWidget *parent, const QString &name, const QString &text, bool bold);

// A text field without text flags; `necessary` (when not empty) makes it required.
QSelLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &necessary = QString());

void setColumnStretches(QGridLayout *grid, const QList<int> &stretches);

// Titles, widths and hidden columns of the list table, taking effect at every fill;
// the widths fill the table's width (fit mode 2).
void setupTable(QPopTableView *table, const QStringList &titles, const QList<int> &widths,
                const QList<int> &hidden);

// Names in the given columns stand whole, in `lines` lines at the most, as the list wraps
// them; the rows are as high as their names.
void wrapNames(QPopTableView *table, const QList<int> &columns, int lines = 2);

// The rows the table keeps in view, and the rows it is given before its first fill, as
// high as its fills make them: the stored row height, or the least height the header
// lets a row have.
void rowsAsFilled(QPopTableView *table);

// The question before a record of a book is deleted, naming it as the list shows it:
// "Удалить запись «…» из справочника?".
QString deletionQuestion(const QString &name);
// The same for a record known by its number and its name ("Удалить запись № 58-01-001-01
// «Разборка покрытий» из справочника?"); without a number, the question of the name.
QString deletionQuestion(const QString &number, const QString &name);

// Before a save: true when the text of the field fits its column of `length` characters;
// otherwise the user reads the field's caption, its length and the text's, the field
// gets the focus with the text kept, and the result is false.
bool textFits(QPlainTextEdit *field, int length, const QString &caption);

} // namespace RefBookForm
