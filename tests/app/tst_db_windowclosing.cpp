// Every road by which a window or the program closes, with and without typed input: the
// program started on the demo with every menu entry opened ends without a question; each
// window of the menus closes without one when nothing was typed, and asks ("Нет"
// preselected and keeping the input) when something was; the regular works ask for their
// figures; the inspection sheets ask nothing for the date and number they propose, also
// after another month or Alt+R, and ask for a comment typed.
#include "dialoganswerer.h"
#include "questionanswer.h"
#include "shelltesting.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "russianwords.h"
#include "qpopnamelistcombobox.h"
#include "keyfilter.h"
#include "mainwindowform.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "panelzvinspectionsheets.h"
#include "qabstractbasepanel.h"
#include "qdoubleedit.h"
#include "qmodmainwindow.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

namespace {

bool initialising(QWidget *window)
{
    for (QAbstractBasePanel *panel : window->findChildren<QAbstractBasePanel *>()) {
        if (panel->initPending())
            return true;
    }
    return false;
}

// The window's deferred fills done and its events handled.
bool settled(QWidget *window)
{
    const bool done = QTest::qWaitFor([window] { return !window || !initialising(window); }, 5000);
    QTest::qWait(150);
    QApplication::processEvents();
    return done;
}

void typeOver(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    QApplication::processEvents();
}

const QString notSaved = QStringLiteral("не сохранен");

// The input of a book's form the user types into first: its name, else its first line edit
// that can be typed into and is no part of a drop-down or a list.
QLineEdit *firstField(QWidget *window)
{
    auto *named = window->findChild<QLineEdit *>(QStringLiteral("edName"));
    if (named && named->isVisible() && named->isEnabled() && !named->isReadOnly())
        return named;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !qobject_cast<QComboBox *>(edit->parentWidget())
            && !edit->parentWidget()->inherits("PanelPeriodEdit"))
            return edit;
    }
    return nullptr;
}

} // namespace

class TestWindowClosing : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    bool startProgram()
    {
        window = startShownProgram(writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n")));
        return window != nullptr;
    }

    QAction *action(const QString &name) const
    {
        for (QAction *each : window->ui->actions()) {
            if (each->objectName() == name)
                return each;
        }
        return nullptr;
    }

    // The window an action opened (a book's window, or the panel of a work tab).
    QWidget *open(const QString &actionName)
    {
        QAction *entry = action(actionName);
        if (!entry || !entry->isEnabled())
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        const QString code = panelCodeOfAction(actionName);
        entry->trigger();
        QWidget *opened = nullptr;
        if (!code.isEmpty()) {
            const int index = window->panelCodes.indexOf(code);
            opened = index < 0 ? nullptr : window->dockWidgets.at(index)->widget();
        } else {
            (void)QTest::qWaitFor([&] {
                for (QWidget *each : QApplication::topLevelWidgets()) {
                    if (!before.contains(each) && each->isVisible() && qobject_cast<QModMainWindow *>(each))
                        opened = each;
                }
                return opened != nullptr;
            });
        }
        return opened && settled(opened) ? opened : nullptr;
    }

    QDockWidget *dockOf(const QString &code) const
    {
        const int index = window->panelCodes.indexOf(code);
        return index < 0 ? nullptr : window->dockWidgets.at(index);
    }

    // The ✕ of a work tab.
    void closeTab(const QString &code)
    {
        window->connectTabBar();
        QDockWidget *dock = dockOf(code);
        for (QTabBar *bar : window->findChildren<QTabBar *>()) {
            for (int tab = 0; tab < bar->count(); ++tab) {
                if (window->dockOfTab(bar, tab) == dock) {
                    emit bar->tabCloseRequested(tab);
                    QApplication::processEvents();
                    return;
                }
            }
        }
        // A dock alone in its area has no tab: its own close.
        if (dock)
            dock->close();
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        initMonthNames();
        registerBuiltInWindows();
    }

    void init()
    {
        OPEN_DEMO_FOR_PROGRAM(dir.path());
        userOkCode.clear();
        QVERIFY(startProgram());
    }

    void cleanup()
    {
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            QApplication::closeAllWindows();
        }
        window.reset();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestDb::closeFias();
        TestDb::closeMain();
    }

    // Every entry of the menus opened, one after another, nothing typed: closing the main
    // window ends the program without a question.
    void menuWalkEndsWithoutQuestion()
    {
        QStringList opened;
        for (QAction *entry : window->ui->actions()) {
            if (!entry->isEnabled() || !entry->isVisible() || entry == window->ui->actHelp)
                continue;
            // What a window tells as it opens (the address register missing) is no question.
            DialogAnswerer told;
            entry->trigger();
            QApplication::processEvents();
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible())
                    QVERIFY(settled(top));
            }
            opened << entry->objectName();
        }
        QVERIFY(opened.contains(QStringLiteral("actRegularWork")));
        QVERIFY(opened.contains(QStringLiteral("actInspection")));
        QVERIFY(opened.contains(QStringLiteral("actPersons")));
        DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
        const bool closed = window->close();
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(closed);
        QVERIFY(!window->isVisible());
    }

    // Each window of the menus: opened and closed with nothing typed, no question; a text
    // typed into its form, closed: asked, "Нет" preselected; "Нет" keeps the window and the
    // text; then "Да" closes it.
    void eachWindowAsksOnlyForInput_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("fieldName");  // the field typed into; empty: the first of the form
        MainWindowForm form;
        QMainWindow scratch;
        form.setupUi(&scratch);
        for (QAction *entry : form.actions()) {
            // The house passport's area belongs to a house chosen; without one its note is typed.
            const QString field = entry->objectName() == QLatin1String("actHouseConstruction") ? QStringLiteral("edComment")
                                                                                                 : QString();
            if (ReferenceWindows::has(entry->objectName()))
                QTest::newRow(qPrintable(entry->objectName())) << entry->objectName() << field;
        }
    }

    void eachWindowAsksOnlyForInput()
    {
        QFETCH(QString, entry);
        QFETCH(QString, fieldName);
        QPointer<QWidget> book;
        {
            DialogAnswerer told;
            book = open(entry);
        }
        QVERIFY(book);
        {
            DialogAnswerer answerer({QMessageBox::No});
            book->close();
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
        }
        QTRY_VERIFY(!book || !book->isVisible());

        {
            DialogAnswerer told;
            book = open(entry);
        }
        QVERIFY(book);
        QWidget *field = fieldName.isEmpty() ? firstField(book) : book->findChild<QWidget *>(fieldName);
        if (!field)
            QSKIP("the window has no field to type into");
        auto *line = qobject_cast<QLineEdit *>(field);
        const QString typed =
            line ? (line->validator() ? QStringLiteral("7") : QStringLiteral("Введено")).left(line->maxLength())
                 : QStringLiteral("Введено");
        const auto shown = [field, line] {
            return line ? line->text() : qobject_cast<QPlainTextEdit *>(field)->toPlainText();
        };
        typeOver(field, typed);
        // The window behind the main window, and the main window closed: asked as well.
        const AskedQuestion asked = answerQuestion([&] { book->close(); }, false);
        QVERIFY2(asked.text.contains(notSaved), qPrintable(entry + QStringLiteral(": ") + field->objectName()));
        QVERIFY(asked.noPreselected);
        QVERIFY(book && book->isVisible());
        QCOMPARE(shown(), typed);
        const AskedQuestion quitting = answerQuestion([&] { window->close(); }, false);
        QVERIFY2(quitting.text.contains(book->windowTitle()), qPrintable(quitting.text));
        QVERIFY(window->isVisible() && book && book->isVisible());
        answerQuestion([&] { book->close(); }, true);
        QTRY_VERIFY(!book || !book->isVisible());
    }

    // Another period chosen in a work tab, nothing typed: neither the tab's ✕ nor quitting
    // asks.
    void periodChoiceIsNoInput_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *entry : {"actInspection", "actWorkPlan", "actOrders", "actSmeta", "actRegularWork"})
            QTest::newRow(entry) << QString::fromLatin1(entry);
    }

    void periodChoiceIsNoInput()
    {
        QFETCH(QString, entry);
        QWidget *dock = open(entry);
        QVERIFY(dock);
        auto *period = dock->findChild<PanelPeriodEdit *>();
        QVERIFY(period);
        const QString month = period->cmbMonth->currentCode();
        period->setPeriod(period->edYear->text(), month == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
        QApplication::processEvents();
        QVERIFY(settled(dock));
        QVERIFY(period->cmbMonth->currentCode() != month);
        DialogAnswerer answerer({QMessageBox::No});
        QVERIFY(window->inputMayGo());
        QCOMPARE(answerer.texts, QStringList());
    }

    // The regular works: a volume and a sum typed, then the tab's ✕, Esc-free quitting of the
    // program: each asks, "Нет" keeps the figures. Nothing typed: neither asks.
    void regularWorksAskForTheirFigures()
    {
        QWidget *dock = open(QStringLiteral("actRegularWork"));
        QVERIFY(dock);
        auto *works = qobject_cast<PanelRegularWork *>(dock);
        if (!works)
            works = dock->findChild<PanelRegularWork *>();
        QVERIFY(works);
        {
            DialogAnswerer answerer({QMessageBox::No});
            QVERIFY(window->inputMayGo());
            QCOMPARE(answerer.texts, QStringList());
        }
        typeOver(works->edVolume, QStringLiteral("5"));
        typeOver(works->edSumPlan, QStringLiteral("12000"));
        const AskedQuestion tab = answerQuestion([&] { closeTab(QStringLiteral("6")); }, false);
        QVERIFY2(tab.text.contains(notSaved), qPrintable(tab.text));
        QVERIFY(tab.noPreselected);
        QVERIFY(window->panelCodes.contains(QStringLiteral("6")));
        const AskedQuestion quit = answerQuestion([&] { window->close(); }, false);
        QVERIFY2(quit.text.contains(QStringLiteral("Наряды для регулярных работ")), qPrintable(quit.text));
        QVERIFY(window->isVisible());
        QCOMPARE(works->edVolume->dbText().toDouble(), 5.0);
        QCOMPARE(works->edSumPlan->dbText(), QStringLiteral("12000.00"));

        // Esc over the figures typed asks first too; "Да" clears the form: what it proposes
        // again is no input.
        const AskedQuestion esc = answerQuestion(
            [&] {
                works->edVolume->setFocus();
                QTest::keyClick(works->edVolume, Qt::Key_Escape);
                QApplication::processEvents();
            },
            true);
        QVERIFY2(esc.text.contains(notSaved), qPrintable(esc.text));
        QVERIFY(esc.noPreselected);
        QCOMPARE(works->edVolume->text(), QString());
        DialogAnswerer answerer({QMessageBox::No});
        closeTab(QStringLiteral("6"));
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!window->panelCodes.contains(QStringLiteral("6")));
    }

    // The inspection sheets propose a date and a number: opened, another month chosen, Alt+R
    // with no sheet shown, Esc: nothing asks at the tab's ✕ or at quitting. A comment typed
    // into the new sheet asks.
    void sheetProposalsAreNoInput()
    {
        QWidget *dock = open(QStringLiteral("actInspection"));
        QVERIFY(dock);
        auto *sheets = qobject_cast<PanelZvInspectionSheets *>(dock);
        if (!sheets)
            sheets = dock->findChild<PanelZvInspectionSheets *>();
        QVERIFY(sheets);
        QVERIFY(!sheets->edNumber->text().isEmpty());
        const auto nothingAsked = [this](const char *step) {
            DialogAnswerer answerer({QMessageBox::No});
            const bool may = window->inputMayGo();
            QVERIFY2(may && answerer.texts.isEmpty(), step);
        };
        nothingAsked("opened");
        const QString month = sheets->periodEdit->cmbMonth->currentCode();
        const QString other = month == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        sheets->periodEdit->setPeriod(sheets->periodEdit->edYear->text(), other);
        QApplication::processEvents();
        QCOMPARE(sheets->periodEdit->cmbMonth->currentCode(), other);
        nothingAsked("another month");
        sheets->edComment->setFocus();
        QTest::keyClick(sheets->edComment, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        nothingAsked("Alt+R");
        QTest::keyClick(sheets->edComment, Qt::Key_Escape);
        QApplication::processEvents();
        nothingAsked("Esc");

        typeOver(sheets->edComment, QStringLiteral("Осмотр кровли"));
        const AskedQuestion tab = answerQuestion([&] { closeTab(QStringLiteral("1")); }, false);
        QVERIFY2(tab.text.contains(notSaved), qPrintable(tab.text));
        QVERIFY(window->panelCodes.contains(QStringLiteral("1")));
        QCOMPARE(sheets->edComment->toPlainText(), QStringLiteral("Осмотр кровли"));
        // The comment given up: the tab closes without another word.
        answerQuestion([&] { closeTab(QStringLiteral("1")); }, true);
        QTRY_VERIFY(!window->panelCodes.contains(QStringLiteral("1")));
        DialogAnswerer answerer({QMessageBox::No});
        QVERIFY(window->close());
        QCOMPARE(answerer.texts, QStringList());
    }
};

START_UP_ROAD_TEST_MAIN(TestWindowClosing)
#include "tst_db_windowclosing.moc"
