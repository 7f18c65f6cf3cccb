#pragma once
// Choice of a month of a year: "<", a four-digit year field, a drop-down of month
// names and ">"; the buttons step the period a month back or forward across year
// ends. A period is reported (periodChanges) only when it is another than the one last
// reported or set: the year field left or confirmed as it was reports nothing.
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPopNameListComboBox;
class QPushButton;
class QSelLineEdit;

class PanelPeriodEdit : public QWidget
{
    Q_OBJECT
public:
    explicit PanelPeriodEdit(QWidget *parent = nullptr);

    void setPeriod(const QString &year, const QString &month);
    void setYear(const QString &year);
    void setMonth(const QString &month);
    // Year followed by the month in two digits ("201305"); "00" for no month.
    QString periodText() const;
    // Whether the event, delivered to the year field, finishes its editing: Enter, or the
    // field left (not for a pop-up of its own).
    static bool finishesYear(const QEvent *event);

    QHBoxLayout *mainLayout = nullptr;
    QSelLineEdit *edYear = nullptr;
    QPopNameListComboBox *cmbMonth = nullptr;
    QPushButton *pbPrev = nullptr;
    QPushButton *pbNext = nullptr;

signals:
    void periodChanges(QString year, QString month);

public slots:
    void periodEdited();
    void pbPrev_clicked();
    void pbNext_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *makeStepButton(const QString &text);
    void step(int months);
    // periodText() as last reported or set.
    QString knownPeriod;
};
