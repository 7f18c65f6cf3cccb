#include "panelhierarchy.h"

#include "appglobals.h"
#include "database.h"
#include "qpopcombobox.h"
#include "typedinput.h"

#include <QGridLayout>
#include <QStringList>

PanelHierarchy::PanelHierarchy(QWidget *parent, int levels, const QString &table, const QString &nameColumn,
                               const QString &keyColumn, const QString &parentColumn)
    : QWidget(parent)
    , table(table)
    , nameColumn(nameColumn)
    , keyColumn(keyColumn)
    , parentColumn(parentColumn)
    , levels(qBound(0, levels, int(maxLevels)))
{
    if (this->levels > 0 && !table.isEmpty() && !nameColumn.isEmpty() && !keyColumn.isEmpty()
        && !parentColumn.isEmpty())
        createWidgets();
}

void PanelHierarchy::createWidgets()
{
    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(1);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    gridLayout->setColumnStretch(0, 0);
    for (int i = 0; i < levels; ++i) {
        gridLayout->setColumnStretch(i, 1);
        cmbName[i] = new QPopComboBox(this, false);
        cmbName[i]->setObjectName(QStringLiteral("cmbName%1").arg(i));
        cmbName[i]->setMaxVisibleItems(20);
        gridLayout->addWidget(cmbName[i], 1, i);
        connectLevel(i);
    }
    populateComboBox();
    place(0, levels);
    cmbName[0]->show();
    for (int i = 1; i < levels; ++i) {
        cmbName[i]->hide();
        cmbName[i]->setCurrentIndex(-1);
    }
    ready = true;
}

void PanelHierarchy::connectLevel(int level)
{
    connect(cmbName[level], SIGNAL(currentIndexChanged(QString)), this, SLOT(cmbChange(QString)));
}

void PanelHierarchy::disconnectLevel(int level)
{
    disconnect(cmbName[level], SIGNAL(currentIndexChanged(QString)), this, SLOT(cmbChange(QString)));
}

// Puts the combo of `level` into row 1 of the grid at column `level`.
void PanelHierarchy::place(int level, int columnSpan)
{
    gridLayout->removeWidget(cmbName[level]);
    gridLayout->addWidget(cmbName[level], 1, level, 1, columnSpan);
}

void PanelHierarchy::populateComboBox()
{
    if (!built())
        return;
    cmbName[0]->populate(QStringLiteral("SELECT %2, %3 FROM %5%1 WHERE %4 IS NULL ORDER BY 1")
                             .arg(table, nameColumn, keyColumn, parentColumn, tablePrefix));
}

int PanelHierarchy::levelOf(QObject *object) const
{
    for (int i = 0; i < levels; ++i) {
        if (cmbName[i] && cmbName[i] == object)
            return i;
    }
    return -1;
}

void PanelHierarchy::cmbChange(const QString &ChangedName)
{
    if (!built())
        return;
    if (!ChangedName.isEmpty()) {
        // The level is the combo that changed; a change that comes from elsewhere is
        // taken from the combo that has, or last had, the focus.
        int level = levelOf(sender());
        if (level < 0) {
            QWidget *focused = focusWidget();
            bool isNumber = false;
            level = focused ? focused->objectName().remove(QStringLiteral("cmbName")).toInt(&isNumber) : 0;
            if (!isNumber || level < 0 || level >= levels)
                level = 0;
        }
        cmbNameChange(level);
        return;
    }
    if (cmbName[0]->count() == 0)
        cmbNameChange(0);
}

void PanelHierarchy::cmbNameChange(int levelNum)
{
    if (!built() || levelNum < 0 || levelNum >= levels)
        return;
    const int a = levelNum;
    key = cmbName[a]->currentCode();
    bool leaf = false;
    if (a < levels - 1) {
        QPopComboBox *next = cmbName[a + 1];
        disconnectLevel(a + 1);
        next->populate(QStringLiteral("SELECT %3, %4 FROM %6%2 WHERE %5 = %1 ORDER BY 1")
                           .arg(sqlValue(key), table, nameColumn, keyColumn, parentColumn, tablePrefix));
        connectLevel(a + 1);
        leaf = next->count() == 0;
        if (key.isEmpty()) {
            next->hide();
            next->setCurrentIndex(-1);
            place(a, levels - a);
        } else {
            next->show();
            place(a, 1);
            place(a + 1, levels - a - 1);
        }
        for (levelIndex = a + 2; levelIndex < levels; ++levelIndex) {
            cmbName[levelIndex]->hide();
            cmbName[levelIndex]->setCurrentIndex(-1);
        }
    }
    if (ready)
        emit HierarchyChanges(leaf, key);
}

QString PanelHierarchy::currentKey()
{
    QString result;
    if (!built())
        return result;
    for (levelIndex = 0; levelIndex < levels; ++levelIndex) {
        const QString code = cmbName[levelIndex]->currentCode();
        if (!code.isEmpty())
            result = code;
    }
    return result;
}

void PanelHierarchy::setKey(const QString &key)
{
    if (!built())
        return;
    ready = false;
    QStringList path;
    for (int i = 0; i < levels; ++i)
        path << QString();
    keyDepth = -1;
    for (int i = 0; i < levels; ++i)
        cmbName[i]->setCurrentIndex(-1);
    // The lower levels forget the children of the path shown before: a key whose top
    // ancestor is not found must not offer the children of another item to pick.
    for (int i = 1; i < levels; ++i)
        cmbName[i]->clear();

    path[levels - 1] = key;
    if (!key.isEmpty())
        ++keyDepth;
    for (int j = levels - 2; j >= 0; --j) {
        if (path.at(j + 1).isEmpty())
            break;
        path[j] = selectText(QStringLiteral("SELECT %2 FROM %5%3 WHERE %4 = %1")
                                 .arg(sqlValue(path.at(j + 1)), parentColumn, table, keyColumn, tablePrefix));
        if (!path.at(j).isEmpty())
            ++keyDepth;
    }
    for (int moves = 0; moves < levels - 1 && path.first().isEmpty(); ++moves) {
        path.removeFirst();
        path.append(QString());
    }

    for (int i = 0; i < levels; ++i) {
        cmbName[i]->setFocus();
        // A level read again when it lacks the node (one added since).
        cmbName[i]->selectIfListed(path.at(i));
        if (i == 0 && levels > 1 && cmbName[0]->currentIndex() < 0 && !path.at(0).isEmpty() && !path.at(1).isEmpty())
            holdGoneSection(path.at(0));
        if (i > keyDepth + 1) {
            cmbName[i]->hide();
            cmbName[i]->setCurrentIndex(-1);
        } else {
            cmbName[i]->show();
            place(i, i <= keyDepth ? 1 : levels - i);
        }
    }
    if (!key.isEmpty() && currentKey() != key)
        holdUnlistedKey(key);
    ready = true;
}

void PanelHierarchy::chooseKey(const QString &key)
{
    const QString before = currentKey();
    setKey(key);
    if (!built() || currentKey() == before)
        return;
    for (int level = 0; level < levels; ++level)
        TypedInput::mark(cmbName[level]);
}

void PanelHierarchy::holdGoneSection(const QString &section)
{
    // The node is there, but the section above it is gone (another user deleted it): the
    // section stays at the top, marked "нет в списке", with the rows still under it below,
    // so that the node is shown by its name and a save keeps the section it names.
    disconnectLevel(0);
    cmbName[0]->select(section);
    connectLevel(0);
    cmbNameChange(0);
}

void PanelHierarchy::holdUnlistedKey(const QString &key)
{
    // No node of the tree (another user deleted it): the key stays chosen in the top level,
    // marked "нет в списке" as every drop-down marks a code it lacks, until the user chooses
    // another.
    for (int i = 1; i < levels; ++i) {
        cmbName[i]->hide();
        cmbName[i]->setCurrentIndex(-1);
        cmbName[i]->clear();
    }
    keyDepth = 0;
    cmbName[0]->select(key);
    cmbName[0]->show();
    place(0, levels);
}
