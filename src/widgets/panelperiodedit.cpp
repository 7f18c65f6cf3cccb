/*
 * Edits a period as a year field and a month list. Changes by the user come together in
 * periodEdited(), the month through its index signal and the year through the event filter, and go
 * out as periodChanges. knownPeriod holds the last period set or reported, and the filter compares
 * the year field with it. The step buttons work out the neighbouring month and store it through
 * setPeriod().
 */
#include "panelperiodedit.h"

#include "compositeinput.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "russianwords.h"
#include "textlimits.h"

#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

PanelPeriodEdit::PanelPeriodEdit(QWidget *parent)
    : QWidget(parent)
{
    const QString className = QStringLiteral("PanelPeriodEdit");
    CompositeInput::initWidget(this, className, QSizePolicy::Expanding, QSizePolicy::Fixed);
    mainLayout = CompositeInput::rowLayout(this, 1, 1);
    CompositeInput::setSmallButtonStyle(this, className);

    pbPrev = makeStepButton(QStringLiteral("<"));
    mainLayout->addWidget(pbPrev);

    edYear = new QSelLineEdit(this, 0);
    edYear->setObjectName(QStringLiteral("edYear"));
    edYear->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edYear->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]\\d{0,3}")), edYear));
    TextLimits::limit(edYear, 4);
    mainLayout->addWidget(edYear);

    cmbMonth = new QPopNameListComboBox(this);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    cmbMonth->populate(QStringList(monthNames));
    mainLayout->addWidget(cmbMonth);

    pbNext = makeStepButton(QStringLiteral(">"));
    mainLayout->addWidget(pbNext);

    // Done after the month list is made, because its height sets the size of the buttons.
    for (QPushButton *button : {pbPrev, pbNext})
        CompositeInput::makeSquare(button, cmbMonth->height());
    setFocusProxy(edYear);

    connect(pbPrev, &QPushButton::clicked, this, &PanelPeriodEdit::pbPrev_clicked);
    connect(pbNext, &QPushButton::clicked, this, &PanelPeriodEdit::pbNext_clicked);
    // The year is reported when the user finishes it (Enter or leaving the field with one
    // to four digits) and the period is another than the one known: the focus coming back
    // to the field and leaving it again changes nothing.
    edYear->installEventFilter(this);
    connect(cmbMonth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PanelPeriodEdit::periodEdited);
    // The starting state counts as known, so leaving the untouched year field reports nothing.
    knownPeriod = periodText();
}

bool PanelPeriodEdit::eventFilter(QObject *watched, QEvent *event)
{
    // An empty year does not satisfy the validator, so it is not reported. The event is passed on
    // in either case, and the field still handles its key or focus change.
    if (watched == edYear && finishesYear(event) && edYear->hasAcceptableInput() && periodText() != knownPeriod)
        periodEdited();
    return QWidget::eventFilter(watched, event);
}

bool PanelPeriodEdit::finishesYear(const QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        return static_cast<const QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return false;
}

QPushButton *PanelPeriodEdit::makeStepButton(const QString &text)
{
    QPushButton *button = CompositeInput::smallButton(this, text);
    button->setProperty("buttonNoClickByEnter", true);
    return button;
}

void PanelPeriodEdit::setPeriod(const QString &year, const QString &month)
{
    // The year goes first: if selecting the month changes the list's index, periodEdited() runs at
    // once and reads the year field. From December 2013 a step forward must report 2014 with month
    // 1, not 2013.
    setYear(year);
    setMonth(month);
}

void PanelPeriodEdit::setYear(const QString &year)
{
    edYear->setText(year);
    knownPeriod = periodText();
}

void PanelPeriodEdit::setMonth(const QString &month)
{
    cmbMonth->select(month);
    knownPeriod = periodText();
}

QString PanelPeriodEdit::periodText() const
{
    return QStringLiteral("%1%2").arg(edYear->text(), cmbMonth->currentCode().rightJustified(2, QLatin1Char('0')));
}

void PanelPeriodEdit::periodEdited()
{
    knownPeriod = periodText();
    emit periodChanges(edYear->text(), cmbMonth->currentCode());
}

void PanelPeriodEdit::step(int months)
{
    // An empty year field steps from the current year.
    int year = edYear->text().isEmpty() ? QDate::currentDate().year() : edYear->text().toInt();
    int month = cmbMonth->currentCode().toInt() + months;
    // One correction by 12 is enough because the buttons step by a single month: 1 - 1 = 0 becomes
    // 12 of the year before, 12 + 1 = 13 becomes 1 of the next.
    if (month < 1) {
        month += 12;
        year -= 1;
    } else if (month > 12) {
        month -= 12;
        year += 1;
    }
    setPeriod(QString::number(year), QString::number(month));
}

void PanelPeriodEdit::pbPrev_clicked()
{
    step(-1);
}

void PanelPeriodEdit::pbNext_clicked()
{
    step(1);
}
