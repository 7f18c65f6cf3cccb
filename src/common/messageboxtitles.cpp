#include "messageboxtitles.h"

#include "shownnumbers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>

namespace {

// Widens each message box as it is shown: the box sizes itself when it is shown (from the
// least width of its layout), so the least width of its buttons' row, which spans the box,
// makes it as wide as its title needs.
class MessageBoxTitles : public QObject
{
public:
    explicit MessageBoxTitles(QApplication *application)
        : QObject(application)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowTitleChange)
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            if (event->type() == QEvent::Show)
                keepFiguresWhole(box);
            fitTitle(box, event->type() == QEvent::WindowTitleChange);
        }
        return false;
    }

private:
    // The box is sized as it is shown, after this: with the figures kept whole.
    static void keepFiguresWhole(QMessageBox *box)
    {
        const QString text = unbrokenFigures(box->text());
        if (text != box->text())
            box->setText(text);
        const QString more = unbrokenFigures(box->informativeText());
        if (more != box->informativeText())
            box->setInformativeText(more);
    }

    // The box sizes itself again whenever its layout changes; a box on the screen widens
    // for a longer title, but does not jump narrower for a shorter one.
    static void fitTitle(QMessageBox *box, bool titleChanged)
    {
        auto *buttons = box->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
        if (!buttons)
            return;
        int margins = 0;
        if (const QLayout *layout = box->layout()) {
            const QMargins around = layout->contentsMargins();
            margins = around.left() + around.right();
        }
        int least = qMax(0, titleBarWidth(box, box->windowTitle()) - margins);
        if (titleChanged && box->isVisible())
            least = qMax(least, buttons->minimumWidth());
        if (least != buttons->minimumWidth())
            buttons->setMinimumWidth(least);
    }
};

} // namespace

int titleBarWidth(const QMessageBox *box, const QString &title)
{
    QFont font = box ? box->font() : QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Beside the title the bar holds the window's icon and up to three buttons (each about
    // as wide as the bar is high, a line and its padding), and margins at both ends and
    // around the title.
    const int square = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 4 * square + 3 * metrics.height();
}

void keepMessageBoxTitlesWhole(QApplication &application)
{
    static QPointer<QObject> watcher;
    if (watcher && watcher->parent() == &application)
        return;
    watcher = new MessageBoxTitles(&application);
    application.installEventFilter(watcher);
}
