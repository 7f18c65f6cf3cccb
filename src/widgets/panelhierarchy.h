#pragma once
// Picks one node of a tree kept in one table (key, name, parent key) with a row of
// pop combo boxes, one per level: choosing an item fills the next level with its
// children.
#include <QString>
#include <QWidget>

class QGridLayout;
class QPopComboBox;

class PanelHierarchy : public QWidget
{
    Q_OBJECT
public:
    static const int maxLevels = 5;

    PanelHierarchy(QWidget *parent, int levels, const QString &table, const QString &nameColumn,
                   const QString &keyColumn, const QString &parentColumn);

    QString currentKey();
    // Shows the path from the top down to `key`. A key that is no node of the tree (the
    // record another user deleted) is kept all the same: the top level holds it, marked "нет
    // в списке", and currentKey() gives it until the user chooses another, so that a save the
    // user did not touch here keeps it. A node whose section above is gone is shown by its
    // name under that section, which the top level holds marked the same way.
    void setKey(const QString &key);
    // The node the user chose by another road than the levels' lists (a search): shown as
    // setKey shows it, and, when it is another than the one shown, the user's choice (the
    // levels marked as typed into).
    void chooseKey(const QString &key);

    QString table;
    QString nameColumn;
    QString keyColumn;
    QString parentColumn;
    int keyDepth = -1;
    int levels = 0;
    QString key;
    int levelIndex = 0;
    QGridLayout *gridLayout = nullptr;
    QPopComboBox *cmbName[maxLevels] = {};
    bool ready = false;

public slots:
    void populateComboBox();
    void cmbChange(const QString &ChangedName);
    void cmbNameChange(int levelNum);

signals:
    void HierarchyChanges(bool leaf, QString key);

private:
    void createWidgets();
    bool built() const { return cmbName[0] != nullptr; }
    void place(int level, int columnSpan);
    void connectLevel(int level);
    void disconnectLevel(int level);
    int levelOf(QObject *object) const;
    void holdUnlistedKey(const QString &key);
    void holdGoneSection(const QString &section);
};
