/*
 * Reads a settings text into a tree of nodes, looks values up in it, changes them and writes the
 * tree back. load() picks one encoding for the whole file, cuts the bytes into lines and hands
 * each to parseLine(), carrying the current section from one call to the next. Lookups by key go
 * through findNode(), depth first in file order. A parent owns its children, so a node pointer is
 * dead after removeNode() on it, clear() or the next load().
 */
#include "settingsfile.h"

#include <QFile>
#include <QTextCodec>

// The constructor reads rootName, defined below; that is a constant address, in place before the
// constructors of global objects run.
SettingsFile settingsFile;

namespace {

const char *const rootName = "RootVarForThisFile";

// The settings text of the bytes: UTF-8 when they are valid UTF-8, else Windows-1251.
QTextCodec *codecFor(const QByteArray &bytes)
{
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    // The state makes the decoder count its errors: invalidChars for bad sequences, remainingChars
    // for a text that ends inside a character. Plain ASCII and an empty file pass as UTF-8.
    utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
    return cp1251 ? cp1251 : utf8;
}

} // namespace

SettingsNode::SettingsNode(const QString &nodeName, int nodeKind)
    : name(nodeName), kind(nodeKind)
{
}

SettingsNode::~SettingsNode()
{
    deleteChildren();
}

void SettingsNode::appendChild(SettingsNode *child)
{
    // The tree takes the node over. It must not be in another list, since its links are
    // overwritten here.
    child->parent = this;
    child->next = nullptr;
    child->previous = lastChildNode;
    if (child->previous)
        child->previous->next = child;
    else
        firstChild = child;
    lastChildNode = child;
}

void SettingsNode::deleteChildren()
{
    SettingsNode *node = firstChild;
    firstChild = nullptr;
    lastChildNode = nullptr;
    while (node) {
        // Read before the delete, which frees the node and, through its destructor, its own
        // children.
        SettingsNode *following = node->next;
        delete node;
        node = following;
    }
}

void SettingsNode::write(QIODevice *device) const
{
    QByteArray line;
    // A bare line "abc" must not come back as "abc=", while a key with an empty value keeps its
    // "=".
    if (kind == BareLine || isSection())
        line = name.toUtf8();
    else
        line = (name + QLatin1Char('=') + value).toUtf8();
    line.append('\n');
    device->write(line);
    if (isSection()) {
        for (const SettingsNode *child = firstChild; child; child = child->next)
            child->write(device);
    }
}

SettingsFile::SettingsFile()
    : m_root(new SettingsNode(QLatin1String(rootName)))
{
}

SettingsFile::~SettingsFile()
{
    delete m_root;
}

bool SettingsFile::load(const QString &fileName)
{
    clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The whole file in one read; a line longer than maxLineBytes is taken in pieces of
    // that length, each a line of its own, as a line reader with a buffer of that size
    // hands them out.
    const QByteArray all = file.readAll();
    file.close();
    QTextCodec *codec = codecFor(all);
    SettingsNode *section = nullptr;
    int start = 0;
    while (start < all.size()) {
        const int newline = all.indexOf('\n', start);
        int end = newline < 0 ? all.size() : newline + 1;
        // A line of 70000 bytes gives pieces of 65024 and 4976 bytes, the newline going with the
        // second.
        end = qMin(end, start + maxLineBytes);
        QByteArray piece = all.mid(start, end - start);
        if (piece.endsWith('\n') || piece.endsWith('\r'))
            piece.chop(1);
        section = parseLine(codec->toUnicode(piece), section);
        start = end;
    }
    return true;
}

bool SettingsFile::save(const QString &fileName) const
{
    // Checked before the open, which truncates: an empty tree leaves an existing file as it was.
    if (!m_root->firstChild)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (const SettingsNode *node = m_root->firstChild; node; node = node->next)
        node->write(&file);
    return true;
}

QString SettingsFile::value(const QString &key) const
{
    const SettingsNode *node = findNode(m_root, key, true, -1);
    return node ? node->value : QString();
}

int SettingsFile::intValue(const QString &key, int defaultValue) const
{
    const QString text = value(key);
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // A value such as "12x" gives 0; the default stands in only for a missing or empty value.
    return ok ? number : 0;
}

const QStringList &SettingsFile::programKeys()
{
    static const QStringList keys{
        QStringLiteral("AutoLogin"),  QStringLiteral("Base"),       QStringLiteral("User"),
        QStringLiteral("Password"),   QStringLiteral("Comment"),    QStringLiteral("Server"),
        QStringLiteral("ServerPG"),   QStringLiteral("Port"),       QStringLiteral("FiasBase"),
        QStringLiteral("KladrPath"),  QStringLiteral("AutoUnload"), QStringLiteral("UnloadPath"),
        QStringLiteral("DumpPath"),   QStringLiteral("ColorScheme")};
    return keys;
}

bool SettingsFile::holdsProgramKey() const
{
    for (const QString &key : programKeys()) {
        // Only the first node of the name counts, and a bare line "Base" without "=" is no key
        // line.
        const SettingsNode *node = findNode(m_root, key, true, -1);
        if (node && node->kind == SettingsNode::KeyOrSection && !node->isSection())
            return true;
    }
    return false;
}

SettingsNode *SettingsFile::parseLine(const QString &line, SettingsNode *currentSection)
{
    if (line.startsWith(QLatin1Char('['))) {
        // Sections hang on the root, not on each other; load() passes the returned node back as
        // the owner of the lines that follow.
        return addNode(m_root, line);
    }
    SettingsNode *owner = currentSection ? currentSection : m_root;
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) {
        SettingsNode *node = addNode(owner, line);
        node->kind = SettingsNode::BareLine;
        return currentSection;
    }
    // Everything after the first "=" is the value: a password may contain "=".
    SettingsNode *node = addNode(owner, line.left(equals));
    // Spaces are kept: "Base = x" gives the key "Base " and the value " x", and a lookup of "Base"
    // does not find it.
    node->value = line.mid(equals + 1);
    return currentSection;
}

SettingsNode *SettingsFile::addNode(SettingsNode *parent, const QString &name)
{
    auto *node = new SettingsNode(name);
    (parent ? parent : m_root)->appendChild(node);
    return node;
}

SettingsNode *SettingsFile::findNode(SettingsNode *start, const QString &name, bool recursive, int afterIndex,
                                     int *foundIndex) const
{
    const SettingsNode *from = start ? start : m_root;
    int index = 0;
    for (SettingsNode *node = from->firstChild; node; node = node->next, ++index) {
        // With -1 the search starts at the first child; with an index found earlier, say 2, it
        // goes on at 3. Indexes count within one list of siblings, and the same bound applies
        // inside a section.
        if (index <= afterIndex)
            continue;
        if (node->name == name) {
            if (foundIndex)
                *foundIndex = index;
            return node;
        }
        if (recursive && node->firstChild) {
            if (SettingsNode *found = findNode(node, name, true, afterIndex, foundIndex))
                return found;
        }
    }
    return nullptr;
}

SettingsNode *SettingsFile::findOrAddNode(SettingsNode *parent, const QString &name, bool recursive, int afterIndex)
{
    SettingsNode *node = findNode(parent, name, recursive, afterIndex);
    // A new node goes to the end of the parent's list, so a key added by setValue() is written
    // below the last section.
    return node ? node : addNode(parent, name);
}

void SettingsFile::setValue(const QString &key, const QString &value)
{
    setNodeValue(findOrAddNode(m_root, key, true, -1), value);
}

void SettingsFile::setNodeValue(SettingsNode *node, const QString &value)
{
    if (node)
        node->value = value;
}

void SettingsFile::setNodeValueIfEmpty(SettingsNode *node, const QString &value)
{
    if (node && node->value.isEmpty())
        node->value = value;
}

SettingsNode *SettingsFile::lastNode(SettingsNode *parent, const QString &name) const
{
    SettingsNode *found = nullptr;
    // No early return: a later sibling of the same name replaces an earlier one. Sections are not
    // entered.
    for (SettingsNode *node = (parent ? parent : m_root)->firstChild; node; node = node->next) {
        if (node->name == name)
            found = node;
    }
    return found;
}

void SettingsFile::removeNode(SettingsNode *node)
{
    if (!node || node == m_root)
        return;
    // The parent's first and last pointers and both neighbours are relinked before the delete;
    // otherwise the next appendChild() could attach to a freed node.
    if (node->parent && node->parent->lastChildNode == node)
        node->parent->lastChildNode = node->previous;
    if (node->previous)
        node->previous->next = node->next;
    else if (node->parent)
        node->parent->firstChild = node->next;
    if (node->next)
        node->next->previous = node->previous;
    delete node;
}

void SettingsFile::clear()
{
    m_root->deleteChildren();
}
