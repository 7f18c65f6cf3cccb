#include "qpopcombobox.h"

#include "connectionrecovery.h"
#include "qpopstandarditemmodel.h"
#include "sqltextbuilders.h"
#include "database.h"

#include <QCompleter>
#include <QLineEdit>

QPopComboBox::QPopComboBox(QWidget *parent, bool clearInvalidateText)
    : QAbstractPopComboBox(parent, clearInvalidateText)
{
    if (!popModel)
        popModel = new QPopStandardItemModel(nullptr);
    if (auto *own = qobject_cast<QPopStandardItemModel *>(popModel))
        own->setOwner(this);
    setModel(popModel);
    // After the turn that opened it: a read that met the lost server is over by then.
    connect(ConnectionEvents::instance(), &ConnectionEvents::openedAgain, this, &QPopComboBox::connectionOpenedAgain,
            Qt::QueuedConnection);
}

bool QPopComboBox::readsItsList() const
{
    return popModel && model() == popModel && !query.isEmpty();
}

bool QPopComboBox::readListAgain()
{
    if (!readsItsList())
        return false;
    populate(query);
    return true;
}

void QPopComboBox::connectionOpenedAgain(const QString &connectionName)
{
    if (popModel && itemModel()->database.connectionName() == connectionName)
        readAgainKeepingChoice();
}

QPopStandardItemModel *QPopComboBox::itemModel() const
{
    return static_cast<QPopStandardItemModel *>(popModel);
}

void QPopComboBox::populate(const QString &query)
{
    this->query = query;
    if (!query.isEmpty()) {
        if (popModel)
            itemModel()->populate(query, false);
    } else {
        clear();
    }
    setCurrentIndex(-1);
}

void QPopComboBox::populate()
{
    populate(query);
}

void QPopComboBox::populate(const QStringList &list, int cols)
{
    // A list given as it stands: there is no statement to read it again by.
    query.clear();
    if (popModel)
        itemModel()->populate(list, cols, false);
    setCurrentIndex(-1);
}

QString QPopComboBox::contextStatement(const QString &contextQuery, const QString &typed)
{
    const QString pattern = QLatin1Char('%') + likeEscaped(typed.toLower()) + QLatin1Char('%');
    return contextQuery.arg(sqlQuoted(pattern));
}

void QPopComboBox::populateContext(const QString &text)
{
    if (text.isEmpty()) {
        populate(query);
        return;
    }
    // The refill empties the line edit; the text comes back with the cursor where the
    // user left it, so that a correction typed inside the text goes on there.
    const int cursor = lineEdit() ? lineEdit()->cursorPosition() : text.size();
    if (!contextQuery.isEmpty()) {
        if (popModel)
            itemModel()->populate(contextStatement(contextQuery, text), true);
    } else {
        clear();
    }
    setCurrentIndex(-1);
    setCurrentText(text);
    if (lineEdit())
        lineEdit()->setCursorPosition(cursor);
}

void QPopComboBox::setContextSearch(bool on, const QString &contextQuery)
{
    if (on) {
        this->contextQuery = contextQuery;
        if (!contextSearchOn && lineEdit()) {
            connect(lineEdit(), &QLineEdit::textEdited, this, &QPopComboBox::populateContext);
            savedCompleter = completer();
            if (savedCompleter)
                savedCompleter->setParent(this);  // kept alive while the line edit has none
            setCompleter(nullptr);
        }
        contextSearchOn = true;
        return;
    }
    if (contextSearchOn && lineEdit()) {
        disconnect(lineEdit(), &QLineEdit::textEdited, this, &QPopComboBox::populateContext);
        setCompleter(savedCompleter);
    }
    contextSearchOn = false;
    populate(query);
}

void QPopComboBox::setDatabase(const QSqlDatabase &db)
{
    if (popModel)
        itemModel()->database = db;
}
