// Esc over a form, in every kind of window the panels' base reaches: a book's window of the
// menus, the head of a work tab and the lines below it. With nothing typed (what the program
// proposed is no input) Esc clears the form for a new record without a question; with input
// typed it asks first, "Нет" preselected: "Нет" keeps the input and the record shown, "Да"
// clears. The head of an order asks for the jobs typed in its "Состав" too, which its clearing
// takes with it; the lines ask for their own input only.
#include "demoprogram.h"
#include "questionanswer.h"

#include "mainwindowform.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "panelorders.h"
#include "qdoubleedit.h"
#include "russianwords.h"

#include <QPointer>
#include <QTabWidget>

using namespace FormDriving;

class TestEscClearing : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;

    // Esc over `field` as it stands, answered "Нет" and then "Да": asked each time, "Нет"
    // preselected; "Нет" keeps `typed` in the field.
    void escAsksAndNoKeeps(QWidget *field, const QString &typed)
    {
        const AskedQuestion asked = answerQuestion([&] { pressEsc(field); }, false);
        QVERIFY2(asked.text.contains(notSaved), qPrintable(asked.text));
        QVERIFY(asked.noPreselected);
        QCOMPARE(shownText(field), typed);
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    // Each book's window of the menus: Esc with nothing typed clears without a question; a
    // new record typed asks, "Нет" keeps it, "Да" clears it.
    void booksAskOnlyForInput_data()
    {
        QTest::addColumn<QString>("entry");
        MainWindowForm form;
        QMainWindow scratch;
        form.setupUi(&scratch);
        for (QAction *entry : form.actions()) {
            // The house passport belongs to a house chosen: its form is tried in its own tests.
            if (ReferenceWindows::has(entry->objectName()) && entry->objectName() != QLatin1String("actHouseConstruction"))
                QTest::newRow(qPrintable(entry->objectName())) << entry->objectName();
        }
    }

    void booksAskOnlyForInput()
    {
        QFETCH(QString, entry);
        QPointer<QWidget> book = program.open(entry);
        QVERIFY(book);
        QLineEdit *field = firstField(book);
        if (!field)
            QSKIP("the window has no field to type into");
        {
            DialogAnswerer answerer({QMessageBox::No});
            pressEsc(field);
            QCOMPARE(answerer.texts, QStringList());
        }
        QVERIFY(book && book->isVisible());
        const QString typed = (field->validator() ? QStringLiteral("7") : QStringLiteral("Введено")).left(field->maxLength());
        typeOver(field, typed);
        escAsksAndNoKeeps(field, typed);
        QVERIFY(book && book->isVisible());
        const AskedQuestion asked = answerQuestion([&] { pressEsc(field); }, true);
        QVERIFY(asked.text.contains(notSaved));
        QVERIFY(shownText(field) != typed);
        // Cleared: closing asks nothing any more.
        DialogAnswerer closing({QMessageBox::No});
        book->close();
        QApplication::processEvents();
        QCOMPARE(closing.texts, QStringList());
    }

    // «Дефекты», a defect chosen and its name added to: Esc asks; "Нет" keeps the name typed
    // and the defect shown, so that Ok saves that defect, with the name typed, and nothing else.
    void bookRecordKeptOnNo()
    {
        QPointer<QWidget> book = program.open(QStringLiteral("actDefects"));
        QVERIFY(book);
        auto *panel = book->findChild<QReferencePanel *>();
        QVERIFY(panel);
        const QString key = panel->cmbList->codeAt(1);
        QVERIFY(!key.isEmpty());
        QVERIFY(clickRow(panel, key));
        QCOMPARE(panel->cmbList->currentCode(), key);
        auto *name = book->findChild<QLineEdit *>(QStringLiteral("edDefectName"));
        QVERIFY(name);
        const QString stored = name->text();
        const QString count = selectText(QStringLiteral("SELECT COUNT(*) FROM zv_defects"));
        // Nothing typed yet: Esc clears without a question; the defect is chosen again.
        {
            DialogAnswerer answerer({QMessageBox::No});
            pressEsc(name);
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(panel->cmbList->currentCode(), QString());
        }
        QVERIFY(clickRow(panel, key));
        name->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(name, Qt::Key_End);
        typeText(name, QStringLiteral(" над кв. 12"));
        escAsksAndNoKeeps(name, stored + QStringLiteral(" над кв. 12"));
        QCOMPARE(panel->cmbList->currentCode(), key);
        QCOMPARE(selectText(QStringLiteral("SELECT defect_name FROM zv_defects WHERE defect_key = %1").arg(key)), stored);
        {
            DialogAnswerer told;
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            QApplication::processEvents();
        }
        QCOMPARE(selectText(QStringLiteral("SELECT defect_name FROM zv_defects WHERE defect_key = %1").arg(key)),
                 stored + QStringLiteral(" над кв. 12"));
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM zv_defects")), count);
    }

    // «Наряд-заказы»: the head with nothing typed clears at once; a note typed asks, "Нет"
    // keeps the order and the note. A volume typed in "Состав" is asked for by Esc in the head
    // (whose clearing takes the jobs with it) and by Esc in the lines.
    void orderHeadAndLines()
    {
        auto *orders = qobject_cast<PanelOrders *>(program.open(QStringLiteral("actOrders")));
        QVERIFY(orders);
        PanelOrderHead *head = orders->head;
        {
            DialogAnswerer answerer({QMessageBox::No});
            pressEsc(head->edComment);
            QCOMPARE(answerer.texts, QStringList());
        }
        QVERIFY(clickRow(head, QStringLiteral("5")));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("5"));
        {
            DialogAnswerer answerer({QMessageBox::No});
            pressEsc(head->edComment);
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(head->cmbList->currentCode(), QString());
        }
        QVERIFY(clickRow(head, QStringLiteral("5")));
        typeOver(head->edComment, QStringLiteral("срочно"));
        escAsksAndNoKeeps(head->edComment, QStringLiteral("срочно"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("5"));
        const AskedQuestion cleared = answerQuestion([&] { pressEsc(head->edComment); }, true);
        QVERIFY(cleared.text.contains(notSaved));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->edComment->toPlainText(), QString());

        // A volume typed for a job of order 5.
        QVERIFY(clickRow(head, QStringLiteral("5")));
        orders->tabs->setCurrentIndex(1);
        QApplication::processEvents();
        PanelOrderLines *lines = orders->lines;
        QVERIFY(clickRow(lines, lines->cmbList->codeAt(0)));
        const QString job = lines->cmbList->currentCode();
        typeOver(lines->edVolumePlan, QStringLiteral("7,5"));
        escAsksAndNoKeeps(lines->edVolumePlan, QStringLiteral("7,5"));
        QCOMPARE(lines->cmbList->currentCode(), job);
        orders->tabs->setCurrentIndex(0);
        QApplication::processEvents();
        const AskedQuestion asked = answerQuestion([&] { pressEsc(head->edComment); }, false);
        QVERIFY2(asked.text.contains(notSaved), qPrintable(asked.text));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(lines->orderKey, QStringLiteral("5"));
        QCOMPARE(lines->edVolumePlan->dbText().toDouble(), 7.5);
    }
};

START_UP_ROAD_TEST_MAIN(TestEscClearing)
#include "tst_db_escclearing.moc"
