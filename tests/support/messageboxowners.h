#pragma once
// Notes, for each message box shown while it lives, the window it belongs to: its parent
// (none for a box made without one), whether it is modal, and its text. It answers nothing:
// a DialogAnswerer or the test answers the boxes.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

class MessageBoxOwners : public QObject
{
public:
    MessageBoxOwners() { qApp->installEventFilter(this); }
    ~MessageBoxOwners() override { qApp->removeEventFilter(this); }

    QStringList texts;
    QList<QPointer<QWidget>> owners;
    QList<bool> modal;

    // True when every box noted was modal and a child of `window`.
    bool allOwnedBy(QWidget *window) const
    {
        for (int i = 0; i < owners.size(); ++i) {
            if (owners.at(i) != window || !modal.at(i))
                return false;
        }
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                texts << box->text();
                owners << box->parentWidget();
                modal << box->isModal();
            }
        }
        return false;
    }
};
