/*
 * Builds and configures the widgets of the book forms and words their deletion questions and text
 * refusals. The functions keep no state: each works on the widget or strings it is given. A list
 * table gets its columns from setupTable, then its row heights from rowsAsFilled or wrapNames.
 */
#include "refbookform.h"

#include "qpoptableview.h"
#include "qsellineedit.h"
#include "storabletext.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace RefBookForm {

QLabel *label(QWidget *parent, const QString &name, const QString &text, bool bold)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = result->font();
    font.setBold(bold);
    // Set after setBold, so this number is the weight that stands.
    font.setWeight(bold ? 75 : 50);
    result->setFont(font);
    return result;
}

QSelLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &necessary)
{
    auto *result = new QSelLineEdit(parent, 0);
    result->setObjectName(name);
    // The property is left unset for an optional field, not set to an empty text.
    if (!necessary.isEmpty())
        result->setProperty("necessary", necessary);
    return result;
}

void setColumnStretches(QGridLayout *grid, const QList<int> &stretches)
{
    // Factors go by position from column 0; columns past the end of the list keep the stretch they
    // had.
    for (int column = 0; column < stretches.size(); ++column)
        grid->setColumnStretch(column, stretches.at(column));
}

void setupTable(QPopTableView *table, const QStringList &titles, const QList<int> &widths,
                const QList<int> &hidden)
{
    table->columnTitles = titles;
    table->columnWidths = widths;
    table->hiddenColumns = hidden;
    table->widthMode = 2;
}

void rowsAsFilled(QPopTableView *table)
{
    QHeaderView *rows = table->verticalHeader();
    // The larger of the two wins: with a row height of 18 and a header minimum of 21, rows get 21.
    rows->setDefaultSectionSize(qMax(table->rowHeight, rows->minimumSectionSize()));
}

void wrapNames(QPopTableView *table, const QList<int> &columns, int lines)
{
    table->setWordWrap(true);
    for (int column : columns)
        table->setColumnTextLines(column, lines);
    // Heights follow the contents from here on, so a one-line name doesn't take the room of a
    // wrapped one.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

QString deletionQuestion(const QString &name)
{
    return QObject::tr("Удалить запись «%1» из справочника?").arg(name);
}

QString deletionQuestion(const QString &number, const QString &name)
{
    if (number.isEmpty())
        return deletionQuestion(name);
    // Both texts go in with one arg call, so a "%2" inside the number stays as written.
    return QObject::tr("Удалить запись № %1 «%2» из справочника?").arg(number, name);
}

bool textFits(QPlainTextEdit *field, int length, const QString &caption)
{
    // The refusal text doubles as the result: empty means the text fits.
    const QString refusal = StorableText::refusal(caption, TextLimits::typedText(field), length);
    if (refusal.isEmpty())
        return true;
    WindowMessage::critical(field, QObject::tr("Ошибка ввода"), refusal, QMessageBox::Ok);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace RefBookForm
