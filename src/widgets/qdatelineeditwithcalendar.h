#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QDateLineEdit;
class QHBoxLayout;
class QPushButton;

// Date field with a "..." button that opens a calendar just below it; the
// clicked day goes into the field.
class QDateLineEditWithCalendar : public QWidget
{
    Q_OBJECT
public:
    explicit QDateLineEditWithCalendar(QWidget *parent = nullptr);

    QHBoxLayout *mainHLayout;
    QDateLineEdit *edDate;
    QPushButton *pbCalendar;

signals:
    void buttonClicked();

public slots:
    void pbCalendar_clicked();
    void setText(QString str);
    void dateChanged(QDate newDate);
};
