/*
 * Ties a bar and a button together so that a long loop can report its steps through setValue and
 * stay responsive; a click only raises a flag, so the loop must read cancel between steps and stop
 * by itself.
 */
#include "qprogresspanel.h"

#include "compositeinput.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

QProgressPanel::QProgressPanel(QWidget *parent)
    : QWidget(parent)
{
    CompositeInput::initWidget(this, QStringLiteral("QProgressPanel"), QSizePolicy::Expanding,
                               QSizePolicy::Expanding);

    layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    progressBar = new QProgressBar(this);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setFormat(QStringLiteral("%p%"));
    layout->addWidget(progressBar, 0);

    cancelButton = new QPushButton(this);
    QFont bold = cancelButton->font();
    bold.setWeight(75);
    cancelButton->setFont(bold);
    cancelButton->setAutoDefault(false);
    cancelButton->setText(tr("Отмена"));
    layout->addWidget(cancelButton, 0);

    connect(cancelButton, SIGNAL(clicked()), this, SLOT(setCancel()));
    connect(progressBar, SIGNAL(valueChanged(int)), this, SLOT(progressChanged()));
}

// The flag is cleared last because setValue(0) may run pending events, and a click handled there
// would otherwise cancel the new run.
void QProgressPanel::startProgress(int maximum)
{
    progressBar->setValue(0);
    progressBar->setMaximum(maximum);
    cancel = false;
}

void QProgressPanel::setCancel()
{
    cancel = true;
}

// Empties the bar without emitting valueChanged, so no events run here, and cancel keeps its
// state.
void QProgressPanel::reset()
{
    progressBar->reset();
}

void QProgressPanel::setMaximum(int maximum)
{
    progressBar->setMaximum(maximum);
}

void QProgressPanel::setMinimum(int minimum)
{
    progressBar->setMinimum(minimum);
}

void QProgressPanel::setRange(int minimum, int maximum)
{
    progressBar->setRange(minimum, maximum);
}

// A repeated or out-of-range value emits no signal, so it handles no clicks.
void QProgressPanel::setValue(int value)
{
    progressBar->setValue(value);
}

// Handlers run here inside the caller's setValue, so they may change its state before it returns.
void QProgressPanel::progressChanged()
{
    QCoreApplication::processEvents();
}
