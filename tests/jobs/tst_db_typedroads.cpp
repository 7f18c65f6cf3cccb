// Typed input in the jobs directory and the brigades book on every road that moves the
// record shown or closes the window: a click in the list, Down in its combo, a name typed into
// the list's combo and Tab, another job picked by its name, found by the name search or by its
// number typed into a new job's form, a row moved to another section, Alt+R (also in the Russian layout, also in an open drop-down), Esc
// (also over a text typed into the list's combo), the window closed. Typed nowhere, nothing is
// asked and the road goes; typed into any part (a head field, a drop-down, a note, a name typed
// into the picker, a resource line or member below the head, a stored line changed), one
// question naming what goes, "Нет" preselected: "Нет" leaves the list, the head and the lines
// on the record shown with what was typed (its "Ok" then saves that record), "Да" goes and
// leaves nothing unsaved. A line or member deleted, a copy stored leave nothing unsaved
// either; a line's kind chosen anew keeps what else the user or the database put there.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "usertyping.h"

#include "coefficientquestion.h"
#include "dlgzvbrigades.h"
#include "embeddedlinespanel.h"
#include "panelzvbrigadelines.h"
#include "panelzvbrigades.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

// Every message box shown while it lives, answered with `answer` as a user does ("Нет" by
// Enter, so that the preselected button is what answers); the texts, and whether "Нет" was
// preselected in each.
class Questions
{
public:
    explicit Questions(QMessageBox::StandardButton answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible() || seen.contains(box))
                    continue;
                seen << box;
                texts << box->text();
                noPreselected << (box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No));
                if (answer == QMessageBox::No && box->button(QMessageBox::No))
                    QTest::keyClick(box, Qt::Key_Return);
                else if (QAbstractButton *button = box->button(answer))
                    button->click();
                else
                    box->reject();
                return;
            }
        });
        timer.start(10);
    }

    QStringList texts;
    QList<bool> noPreselected;

private:
    QTimer timer;
    QList<QPointer<QMessageBox>> seen;
};

// A key as the keyboard gives it to the widget with the focus: the Latin letter, or the
// Cyrillic one the Russian layout gives on the same key.
void pressInFocus(QWidget *fallback, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    // A question answered gives its window the activation back, which the offscreen platform
    // does not: the window's own focus comes back with it.
    QApplication::setActiveWindow(fallback->window());
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->window() != fallback->window())
        focused = fallback;
    pressKey(focused, key, text, modifiers);
}

void typeAtEnd(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    typeText(field, text);
    QApplication::processEvents();
}

// The roads of both windows; the picker is the jobs directory's own.
const QStringList roads{"click", "Down", "list name and Tab", "picker", "Alt+R", "Alt+К", "Esc", "list text and Esc",
                        "close"};

void takeRoad(RefBook &book, const QString &road, const QString &otherKey, const QString &otherName,
              const std::function<void()> &picker)
{
    QReferencePanel *panel = book.panel;
    if (road == QLatin1String("click")) {
        (void)book.clickKey(otherKey);
    } else if (road == QLatin1String("Down")) {
        static_cast<QWidget *>(panel->cmbList)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(panel->cmbList, Qt::Key_Down);
    } else if (road == QLatin1String("list name and Tab")) {
        static_cast<QWidget *>(panel->cmbList)->setFocus(Qt::OtherFocusReason);
        panel->cmbList->lineEdit()->selectAll();
        typeText(panel->cmbList->lineEdit(), otherName);
        QTest::keyClick(panel->cmbList->lineEdit(), Qt::Key_Tab);
    } else if (road == QLatin1String("picker")) {
        picker();
    } else if (road == QLatin1String("Alt+R")) {
        pressInFocus(panel->tblReference, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    } else if (road == QStringLiteral("Alt+К")) {
        pressInFocus(panel->tblReference, 0x41A, QStringLiteral("к"), Qt::AltModifier);
    } else if (road == QLatin1String("Esc")) {
        pressInFocus(panel->tblReference, Qt::Key_Escape, QString(), Qt::NoModifier);
    } else if (road == QLatin1String("list text and Esc")) {
        // A text typed into the list's combo chooses nothing yet: Esc asks once, for the form.
        static_cast<QWidget *>(panel->cmbList)->setFocus(Qt::OtherFocusReason);
        panel->cmbList->lineEdit()->selectAll();
        typeText(panel->cmbList->lineEdit(), otherName.left(3));
        pressInFocus(panel->tblReference, Qt::Key_Escape, QString(), Qt::NoModifier);
    } else if (road == QLatin1String("close")) {
        book.window->close();
    }
    QApplication::processEvents();
    QTest::qWait(30);
}

// Where a road answered "Да" leads: to the other record, the same record read anew, or away.
enum class Lands { Other, Same, Closed };

Lands landing(const QString &road)
{
    if (road == QLatin1String("close"))
        return Lands::Closed;
    if (road.startsWith(QLatin1String("Alt+")) || road.endsWith(QLatin1String("Esc")))
        return Lands::Same;
    return Lands::Other;
}

void nothingAskedAnyMore(RefBook &book, const char *after)
{
    if (!book.window)
        return;
    Questions asked(QMessageBox::No);
    QVERIFY2(book.window->close(), after);
    QVERIFY2(asked.texts.isEmpty(), qPrintable(QString::fromLatin1(after) + QLatin1String(": ") + asked.texts.join('|')));
}

// ---- the jobs directory ------------------------------------------------------------------

// What is typed into job 4 (its lines 1 and 2 listed below it), and what the part then shows.
struct JobPart {
    const char *name;
    std::function<void(JobsForm &)> type;
    std::function<QString(JobsForm &)> shown;
};

const QList<JobPart> &jobParts()
{
    static const QList<JobPart> parts{
        {"nothing", [](JobsForm &) {}, [](JobsForm &form) { return form.jobs()->edJobNameFull->text(); }},
        {"full name", [](JobsForm &form) { typeAtEnd(form.jobs()->edJobNameFull, QStringLiteral(" X")); },
         [](JobsForm &form) { return form.jobs()->edJobNameFull->text(); }},
        {"picker's name",
         [](JobsForm &form) {
             typeAtEnd(form.level(3)->lineEdit(), QStringLiteral(" новая"));
             form.jobs()->edComment->setFocus();
         },
         [](JobsForm &form) { return form.level(3)->currentText(); }},
        {"coefficient", [](JobsForm &form) { QVERIFY(choose(form.jobs()->cmbKoeffVyp, "Накладные расходы (НР)")); },
         [](JobsForm &form) { return form.jobs()->cmbKoeffVyp->currentText(); }},
        {"note", [](JobsForm &form) { typeAtEnd(form.jobs()->edComment, QStringLiteral(" черновик")); },
         [](JobsForm &form) { return form.jobs()->edComment->toPlainText(); }},
        {"cost", [](JobsForm &form) { RefBook::type(form.jobs()->edDirectExpSum, QStringLiteral("2000,5")); },
         [](JobsForm &form) { return form.jobs()->edDirectExpSum->dbText(); }},
        {"line kind", [](JobsForm &form) { QVERIFY(choose(form.lines()->cmbElementType, "Материал")); },
         [](JobsForm &form) { return form.lines()->cmbElementType->currentText(); }},
        {"line element",
         [](JobsForm &form) {
             QVERIFY(choose(form.lines()->cmbElementType, "Материал"));
             QVERIFY(choose(form.lines()->cmbElement->cmbComboBox, "Рубероид"));
         },
         [](JobsForm &form) { return form.lines()->cmbElement->cmbComboBox->currentText(); }},
        {"line norm", [](JobsForm &form) { RefBook::type(form.lines()->edNorm, QStringLiteral("0,5")); },
         [](JobsForm &form) { return form.lines()->edNorm->dbText(); }},
        {"line note", [](JobsForm &form) { typeAtEnd(form.lines()->edComment, QStringLiteral("подача")); },
         [](JobsForm &form) { return form.lines()->edComment->toPlainText(); }},
        {"line justification",
         [](JobsForm &form) { RefBook::type(form.lines()->cmbReason->lineEdit(), QStringLiteral("Смета")); },
         [](JobsForm &form) { return form.lines()->cmbReason->currentText(); }},
        {"stored line's norm",
         [](JobsForm &form) {
             QVERIFY(clickRow(form.lines()->tblReference, 1, "1"));
             RefBook::type(form.lines()->edNorm, QStringLiteral("30"));
         },
         [](JobsForm &form) { return form.lines()->edNorm->dbText(); }},
    };
    return parts;
}

int jobPart(const char *name)
{
    for (int part = 0; part < jobParts().size(); ++part) {
        if (qstrcmp(jobParts().at(part).name, name) == 0)
            return part;
    }
    return -1;
}

// ---- the brigades ------------------------------------------------------------------------

PanelZvBrigades *brigades(RefBook &book)
{
    return qobject_cast<PanelZvBrigades *>(book.panel);
}

struct BrigadePart {
    const char *name;
    std::function<void(RefBook &)> type;
    std::function<QString(RefBook &)> shown;
};

const QList<BrigadePart> &brigadeParts()
{
    static const QList<BrigadePart> parts{
        {"nothing", [](RefBook &) {}, [](RefBook &book) { return brigades(book)->edBrigadeName->text(); }},
        {"name", [](RefBook &book) { typeAtEnd(brigades(book)->edBrigadeName, QStringLiteral(" X")); },
         [](RefBook &book) { return brigades(book)->edBrigadeName->text(); }},
        {"description", [](RefBook &book) { typeAtEnd(brigades(book)->edComment, QStringLiteral(" черновик")); },
         [](RefBook &book) { return brigades(book)->edComment->toPlainText(); }},
        {"new member",
         [](RefBook &book) { QVERIFY(choose(brigades(book)->brigadeLines->cmbWorker->cmbComboBox, "Петров Иван")); },
         [](RefBook &book) { return brigades(book)->brigadeLines->cmbWorker->cmbComboBox->currentText(); }},
        {"stored member",
         [](RefBook &book) {
             PanelZvBrigadeLines *members = brigades(book)->brigadeLines;
             QVERIFY(clickRow(members->tblReference, 1, "1"));
             QVERIFY(choose(members->cmbWorker->cmbComboBox, "Петров Иван"));
         },
         [](RefBook &book) { return brigades(book)->brigadeLines->cmbWorker->cmbComboBox->currentText(); }},
    };
    return parts;
}

} // namespace

class TestTypedRoads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        JOBS_FIXTURE_OPEN();
        TESTDB_EXEC("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, "
                    "reason_name, reason_key) VALUES (1, 4, 4, 22.4, 1, 5009, NULL, 'Технологическая карта', NULL);\n"
                    "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key) "
                    "VALUES (2, 4, 3, 0.61, 2, 5010);\n"
                    "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key) "
                    "VALUES (3, 5, 2, 0.02, 1, 5006);\n"
                    "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name, Comment) VALUES (1, 'Кровельная', 'Кровли');\n"
                    "INSERT INTO ZV_Brigades (Brigade_key, Brigade_name, Comment) VALUES (2, 'Малярная', NULL);\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 1, 6);\n"
                    "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (2, 2, 7);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    // The resource lines of a job and the members of a brigade belong to the head shown:
    // without one (the window opened, Esc in the name for a new head, the head just
    // deleted, and Esc after it) they list nothing and take no input.
    void linesWithoutHeadTakeNoInput_data()
    {
        QTest::addColumn<bool>("brigade");
        QTest::addColumn<QString>("road");
        for (bool brigade : {false, true}) {
            for (const char *road : {"opened", "Esc in the name", "head deleted", "head deleted, Esc"})
                QTest::addRow("%s, %s", brigade ? "brigade" : "job", road) << brigade << QString::fromLatin1(road);
        }
    }

    void linesWithoutHeadTakeNoInput()
    {
        QFETCH(bool, brigade);
        QFETCH(QString, road);
        std::unique_ptr<RefBook> book;
        EmbeddedLinesPanel *lines = nullptr;
        QWidget *name = nullptr;
        if (brigade) {
            book.reset(new RefBook(makeWindow<DlgZvBrigades>));
            lines = brigades(*book)->brigadeLines;
            name = brigades(*book)->edBrigadeName;
        } else {
            auto *form = new JobsForm;
            book.reset(form);
            lines = form->lines();
            name = form->jobs()->edJobNameFull;
        }
        if (road != QLatin1String("opened")) {
            QVERIFY(book->clickKey(brigade ? QStringLiteral("2") : QStringLiteral("5")));
            QVERIFY(lines->isEnabled());
            QCOMPARE(lines->tblReference->model()->rowCount(), 1);
            name->setFocus();
            if (road == QLatin1String("Esc in the name")) {
                pressInFocus(name, Qt::Key_Escape, QString(), Qt::NoModifier);
            } else {
                Questions asked(QMessageBox::Yes);
                pressInFocus(name, Qt::Key_D, QStringLiteral("d"), Qt::AltModifier);
                QCOMPARE(asked.texts.size(), 1);
                if (road == QLatin1String("head deleted, Esc"))
                    pressInFocus(lines->tblReference, Qt::Key_Escape, QString(), Qt::NoModifier);
            }
        }
        QCOMPARE(book->currentKey(), QString());
        QVERIFY(!lines->isEnabled());
        QCOMPARE(lines->tblReference->model()->rowCount(), 0);
    }

    void jobRoads_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("road");
        for (int part = 0; part < jobParts().size(); ++part) {
            for (const QString &road : roads)
                QTest::addRow("%s, %s", jobParts().at(part).name, qPrintable(road)) << part << road;
        }
    }

    // Job 4 shown with its lines, a part typed into, a road taken: asked once where input was
    // typed; "Нет" keeps the job, its lines and the input; "Да" takes the road.
    void jobRoads()
    {
        QFETCH(int, part);
        QFETCH(QString, road);
        const JobPart &typed = jobParts().at(part);
        // A name picked in the level typed into replaces what was typed there, as typing over.
        const bool input = part != 0 && !(part == jobPart("picker's name") && road == QLatin1String("picker"));
        JobsForm form;
        PanelZvJobs *jobs = form.jobs();
        QVERIFY(form.clickKey("4"));
        typed.type(form);
        const QString shown = typed.shown(form);
        const QString fullName = jobs->edJobNameFull->text();
        // "Нет" puts the picker back on the job shown.
        const auto picker = [&form] { (void)choose(form.level(3), "Разборка стальных"); };

        if (input) {
            Questions asked(QMessageBox::No);
            takeRoad(form, road, "5", "Разборка стальных (полное)", picker);
            QCOMPARE(asked.texts.size(), 1);
            QVERIFY2(asked.texts.first().contains(QStringLiteral("не сохранен")), qPrintable(asked.texts.first()));
            QVERIFY(asked.noPreselected.first());
            QVERIFY(form.isOpen());
            QCOMPARE(form.currentKey(), QStringLiteral("4"));
            QCOMPARE(jobs->cmbJobName->currentKey(), QStringLiteral("4"));
            QCOMPARE(jobs->edJobNameFull->text(), fullName);
            QCOMPARE(columnOf(form.lines()->tblReference, 1), (QStringList{"2", "1"}));
            QCOMPARE(typed.shown(form), shown);
        }
        Questions asked(QMessageBox::Yes);
        takeRoad(form, road, "5", "Разборка стальных (полное)", picker);
        QCOMPARE(asked.texts.size(), input ? 1 : 0);
        switch (landing(road)) {
        case Lands::Closed:
            QTRY_VERIFY(!form.isOpen());
            return;
        case Lands::Other:
            QCOMPARE(form.currentKey(), QStringLiteral("5"));
            QCOMPARE(jobs->edJobNameFull->text(), QStringLiteral("Разборка стальных (полное)"));
            QCOMPARE(columnOf(form.lines()->tblReference, 1), QStringList{"3"});
            break;
        case Lands::Same:
            if (input && road == QLatin1String("Esc") && part == jobPart("full name")) {
                // Esc in the full name empties the form for a new row.
                QCOMPARE(form.currentKey(), QString());
                QCOMPARE(jobs->edJobNameFull->text(), QString());
                break;
            }
            QCOMPARE(form.currentKey(), QStringLiteral("4"));
            QCOMPARE(jobs->edJobNameFull->text(), QStringLiteral("Разборка рулонных (полное)"));
            QCOMPARE(columnOf(form.lines()->tblReference, 1), (QStringList{"2", "1"}));
            if (input)
                QVERIFY(typed.shown(form) != shown);
            break;
        }
        nothingAskedAnyMore(form, "after the road");
    }

    // "В другой раздел" over typed input: asked before the row moves; "Нет" moves nothing
    // and keeps the input, "Да" moves the row and shows it as stored. Nothing typed: moved
    // without a question.
    void moveOverTypedInput_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<bool>("yes");
        for (int part : {jobPart("nothing"), jobPart("note"), jobPart("line norm")}) {
            for (bool yes : {false, true}) {
                if (part != 0 || yes)
                    QTest::addRow("%s, %s", jobParts().at(part).name, yes ? "Да" : "Нет") << part << yes;
            }
        }
    }

    void moveOverTypedInput()
    {
        QFETCH(int, part);
        QFETCH(bool, yes);
        const JobPart &typed = jobParts().at(part);
        const bool input = part != 0;
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        typed.type(form);
        const QString shown = typed.shown(form);
        Questions asked(yes ? QMessageBox::Yes : QMessageBox::No);
        form.search(form.jobs()->pbChangeParent, "Малярные", "6");
        QCOMPARE(asked.texts.size(), input ? 1 : 0);
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(columnOf(form.lines()->tblReference, 1), (QStringList{"2", "1"}));
        if (input && !yes) {
            QVERIFY2(asked.texts.first().contains(QStringLiteral("не сохранен")), qPrintable(asked.texts.first()));
            QVERIFY(asked.noPreselected.first());
            QCOMPARE(storedJob("4").section('|', 1, 1), QStringLiteral("3"));
            QCOMPARE(typed.shown(form), shown);
            return;
        }
        QCOMPARE(storedJob("4").section('|', 1, 1), QStringLiteral("6"));
        QCOMPARE(form.level(1)->currentText(), QStringLiteral("Малярные"));
        if (input)
            QVERIFY(typed.shown(form) != shown);
        nothingAskedAnyMore(form, "after the move");
    }

    // Alt+D in either layout over typed input: the deletion's question names what goes, "Нет"
    // preselected; "Нет" keeps the job, its lines and what was typed, "Да" deletes, and
    // nothing is left unsaved: Alt+R, Esc and closing ask nothing.
    void deletionsOverTypedInput_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("key");
        for (const char *what : {"job", "resource line", "member"}) {
            for (const char *key : {"Alt+D", "Alt+В"})
                QTest::addRow("%s, %s", what, key) << QString::fromLatin1(what) << QString::fromUtf8(key);
        }
    }

    void deletionsOverTypedInput()
    {
        QFETCH(QString, what);
        QFETCH(QString, key);
        const bool latin = key == QLatin1String("Alt+D");
        const auto deleteKey = [&](QWidget *fallback) {
            pressInFocus(fallback, latin ? int(Qt::Key_D) : 0x412, latin ? QStringLiteral("d") : QStringLiteral("в"),
                         Qt::AltModifier);
        };
        std::unique_ptr<RefBook> book;
        std::function<QString()> shown;
        QString question;
        QString gone;
        QString kept;
        QWidget *fallback = nullptr;
        if (what == QLatin1String("member")) {
            book.reset(new RefBook(makeWindow<DlgZvBrigades>));
            QVERIFY(book->clickKey("1"));
            PanelZvBrigadeLines *members = brigades(*book)->brigadeLines;
            QVERIFY(clickRow(members->tblReference, 1, "1"));
            QVERIFY(choose(members->cmbWorker->cmbComboBox, "Петров Иван"));
            shown = [&book] {
                return brigades(*book)->edComment->toPlainText() + QLatin1Char('|')
                       + brigades(*book)->brigadeLines->cmbWorker->cmbComboBox->currentText();
            };
            question = QStringLiteral("Иванов Пётр");
            gone = QStringLiteral("SELECT line_key FROM zv_Brigade_lines WHERE line_key = 1");
            kept = QStringLiteral("SELECT Brigade_key FROM ZV_Brigades WHERE Brigade_key = 1");
            fallback = members->tblReference;
        } else {
            auto *form = new JobsForm;
            book.reset(form);
            QVERIFY(form->clickKey("4"));
            if (what == QLatin1String("job")) {
                typeAtEnd(form->jobs()->edComment, QStringLiteral(" черновик"));
                RefBook::type(form->lines()->edNorm, QStringLiteral("0,5"));
                form->jobs()->edJobNameFull->setFocus();
                question = QStringLiteral("Разборка рулонных (полное)");
                gone = QStringLiteral("SELECT job_key FROM zv_jobs WHERE job_key = 4");
                kept = QStringLiteral("SELECT job_key FROM zv_jobs WHERE job_key = 5");
            } else {
                QVERIFY(clickRow(form->lines()->tblReference, 1, "1"));
                RefBook::type(form->lines()->edNorm, QStringLiteral("30"));
                question = QStringLiteral("«Кровельщик»");
                gone = QStringLiteral("SELECT job_line_key FROM zv_job_lines WHERE job_line_key = 1");
                kept = QStringLiteral("SELECT job_key FROM zv_jobs WHERE job_key = 4");
            }
            shown = [form] {
                return form->jobs()->edComment->toPlainText() + QLatin1Char('|') + form->lines()->edNorm->dbText();
            };
            fallback = form->lines()->tblReference;
        }
        const QString typed = shown();
        const QStringList lines = columnOf(book->panel->findChild<EmbeddedLinesPanel *>()->tblReference, 1);
        const QString stored = what == QLatin1String("member") ? QStringLiteral("SELECT line_key FROM zv_Brigade_lines")
                                                               : QStringLiteral("SELECT job_line_key FROM zv_job_lines");
        const int rows = RefBook::rows(stored).size();
        {
            Questions asked(QMessageBox::No);
            deleteKey(fallback);
            QCOMPARE(asked.texts.size(), 1);
            QVERIFY2(asked.texts.first().contains(question), qPrintable(asked.texts.first()));
            QVERIFY(asked.noPreselected.first());
        }
        QVERIFY(!RefBook::value(gone).isEmpty());
        QCOMPARE(shown(), typed);
        QCOMPARE(columnOf(book->panel->findChild<EmbeddedLinesPanel *>()->tblReference, 1), lines);
        QCOMPARE(book->currentKey(), what == QLatin1String("member") ? QStringLiteral("1") : QStringLiteral("4"));
        {
            Questions asked(QMessageBox::Yes);
            deleteKey(fallback);
            QCOMPARE(asked.texts.size(), 1);
        }
        QCOMPARE(RefBook::value(gone), QString());
        QVERIFY(!RefBook::value(kept).isEmpty());
        Questions asked(QMessageBox::No);
        pressInFocus(fallback, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
        pressInFocus(fallback, Qt::Key_Escape, QString(), Qt::NoModifier);
        if (what != QLatin1String("job")) {
            // The head's "Ok" then writes no line anew.
            QApplication::setActiveWindow(book->window);
            book->save();
            QCOMPARE(RefBook::value(gone), QString());
            QCOMPARE(RefBook::rows(stored).size(), rows - 1);
        }
        QVERIFY(book->window->close());
        QCOMPARE(asked.texts, QStringList());
    }

    // The keys of the window pressed in an open drop-down of the line editor (a stored line or
    // member chosen, changed or not): Alt+R reads anew after the question over typed input,
    // Alt+D deletes the line, never the job or the brigade above it, in either layout; no
    // letter picks an entry.
    void keysInAnOpenDropDown_data()
    {
        QTest::addColumn<bool>("members");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("typed");
        for (bool members : {false, true}) {
            for (const char *key : {"Alt+R", "Alt+К", "Alt+D", "Alt+В"}) {
                for (bool typed : {false, true})
                    QTest::addRow("%s, %s, %s", members ? "member" : "resource line", key,
                                  typed ? "typed" : "nothing typed")
                        << members << QString::fromUtf8(key) << typed;
            }
        }
    }

    void keysInAnOpenDropDown()
    {
        QFETCH(bool, members);
        QFETCH(QString, key);
        QFETCH(bool, typed);
        std::unique_ptr<RefBook> book;
        EmbeddedLinesPanel *lines = nullptr;
        QComboBox *combo = nullptr;
        QString head;
        QString line;
        QString chosen;
        QString deletion;
        QString stored;
        if (members) {
            book.reset(new RefBook(makeWindow<DlgZvBrigades>));
            head = QStringLiteral("1");
            QVERIFY(book->clickKey(head));
            PanelZvBrigadeLines *brigade = brigades(*book)->brigadeLines;
            lines = brigade;
            line = QStringLiteral("1");
            QVERIFY(clickRow(lines->tblReference, 1, line));
            combo = brigade->cmbWorker->cmbComboBox;
            if (typed)
                QVERIFY(choose(combo, "Петров Иван"));
            deletion = QStringLiteral("Удалить сотрудника «Иванов Пётр» из состава бригады «Кровельная»?");
            stored = QStringLiteral("SELECT line_key FROM zv_Brigade_lines WHERE Brigade_key = 1 ORDER BY 1");
        } else {
            auto *form = new JobsForm;
            book.reset(form);
            head = QStringLiteral("4");
            QVERIFY(form->clickKey(head));
            lines = form->lines();
            line = QStringLiteral("1");
            QVERIFY(clickRow(lines->tblReference, 1, line));
            if (typed)
                RefBook::type(form->lines()->edNorm, QStringLiteral("30"));
            combo = form->lines()->cmbElement->cmbComboBox;
            deletion = QStringLiteral("Удалить «Кровельщик» из ресурсов работы «Разборка рулонных (полное)»?");
            stored = QStringLiteral("SELECT job_line_key FROM zv_job_lines WHERE job_key = 4 ORDER BY 1");
        }
        chosen = combo->currentText();
        const QStringList rows = RefBook::rows(stored);
        combo->setFocus();
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QApplication::setActiveWindow(combo->view()->window());
        combo->view()->setFocus();
        const bool refresh = key.contains(QLatin1Char('R')) || key.contains(QChar(0x41A));
        const bool latin = key.at(4).unicode() < 128;
        const int code = refresh ? (latin ? int(Qt::Key_R) : 0x41A) : (latin ? int(Qt::Key_D) : 0x412);
        Questions asked(QMessageBox::No);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : combo->view();
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(code), key.right(1).toLower(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(code), key.right(1).toLower(), Qt::AltModifier);
        QApplication::processEvents();
        QTest::qWait(50);
        if (refresh)
            QCOMPARE(asked.texts.size(), typed ? 1 : 0);
        else
            QCOMPARE(asked.texts, QStringList{deletion});
        QCOMPARE(combo->currentText(), chosen);
        QCOMPARE(book->currentKey(), head);
        QCOMPARE(lines->cmbList->currentCode(), line);
        QCOMPARE(RefBook::rows(stored), rows);
    }

    // "Нет" to a road leaves the form on the record shown: its "Ok" then stores that record,
    // with the line typed below it, and the record the road led to stays as stored; after the
    // save nothing is left unsaved.
    void noThenOkSavesTheRecordShown_data()
    {
        QTest::addColumn<bool>("members");
        QTest::addColumn<QString>("road");
        for (bool members : {false, true}) {
            for (const char *road : {"click", "Down", "list name and Tab", "picker"}) {
                if (!members || qstrcmp(road, "picker") != 0)
                    QTest::addRow("%s, %s", members ? "brigades" : "jobs", road) << members << QString::fromLatin1(road);
            }
        }
    }

    void noThenOkSavesTheRecordShown()
    {
        QFETCH(bool, members);
        QFETCH(QString, road);
        std::unique_ptr<RefBook> book;
        QString stored;
        QString expected;
        QString other;
        QString otherName;
        std::function<void()> picker;
        if (members) {
            book.reset(new RefBook(makeWindow<DlgZvBrigades>));
            QVERIFY(book->clickKey("1"));
            typeAtEnd(brigades(*book)->edComment, QStringLiteral(" и фасады"));
            QVERIFY(choose(brigades(*book)->brigadeLines->cmbWorker->cmbComboBox, "Петров Иван"));
            stored = QStringLiteral("SELECT b.Brigade_key, b.Comment, l.element_key FROM ZV_Brigades b "
                                    "JOIN zv_Brigade_lines l ON l.Brigade_key = b.Brigade_key ORDER BY l.line_key");
            expected = QStringLiteral("1|Кровли и фасады|6,2||7,1|Кровли и фасады|7");
            other = QStringLiteral("2");
            otherName = QStringLiteral("Малярная");
        } else {
            auto *form = new JobsForm;
            book.reset(form);
            QVERIFY(form->clickKey("4"));
            typeAtEnd(form->jobs()->edComment, QStringLiteral(", изм."));
            QVERIFY(choose(form->lines()->cmbElementType, "Материал"));
            QVERIFY(choose(form->lines()->cmbElement->cmbComboBox, "Рубероид"));
            RefBook::type(form->lines()->edNorm, QStringLiteral("0,5"));
            QVERIFY(choose(form->lines()->cmbMeasure, "м2"));
            stored = QStringLiteral("SELECT j.job_key, j.Comment, l.element_key FROM zv_jobs j "
                                    "JOIN zv_job_lines l ON l.job_key = j.job_key ORDER BY l.job_line_key");
            expected = QStringLiteral("4|ГЭСНр, изм.|4,4|ГЭСНр, изм.|3,5||2,4|ГЭСНр, изм.|1");
            other = QStringLiteral("5");
            otherName = QStringLiteral("Разборка стальных (полное)");
            picker = [form] { (void)choose(form->level(3), "Разборка стальных"); };
        }
        {
            Questions asked(QMessageBox::No);
            takeRoad(*book, road, other, otherName, picker);
            QCOMPARE(asked.texts.size(), 1);
        }
        Questions asked(QMessageBox::No);
        QApplication::setActiveWindow(book->window);
        book->save();
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(RefBook::rows(stored).join(QLatin1Char(',')), expected);
        nothingAskedAnyMore(*book, "after the save");
    }

    // A new job typed into the empty form (its full name and number, or its name in the
    // picker), then another row chosen by the name search, the picker, the list or the number
    // of a row typed: asked; "Нет" keeps the new job typed, "Да" shows the row chosen. Alt+R
    // keeps it without a question.
    void newJobTypedThenChosen_data()
    {
        QTest::addColumn<bool>("inPicker");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        for (bool inPicker : {false, true}) {
            for (const char *road : {"search", "picker", "click", "number", "Alt+R"}) {
                for (bool yes : {false, true}) {
                    if ((!inPicker || qstrcmp(road, "picker") != 0) && (!yes || qstrcmp(road, "Alt+R") != 0))
                        QTest::addRow("%s, %s, %s", inPicker ? "name in the picker" : "full name", road,
                                      yes ? "Да" : "Нет")
                            << inPicker << QString::fromLatin1(road) << yes;
                }
            }
        }
    }

    void newJobTypedThenChosen()
    {
        QFETCH(bool, inPicker);
        QFETCH(QString, road);
        QFETCH(bool, yes);
        JobsForm form;
        PanelZvJobs *jobs = form.jobs();
        jobs->edJobNameFull->setFocus();
        form.press(Qt::Key_Escape);
        QCOMPARE(form.currentKey(), QString());
        const auto typed = [&] {
            return jobs->edJobNameFull->text() + QLatin1Char('|') + jobs->edJobNumber->text() + QLatin1Char('|')
                   + form.level(0)->currentText();
        };
        if (inPicker) {
            form.typeLevel(0, QStringLiteral("Новый раздел"));
        } else {
            form.type(jobs->edJobNameFull, "Новая работа");
            form.type(jobs->edJobNumber, "58-01-001-05");
        }
        const QString shown = typed();
        Questions asked(yes ? QMessageBox::Yes : QMessageBox::No);
        if (road == QLatin1String("search"))
            form.search(jobs->pbContextSearchJob, "стальных", "5");
        else if (road == QLatin1String("picker"))
            (void)choose(form.level(0), "Прочее");
        else if (road == QLatin1String("click"))
            (void)form.clickKey("7");
        else if (road == QLatin1String("number")) {
            // The number of row 7 typed: it opens that row.
            form.type(jobs->edJobNumber, "П");
            QTest::keyClick(jobs->edJobNumber, Qt::Key_Tab);
            QApplication::processEvents();
        }
        else
            pressInFocus(jobs->tblReference, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
        if (road == QLatin1String("Alt+R")) {
            // Reading anew keeps a new row being typed, without a question.
            QCOMPARE(asked.texts, QStringList());
            QCOMPARE(form.currentKey(), QString());
            QCOMPARE(typed(), shown);
            return;
        }
        QCOMPARE(asked.texts.size(), 1);
        QVERIFY(asked.noPreselected.first());
        if (!yes) {
            QCOMPARE(form.currentKey(), QString());
            if (road == QLatin1String("number")) {
                QCOMPARE(jobs->edJobNumber->text(), QStringLiteral("П"));
                QCOMPARE(typed().section('|', 0, 0) + typed().section('|', 2),
                         shown.section('|', 0, 0) + shown.section('|', 2));
            } else {
                QCOMPARE(typed(), shown);
            }
            return;
        }
        QCOMPARE(form.currentKey(), road == QLatin1String("search") ? QStringLiteral("5") : QStringLiteral("7"));
        nothingAskedAnyMore(form, "after the row chosen");
    }

    // Another kind chosen for a line offers that kind's elements; the unit the norm refers to
    // is proposed (the job's unit) only into a field the user has not chosen in, and what the
    // line holds besides (its unit, its justification), typed or stored, stays.
    void kindChosenKeepsTheRestOfTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("unitFirst");
        QTest::addColumn<QString>("reasonFirst");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("reason");
        QTest::newRow("new line, nothing typed") << QString() << QString() << QString() << "100 м2" << QString();
        QTest::newRow("new line, typed first") << QString() << "м2" << "Смета" << "м2" << "Смета";
        QTest::newRow("stored line") << "1" << QString() << QString() << "100 м2" << "Технологическая карта";
        QTest::newRow("stored line of м2") << "2" << QString() << QString() << "м2" << QString();
    }

    void kindChosenKeepsTheRestOfTheLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, unitFirst);
        QFETCH(QString, reasonFirst);
        QFETCH(QString, unit);
        QFETCH(QString, reason);
        JobsForm form;
        PanelZvJobLines *lines = form.lines();
        QVERIFY(form.clickKey("4"));
        if (!line.isEmpty())
            QVERIFY(clickRow(lines->tblReference, 1, line));
        if (!unitFirst.isEmpty())
            QVERIFY(choose(lines->cmbNormBy, unitFirst));
        if (!reasonFirst.isEmpty())
            RefBook::type(lines->cmbReason->lineEdit(), reasonFirst);
        QVERIFY(choose(lines->cmbElementType, "Материал"));
        QCOMPARE(lines->cmbElement->cmbComboBox->findText(QStringLiteral("Рубероид")) >= 0, true);
        QCOMPARE(lines->cmbElement->cmbComboBox->findText(QStringLiteral("Кровельщик")), -1);
        QCOMPARE(lines->cmbNormBy->currentText(), unit);
        QCOMPARE(lines->cmbReason->currentText(), reason);
        if (line.isEmpty())
            return;
        // Saved with an element of the kind, the line keeps its unit and justification.
        QVERIFY(choose(lines->cmbElement->cmbComboBox, "Рубероид"));
        form.save();
        QCOMPARE(RefBook::value(QStringLiteral("SELECT element_key, reason_name FROM zv_job_lines WHERE job_line_key = %1")
                                    .arg(line)),
                 QStringLiteral("1|") + reason);
    }

    // "Скопировать" stores the copy of what the form shows, the line typed below included, and
    // shows the copy: nothing is left unsaved, closing asks nothing.
    void copyLeavesNothingUnsaved_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("lines");
        QTest::newRow("nothing typed") << jobPart("nothing") << 2;
        QTest::newRow("note typed") << jobPart("note") << 2;
        QTest::newRow("line typed") << jobPart("line norm") << 3;
    }

    void copyLeavesNothingUnsaved()
    {
        QFETCH(int, part);
        QFETCH(int, lines);
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        if (part == jobPart("line norm")) {
            QVERIFY(choose(form.lines()->cmbElementType, "Материал"));
            QVERIFY(choose(form.lines()->cmbElement->cmbComboBox, "Рубероид"));
        }
        jobParts().at(part).type(form);
        {
            Questions asked(QMessageBox::No);
            form.copy();
            QCOMPARE(asked.texts, QStringList());
        }
        QCOMPARE(form.currentKey(), QStringLiteral("8"));
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT job_line_key FROM zv_job_lines WHERE job_key = 8")).size(), lines);
        nothingAskedAnyMore(form, "after the copy");
    }

    // The norm import's unit question over the window: the window's keys (Alt+R, Alt+D in
    // either layout) type no letter into its coefficient and do nothing; Enter answers with the
    // coefficient typed, Esc cancels the question.
    void coefficientQuestionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("answered");
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "r" << true;
        QTest::newRow("Alt+К") << 0x41A << "к" << true;
        QTest::newRow("Alt+D") << int(Qt::Key_D) << "d" << true;
        QTest::newRow("Alt+В") << 0x412 << "в" << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "" << false;
    }

    void coefficientQuestionKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, answered);
        JobsForm form;
        UnitQuestion question{QStringLiteral("58-01-001"), QStringLiteral("01.7-0111"), QStringLiteral("Гвозди"), false,
                              QStringLiteral("т"), QStringLiteral("кг")};
        QString shown;
        QTimer::singleShot(50, [&] {
            QLineEdit *field = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (qobject_cast<QInputDialog *>(top) && top->isVisible())
                    field = top->findChild<QLineEdit *>();
            }
            QVERIFY(field);
            field->setFocus();
            field->selectAll();
            typeText(field, QStringLiteral("1000"));
            const Qt::KeyboardModifiers modifiers = key == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier;
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key(key), text, modifiers);
            if (field)
                QTest::sendKeyEvent(QTest::Release, field, Qt::Key(key), text, modifiers);
            if (!field || !field->isVisible())
                return;
            shown = field->text();
            QTest::keyClick(field, Qt::Key_Return);
        });
        Questions asked(QMessageBox::No);
        QString coefficient;
        QCOMPARE(askUnitCoefficient(question, &coefficient), answered);
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(shown, answered ? QStringLiteral("1000") : QString());
        QCOMPARE(coefficient, answered ? QStringLiteral("1000") : QString());
        QVERIFY(form.isOpen());
        QCOMPARE(form.currentKey(), QString());
    }

    // Opened to choose a row (from another window's drop-down), the window closes when its
    // row is saved: the head and the line typed below it stored, nothing asked.
    void savedRowClosesTheChoosingWindow_data()
    {
        QTest::addColumn<bool>("members");
        QTest::newRow("jobs") << false;
        QTest::newRow("brigades") << true;
    }

    void savedRowClosesTheChoosingWindow()
    {
        QFETCH(bool, members);
        std::unique_ptr<RefBook> book;
        QString stored;
        if (members) {
            book.reset(new RefBook(makeWindow<DlgZvBrigades>, QStringLiteral("1"), true));
            QCOMPARE(book->currentKey(), QStringLiteral("1"));
            typeAtEnd(brigades(*book)->edComment, QStringLiteral(" и фасады"));
            QVERIFY(choose(brigades(*book)->brigadeLines->cmbWorker->cmbComboBox, "Петров Иван"));
            stored = QStringLiteral("SELECT COUNT(*) FROM zv_Brigade_lines WHERE Brigade_key = 1");
        } else {
            book.reset(new RefBook(makeWindow<DlgZvJobs>, QStringLiteral("4"), true));
            QCOMPARE(book->currentKey(), QStringLiteral("4"));
            auto *jobs = qobject_cast<PanelZvJobs *>(book->panel);
            typeAtEnd(jobs->edComment, QStringLiteral(", изм."));
            QVERIFY(choose(jobs->jobLines->cmbElementType, "Материал"));
            QVERIFY(choose(jobs->jobLines->cmbElement->cmbComboBox, "Рубероид"));
            stored = QStringLiteral("SELECT COUNT(*) FROM zv_job_lines WHERE job_key = 4");
        }
        Questions asked(QMessageBox::No);
        book->save();
        QTRY_VERIFY(!book->isOpen());
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(RefBook::value(stored), members ? QStringLiteral("2") : QStringLiteral("3"));
    }

    // Another line clicked in the lines' own list while the line shown (stored or new) holds
    // input: asked; "Нет" keeps the line shown with what was typed, "Да" shows the line clicked.
    // Nothing typed: the line clicked is shown without a question.
    void anotherLineClicked_data()
    {
        QTest::addColumn<bool>("members");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("yes");
        for (bool members : {false, true}) {
            for (const char *from : {"stored", "new"}) {
                QTest::addRow("%s, %s line, nothing typed", members ? "member" : "resource line", from)
                    << members << QString::fromLatin1(from) << false << true;
                for (bool yes : {false, true})
                    QTest::addRow("%s, %s line, typed, %s", members ? "member" : "resource line", from,
                                  yes ? "Да" : "Нет")
                        << members << QString::fromLatin1(from) << true << yes;
            }
        }
    }

    void anotherLineClicked()
    {
        QFETCH(bool, members);
        QFETCH(QString, from);
        QFETCH(bool, typed);
        QFETCH(bool, yes);
        std::unique_ptr<RefBook> book;
        EmbeddedLinesPanel *lines = nullptr;
        std::function<void()> type;
        std::function<QString()> shown;
        QString start;
        QString other;
        if (members) {
            // Brigade 1 is given a second member to click, and an employee no member is.
            QVERIFY(TestDb::exec(QStringLiteral(
                "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (3, 1, 7);\n"
                "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (9, 'Сидоров "
                "Олег', 1053);\n")));
            book.reset(new RefBook(makeWindow<DlgZvBrigades>));
            QVERIFY(book->clickKey("1"));
            auto *brigade = brigades(*book)->brigadeLines;
            lines = brigade;
            start = from == QLatin1String("stored") ? QStringLiteral("1") : QString();
            other = QStringLiteral("3");
            QComboBox *worker = brigade->cmbWorker->cmbComboBox;
            type = [worker] { QVERIFY(choose(worker, "Сидоров Олег")); };
            shown = [worker] { return worker->currentText(); };
        } else {
            auto *form = new JobsForm;
            book.reset(form);
            QVERIFY(form->clickKey("4"));
            lines = form->lines();
            start = from == QLatin1String("stored") ? QStringLiteral("1") : QString();
            other = QStringLiteral("2");
            type = [form] { RefBook::type(form->lines()->edNorm, QStringLiteral("30")); };
            shown = [form] { return form->lines()->edNorm->dbText(); };
        }
        if (!start.isEmpty())
            QVERIFY(clickRow(lines->tblReference, 1, start));
        if (typed)
            type();
        const QString before = shown();
        Questions asked(yes ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(clickRow(lines->tblReference, 1, other));
        QCOMPARE(asked.texts.size(), typed ? 1 : 0);
        if (typed)
            QVERIFY(asked.noPreselected.first());
        QCOMPARE(lines->cmbList->currentCode(), yes ? other : start);
        if (!yes)
            QCOMPARE(shown(), before);
        QVERIFY(book->currentKey() == (members ? QStringLiteral("1") : QStringLiteral("4")));
    }

    void brigadeRoads_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("road");
        for (int part = 0; part < brigadeParts().size(); ++part) {
            for (const QString &road : roads) {
                if (road != QLatin1String("picker"))
                    QTest::addRow("%s, %s", brigadeParts().at(part).name, qPrintable(road)) << part << road;
            }
        }
    }

    // Brigade 1 shown with its member, a part typed into, a road taken: the same promises.
    void brigadeRoads()
    {
        QFETCH(int, part);
        QFETCH(QString, road);
        const BrigadePart &typed = brigadeParts().at(part);
        const bool input = part != 0;
        RefBook book(makeWindow<DlgZvBrigades>);
        QVERIFY(book.clickKey("1"));
        typed.type(book);
        const QString shown = typed.shown(book);
        PanelZvBrigadeLines *members = brigades(book)->brigadeLines;

        if (input) {
            Questions asked(QMessageBox::No);
            takeRoad(book, road, "2", "Малярная", {});
            QCOMPARE(asked.texts.size(), 1);
            QVERIFY2(asked.texts.first().contains(QStringLiteral("не сохранен")), qPrintable(asked.texts.first()));
            QVERIFY(asked.noPreselected.first());
            QVERIFY(book.isOpen());
            QCOMPARE(book.currentKey(), QStringLiteral("1"));
            QCOMPARE(columnOf(members->tblReference, 1), QStringList{"1"});
            QCOMPARE(typed.shown(book), shown);
        }
        Questions asked(QMessageBox::Yes);
        takeRoad(book, road, "2", "Малярная", {});
        QCOMPARE(asked.texts.size(), input ? 1 : 0);
        switch (landing(road)) {
        case Lands::Closed:
            QTRY_VERIFY(!book.isOpen());
            return;
        case Lands::Other:
            QCOMPARE(book.currentKey(), QStringLiteral("2"));
            QCOMPARE(brigades(book)->edBrigadeName->text(), QStringLiteral("Малярная"));
            QCOMPARE(columnOf(members->tblReference, 1), QStringList{"2"});
            break;
        case Lands::Same:
            if (input && road == QLatin1String("Esc") && part == 1) {
                // Esc in the name empties the form for a new brigade.
                QCOMPARE(book.currentKey(), QString());
                break;
            }
            QCOMPARE(book.currentKey(), QStringLiteral("1"));
            QCOMPARE(brigades(book)->edBrigadeName->text(), QStringLiteral("Кровельная"));
            QCOMPARE(columnOf(members->tblReference, 1), QStringList{"1"});
            if (input)
                QVERIFY(typed.shown(book) != shown);
            break;
        }
        nothingAskedAnyMore(book, "after the road");
    }
};

QTEST_MAIN(TestTypedRoads)
#include "tst_db_typedroads.moc"
