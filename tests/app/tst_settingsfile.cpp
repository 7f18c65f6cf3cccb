// The settings file: parsing of sections, keys and bare lines, lookups, writing back.
#include "settingsfile.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// Runs SettingsFile on small files written to a temporary folder and checks the parsed tree, the
// lookups and the saved bytes. A slot with a twin ending in _data runs once for each row of that
// twin, which Qt Test calls first. The tests share only the folder, and each builds its own
// SettingsFile, so no nodes pass from one test to another. Lines become linked nodes under a root,
// with the lines of a section as children of its node; the tests walk these links directly as well
// as through value, findNode and lastNode.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files of one slot remain for the later ones; Qt deletes
    // the folder with the object.
    QTemporaryDir dir;

    // Takes raw bytes, not text, so that a test decides the line ends and the encoding itself.
    // Each call returns the same path and replaces the content written before, so a test must load
    // the file before it calls this again.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("Velmora.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        // The destructor of file closes it on return, which flushes the buffered bytes; the caller
        // can therefore load the path at once.
        return path;
    }

private slots:
    void lookups_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        // An empty file still loads successfully. A missing key reads as an empty string, so value
        // alone cannot tell it from a key with an empty value.
        QTest::newRow("empty file") << QByteArray() << "Server" << "";
        QTest::newRow("plain key") << QByteArray("Server=db1\n") << "Server" << "db1";
        // The carriage return belongs to the line end; if it stayed, the value would be "ivanov"
        // with an extra character behind it.
        QTest::newRow("CR LF line ends") << QByteArray("Base=work\r\nUser=ivanov\r\n") << "User" << "ivanov";
        QTest::newRow("last line without line feed") << QByteArray("User=ivanov") << "User" << "ivanov";
        QTest::newRow("blanks kept in the name") << QByteArray(" Server = db1\n") << "Server" << "";
        // The line is cut at the first '=' and neither side is trimmed: " Server = db1" gives the
        // name " Server " and the value " db1".
        QTest::newRow("blanks kept in name and value") << QByteArray(" Server = db1\n") << " Server " << " db1";
        QTest::newRow("value keeps every later '='") << QByteArray("Password=a=b==c\n") << "Password" << "a=b==c";
        QTest::newRow("empty value") << QByteArray("Server=\n") << "Server" << "";
        QTest::newRow("empty name") << QByteArray("=x\n") << "" << "x";
        // A lookup names no section: it goes through the sections in file order and stops at the
        // first match, here db1.
        QTest::newRow("first of two sections wins")
            << QByteArray("[Main]\nServer=db1\n[Other]\nServer=db2\n") << "Server" << "db1";
        // A section node keeps its brackets in the name, so "Main" does not match "[Main]".
        QTest::newRow("section is no key") << QByteArray("[Main]\nServer=db1\n") << "Main" << "";
        QTest::newRow("key before the first section") << QByteArray("Base=first\n[Login]\nUser=u\n") << "Base" << "first";
        QTest::newRow("key names are case-sensitive") << QByteArray("server=db1\n") << "Server" << "";
        // The bare line has the name "Server" and no value. It comes first, so it hides the db1 of
        // the line below it.
        QTest::newRow("bare line matches with an empty value") << QByteArray("Server\nServer=db1\n") << "Server" << "";
        QTest::newRow("UTF-8 Cyrillic") << QByteArray("Comment=Рабочая база\n") << "Comment" << "Рабочая база";
        // These bytes are not valid UTF-8, while the row above is UTF-8. Together the two rows
        // require load to handle both encodings without being told which one a file has.
        QTest::newRow("Windows-1251 Cyrillic")
            << (QByteArray("Comment=") + QTextCodec::codecForName("Windows-1251")->fromUnicode(QStringLiteral("Архив")) + '\n')
            << "Comment" << "Архив";
    }

    void lookups()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, value);
        SettingsFile settings;
        QVERIFY(settings.load(writeFile(content)));
        QCOMPARE(settings.value(key), value);
    }

    // The 7 in these rows is the default that intValues passes. It differs from 0 and 1, so a
    // result shows whether the default was used.
    void intValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << QByteArray("AutoLogin=1\n") << 1;
        // The default stands in only for a missing or empty value. Text that is present but no
        // number converts to 0.
        QTest::newRow("not a number reads 0, not the default") << QByteArray("AutoLogin=yes\n") << 0;
        QTest::newRow("empty reads the default") << QByteArray("AutoLogin=\n") << 7;
        QTest::newRow("missing reads the default") << QByteArray("User=u\n") << 7;
    }

    void intValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        SettingsFile settings;
        QVERIFY(settings.load(writeFile(content)));
        QCOMPARE(settings.intValue(QStringLiteral("AutoLogin"), 7), expected);
    }

    void treeKeepsFileOrderSectionsAndBareLines()
    {
        SettingsFile settings;
        QVERIFY(settings.load(writeFile("Top=1\n; a comment\n[Login]\nUser=u\n\n[Backup]\nAutoUnload=1\n")));
        const SettingsNode *root = settings.root();
        QStringList names;
        for (const SettingsNode *n = root->firstChild; n; n = n->next)
            names << n->name;
        // Root holds the key before the first section, the comment line and both sections; User
        // and AutoUnload are absent because they are children of their sections.
        QCOMPARE(names, QStringList({"Top", "; a comment", "[Login]", "[Backup]"}));
        QCOMPARE(root->firstChild->next->kind, int(SettingsNode::BareLine));
        // The third child of root: "Top", then the comment, then "[Login]".
        const SettingsNode *login = root->firstChild->next->next;
        QCOMPARE(login->firstChild->name, QStringLiteral("User"));
        // A section runs up to the next header, so the blank line before "[Backup]" is a child of
        // "[Login]". It is kept as a node with an empty name.
        QCOMPARE(login->firstChild->next->name, QString());  // the empty line
        QCOMPARE(login->firstChild->next->kind, int(SettingsNode::BareLine));
        QCOMPARE(login->firstChild->parent, login);
        QCOMPARE(settings.lastNode(nullptr, QStringLiteral("[Backup]"))->firstChild->value, QStringLiteral("1"));
    }

    // A line over the limit is not refused or cut short but continues in the next node. The
    // letters are ASCII, so bytes and characters count the same: the first node has maxLineBytes
    // of them, the second the rest of the 70000, and the line feed makes no third node.
    void longLineComesInPieces()
    {
        const QByteArray line(70000, 'a');
        SettingsFile settings;
        QVERIFY(settings.load(writeFile(line + '\n')));
        const SettingsNode *first = settings.root()->firstChild;
        QVERIFY(first && first->next);
        QCOMPARE(first->name.size(), SettingsFile::maxLineBytes);
        QCOMPARE(first->next->name.size(), 70000 - SettingsFile::maxLineBytes);
        QVERIFY(!first->next->next);
    }

    void manyLinesKeepTheirOrder()
    {
        // 100,000 key lines before and in one section, read in one pass: each line is
        // appended without a walk over the lines before it (times in bench/settings).
        QByteArray content;
        for (int line = 0; line < 100000; ++line) {
            // The header goes in just before Key50000, so Key0 to Key49999 belong to root and
            // Key50000 to Key99999 to "[Main]".
            if (line == 50000)
                content += "[Main]\n";
            content += "Key" + QByteArray::number(line) + "=" + QByteArray::number(line % 1000) + "\n";
        }
        SettingsFile settings;
        QVERIFY(settings.load(writeFile(content)));
        QCOMPARE(settings.value(QStringLiteral("Key0")), QStringLiteral("0"));
        // Values are the line number modulo 1000: 50500 gives 500, and Key99998 below gives 998.
        QCOMPARE(settings.value(QStringLiteral("Key50500")), QStringLiteral("500"));
        QCOMPARE(settings.value(QStringLiteral("Key99998")), QStringLiteral("998"));
        SettingsNode *main = settings.lastNode(nullptr, QStringLiteral("[Main]"));
        QVERIFY(main);
        QCOMPARE(main->firstChild->name, QStringLiteral("Key50000"));
        QCOMPARE(main->lastChild()->name, QStringLiteral("Key99999"));
        QCOMPARE(main->lastChild()->previous->name, QStringLiteral("Key99998"));
        int rootLines = 0;
        for (const SettingsNode *node = settings.root()->firstChild; node; node = node->next)
            ++rootLines;
        // 50000 keys and the one section node; the keys inside the section are not children of
        // root.
        QCOMPARE(rootLines, 50001);
        QCOMPARE(settings.root()->lastChild(), main);

        // Removing the last line and adding another keeps the order.
        settings.removeNode(main->lastChild());
        QCOMPARE(main->lastChild()->name, QStringLiteral("Key99998"));
        settings.addNode(main, QStringLiteral("Added"));
        QCOMPARE(main->lastChild()->name, QStringLiteral("Added"));
        QCOMPARE(main->lastChild()->previous->name, QStringLiteral("Key99998"));
        // Checks the link forward as well as the one back, since adding behind a removed last node
        // must set both.
        QCOMPARE(main->lastChild()->previous->next, main->lastChild());
        settings.removeNode(main);
        settings.setValue(QStringLiteral("Tail"), QStringLiteral("1"));
        QCOMPARE(settings.root()->lastChild()->name, QStringLiteral("Tail"));
        // Without the section, Key49999 is the last line of root, so the new key must be linked
        // directly behind it. An end position still remembered from the removed section would show
        // here.
        QCOMPARE(settings.root()->lastChild()->previous->name, QStringLiteral("Key49999"));
    }

    // A failed load also empties the tree, so old values cannot pass for those of the new path.
    // The root itself remains, and lookups after the failure simply find nothing.
    void missingFileLeavesNoNodesOfAnEarlierLoad()
    {
        SettingsFile settings;
        QVERIFY(settings.load(writeFile("Server=db1\n")));
        QVERIFY(!settings.load(dir.filePath(QStringLiteral("missing.ini"))));
        QVERIFY(!settings.root()->firstChild);
        QCOMPARE(settings.value(QStringLiteral("Server")), QString());
    }

    void newKeyJoinsTheLastSectionWhenReadBack()
    {
        SettingsFile settings;
        QVERIFY(settings.load(writeFile("[Login]\nUser=u\n[Backup]\nAutoUnload=1\n")));
        // The value contains '=' on purpose: the file is cut at the first one when read back, so
        // "p=q" must survive the round trip.
        settings.setValue(QStringLiteral("Password"), QStringLiteral("p=q"));
        settings.setValue(QStringLiteral("User"), QStringLiteral("v"));
        const QString saved = dir.filePath(QStringLiteral("saved.ini"));
        QVERIFY(settings.save(saved));

        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // User is changed in its place, not added again, while the new key is written last. The
        // format has no mark for the end of a section, so the next load takes Password as a child
        // of "[Backup]".
        QCOMPARE(file.readAll(), QByteArray("[Login]\nUser=v\n[Backup]\nAutoUnload=1\nPassword=p=q\n"));

        SettingsFile again;
        QVERIFY(again.load(saved));
        QCOMPARE(again.value(QStringLiteral("Password")), QStringLiteral("p=q"));
        QCOMPARE(again.lastNode(nullptr, QStringLiteral("[Backup]"))->lastChild()->name, QStringLiteral("Password"));
    }

    // With no nodes under root, save returns false before it creates a file.
    void emptyTreeIsNotSaved()
    {
        SettingsFile settings;
        const QString path = dir.filePath(QStringLiteral("never.ini"));
        QVERIFY(!settings.save(path));
        QVERIFY(!QFile::exists(path));
    }

    void findNodeFromAnIndexAndRemoveNode()
    {
        SettingsFile settings;
        QVERIFY(settings.load(writeFile("A=1\nA=2\n[S]\nA=3\n")));
        int index = -1;
        // The search starts behind the given index, counted from 0: from 0 it passes over A=1 and
        // finds A=2 at index 1. Starting from -1, as the removal below does, includes the first
        // node.
        SettingsNode *second = settings.findNode(nullptr, QStringLiteral("A"), false, 0, &index);
        QVERIFY(second);
        QCOMPARE(second->value, QStringLiteral("2"));
        QCOMPARE(index, 1);
        settings.removeNode(settings.findNode(nullptr, QStringLiteral("A"), false, -1));
        QCOMPARE(settings.value(QStringLiteral("A")), QStringLiteral("2"));
        // The node already has the value 2, so the 9 is not taken.
        SettingsFile::setNodeValueIfEmpty(second, QStringLiteral("9"));
        QCOMPARE(second->value, QStringLiteral("2"));
        settings.clear();
        QVERIFY(!settings.root()->firstChild);
    }
};

// Nothing here needs widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
