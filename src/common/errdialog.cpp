#include "errdialog.h"

#include "keyfilter.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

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
    verticalLayout_2->addLayout(gridLayout, 0);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblMessage->setMaximumSize(16777215, 16777215);
    lblMessage->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
    lblMessage->setAlignment(Qt::AlignVCenter);
    lblMessage->setText(tr("ВНИМАНИЕ!\nПроизошла ошибка при попытке обращения к базе данных.\n"
                           "Пожалуйста, обратитесь в службу поддержки."));
    gridLayout->addWidget(lblMessage, 0, 0, 1, 2);

    pbExpand = new QPushButton(this);
    pbExpand->setObjectName(QStringLiteral("pbExpand"));
    QFont bold = pbExpand->font();
    bold.setWeight(75);
    pbExpand->setFont(bold);
    pbExpand->setAutoDefault(false);
    pbExpand->setMinimumSize(250, 20);
    pbExpand->setText(tr("Подробнее"));
    gridLayout->addWidget(pbExpand, 1, 1);

    teDetails = new QPlainTextEdit(this);
    teDetails->setObjectName(QStringLiteral("lblMessage"));
    teDetails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    teDetails->setVisible(false);
    teDetails->setReadOnly(true);
    gridLayout->addWidget(teDetails, 2, 0, 1, 2);

    connect(pbExpand, SIGNAL(clicked()), this, SLOT(pbExpand_clicked()));
    pbExpand->setFocus();

    detailText = text;
    installFilterRecursive(this, this);

    // A wider system font may need more than 400 pixels for the warning.
    resize(size().expandedTo(minimumSizeHint()));
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const int left = (area.left() + area.right()) / 2 - (width() - 1) / 2;
        const int top = (area.top() + area.bottom()) / 2 - (height() - 1) / 2;
        move(left, top);
    }
}

QErrDialog::~QErrDialog() = default;

bool QErrDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (enterKeyFilter(watched, event) != 0)
        return true;
    return QDialog::eventFilter(watched, event);
}

void QErrDialog::pbExpand_clicked()
{
    teDetails->setVisible(true);
    teDetails->clear();
    teDetails->appendPlainText(detailText);
    resize(400, 300);
}
