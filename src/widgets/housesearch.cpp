/*
 * Opens a context search over the houses and links its result to the caller's slot; the call
 * returns at once and the code arrives later through the signal.
 */
#include "housesearch.h"

#include "dlgcontextsearch.h"
#include "panelcontextsearch.h"
#include "sqltextbuilders.h"

#include <QApplication>

void openHouseSearch(QObject *receiver, const char *slot)
{
    // As plain text "10" sorts before "9"; padded on the left, "9" comes first. A NULL operand
    // would make the whole || result NULL, hence the CASE for building and structure.
    const QString order = QStringLiteral("%1 || %2 || %3 ")
                              .arg(sqlPadLeft(QStringLiteral("house"), 50, ' '),
                                   sqlPadLeft(QStringLiteral("case when building IS NULL then '' else building end"),
                                              50, ' '),
                                   sqlPadLeft(QStringLiteral("case when structure IS NULL then '' else structure end"),
                                              50, ' '));
    auto *window = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("houses"),
                                        QStringLiteral("house_name"), QStringLiteral("house_code"), order);
    QObject::connect(window->panel, SIGNAL(ContextSearchClose(QString)), receiver, slot);
    window->show();
}
