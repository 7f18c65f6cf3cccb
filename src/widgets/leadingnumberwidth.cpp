/*
 * Extracts the number at the start of an item, computes the combo width that shows it, and widens
 * the combo as its model reports rows. Rows are measured only through rowPopulated, so keepWhole
 * belongs before the fill.
 */
#include "leadingnumberwidth.h"

#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "textfitwidths.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

namespace LeadingNumber {

QString of(const QString &text)
{
    // The lookahead refuses a number that runs into other characters: "1.302abc" gives "", not
    // "1.302" or "1".
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)?(?=$|\\s)"));
    return number.match(text).captured(0);
}

int comboWidth(const QAbstractPopComboBox *combo, const QString &text)
{
    const int around = combo->aroundEditField();
    if (const QLineEdit *edit = combo->lineEdit())
        return lineEditBeginningWidth(edit, text) + around;
    return combo->fontMetrics().horizontalAdvance(text) + around;
}

void keepWhole(QPopComboBox *combo, const QString &least)
{
    const int leastWidth = comboWidth(combo, least);
    combo->setFixedWidth(leastWidth);
    // Each row measured once as it is filled (a fill starts at row 0): the width stands
    // when the fill ends.
    auto widest = std::make_shared<int>(leastWidth);
    // The shared width outlives this call along with the lambda; combo as context ends the
    // connection when it is destroyed.
    QObject::connect(combo->itemModel(), &QPopStandardItemModel::rowPopulated, combo,
                     [combo, leastWidth, widest](int row, const QSqlQuery &) {
                         // A new fill starts from the least width again, so the combo can shrink:
                         // with a least of 60, a list needing 75 gives 75, and a later one needing
                         // 50 gives 60.
                         if (row == 0)
                             *widest = leastWidth;
                         const QString number = of(combo->itemText(row));
                         if (!number.isEmpty())
                             *widest = qMax(*widest, comboWidth(combo, number));
                         combo->setFixedWidth(*widest);
                     });
}

} // namespace LeadingNumber
