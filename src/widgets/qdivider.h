#pragma once

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;

// Caption line that separates groups of fields: a bold blue caption
// followed by a dark-grey rule across the rest of the width.
class QDivider : public QWidget
{
    Q_OBJECT
public:
    explicit QDivider(QWidget *parent = nullptr, QString text = QString());

    QString text() const;

public slots:
    void setText(QString str);

private:
    QHBoxLayout *mainHLayout;
    QFrame *line;
    QLabel *label;
};
