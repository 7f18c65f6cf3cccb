#pragma once
// Pop combo box that owns its item model and fills it from an SQL text or a flat
// list of texts; it can also follow the typing with a context search. A list read from an
// SQL text is read again by that text (query): when a code it lacks is asked for, at
// Alt+R of its window and when the connection to the server has been opened again.
#include "qabstractpopcombobox.h"

#include <QSqlDatabase>
#include <QStringList>

class QCompleter;
class QPopStandardItemModel;

class QPopComboBox : public QAbstractPopComboBox
{
    Q_OBJECT
public:
    explicit QPopComboBox(QWidget *parent = nullptr, bool clearInvalidateText = true);

    void setContextSearch(bool on, const QString &contextQuery = QString());
    void setDatabase(const QSqlDatabase &db);
    QPopStandardItemModel *itemModel() const;

    bool readsItsList() const override;
    bool readListAgain() override;

    // The context query with the pattern of the typed text in place of "%1": the text
    // lower-cased, its LIKE wildcards escaped (likeEscaped: "50%" finds only "50%"), between
    // two "%", as one literal (sqlQuoted), so that "... LIKE %1" finds the names holding it.
    // The query compares by LIKE with "\" as escape, the default of both databases.
    static QString contextStatement(const QString &contextQuery, const QString &typed);

    QString query;
    QString contextQuery;
    QCompleter *savedCompleter = nullptr;

public slots:
    void populate(const QString &query);
    void populate();
    void populate(const QStringList &list, int cols);
    void populateContext(const QString &text);

private slots:
    // A connection of the program was opened again: a list read from it is read again.
    void connectionOpenedAgain(const QString &connectionName);

private:
    bool contextSearchOn = false;
};
