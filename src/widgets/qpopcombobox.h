#pragma once
// Pop combo box that owns its item model and fills it from an SQL text or a flat
// list of texts; it can also follow the typing with a context search.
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

    // The context query with the typed text, lower-cased, with its single quotes doubled
    // and its LIKE wildcards escaped (likeEscaped: "50%" finds only "50%"), in place of
    // "%1". The query compares by LIKE with "\" as escape, the default of both databases.
    static QString contextStatement(const QString &contextQuery, const QString &typed);

    QString query;
    QString contextQuery;
    QCompleter *savedCompleter = nullptr;

public slots:
    void populate(const QString &query);
    void populate();
    void populate(const QStringList &list, int cols);
    void populateContext(const QString &text);

private:
    bool contextSearchOn = false;
};
