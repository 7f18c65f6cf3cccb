#include "typednumber.h"

#include "decimaltext.h"
#include "shownnumbers.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>
#include <QValidator>

bool typedNumberForSql(const QString &typed, int maxDigits, int maxDecimals, QString *sqlText)
{
    QString text = typed;
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty()) {
        if (sqlText)
            sqlText->clear();
        return true;
    }
    static const QRegularExpression number(QStringLiteral("^-?(\\d+)(?:\\.(\\d*))?$|^-?\\.(\\d+)$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return false;
    const QString integral = match.captured(1);
    const QString fraction = match.captured(2) + match.captured(3);
    if (integral.size() + fraction.size() > maxDigits || fraction.size() > maxDecimals)
        return false;
    if (sqlText) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        *sqlText = (negative ? QStringLiteral("-") : QString()) + (integral.isEmpty() ? QStringLiteral("0") : integral)
                   + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    }
    return true;
}

namespace {

// Long enough for any text a cell may hold as a number.
const int anyDigits = 100;

// The digits after the point of a typed number (blanks aside), trailing zeros counted.
int typedDecimals(const QString &text)
{
    int point = text.indexOf(QLatin1Char(','));
    if (point < 0)
        point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int digits = 0;
    for (int i = point + 1; i < text.size(); ++i) {
        if (text.at(i).isDigit())
            ++digits;
    }
    return digits;
}

// The decimals of a figure beyond the zeros that end it ("12.3400" has 2).
int significantDecimals(const QString &text)
{
    QString sql;
    if (!typedNumberForSql(text, anyDigits, anyDigits, &sql) || sql.isEmpty())
        return 0;
    int digits = fractionDigits(sql);
    while (digits > 0 && sql.endsWith(QLatin1Char('0'))) {
        sql.chop(1);
        --digits;
    }
    return digits;
}

// Digits, blanks, one "," or "." and a leading "-"; after the point no more digits than
// `decimals`. A key that would make more is refused as it is typed, with a note beside
// the editor; shortening a longer figure stays possible.
class CellNumberValidator : public QValidator
{
public:
    CellNumberValidator(int decimals, QLineEdit *editor)
        : QValidator(editor)
        , decimals(decimals)
    {
    }

    State validate(QString &input, int &) const override
    {
        static const QRegularExpression typing(QStringLiteral("^-?[0-9 \\x{00A0}]*[.,]?[0-9]*$"));
        if (!typing.match(input).hasMatch())
            return Invalid;
        return typedDecimals(input) > decimals ? Invalid : Acceptable;
    }

    const int decimals;
};

} // namespace

NumberCellDelegate::NumberCellDelegate(int minDecimals, int maxDecimals, bool groupThousands, QObject *parent)
    : QStyledItemDelegate(parent)
    , minDecimals(minDecimals)
    , maxDecimals(maxDecimals)
    , groupThousands(groupThousands)
{
}

QString NumberCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QString text = value.toString();
    if (!isShownNumberText(text))
        return QStyledItemDelegate::displayText(value, locale);
    return shownFigure(text, minDecimals, maxDecimals, groupThousands);
}

QWidget *NumberCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // The column's decimals, or those of the figure the cell holds when it has more.
        const int decimals = qMax(maxDecimals, significantDecimals(index.data(Qt::EditRole).toString()));
        line->setValidator(new CellNumberValidator(decimals, line));
        connect(line, &QLineEdit::inputRejected, line, [line, decimals]() {
            if (typedDecimals(line->text()) >= decimals)
                QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())),
                                   tr("Знаков после запятой не больше %1.").arg(decimals), line);
        });
    }
    return editor;
}

void NumberCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    QString sql;
    if (!line || !typedNumberForSql(text, anyDigits, anyDigits, &sql) || sql.isEmpty()) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The whole figure, with its comma: nothing of it is rounded away by opening the editor.
    line->setText(shownFigure(sql, minDecimals, qMax(maxDecimals, fractionDigits(sql)), false));
}

void NumberCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line) {
        const QString before = index.data(Qt::EditRole).toString();
        QString typed;
        QString stored;
        if (line->text() == before
            || (typedNumberForSql(line->text(), anyDigits, anyDigits, &typed)
                && typedNumberForSql(before, anyDigits, anyDigits, &stored) && !typed.isEmpty() && !stored.isEmpty()
                && compareNumbers(typed, QStringLiteral("="), stored)))
            return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
