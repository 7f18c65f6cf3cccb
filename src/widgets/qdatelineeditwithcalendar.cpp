#include "qdatelineeditwithcalendar.h"

#include "dlgcalendar.h"
#include "panelcalendar.h"
#include "qdatelineedit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

QDateLineEditWithCalendar::QDateLineEditWithCalendar(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QDateLineEditWithCalendar"));

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setSpacing(1);
    mainHLayout->setContentsMargins(1, 1, 1, 1);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));

    setStyleSheet(QStringLiteral("QWidget#QDateLineEditWithCalendar > QPushButton {padding: 0 0 0 0;"
                                 "min-width: 18px;min-height: 12px;border-radius: 3px;}"));

    edDate = new QDateLineEdit(this);
    setFocusProxy(edDate);
    mainHLayout->addWidget(edDate);

    pbCalendar = new QPushButton(this);
    pbCalendar->setAutoDefault(false);
    pbCalendar->setText(tr("..."));
    const int side = edDate->height();
    pbCalendar->setMaximumSize(side, side);
    pbCalendar->resize(side, side);
    pbCalendar->setFocusPolicy(Qt::NoFocus);
    mainHLayout->addWidget(pbCalendar);

    connect(pbCalendar, SIGNAL(clicked()), this, SLOT(pbCalendar_clicked()));
}

void QDateLineEditWithCalendar::setText(QString str)
{
    edDate->setText(str);
}

void QDateLineEditWithCalendar::dateChanged(QDate newDate)
{
    setText(newDate.toString(QStringLiteral("dd.MM.yyyy")));
}

void QDateLineEditWithCalendar::pbCalendar_clicked()
{
    auto *window = new DlgCalendar(QApplication::activeWindow(), edDate->dbText(false));
    connect(window->panel, SIGNAL(CalendarClose(QDate)), this, SLOT(dateChanged(QDate)));
    window->move(mapToGlobal(QPoint(edDate->x(), edDate->y() + edDate->height() + 1)));
    window->show();
}
