#pragma once
// The start-up settings file "Velmora.ini": section lines in square brackets, key lines
// "name=value" and bare lines, kept as a tree in file order. Lookups ignore sections and
// take the first key of a name in file order.
#include <QString>
#include <QStringList>

class QIODevice;

struct SettingsNode
{
    explicit SettingsNode(const QString &nodeName = QString(), int nodeKind = 0);
    ~SettingsNode();
    SettingsNode(const SettingsNode &) = delete;
    SettingsNode &operator=(const SettingsNode &) = delete;

    enum Kind { KeyOrSection = 0, BareLine = 1 };

    QString name;   // whole section line, key, or whole bare line
    QString value;  // value of a key line
    int kind = KeyOrSection;
    SettingsNode *previous = nullptr;
    SettingsNode *next = nullptr;
    SettingsNode *firstChild = nullptr;
    SettingsNode *parent = nullptr;

    // The last child, kept as children are appended and removed: a file of many lines
    // is read in one pass.
    SettingsNode *lastChild() const { return lastChildNode; }
    void appendChild(SettingsNode *child);
    void deleteChildren();
    // Writes this node (and a section's lines) as UTF-8 text lines.
    void write(QIODevice *device) const;
    bool isSection() const { return kind == KeyOrSection && name.startsWith(QLatin1Char('[')); }

private:
    friend class SettingsFile;
    SettingsNode *lastChildNode = nullptr;
};

class SettingsFile
{
public:
    // Longest piece of a line read at once; a longer line is read in several pieces.
    static constexpr int maxLineBytes = 65024;

    SettingsFile();
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    // Empties the tree and reads the file: UTF-8, or Windows-1251 when the bytes are
    // not valid UTF-8. False when the file cannot be opened (the tree stays empty).
    bool load(const QString &fileName);
    // Writes the tree as UTF-8; false when the tree is empty or the file cannot be written.
    bool save(const QString &fileName) const;

    QString value(const QString &key) const;
    int intValue(const QString &key, int defaultValue) const;

    // The keys the program reads from its settings file (the login, the server, the
    // address database, the backups, the look).
    static const QStringList &programKeys();
    // Whether the loaded file holds a key line of at least one of the program's keys: a
    // file without any (bytes of another kind, a text of something else) is no settings
    // file of the program, whatever other lines and comments a real one may hold.
    bool holdsProgramKey() const;

    SettingsNode *parseLine(const QString &line, SettingsNode *currentSection);
    SettingsNode *addNode(SettingsNode *parent, const QString &name);
    SettingsNode *findNode(SettingsNode *start, const QString &name, bool recursive, int afterIndex,
                           int *foundIndex = nullptr) const;
    SettingsNode *findOrAddNode(SettingsNode *parent, const QString &name, bool recursive, int afterIndex);
    void setValue(const QString &key, const QString &value);
    static void setNodeValue(SettingsNode *node, const QString &value);
    static void setNodeValueIfEmpty(SettingsNode *node, const QString &value);
    SettingsNode *lastNode(SettingsNode *parent, const QString &name) const;
    void removeNode(SettingsNode *node);
    void clear();

    SettingsNode *root() const { return m_root; }

private:
    SettingsNode *m_root;
};

// The settings of the run, loaded once by the start-up.
extern SettingsFile settingsFile;
