#include "qdatelineeditwithcalendar.h"

#include "compositeinput.h"
#include "dlgcalendar.h"
#include "panelcalendar.h"
#include "qdatelineedit.h"
#include "typedinput.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

QDateLineEditWithCalendar::QDateLineEditWithCalendar(QWidget *parent)
    : QWidget(parent)
{
    const QString className = QStringLiteral("QDateLineEditWithCalendar");
    CompositeInput::initWidget(this, className, QSizePolicy::Expanding, QSizePolicy::Fixed);
    mainHLayout = CompositeInput::rowLayout(this, 1, 1);
    CompositeInput::setSmallButtonStyle(this, className);

    edDate = new QDateLineEdit(this);
    setFocusProxy(edDate);
    mainHLayout->addWidget(edDate);

    pbCalendar = CompositeInput::smallButton(this, tr("..."));
    CompositeInput::makeSquare(pbCalendar, edDate->height());
    mainHLayout->addWidget(pbCalendar);

    connect(pbCalendar, SIGNAL(clicked()), this, SLOT(pbCalendar_clicked()));
}

void QDateLineEditWithCalendar::setText(QString str)
{
    edDate->setText(str);
}

void QDateLineEditWithCalendar::dateChanged(QDate newDate)
{
    // The date picked from the calendar is the user's, as one typed and left: marked, and its
    // editing finished now, so that the form takes it (an order's desired dates follow it), not
    // at some later focus-out that may come while another question is open. Finished once the
    // calendar's click is done: a question the form asks then has the calendar gone.
    setText(newDate.toString(QStringLiteral("dd.MM.yyyy")));
    TypedInput::mark(edDate);
    QMetaObject::invokeMethod(edDate, "editingFinished", Qt::QueuedConnection);
}

void QDateLineEditWithCalendar::pbCalendar_clicked()
{
    auto *window = new DlgCalendar(QApplication::activeWindow(), edDate->dbText(false));
    connect(window->panel, SIGNAL(CalendarClose(QDate)), this, SLOT(dateChanged(QDate)));
    window->move(mapToGlobal(QPoint(edDate->x(), edDate->y() + edDate->height() + 1)));
    window->show();
}
