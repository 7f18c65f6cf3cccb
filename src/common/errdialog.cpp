#include "errdialog.h"
#include "toldoncedialog.h"

#include "keyfilter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Room left around the dialog for the frame and title bar the window manager draws.
const int frameRoom = 48;
// The narrowest and lowest the dialog is, as it was before its warning wrapped.
const int leastWidth = 400;
const int leastHeight = 100;
// The widest line of the warning, in average characters: a long text wraps at it rather
// than across the screen.
const int widestLineCharacters = 80;

} // namespace

QErrDialog::QErrDialog(QWidget *parent, const QString &text)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QErrDialog"));
    resize(400, 100);
    setContextMenuPolicy(Qt::NoContextMenu);

    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(3);
    verticalLayout_2->setContentsMargins(2, 2, 2, 2);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 0);
    gridLayout->setColumnStretch(2, 0);
    verticalLayout_2->addLayout(gridLayout, 0);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblMessage->setMaximumSize(16777215, 16777215);
    lblMessage->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
    lblMessage->setAlignment(Qt::AlignVCenter);
    // A long message (a file's path, a server's name, what to do) wraps within the screen.
    lblMessage->setWordWrap(true);
    lblMessage->setText(tr("ВНИМАНИЕ!\nПроизошла ошибка при попытке обращения к базе данных.\n"
                           "Пожалуйста, обратитесь в службу поддержки."));
    gridLayout->addWidget(lblMessage, 0, 0, 1, 3);

    pbExpand = new QPushButton(this);
    pbExpand->setObjectName(QStringLiteral("pbExpand"));
    QFont bold = pbExpand->font();
    bold.setWeight(75);
    pbExpand->setFont(bold);
    pbExpand->setAutoDefault(false);
    pbExpand->setMinimumSize(250, 20);
    pbExpand->setText(tr("Подробнее"));
    gridLayout->addWidget(pbExpand, 1, 1);

    // "OK" closes the dialog, as Esc does; its text is the one of every message box.
    bbClose = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    bbClose->setObjectName(QStringLiteral("bbClose"));
    pbOk = bbClose->button(QDialogButtonBox::Ok);
    pbOk->setObjectName(QStringLiteral("pbOk"));
    pbOk->setAutoDefault(false);
    pbOk->setDefault(false);
    pbOk->setMinimumHeight(pbExpand->minimumHeight());
    gridLayout->addWidget(bbClose, 1, 2);

    teDetails = new QPlainTextEdit(this);
    teDetails->setObjectName(QStringLiteral("lblMessage"));
    teDetails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    teDetails->setVisible(false);
    teDetails->setReadOnly(true);
    gridLayout->addWidget(teDetails, 2, 0, 1, 3);

    connect(pbExpand, SIGNAL(clicked()), this, SLOT(pbExpand_clicked()));
    connect(bbClose, &QDialogButtonBox::accepted, this, &QDialog::accept);
    pbOk->setFocus();
    // Nothing under the dialog is pressed while it is on the screen.
    setWindowModality(Qt::WindowModal);

    detailText = text;
    installFilterRecursive(this, this);

    fitToScreen();
}

QErrDialog::~QErrDialog() = default;

void QErrDialog::setMessage(const QString &message)
{
    lblMessage->setText(message);
    if (isVisible())
        fitToScreen();
}

QRect QErrDialog::screenArea() const
{
    const QScreen *shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (!shownOn)
        shownOn = QGuiApplication::primaryScreen();
    return shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768);
}

int QErrDialog::neededHeight(int width) const
{
    if (verticalLayout_2->hasHeightForWidth())
        return verticalLayout_2->totalHeightForWidth(width);
    return verticalLayout_2->totalSizeHint().height();
}

void QErrDialog::fitToScreen()
{
    ensurePolished();
    fittedMessage = lblMessage->text();
    const QRect area = screenArea();
    const QFontMetrics metrics = lblMessage->fontMetrics();
    // The message's longest line as it is, with the margins around it and a pixel for the
    // fractions of the font's widths.
    int longestLine = 0;
    for (const QString &line : fittedMessage.split(QLatin1Char('\n')))
        longestLine = qMax(longestLine, metrics.horizontalAdvance(line));
    const QMargins margins = verticalLayout_2->contentsMargins() + lblMessage->contentsMargins();
    const int natural = longestLine + margins.left() + margins.right() + 2 * lblMessage->margin() + 2;
    const int widest = qMax(leastWidth, metrics.averageCharWidth() * widestLineCharacters);
    int width = qBound(leastWidth, natural, widest);
    width = qMax(width, verticalLayout_2->totalMinimumSize().width());
    width = qMin(width, area.width() - frameRoom);
    const int height = qMin(qMax(leastHeight, neededHeight(width)), area.height() - frameRoom);
    resize(width, height);
    const int left = (area.left() + area.right()) / 2 - (width - 1) / 2;
    const int top = (area.top() + area.bottom()) / 2 - (height - 1) / 2;
    move(left, top);
}

void QErrDialog::keepOnScreen()
{
    const QRect area = screenArea();
    // The frame as the window manager drew it, or room for one before it has.
    QRect frame = frameGeometry();
    if (frame == geometry())
        frame.adjust(-frameRoom / 4, -frameRoom / 2, frameRoom / 4, frameRoom / 4);
    int dx = 0;
    int dy = 0;
    if (frame.right() > area.right())
        dx = area.right() - frame.right();
    if (frame.left() + dx < area.left())
        dx = area.left() - frame.left();
    if (frame.bottom() > area.bottom())
        dy = area.bottom() - frame.bottom();
    if (frame.top() + dy < area.top())
        dy = area.top() - frame.top();
    if (dx != 0 || dy != 0)
        move(pos() + QPoint(dx, dy));
}

void QErrDialog::showEvent(QShowEvent *event)
{
    // The words of the failure were put in after the dialog was made.
    if (lblMessage->text() != fittedMessage)
        fitToScreen();
    QDialog::showEvent(event);
    // A window whose reads failed while it was being made (a book opened with the server
    // gone) is shown after this dialog: the dialog is put above it once it is there.
    QTimer::singleShot(0, this, [this]() {
        if (isVisible())
            raise();
    });
}

bool QErrDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter close the dialog, as "OK" does, whichever button has the focus
    // ("Подробнее" opens by a click or Space).
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (event->type() == QEvent::KeyPress)
                accept();
            return true;
        }
    }
    const int code = enterKeyFilter(watched, event);
    if (code == 2) {
        // Esc closes the dialog, as "OK" does.
        reject();
        return true;
    }
    if (code != 0)
        return true;
    return QDialog::eventFilter(watched, event);
}

void showToldOnce(QPointer<QErrDialog> &shown, QWidget *parent, const QString &details, const QString &message)
{
    if (shown && shown->isVisible()) {
        if (!details.isEmpty())
            shown->detailText = details;
        shown->setMessage(message);
        shown->raise();
        return;
    }
    auto *dialog = new QErrDialog(parent, details);
    dialog->setMessage(message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    shown = dialog;
}

void QErrDialog::pbExpand_clicked()
{
    teDetails->setVisible(true);
    teDetails->clear();
    teDetails->appendPlainText(detailText);
    const QRect area = screenArea();
    const int width = qMax(this->width(), leastWidth);
    const int height = qMin(qMax(300, neededHeight(width)), area.height() - frameRoom);
    resize(width, height);
    keepOnScreen();
}
