#include "typednumber.h"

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

NumberCellDelegate::NumberCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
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
