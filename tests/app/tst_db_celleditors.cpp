// The tables of lines that the user types into, in the work panels as the main window's
// docks hold them, on the demo: the inspection sheet's "Состав" (sheet 2), the defect
// expenses of plan 1 and the lines of estimate 1. With a cell's editor open, Alt+R (Alt+К
// on the Russian layout) reads the window anew as it does anywhere else in it: what the
// cell holds counts as typed input, asked about first, "Нет" keeping it (and "Ok" then
// stores it as typed, no letter added); Alt+D is the window's deletion; Esc ends the edit,
// dropping what was typed, and clears nothing else; the same keys reach the window with
// the focus in a row's drop-down. Closing the tab or quitting the program over an open cell
// asks first, naming the window. After Alt+R the current cell stays on its line, also
// when another user deleted a line above it; a line deleted meanwhile is said, naming it.
#include "dialoganswerer.h"
#include "questionanswer.h"
#include "russianlocale.h"
#include "testdb.h"
#include "usertyping.h"
#include "workpanelregistry.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "keyfilter.h"
#include "mainwindow.h"
#include "panelcalcultariffs.h"
#include "panelis.h"
#include "panelsmeta.h"
#include "panelsmetahead.h"
#include "panelsmetalines.h"
#include "panelwp.h"
#include "panelworkplan.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "panelzvworkplandefectexps.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "russianwords.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

// A table of lines in its dock: how it is reached, the line typed into, and where the
// line's cell is stored.
struct LinesCase {
    const char *name;
    QString panelCode;                              // the dock's panel code
    std::function<QSumTableWidget *(QWidget *)> open;  // chooses the record, shows its lines
    std::function<void(QWidget *)> save;              // "Ok" of the lines
    int keyColumn;          // the hidden key of a line
    QString lineKey;        // the line typed into
    int column;             // its cell typed into
    QString typed;          // what the user types there
    QString storedSql;      // the cell as stored, %1 the line key
    QString othersSql;      // another user's write to the cell, %1 the line key
    QString othersShown;    // that write as the cell shows it
    QString deletion;       // the beginning of the question Alt+D asks (none when empty)
    int dropDownColumn;     // a column whose editor is a drop-down
    QString aboveSql;       // another user's deletion of a row listed above the line
    QString deleteLineSql;  // another user's deletion of the line, %1 its key
    int nameColumn;         // the column that names the line
};

QWidget *dockPanel(MainWindow *window, const QString &code)
{
    window->openPanel(code, QString());
    const int index = window->panelCodes.indexOf(code);
    return index < 0 ? nullptr : window->dockWidgets.at(index)->widget();
}

bool started(QWidget *panel)
{
    return QTest::qWaitFor(
        [panel] {
            for (QAbstractBasePanel *part : panel->findChildren<QAbstractBasePanel *>()) {
                if (part->initPending())
                    return false;
            }
            return true;
        },
        5000);
}

const QList<LinesCase> &linesCases()
{
    static const QList<LinesCase> cases = {
        {"inspection sheet",
         QStringLiteral("1"),
         [](QWidget *dock) -> QSumTableWidget * {
             auto *panel = qobject_cast<PanelIS *>(dock);
             panel->pnlInspectionSheets->cmbList->select(QStringLiteral("2"));
             panel->tabWidget->setCurrentIndex(1);
             return panel->pnlInspectionSheetLines->tblReference;
         },
         [](QWidget *dock) { QTest::mouseClick(qobject_cast<PanelIS *>(dock)->pnlInspectionSheetLines->pbOk, Qt::LeftButton); },
         PanelZvInspectionSheetLines::LineKeyColumn,
         QStringLiteral("5"),
         PanelZvInspectionSheetLines::CommentColumn,
         QStringLiteral("Следы намокания под карнизом и на фасаде"),
         QStringLiteral("SELECT comment FROM zv_inspection_sheet_lines WHERE sheet_line_key = %1"),
         QStringLiteral("UPDATE zv_inspection_sheet_lines SET comment = 'Примечание от Б' WHERE sheet_line_key = %1"),
         QStringLiteral("Примечание от Б"),
         QStringLiteral("Очистить строку"),
         PanelZvInspectionSheetLines::DefectColumn,
         QStringLiteral("DELETE FROM zv_house_constructions WHERE house_construction_key = 10"),
         QStringLiteral("DELETE FROM zv_inspection_sheet_lines WHERE sheet_line_key = %1"),
         PanelZvInspectionSheetLines::ElementColumn},
        {"defect expenses",
         QStringLiteral("2"),
         [](QWidget *dock) -> QSumTableWidget * {
             auto *panel = qobject_cast<PanelWP *>(dock);
             panel->pnlWorkPlan->cmbList->select(QStringLiteral("1"));
             panel->tabWidget->setCurrentIndex(1);
             panel->pnlCalculTariffs->tabExps->setCurrentIndex(1);
             return panel->pnlCalculTariffs->pnlDefectExps->tblReference;
         },
         [](QWidget *dock) {
             QTest::mouseClick(qobject_cast<PanelWP *>(dock)->pnlCalculTariffs->pnlDefectExps->pbOk, Qt::LeftButton);
         },
         PanelZvWorkPlanDefectExps::KeyColumn,
         QStringLiteral("2"),
         PanelZvWorkPlanDefectExps::CommentColumn,
         QStringLiteral("По ведомости осмотра от 03.12"),
         QStringLiteral("SELECT comment FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = %1"),
         QStringLiteral("UPDATE zv_work_plan_defect_exps SET comment = 'Затраты от Б' WHERE plan_defect_line_key = %1"),
         QStringLiteral("Затраты от Б"),
         QStringLiteral("В таблице есть несохранённые изменения"),
         -1,
         QString(),
         QStringLiteral("DELETE FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = %1"),
         PanelZvWorkPlanDefectExps::NameColumn},
        {"estimate lines",
         QStringLiteral("5"),
         [](QWidget *dock) -> QSumTableWidget * {
             auto *panel = qobject_cast<PanelSmeta *>(dock);
             panel->pnlSmetaHead->cmbList->select(QStringLiteral("1"));
             panel->tabWidget->setCurrentIndex(1);
             return panel->pnlSmetaLines->tblReference;
         },
         [](QWidget *dock) { QTest::mouseClick(qobject_cast<PanelSmeta *>(dock)->pnlSmetaLines->pbOk, Qt::LeftButton); },
         PanelSmetaLines::ColLineKey,
         QStringLiteral("3"),
         PanelSmetaLines::ColVolume,
         QStringLiteral("1,35"),
         QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = %1"),
         QStringLiteral("UPDATE zv_Smeta_Lines SET volume = 4.75 WHERE smeta_line_key = %1"),
         QStringLiteral("4,75"),
         QString(),
         PanelSmetaLines::ColJob,
         QStringLiteral("DELETE FROM zv_Smeta_Lines WHERE smeta_line_key = 1"),
         QStringLiteral("DELETE FROM zv_Smeta_Lines WHERE smeta_line_key = %1"),
         PanelSmetaLines::ColJobNumber},
    };
    return cases;
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

int rowOfKey(const QTableWidget *table, int keyColumn, const QString &key)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (cellText(table, row, keyColumn) == key)
            return row;
    }
    return -1;
}

QString storedText(const QString &sql)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<no row>");
    return variantText(query.value(0));
}

// Another user's statements, on a connection of its own.
void asOtherUser(const QString &statements)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(peer.isOpen(), qPrintable(error));
    QSqlQuery query(peer);
    for (const QString &statement : statements.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(query.exec(statement), qPrintable(statement + QStringLiteral(": ") + query.lastError().text()));
}

// The user's keys, by name.
struct Key {
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

Key keyNamed(const QString &name)
{
    if (name == QLatin1String("Alt+R"))
        return {Qt::Key_R, QStringLiteral("r"), Qt::AltModifier};
    if (name == QStringLiteral("Alt+К"))
        return {0x41A, QStringLiteral("к"), Qt::AltModifier};
    if (name == QLatin1String("Alt+D"))
        return {Qt::Key_D, QStringLiteral("d"), Qt::AltModifier};
    if (name == QStringLiteral("Alt+В"))
        return {0x412, QStringLiteral("в"), Qt::AltModifier};
    return {Qt::Key_Escape, QString(), Qt::NoModifier};
}

// The dock of a case, its lines shown.
class LinesWindow
{
public:
    explicit LinesWindow(const LinesCase &c)
        : c(c)
    {
        userOkCode.clear();
        window.reset(new MainWindow(nullptr));
        window->show();
        QApplication::setActiveWindow(window.get());
        dock = dockPanel(window.get(), c.panelCode);
        if (!dock || !started(dock))
            return;
        table = c.open(dock);
        QApplication::processEvents();
    }

    int row() const { return rowOfKey(table, c.keyColumn, c.lineKey); }

    // What the database holds for the line's cell.
    QString stored() const { return storedText(c.storedSql.arg(c.lineKey)); }

    // Opens the editor of the line's cell and types over what it holds; the editor.
    QWidget *typeInCell(int column, const QString &text)
    {
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentCell(row(), column);
        table->edit(table->currentIndex());
        QApplication::processEvents();
        QWidget *editor = openCellEditor(QApplication::focusWidget());
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            typeText(line, text);
        }
        return editor;
    }

    const LinesCase &c;
    std::unique_ptr<MainWindow> window;
    QWidget *dock = nullptr;
    QSumTableWidget *table = nullptr;
};

} // namespace

class TestCellEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBuiltInWindows();
        initMonthNames();
        currentYear = QStringLiteral("2026");
        currentMonth = QStringLiteral("12");
    }
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup()
    {
        // Closing a window that holds input asks first: the answers let it go.
        DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestDb::closeMain();
    }

    void commandKeysInAnOpenCell_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("agreed");
        for (int i = 0; i < linesCases().size(); ++i) {
            const char *name = linesCases().at(i).name;
            QTest::addRow("%s, Alt+R, Нет", name) << i << "Alt+R" << false;
            QTest::addRow("%s, Alt+К, Нет", name) << i << "Alt+К" << false;
            QTest::addRow("%s, Alt+R, Да", name) << i << "Alt+R" << true;
            QTest::addRow("%s, Alt+D, Нет", name) << i << "Alt+D" << false;
            QTest::addRow("%s, Alt+В, Нет", name) << i << "Alt+В" << false;
            QTest::addRow("%s, Esc", name) << i << "Esc" << false;
        }
    }

    void commandKeysInAnOpenCell()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(bool, agreed);
        const LinesCase &c = linesCases().at(index);
        LinesWindow w(c);
        QVERIFY(w.table);
        const int row = w.row();
        QVERIFY(row >= 0);
        const QString stored = w.stored();
        const QString shown = cellText(w.table, row, c.column);
        QVERIFY(w.typeInCell(c.column, c.typed));
        if (agreed)
            asOtherUser(c.othersSql.arg(c.lineKey));

        const Key pressed = keyNamed(key);
        const AskedQuestion asked = answerQuestion([&] { pressInFocus(pressed.key, pressed.text, pressed.modifiers); }, agreed);
        // The key is the window's, never the cell's: the editor is closed, no letter in it.
        QVERIFY(!openCellEditor(QApplication::focusWidget()));
        if (key == QLatin1String("Esc")) {
            QVERIFY2(asked.text.isEmpty(), qPrintable(asked.text));
            QCOMPARE(cellText(w.table, row, c.column), shown);
            QCOMPARE(w.row(), row);  // the window was not cleared
            return;
        }
        if (key == QLatin1String("Alt+R") || key == QStringLiteral("Alt+К")) {
            QVERIFY2(asked.text.contains(QStringLiteral("не сохранены")), qPrintable(asked.text));
            QVERIFY(asked.noPreselected);
            if (agreed) {
                QCOMPARE(cellText(w.table, w.row(), c.column), c.othersShown);
                return;
            }
        } else if (c.deletion.isEmpty()) {
            QVERIFY2(asked.text.isEmpty(), qPrintable(asked.text));
        } else {
            QVERIFY2(asked.text.startsWith(c.deletion), qPrintable(asked.text));
        }
        QCOMPARE(cellText(w.table, row, c.column), c.typed);
        QCOMPARE(w.stored(), stored);
        // "Ok" stores the cell as typed.
        {
            DialogAnswerer answerer;
            c.save(w.dock);
        }
        const QString saved = w.stored();
        const QString typed = QString(c.typed).replace(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY2(saved == c.typed || compareNumbers(saved, QStringLiteral("="), typed), qPrintable(saved));
    }

    void closingAsksForAnOpenCell_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("quitting");
        for (int i = 0; i < linesCases().size(); ++i) {
            const char *name = linesCases().at(i).name;
            QTest::addRow("%s, the tab's title line ✕", name) << i << false;
            QTest::addRow("%s, the program quit", name) << i << true;
        }
    }

    // A cell's editor open with what the user typed: the work tab closed by its title line's
    // ✕, or the program quit, asks first naming the window, "Нет" preselected; "Нет" keeps
    // the tab and what the cell holds, and nothing is stored.
    void closingAsksForAnOpenCell()
    {
        QFETCH(int, index);
        QFETCH(bool, quitting);
        const LinesCase &c = linesCases().at(index);
        LinesWindow w(c);
        QVERIFY(w.table);
        const int row = w.row();
        QVERIFY(row >= 0);
        const QString stored = w.stored();
        QPointer<QWidget> editor = w.typeInCell(c.column, c.typed);
        QVERIFY(editor);
        QDockWidget *dock = w.window->dockWidgets.value(w.window->panelCodes.indexOf(c.panelCode));
        QVERIFY(dock);
        const QString title = dock->windowTitle();
        const AskedQuestion asked = answerQuestion(
            [&] {
                if (quitting)
                    QVERIFY(!w.window->close());
                else
                    dock->close();
            },
            false);
        QVERIFY2(asked.text.contains(QStringLiteral("«%1»").arg(title)), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        QVERIFY(w.window->isVisible());
        QVERIFY(w.window->panelCodes.contains(c.panelCode));
        auto *line = qobject_cast<QLineEdit *>(editor.data());
        QCOMPARE(line ? line->text() : cellText(w.table, row, c.column), c.typed);
        QCOMPARE(w.stored(), stored);
    }

    // The focus in a row's drop-down (its editor open, nothing chosen anew): Alt+R reads the
    // window anew, and neither layout's letter picks an entry of the list.
    void commandKeysInARowsDropDown_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        for (int i = 0; i < linesCases().size(); ++i) {
            if (linesCases().at(i).dropDownColumn < 0)
                continue;
            for (const char *key : {"Alt+R", "Alt+К"})
                QTest::addRow("%s, %s", linesCases().at(i).name, key) << i << QString::fromUtf8(key);
        }
    }

    void commandKeysInARowsDropDown()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        const LinesCase &c = linesCases().at(index);
        LinesWindow w(c);
        QVERIFY(w.table);
        const int row = w.row();
        const QString chosen = cellText(w.table, row, c.dropDownColumn);
        QVERIFY(qobject_cast<QComboBox *>(w.typeInCell(c.dropDownColumn, QString())));
        asOtherUser(c.othersSql.arg(c.lineKey));

        const Key pressed = keyNamed(key);
        DialogAnswerer answerer;
        pressInFocus(pressed.key, pressed.text, pressed.modifiers);
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join('|')));
        QCOMPARE(cellText(w.table, w.row(), c.column), c.othersShown);
        QCOMPARE(cellText(w.table, w.row(), c.dropDownColumn), chosen);
    }

    // Alt+R keeps the current cell on its line, with or without another user's change,
    // also when a line listed above it was deleted; the line itself deleted is said,
    // naming it, and the row now at its place is current.
    void currentCellStaysOnItsLine_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("others");
        for (int i = 0; i < linesCases().size(); ++i) {
            const LinesCase &c = linesCases().at(i);
            QTest::addRow("%s, nothing changed", c.name) << i << "";
            QTest::addRow("%s, the line changed", c.name) << i << "changed";
            if (!c.aboveSql.isEmpty())
                QTest::addRow("%s, a row above deleted", c.name) << i << "above";
            if (!c.deleteLineSql.isEmpty())
                QTest::addRow("%s, the line deleted", c.name) << i << "deleted";
        }
    }

    void currentCellStaysOnItsLine()
    {
        QFETCH(int, index);
        QFETCH(QString, others);
        const LinesCase &c = linesCases().at(index);
        LinesWindow w(c);
        QVERIFY(w.table);
        const int row = w.row();
        w.table->setFocus(Qt::OtherFocusReason);
        w.table->setCurrentCell(row, c.column);
        const QString name = cellText(w.table, row, c.nameColumn);
        if (others == QLatin1String("changed"))
            asOtherUser(c.othersSql.arg(c.lineKey));
        else if (others == QLatin1String("above"))
            asOtherUser(c.aboveSql);
        else if (others == QLatin1String("deleted"))
            asOtherUser(c.deleteLineSql.arg(c.lineKey));

        DialogAnswerer answerer;
        pressInFocus(Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
        QCOMPARE(w.table->currentColumn(), c.column);
        if (others == QLatin1String("deleted")) {
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Строку «%1").arg(name))
                         && answerer.texts.first().endsWith(QStringLiteral("удалил или изменил другой пользователь.")),
                     qPrintable(answerer.texts.first()));
            QCOMPARE(w.table->currentRow(), qMin(row, w.table->rowCount() - 1));
            return;
        }
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join('|')));
        QCOMPARE(cellText(w.table, w.table->currentRow(), c.keyColumn), c.lineKey);
        QCOMPARE(w.table->currentRow(), others == QLatin1String("above") ? row - 1 : row);
        if (others == QLatin1String("changed"))
            QCOMPARE(cellText(w.table, w.table->currentRow(), c.column), c.othersShown);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestCellEditors)
#include "tst_db_celleditors.moc"
