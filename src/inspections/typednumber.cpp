#include "typednumber.h"

#include "decimaltext.h"
#include "shownnumbers.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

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
        static const QRegularExpression typing(QStringLiteral("-?[0-9 \\x00A0]*[.,]?[0-9]*"));
        line->setValidator(new QRegularExpressionValidator(typing, line));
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
