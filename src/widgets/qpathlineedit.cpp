#include "qpathlineedit.h"

#include "qsellineedit.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>

QPathLineEdit::QPathLineEdit(QWidget *parent, int flags, QString caption, QString filter)
    : QWidget(parent), flags(flags), caption(caption), filter(filter)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPathLineEdit"));

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setSpacing(1);
    mainHLayout->setContentsMargins(1, 1, 1, 1);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));

    edPath = new QSelLineEdit(this, 0);
    edPath->setObjectName(QStringLiteral("edPath"));
    edPath->setMaxLength(250);
    setFocusProxy(edPath);
    mainHLayout->addWidget(edPath);

    pbPath = new QPushButton(this);
    pbPath->setObjectName(QStringLiteral("pbPath"));
    pbPath->setAutoDefault(false);
    pbPath->setText(tr("..."));
    const int side = edPath->height();
    pbPath->setMaximumSize(side, side);
    pbPath->resize(side, side);
    pbPath->setFocusPolicy(Qt::NoFocus);
    mainHLayout->addWidget(pbPath);

    connect(edPath, SIGNAL(textEditingFinished()), this, SIGNAL(pathReceived()));
    connect(pbPath, SIGNAL(clicked()), this, SLOT(pbPath_clicked()));
}

void QPathLineEdit::setDialogOptions(int flags, QString caption, QString filter)
{
    this->flags = flags;
    this->caption = caption;
    this->filter = filter;
}

void QPathLineEdit::setText(QString str)
{
    edPath->setText(str);
}

QString QPathLineEdit::folderStartPath() const
{
    const QString typed = edPath->text();
    return typed.isEmpty() ? QCoreApplication::applicationDirPath() : typed;
}

QString QPathLineEdit::fileStartPath() const
{
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const QString typed = edPath->text();
    const int last = typed.lastIndexOf(separator);
    if (last < 0)
        return QCoreApplication::applicationDirPath();
    return typed.left(last + 1);
}

void QPathLineEdit::pbPath_clicked()
{
    emit buttonClicked();
    if (flags & ChooseFolder)
        receiveFolder();
    else if (flags & ChooseFile)
        receiveFile();
    emit pathReceived();
}

void QPathLineEdit::receiveFolder()
{
    QString path = chooseFolder(folderStartPath());
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    edPath->setText(path);
}

void QPathLineEdit::receiveFile()
{
    const QString start = fileStartPath();
    QString path;
    if (flags & OpenFile)
        path = chooseOpenFile(start);
    else if (flags & SaveFile)
        path = chooseSaveFile(start);
    else
        return;
    if (!path.isEmpty())
        edPath->setText(path);
}

QString QPathLineEdit::chooseFolder(const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(this, caption, startFolder, QFileDialog::ShowDirsOnly);
}

QString QPathLineEdit::chooseOpenFile(const QString &startFolder)
{
    return QFileDialog::getOpenFileName(this, caption, startFolder, filter, nullptr, QFileDialog::Options());
}

QString QPathLineEdit::chooseSaveFile(const QString &startFolder)
{
    return QFileDialog::getSaveFileName(this, caption, startFolder, filter, nullptr, QFileDialog::Options());
}
