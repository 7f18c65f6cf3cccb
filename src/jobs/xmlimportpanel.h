#pragma once
// What the two imports of word-processing XML documents into the jobs directory share:
// the button "Из файла" with the chosen file's label, the log of the runs, the start of a
// run by "Ok" and the loading of the document; and their window.
//
// The panels keep no record: the framework's save and deletion have nothing to do here
// and do not run, so "Ok" starts the run alone and nothing is cleared after it (the file
// and the log stay for another run; Esc clears them).
#include "qabstractbasepanel.h"
#include "qmodmainwindow.h"

#include <functional>

class ImportLog;
class QDomDocument;
class QGridLayout;
class QLabel;
class QPlainTextEdit;

class XmlImportPanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    explicit XmlImportPanel(QWidget *parent);

    QGridLayout *grid = nullptr;
    QPushButton *pbFromFile = nullptr;
    QLabel *lblFile = nullptr;
    QPlainTextEdit *edLog = nullptr;
    // True once the deferred initialisation (the first clearing) has run.
    bool initialised = false;

public slots:
    void operateSaving() override;
    void operateClearing(bool changeFocus) override;
    void operateDeletion() override;
    void pbFromFile_clicked();
    void pbOk_clicked();
    virtual void LoadFromFile() = 0;

public:
    // No context actions: there is no record to delete, copy or refresh.
    void createActions() override;
    void afterInit() override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;

protected:
    // Places the button and the file label in `row`, the log below them in `logRow`.
    void addFileAndLogRows(int row, int logRow);
    // False, after telling the user, when the run cannot start ("Не выбран файл").
    virtual bool readyToLoad();
    // Empties the log, loads the chosen file (telling the user what is wrong with a file
    // that cannot be read, and with a document in which `documentFault` finds nothing
    // the import reads: the message of ImportDocument::wrongDocumentText with `advice`)
    // and runs `import` over it between the start and the end of the run's log, whose
    // failure lines are indented by `indentWidth` spaces. A document refused so makes no
    // log file.
    void runImport(int indentWidth, const std::function<QString(const QDomDocument &)> &documentFault,
                   const QString &advice, const std::function<void(const QDomDocument &, ImportLog &)> &import);
};

class XmlImportWindow : public QModMainWindow
{
    Q_OBJECT
public:
    XmlImportWindow(QWidget *parent, const QString &title);

public slots:
    void operateClearing() override;
    void operateDeletion() override;
    void operateRefreshing() override;

protected:
    // Puts the panel, built on centralWidget, into the window; called once by the
    // derived window's constructor.
    void hostPanel(XmlImportPanel *importPanel);

private:
    XmlImportPanel *importPanel = nullptr;
};
