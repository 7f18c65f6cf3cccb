/*
 * Combines a path input with a button that opens a folder, open-file or save-file dialog, chosen
 * by the flags. The start folder comes from the text already typed, and the chosen path goes back
 * into the same field, marked as user input. Both ways of entering a path, typing and choosing,
 * end in the pathReceived signal, so an owner needs to listen to that one signal and read the
 * field.
 */
#include "qpathlineedit.h"

#include "compositeinput.h"
#include "programfolder.h"
#include "qsellineedit.h"
#include "textlimits.h"
#include "typedinput.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>

QPathLineEdit::QPathLineEdit(QWidget *parent, int flags, QString caption, QString filter)
    : QWidget(parent), flags(flags), caption(caption), filter(filter)
{
    CompositeInput::initWidget(this, QStringLiteral("QPathLineEdit"), QSizePolicy::Expanding, QSizePolicy::Fixed);
    mainHLayout = CompositeInput::rowLayout(this, 1, 1);

    edPath = new QSelLineEdit(this, 0);
    edPath->setObjectName(QStringLiteral("edPath"));
    TextLimits::limit(edPath, 250);
    setFocusProxy(edPath);
    mainHLayout->addWidget(edPath);

    pbPath = CompositeInput::smallButton(this, tr("..."));
    pbPath->setObjectName(QStringLiteral("pbPath"));
    CompositeInput::makeSquare(pbPath, edPath->height());
    mainHLayout->addWidget(pbPath);

    // The end of typing is passed straight on as this widget's own signal.
    connect(edPath, SIGNAL(textEditingFinished()), this, SIGNAL(pathReceived()));
    connect(pbPath, SIGNAL(clicked()), this, SLOT(pbPath_clicked()));
}

// The values are just stored; they take effect the next time a dialog is opened.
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
    return typed.isEmpty() ? programFolder() : typed;
}

// Keeps everything up to and including the last slash of either kind: "C:\docs\a.txt" gives
// "C:\docs\". A bare name such as "a.txt" has no folder part and falls back to programFolder().
QString QPathLineEdit::fileStartPath() const
{
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const QString typed = edPath->text();
    const int last = typed.lastIndexOf(separator);
    if (last < 0)
        return programFolder();
    return typed.left(last + 1);
}

// buttonClicked goes out before the flags are read, so a directly connected slot can still call
// setDialogOptions for this very click. ChooseFolder wins if both kinds are set. pathReceived
// follows even when the dialog was cancelled, so a receiver must not take it as proof of a new
// path.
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
    // An empty result means the dialog was cancelled; the typed path is kept.
    if (path.isEmpty())
        return;
    // A chosen folder ends in a separator, so a file name can be appended directly: "C:/docs"
    // becomes "C:/docs/", while a root such as "C:/" stays as it is.
    if (!path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    edPath->setText(path);
    TypedInput::mark(edPath);
}

// ChooseFile needs OpenFile or SaveFile beside it; with neither, no dialog opens. OpenFile wins if
// both are set.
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
    if (!path.isEmpty()) {
        // A path chosen in the dialog is the user's, as one typed.
        edPath->setText(path);
        TypedInput::mark(edPath);
    }
}

QString QPathLineEdit::chooseFolder(const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(this, caption, startFolder, QFileDialog::ShowDirsOnly);
}

QString QPathLineEdit::chooseOpenFile(const QString &startFolder)
{
    return QFileDialog::getOpenFileName(this, caption, startFolder, filter, nullptr, QFileDialog::Options());
}

// The name may belong to a file that does not exist yet; with the default options the dialog
// itself asks before an existing one is accepted.
QString QPathLineEdit::chooseSaveFile(const QString &startFolder)
{
    return QFileDialog::getSaveFileName(this, caption, startFolder, filter, nullptr, QFileDialog::Options());
}
