#include "coefficientquestion.h"

#include "decimaltext.h"
#include "importtexts.h"

#include <QInputDialog>

QString positiveCoefficient(const QString &answer)
{
    const QString number = ImportTexts::decimalOrEmpty(answer);
    if (number.isEmpty() || !compareNumbers(number, QStringLiteral(">"), QStringLiteral("0")))
        return QString();
    return number;
}

bool askUnitCoefficient(const QString &documentUnit, const QString &elementUnit, QString *coefficient)
{
    const QString label = QStringLiteral("Введите коэффициент для перевода %1 в %2").arg(documentUnit, elementUnit);
    QString offered = QStringLiteral("1");
    for (;;) {
        bool accepted = false;
        const QString answer = QInputDialog::getText(nullptr, QStringLiteral("Пересчет единиц измерения"), label,
                                                     QLineEdit::Normal, offered, &accepted);
        if (!accepted)
            return false;
        *coefficient = positiveCoefficient(answer);
        if (!coefficient->isEmpty())
            return true;
        offered = answer;
    }
}
