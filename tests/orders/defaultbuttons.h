#pragma once
// The default button of every message box shown while it lives, as the box shows it: the
// tests of a question see which answer Enter gives.
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace OrderLinesTest {

class DefaultButtons : public QObject
{
public:
    DefaultButtons() { qApp->installEventFilter(this); }
    ~DefaultButtons() override { qApp->removeEventFilter(this); }

    QList<QMessageBox::StandardButton> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
        if (box)
            shown << box->standardButton(box->defaultButton());
        return false;
    }
};

} // namespace OrderLinesTest
