#include "coefficientquestion.h"

#include "decimaltext.h"
#include "importtexts.h"
#include "questionkeys.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

const QString questionTitle = QStringLiteral("Пересчет единиц измерения");

// The question stays open until its answer is a coefficient: an answer that is none is
// refused with the reason, over the question, and stays in its field for a correction.
class CoefficientDialog : public QInputDialog
{
public:
    void done(int result) override
    {
        if (result == QDialog::Accepted) {
            const QString fault = coefficientFault(textValue());
            if (!fault.isEmpty()) {
                refuse(fault);
                return;
            }
        }
        QInputDialog::done(result);
    }

private:
    void refuse(const QString &fault)
    {
        // Shown without waiting here, so that the question keeps its place under it.
        auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Ошибка ввода"), fault, QMessageBox::Ok,
                                    this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QDialog::finished, this, [this] {
            if (auto *field = findChild<QLineEdit *>()) {
                field->setFocus();
                field->selectAll();
            }
        });
        box->open();
    }
};

} // namespace

QString positiveCoefficient(const QString &answer)
{
    const QString number = ImportTexts::decimalOrEmpty(answer);
    if (number.isEmpty() || !compareNumbers(number, QStringLiteral(">"), QStringLiteral("0")))
        return QString();
    return number;
}

QString coefficientFault(const QString &answer)
{
    if (!positiveCoefficient(answer).isEmpty())
        return QString();
    const QString typed = answer.trimmed();
    if (typed.isEmpty())
        return QStringLiteral("Введите коэффициент: поле пусто.");
    // A sign before a number: a number, but not one a coefficient may be.
    QString magnitude = typed;
    if (magnitude.startsWith(QLatin1Char('-')) || magnitude.startsWith(QChar(0x2212)))
        magnitude.remove(0, 1);
    if (!ImportTexts::decimalOrEmpty(magnitude).isEmpty())
        return QStringLiteral("Коэффициент должен быть больше нуля, а введено «%1».").arg(typed);
    return QStringLiteral("«%1» — не число. Введите коэффициент числом, например 1000 или 0,001.").arg(typed);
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
    CoefficientDialog dialog;
    dialog.setWindowTitle(questionTitle);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(unitQuestionText(question));
    dialog.setTextValue(QStringLiteral("1"));
    // A long name of the resource wraps instead of pushing the buttons off the screen.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setWordWrap(true);
    keepWindowKeysOutOf(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *coefficient = positiveCoefficient(dialog.textValue());
    return true;
}
