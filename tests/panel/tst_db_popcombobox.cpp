// Pop combo boxes over a real database: filling from SQL, the context search as the
// user types (Cyrillic in any case, quotes, percent signs, "%1"), the
// reference-book cycle of the combo with its "..." button, and a list read again when
// another user has added to it: a code asked for that the list lacks, Alt+R, a
// connection opened again; a code still not listed stays chosen until the user drops it. A
// name typed that the list lacks reads it again too; one still not listed refuses the save.
#include "connectionrecovery.h"
#include "database.h"
#include "dialoganswerer.h"
#include "guifunctions.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "peerwrite.h"
#include "qpopstandarditemmodel.h"
#include "testdb.h"

#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "poptesting.h"

namespace {

const char *const listQuery = "SELECT mat_name, mat_key FROM t_materials ORDER BY mat_name";
const char *const contextQuery =
    "SELECT mat_name, mat_key FROM t_materials WHERE lower(mat_name) LIKE %1 ORDER BY mat_name";

QStringList shownNames(QComboBox *combo)
{
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

} // namespace

class TestDbPopComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void populateFromSql();
    void populateEmptyTextForgetsQuery();
    void failingQueryLeavesEmptyList();
    void otherConnection();

    void contextSearchFollowsTyping_data();
    void contextSearchFollowsTyping();
    void contextSearchTakesTextLiterally_data();
    void contextSearchTakesTextLiterally();
    void contextSearchOffRestoresList();
    void contextSearchWildcardsMatchThemselves_data();
    void contextSearchWildcardsMatchThemselves();

    void referenceBookCycle();
    void referenceButtonIsSquareAndNeverFocused();

    void codeAskedForReadsTheListAgain_data();
    void codeAskedForReadsTheListAgain();
    void unlistedCodeStaysUntilTheUserDropsIt();
    void listsReadAgainKeepTheChoice_data();
    void listsReadAgainKeepTheChoice();
    void typedNameReadsTheListAgain_data();
    void typedNameReadsTheListAgain();

private:
    // A combo with context search in the window, `typed` typed into it.
    QPopComboBox *typedContextCombo(const QString &typed);

    QWidget *window = nullptr;
};

void TestDbPopComboBox::init()
{
    TESTDB_OPEN();
    TESTDB_EXEC("CREATE TABLE t_materials (mat_key INTEGER PRIMARY KEY, mat_name VARCHAR(100));\n"
                "INSERT INTO t_materials VALUES (1, 'Кирпич силикатный');\n"
                "INSERT INTO t_materials VALUES (2, 'КИРПИЧ КЕРАМИЧЕСКИЙ');\n"
                "INSERT INTO t_materials VALUES (3, 'Бетон М200');\n"
                "INSERT INTO t_materials VALUES (4, 'Ёлка новогодняя');\n"
                "INSERT INTO t_materials VALUES (5, 'Краска ''Снежка''');\n"
                "INSERT INTO t_materials VALUES (6, 'Скидка 50% на песок');\n"
                "INSERT INTO t_materials VALUES (7, 'Метка %1 в тексте');\n"
                "INSERT INTO t_materials VALUES (8, 'Песок речной');\n");
    window = new QWidget;
    new QVBoxLayout(window);
}

void TestDbPopComboBox::cleanup()
{
    delete window;
    window = nullptr;
}

void TestDbPopComboBox::cleanupTestCase()
{
    TestDb::closeMain();
}

void TestDbPopComboBox::populateFromSql()
{
    QPopComboBox combo;
    combo.populate(QString::fromLatin1(listQuery));
    QCOMPARE(combo.count(), 8);
    QCOMPARE(combo.currentIndex(), -1);
    combo.select(QStringLiteral("3"));
    QCOMPARE(combo.currentText(), QStringLiteral("Бетон М200"));
    combo.populate();  // re-reads the stored text
    QCOMPARE(combo.count(), 8);
    QCOMPARE(combo.currentIndex(), -1);
}

void TestDbPopComboBox::populateEmptyTextForgetsQuery()
{
    QPopComboBox combo;
    combo.populate(QString::fromLatin1(listQuery));
    combo.populate(QString());
    QCOMPARE(combo.count(), 0);
    combo.populate();
    QCOMPARE(combo.count(), 0);
}

void TestDbPopComboBox::failingQueryLeavesEmptyList()
{
    QPopComboBox combo;
    combo.populate(QString::fromLatin1(listQuery));
    combo.populate(QStringLiteral("SELECT nothing FROM t_materials"));
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("QErrDialog"))
            delete w;
    }
}

void TestDbPopComboBox::otherConnection()
{
    // A combo pointed at another database (as the address dialog points its combos
    // at the address register) reads its lists there.
    QTemporaryDir dir;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("OTHER_BASE"));
        other.setDatabaseName(dir.filePath(QStringLiteral("other.db")));
        QVERIFY(other.open());
        QSqlQuery fill(other);
        QVERIFY(fill.exec(QStringLiteral("CREATE TABLE addrob (formalname TEXT, aoguid TEXT)")));
        QVERIFY(fill.exec(QStringLiteral("INSERT INTO addrob VALUES ('Москва', 'g-1')")));
        QPopComboBox combo;
        combo.setDatabase(other);
        combo.populate(QStringLiteral("SELECT formalname, aoguid FROM addrob"));
        QCOMPARE(combo.count(), 1);
        combo.select(QStringLiteral("g-1"));
        QCOMPARE(combo.currentText(), QStringLiteral("Москва"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("OTHER_BASE"));
}

void TestDbPopComboBox::contextSearchFollowsTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("lower case finds both cases")
        << "кирпич" << QStringList{"КИРПИЧ КЕРАМИЧЕСКИЙ", "Кирпич силикатный"};
    QTest::newRow("upper case finds both cases")
        << "КИРП" << QStringList{"КИРПИЧ КЕРАМИЧЕСКИЙ", "Кирпич силикатный"};
    QTest::newRow("middle of a name") << "ичеСК" << QStringList{"КИРПИЧ КЕРАМИЧЕСКИЙ"};
    QTest::newRow("capital Io") << "ЁЛ" << QStringList{"Ёлка новогодняя"};
    QTest::newRow("nothing") << "гранит" << QStringList{};
}

void TestDbPopComboBox::contextSearchFollowsTyping()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    auto *combo = new QPopComboBox(window, false);
    window->layout()->addWidget(combo);
    window->show();
    combo->populate(QString::fromLatin1(listQuery));
    combo->setContextSearch(true, QString::fromLatin1(contextQuery));
    QVERIFY(!combo->completer());

    combo->setFocus();
    PopTesting::typeText(combo->lineEdit(), typed);
    QCOMPARE(shownNames(combo), found);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), typed);  // the line edit keeps what was typed

    // A correction typed inside the text goes where the cursor stands.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Home);
    PopTesting::typeText(combo->lineEdit(), QStringLiteral("ж"));
    PopTesting::typeText(combo->lineEdit(), QStringLiteral("э"));
    QCOMPARE(combo->currentText(), QStringLiteral("жэ") + typed);
    QCOMPARE(combo->lineEdit()->cursorPosition(), 2);

    // Erasing the text brings the whole list back.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(combo->count(), 8);
}

void TestDbPopComboBox::contextSearchTakesTextLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single quote") << "'снеж" << "Краска 'Снежка'";
    QTest::newRow("quote at the end") << "снежка'" << "Краска 'Снежка'";
    QTest::newRow("percent sign") << "50%" << "Скидка 50% на песок";
    QTest::newRow("placeholder text") << "%1 в" << "Метка %1 в тексте";
}

QPopComboBox *TestDbPopComboBox::typedContextCombo(const QString &typed)
{
    auto *combo = new QPopComboBox(window, false);
    window->layout()->addWidget(combo);
    window->show();
    combo->populate(QString::fromLatin1(listQuery));
    combo->setContextSearch(true, QString::fromLatin1(contextQuery));
    combo->setFocus();
    PopTesting::typeText(combo->lineEdit(), typed);
    return combo;
}

void TestDbPopComboBox::contextSearchTakesTextLiterally()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QPopComboBox *combo = typedContextCombo(typed);
    QVERIFY2(shownNames(combo).contains(expected), qPrintable(shownNames(combo).join(QLatin1Char('|'))));
    QCOMPARE(combo->currentText(), typed);
    // No database error on the way.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("QErrDialog"));
    // The table is intact.
    QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM t_materials")), QStringLiteral("8"));
}

void TestDbPopComboBox::contextSearchOffRestoresList()
{
    auto *combo = new QPopComboBox(window, true);
    window->layout()->addWidget(combo);
    window->show();
    combo->populate(QString::fromLatin1(listQuery));
    QCompleter *completer = combo->completer();
    QVERIFY(completer);
    combo->setContextSearch(true, QString::fromLatin1(contextQuery));
    combo->setFocus();
    PopTesting::typeText(combo->lineEdit(), QStringLiteral("бет"));
    QCOMPARE(combo->count(), 1);

    combo->setContextSearch(false);
    QCOMPARE(combo->completer(), completer);
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->contextQuery, QString::fromLatin1(contextQuery));
    // Typing no longer re-reads the list.
    combo->lineEdit()->clear();
    PopTesting::typeText(combo->lineEdit(), QStringLiteral("X"));
    QCOMPARE(combo->count(), 8);
}

void TestDbPopComboBox::contextSearchWildcardsMatchThemselves_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("percent sign") << "50%" << QStringList{"Скидка 50% на песок"};
    QTest::newRow("underscore") << "к_1" << QStringList{"Лак_1"};
    QTest::newRow("backslash") << "\\с" << QStringList{"Путь C:\\склад"};
    QTest::newRow("percent sign alone") << "%" << QStringList{"Метка %1 в тексте", "Скидка 50% на песок"};
}

// "%", "_" and "\" typed into the combo find only names that hold them.
void TestDbPopComboBox::contextSearchWildcardsMatchThemselves()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TESTDB_EXEC("INSERT INTO t_materials VALUES (9, 'Песок 500 кг');\n"
                "INSERT INTO t_materials VALUES (10, 'Лак_1');\n"
                "INSERT INTO t_materials VALUES (11, 'Лак 11');\n"
                "INSERT INTO t_materials VALUES (12, 'Путь C:\\склад');\n");
    QStringList shown = shownNames(typedContextCombo(typed));
    shown.sort();
    QCOMPARE(shown, found);
}

void TestDbPopComboBox::referenceBookCycle()
{
    auto *ref = new QPopComboBoxWithRefDialog(window);
    window->layout()->addWidget(ref);
    window->show();
    QCOMPARE(ref->objectName(), QStringLiteral("QPopComboBoxWithRefDialog"));
    QCOMPARE(ref->focusProxy(), ref->cmbComboBox);
    ref->cmbComboBox->populate(QString::fromLatin1(listQuery));
    ref->cmbComboBox->select(QStringLiteral("3"));

    QSignalSpy spy(ref, &QPopComboBoxWithRefDialog::selectFromList);
    QTest::mouseClick(ref->pbSelect, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QPopComboBoxWithRefDialog *>(), ref);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("3"));

    // The reference book saves a new record and reports its code.
    TESTDB_EXEC("INSERT INTO t_materials VALUES (9, 'Арматура А500');");
    ref->savedAndSelected(QStringLiteral("9"));
    QCOMPARE(ref->cmbComboBox->count(), 9);
    QCOMPARE(ref->cmbComboBox->currentText(), QStringLiteral("Арматура А500"));
    QCOMPARE(ref->cmbComboBox->currentCode(), QStringLiteral("9"));

    // With nothing selected the button reports an empty code.
    ref->cmbComboBox->select(QString());
    QTest::mouseClick(ref->pbSelect, Qt::LeftButton);
    QCOMPARE(spy.at(1).at(1).toString(), QString());
}

void TestDbPopComboBox::referenceButtonIsSquareAndNeverFocused()
{
    auto *before = new QLineEdit(window);
    auto *ref = new QPopComboBoxWithRefDialog(window);
    auto *after = new QLineEdit(window);
    window->layout()->addWidget(before);
    window->layout()->addWidget(ref);
    window->layout()->addWidget(after);
    window->show();
    QApplication::setActiveWindow(window);
    QCOMPARE(ref->pbSelect->minimumSize().width(), ref->pbSelect->minimumSize().height());
    QCOMPARE(ref->pbSelect->focusPolicy(), Qt::NoFocus);
    QVERIFY(!ref->pbSelect->autoDefault());
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(ref->cmbComboBox->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(after->hasFocus());
}

void TestDbPopComboBox::codeAskedForReadsTheListAgain_data()
{
    QTest::addColumn<bool>("fromQuery");
    QTest::addColumn<bool>("ifListed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shownCode");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("items");
    // Another user added "Арматура А500" (9) after the list was read.
    QTest::newRow("a row added since: read again, chosen") << true << false << "9" << "9" << "Арматура А500" << 9;
    QTest::newRow("a code no row has: kept, without a name") << true << false << "42" << "42" << "" << 10;
    QTest::newRow("only if listed: a row added since") << true << true << "9" << "9" << "Арматура А500" << 9;
    QTest::newRow("only if listed: a code no row has") << true << true << "42" << "" << "" << 9;
    QTest::newRow("a list given as it stands: nothing to read") << false << false << "42" << "" << "" << 2;
}

// A record shows a code its combo's list lacks: the list is read again, and a code still
// not listed stays what the combo gives a save.
void TestDbPopComboBox::codeAskedForReadsTheListAgain()
{
    QFETCH(bool, fromQuery);
    QFETCH(bool, ifListed);
    QFETCH(QString, code);
    QFETCH(QString, shownCode);
    QFETCH(QString, shownText);
    QFETCH(int, items);
    auto *combo = new QPopComboBox(window);
    window->layout()->addWidget(combo);
    window->show();
    if (fromQuery)
        combo->populate(QString::fromLatin1(listQuery));
    else
        combo->populate(QStringList{QStringLiteral("Бетон М200"), QStringLiteral("3"), QStringLiteral("Песок речной"),
                                    QStringLiteral("8")},
                        2);
    combo->select(QStringLiteral("3"));
    PEER_WRITE(QStringLiteral("INSERT INTO t_materials VALUES (9, 'Арматура А500')"));

    if (ifListed)
        QCOMPARE(combo->selectIfListed(code), !shownCode.isEmpty());
    else
        combo->select(code);
    QCOMPARE(combo->currentCode(), shownCode);
    QCOMPARE(combo->currentText(), shownText);
    QCOMPARE(combo->count(), items);
    const bool unlisted = shownCode == QLatin1String("42");
    QCOMPARE(combo->showsUnlistedCode(), unlisted);
    QCOMPARE(combo->lineEdit()->placeholderText(), unlisted ? QStringLiteral("нет в списке") : QString());
}

// A kept code goes only by the user's hand: the focus passing through its empty field
// leaves it, another item chosen or Delete in the field drops it; its item leaves the list.
void TestDbPopComboBox::unlistedCodeStaysUntilTheUserDropsIt()
{
    auto *before = new QLineEdit(window);
    auto *combo = new QPopComboBox(window);
    auto *after = new QLineEdit(window);
    for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(combo),
                            static_cast<QWidget *>(after)})
        window->layout()->addWidget(widget);
    window->show();
    QApplication::setActiveWindow(window);
    combo->populate(QString::fromLatin1(listQuery));
    combo->select(QStringLiteral("42"));
    QSignalSpy changes(combo, &QAbstractPopComboBox::selectionChanged);

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QCOMPARE(combo->currentCode(), QStringLiteral("42"));
    QCOMPARE(changes.count(), 0);

    QVERIFY(PopTesting::pickFromPopup(combo, QStringLiteral("Бетон М200")));
    QCOMPARE(combo->currentCode(), QStringLiteral("3"));
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->lineEdit()->placeholderText(), QString());

    combo->select(QStringLiteral("42"));
    combo->setFocus();
    const int told = changes.count();
    QTest::keyClick(combo, Qt::Key_Delete);
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(combo->currentCode(), QString());
    QCOMPARE(combo->count(), 8);
    QCOMPARE(changes.count(), told + 1);
}

void TestDbPopComboBox::listsReadAgainKeepTheChoice_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Alt+R of the window") << "window";
    QTest::newRow("the connection opened again") << "connection";
}

// Read again, each combo shows what it showed: a chosen row under the name stored now, a
// chosen row another user deleted under the name it had (its code kept), a text being
// typed as typed; the rows added since are offered, and no combo tells of a change.
void TestDbPopComboBox::listsReadAgainKeepTheChoice()
{
    QFETCH(QString, way);
    QPopComboBox *renamed = nullptr;
    QPopComboBox *deleted = nullptr;
    QPopComboBox *typing = nullptr;
    for (QPopComboBox **combo : {&renamed, &deleted, &typing}) {
        *combo = new QPopComboBox(window);
        (*combo)->populate(QString::fromLatin1(listQuery));
        window->layout()->addWidget(*combo);
    }
    window->show();
    QApplication::setActiveWindow(window);
    renamed->select(QStringLiteral("3"));
    deleted->select(QStringLiteral("1"));
    typing->setFocus();
    PopTesting::typeText(typing->lineEdit(), QStringLiteral("Цем"));
    typing->lineEdit()->setCursorPosition(1);
    QSignalSpy renamedChanges(renamed, SIGNAL(currentIndexChanged(int)));
    QSignalSpy deletedChanges(deleted, SIGNAL(currentIndexChanged(int)));
    PEER_WRITE(QStringLiteral("UPDATE t_materials SET mat_name = 'Бетон М300' WHERE mat_key = 3;\n"
                              "DELETE FROM t_materials WHERE mat_key = 1;\n"
                              "INSERT INTO t_materials VALUES (9, 'Арматура А500')"));

    if (way == QLatin1String("window")) {
        QAbstractPopComboBox::readListsAgainWithin(window);
    } else {
        emit ConnectionEvents::instance()->openedAgain(mainDatabase.connectionName());
        QApplication::processEvents();
    }
    QCOMPARE(renamed->currentCode(), QStringLiteral("3"));
    QCOMPARE(renamed->currentText(), QStringLiteral("Бетон М300"));
    QVERIFY(renamed->findText(QStringLiteral("Арматура А500")) >= 0);
    QCOMPARE(renamed->count(), 8);
    QCOMPARE(deleted->currentCode(), QStringLiteral("1"));
    QCOMPARE(deleted->currentText(), QStringLiteral("Кирпич силикатный"));
    QVERIFY(deleted->showsUnlistedCode());
    QCOMPARE(typing->currentCode(), QString());
    QCOMPARE(typing->lineEdit()->text(), QStringLiteral("Цем"));
    QCOMPARE(typing->lineEdit()->cursorPosition(), 1);
    QCOMPARE(typing->count(), 8);
    QCOMPARE(renamedChanges.count(), 0);
    QCOMPARE(deletedChanges.count(), 0);
}

void TestDbPopComboBox::typedNameReadsTheListAgain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    // Another user renamed "Бетон М200" (3) to "Бетон М300" and added "Арматура А500" (9).
    QTest::newRow("the name another user gave the entry") << "Бетон М300" << "3" << "Бетон М300";
    QTest::newRow("the beginning of an entry added since") << "армат" << "9" << "Арматура А500";
    QTest::newRow("a name no entry has") << "Бетон М400" << "" << "";
}

// A name typed that the list lacks: the list is read again before the combo gives up; a name
// still not listed leaves the field empty, and the save is refused naming the field and the
// name, which comes back into the field. Emptied by the user, the field may be stored empty.
void TestDbPopComboBox::typedNameReadsTheListAgain()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    new QLabel(QStringLiteral("Мате-\nриал:"), window);
    auto *combo = new QPopComboBox(window);
    auto *after = new QLineEdit(window);
    for (QWidget *widget : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        window->layout()->addWidget(widget);
    window->show();
    QApplication::setActiveWindow(window);
    combo->populate(QString::fromLatin1(listQuery));
    combo->select(QStringLiteral("3"));
    PEER_WRITE(QStringLiteral("UPDATE t_materials SET mat_name = 'Бетон М300' WHERE mat_key = 3;\n"
                              "INSERT INTO t_materials VALUES (9, 'Арматура А500')"));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    PopTesting::typeText(combo, typed);
    QTest::keyClick(combo, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QCOMPARE(combo->currentCode(), code);
    QCOMPARE(combo->currentText(), shown);

    DialogAnswerer answerer;
    QCOMPARE(checkNecessaryFields(window), !code.isEmpty());
    if (!code.isEmpty()) {
        QVERIFY(answerer.texts.isEmpty());
        return;
    }
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка ввода")});
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("В поле «Материал» введено «Бетон М400», а в его списке "
                                                        "такого нет. Выберите значение из списка или очистите "
                                                        "поле. Информация не сохранена!")});
    QCOMPARE(combo->lineEdit()->text(), typed);
    QCOMPARE(window->focusWidget(), combo);
    // The user empties the field: the form may store it empty now, seen. (The offscreen
    // platform does not hand activation back when the message closes.)
    QApplication::setActiveWindow(window);
    QTest::keyClick(combo, Qt::Key_Delete);
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(combo->currentCode(), QString());
    QVERIFY(checkNecessaryFields(window));
    QCOMPARE(answerer.texts.size(), 1);
}

VELMORA_TEST_MAIN(TestDbPopComboBox)
#include "tst_db_popcombobox.moc"
