#include "coefficientquestion.h"

#include "decimaltext.h"
#include "importtexts.h"

#include <QInputDialog>
#include <QLabel>

QString positiveCoefficient(const QString &answer)
{
    const QString number = ImportTexts::decimalOrEmpty(answer);
    if (number.isEmpty() || !compareNumbers(number, QStringLiteral(">"), QStringLiteral("0")))
        return QString();
    return number;
}

QString unitQuestionText(const UnitQuestion &question)
{
    // Two resources of a table in the same units are told apart by their names: the
    // answer multiplies the norms of the one named.
    return QStringLiteral("Таблица ГЭСНр %1, %2 %3 «%4»:\nв документе нормы даны в %5, в справочнике %6 "
                          "учитывается в %7.\n\nВведите коэффициент для перевода %5 в %7")
        .arg(question.tableNumber, question.machine ? QStringLiteral("машина") : QStringLiteral("материал"),
             question.resourceCode, question.resourceName, question.documentUnit,
             question.machine ? QStringLiteral("машина") : QStringLiteral("материал"), question.elementUnit);
}

bool askUnitCoefficient(const UnitQuestion &question, QString *coefficient)
{
    QString offered = QStringLiteral("1");
    for (;;) {
        QInputDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Пересчет единиц измерения"));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setLabelText(unitQuestionText(question));
        dialog.setTextValue(offered);
        // A long name of the resource wraps instead of pushing the buttons off the screen.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            label->setWordWrap(true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QString answer = dialog.textValue();
        *coefficient = positiveCoefficient(answer);
        if (!coefficient->isEmpty())
            return true;
        offered = answer;
    }
}
