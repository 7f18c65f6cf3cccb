// The order head read anew (Alt+R, "Обновить"): the list with its own criteria and its
// totals row, and the order shown as stored now. After its jobs were saved, the order
// read anew under the input the user typed into the head.
#include "panelorderhead.h"

#include "calendardays.h"
#include "panelperiodedit.h"
#include "qabstractpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "textlimits.h"
#include "typedinput.h"
#include "windowmessage.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

namespace {

// What an input gives a save: a combo its code, a number its value, a text its text.
QString savedValue(QWidget *input)
{
    if (auto *number = qobject_cast<QDoubleEdit *>(input))
        return number->dbText();
    if (auto *combo = qobject_cast<QAbstractPopComboBox *>(input))
        return combo->currentCode();
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(input))
        return TextLimits::typedText(text);
    return QString();
}

// What the input shows, to be put back as it was typed.
QString typedText(QWidget *input)
{
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        return edit->text();
    return savedValue(input);
}

void putTypedText(QWidget *input, const QString &text)
{
    if (auto *combo = qobject_cast<QAbstractPopComboBox *>(input))
        combo->select(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(input))
        edit->QLineEdit::setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(input))
        plain->setPlainText(text);
}

} // namespace

bool PanelOrderHead::inputAtStake()
{
    // Weighed as the form shows its order (known by its key, none for a new one), wherever
    // the list stands: a row just chosen in it is not shown yet.
    return holdsInputAsShown(outermostPanel());
}

QString PanelOrderHead::showStoredAnew()
{
    const QString shown = shownRecordCode();
    if (shown.isEmpty() || shownRecordGone() || cmbList->currentCode() != shown) {
        filter.shownKey.clear();
        const QString told = QReferencePanel::showStoredAnew();
        GetTableSumAdd();
        // The order shown is gone: the form is a new order of the list shown, with what a
        // new order is proposed (the period's date and number, the firms). One the list, not
        // read, holds no row of is still shown.
        if (!shown.isEmpty() && shownFormCode().isEmpty()) {
            loadedOrderKey.clear();
            SetOrderDateAndNumber(
                defaultDocumentDate(pnlPeriod->edYear->text(), pnlPeriod->cmbMonth->currentCode()));
            SetFirms();
            takeInputsAsShown();
            emit OrderKeyChanged(QString(), false);
        }
        return told;
    }
    // The list keeps its own criteria (not the fields of the order shown) and the order
    // shown, which is loaded anew as another user may have stored it.
    populate2();
    return QString();
}

QList<QWidget *> PanelOrderHead::recordInputs() const
{
    return {edOrderDate->edDate, edOrderTime, edOrderNumber, cmbHouse, edFlat, edEntrance, edLevel, edEnterCode,
            cmbUK, edClient, edPhone, edEmail, cmbPriority, cmbServiceFirm, edAccepter,
            cmbCallReason->cmbComboBox, cmbService->cmbComboBox, edSumPlan, edSumFact,
            cmbExpenditure->cmbComboBox, cmbPlan, edComment, edDateStart->edDate, edTimeStart, edDateEnd->edDate,
            edTimeEnd};
}

QStringList PanelOrderHead::recordInputValues() const
{
    QStringList values;
    for (QWidget *input : recordInputs())
        values << savedValue(input);
    return values;
}

void PanelOrderHead::followStoredOrder()
{
    const QString code = cmbList->currentCode();
    // The inputs the user typed into since the order was shown: each with what it shows,
    // and what it gave as the order was read.
    struct Typed {
        QWidget *input;
        QString text;
        QString loadedValue;
    };
    QList<Typed> typed;
    const QList<QWidget *> inputs = recordInputs();
    for (int i = 0; i < inputs.size(); ++i) {
        if (!code.isEmpty() && code == loadedOrderKey && TypedInput::typedInto(inputs.at(i)))
            typed.append({inputs.at(i), typedText(inputs.at(i)), loadedValues.value(i)});
    }
    const QString number = loadedNumber;
    const QString date = loadedDate;
    const QString dateSeen = shownOrderDate;
    populate2();
    // The order read anew (another user may have deleted it: then the form keeps it all).
    if (typed.isEmpty() || cmbList->currentCode() != code)
        return;
    // A field typed here that another user changed meanwhile (the sums are the jobs'):
    // the input stays, and the user is told that "Ok" writes it over the other's.
    bool changedMeanwhile = false;
    for (const Typed &input : typed) {
        if (input.input != edSumPlan && input.input != edSumFact && savedValue(input.input) != input.loadedValue)
            changedMeanwhile = true;
        putTypedText(input.input, input.text);
        // Put back, it is the user's input as it was.
        TypedInput::mark(input.input);
    }
    // The desired dates typed stay with the order date typed: leaving it unchanged now
    // empties nothing.
    shownOrderDate = dateSeen;
    if (changedMeanwhile)
        WindowMessage::warning(this, tr("Внимание!"),
                               tr("Наряд-заказ № %1 от %2 тем временем изменил другой пользователь, в том числе "
                                  "поля, в которые вы ввели данные. Введённое вами оставлено: «Ok» запишет его "
                                  "поверх изменений другого пользователя.")
                                   .arg(number, date));
}

void PanelOrderHead::followStoredStatus(QString OrderKey)
{
    // Before its first clearing the head has no list of its own to show yet.
    if (firstClearing)
        return;
    const QString code = cmbList->currentCode();
    if (!code.isEmpty() && code == loadedOrderKey && code == OrderKey) {
        followStoredOrder();
        return;
    }
    // Another order, or a new one being typed: the list is read anew around the form,
    // which stays as it is.
    ++loadSuppressed;
    refillList(code);
    chooseListedWithoutLoading(code);
    --loadSuppressed;
}
