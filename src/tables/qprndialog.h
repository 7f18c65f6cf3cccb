#pragma once
// The print-options dialog: how many copies, which pages, which form type and which
// options, and the output chosen by its buttons (print, preview, print or show in the
// spreadsheet program). Opened through getPrintOptions only.
#include "printoptions.h"

#include <QDialog>
#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPopComboBox;
class QPopListWidget;
class QPushButton;
class QSelLineEdit;
class QVBoxLayout;

class QPrnDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QPrnDialog(QWidget *parent = nullptr);
    ~QPrnDialog() override;

    // Presets the dialog: title, the rows the show flags leave visible, the form types
    // (pairs of name and code), the options (the five standard ones, then the pairs of
    // text and key given as extras), the marked options and the caller's record.
    void init(QString title, int showFlags, QStringList formTypes, QStringList extraOptions,
              int markedOptions, PrintOptions *options);
    // Writes the choices into the record after the dialog ran with the given result;
    // a result other than 1 resets the record to its defaults.
    void readOptions(int result, PrintOptions *options);
    // The standard options followed by the extras (text, key as decimal text).
    void fillOptionsList(QStringList extraOptions);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *verticalLayout_2;
    QGridLayout *gridLayout;
    QHBoxLayout *horizontalLayout;
    QLabel *lblCopies;
    QSelLineEdit *edCopies;
    QLabel *lblStartPage;
    QSelLineEdit *edStartPage;
    QLabel *lblEndPage;
    QSelLineEdit *edEndPage;
    QLabel *lblFormTypes;
    QPopComboBox *cmbFormTypes;
    QPopListWidget *lstOptions;
    QPushButton *pbPrint;
    QPushButton *pbPreview;
    QPushButton *pbXlPrint;
    QPushButton *pbXlPreview;
    QPushButton *pbCancel;

    int action; // set by the last output button pressed

public slots:
    void pbPrint_clicked();
    void pbPreview_clicked();
    void pbXlPrint_clicked();
    void pbXlPreview_clicked();
    void pbCancel_clicked();

private:
    void chooseAction(int chosen);
    bool checkRanges();
};

// Runs the dialog modally over the parent. The result is 1 when the user chose an
// output with every shown required field filled, else 0; the record (may be null)
// presets the fields and receives the choices.
int getPrintOptions(QWidget *parent, QString title, int showFlags, QStringList formTypes,
                    QStringList extraOptions, int markedOptions, PrintOptions *options);
