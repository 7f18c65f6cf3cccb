#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QSelLineEdit;

// Path field with a "..." button that opens the standard dialog for a
// folder, an existing file or a file name to save, starting where the
// typed path points, and puts the chosen path into the field.
class QPathLineEdit : public QWidget
{
    Q_OBJECT
public:
    enum DialogFlag {
        ChooseFolder = 1,
        ChooseFile = 2,
        OpenFile = 4,
        SaveFile = 8
    };

    QPathLineEdit(QWidget *parent = nullptr, int flags = ChooseFolder,
                  QString caption = QString(), QString filter = QString());

    void setDialogOptions(int flags, QString caption, QString filter);

    int dialogFlags() const { return flags; }
    QString dialogCaption() const { return caption; }
    QString dialogFilter() const { return filter; }

    // The folder a dialog starts in for the current text.
    QString folderStartPath() const;
    QString fileStartPath() const;

    QHBoxLayout *mainHLayout;
    QSelLineEdit *edPath;
    QPushButton *pbPath;

public slots:
    void pbPath_clicked();
    void setText(QString str);

signals:
    void buttonClicked();
    void pathReceived();

private:
    QString chooseFolder(const QString &startFolder);
    QString chooseOpenFile(const QString &startFolder);
    QString chooseSaveFile(const QString &startFolder);
    void receiveFolder();
    void receiveFile();

    int flags;
    QString caption;
    QString filter;
};
