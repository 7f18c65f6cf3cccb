// The books of the «Работы» menu beside the jobs directory and the brigades (the materials,
// machines, professions and personnel, the payment sources, the prices and the rests of
// materials), driven through every road that moves their record or closes them: another row
// clicked, Down in the list's table or in its combo, a name typed into it and Tab or Enter, Esc, Alt+R in either
// layout, the window closed. Nothing typed: no question, and the road does what it does.
// Input typed into any part of the form: one question, "Нет" preselected; "Нет" leaves the
// list and the form on the record shown with what was typed, and Ok then saves that record;
// "Да" drops exactly that, and nothing asks any more.
#include "jobsfixtures.h"
#include "jobstesting.h"
#include "refbookfixtures.h"

#include "dlgmaterialprice.h"
#include "dlgmaterialrest.h"
#include "dlgpaymentsources.h"
#include "messageboxtitles.h"
#include "panelmaterialdated.h"
#include "panelzvjobticketelements.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QInputDialog>
#include <QTimer>

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

// A book of the set: how it opens, a record to show, another one of its list (as its list's
// combo names it: empty where the book hides that combo), and its table of stored values.
struct BookWindow
{
    WindowFactory open;
    QString shown;
    QString other;
    QString otherName;
    QString table;
    QString keyColumn;
};

BookWindow bookWindow(const QString &name)
{
    const auto elements = [](int kind, const QString &shown, const QString &other, const QString &otherName) {
        return BookWindow{elementsWindow(kind), shown, other, otherName, "zv_job_ticket_elements", "element_key"};
    };
    if (name == "materials")
        return elements(1050, "2", "1", "Рубероид");
    if (name == "machines")
        return elements(1051, "3", "9", "Экскаватор");
    if (name == "professions")
        return elements(1052, "4", "5", "Маляр");
    if (name == "personnel")
        return elements(1053, "6", "7", "Петров Иван");
    if (name == "sources")
        return {makeWindow<DlgPaymentSources>, "2", "1", "", "zv_payment_sources", "source_key"};
    if (name == "prices")
        return {makeWindow<DlgMaterialPrice>, "3", "4", "01.03.2026 Гвозди", "zv_element_prices", "price_key"};
    return {makeWindow<DlgMaterialRest>, "3", "4", "01.03.2026 Гвозди", "ZV_Element_Rest", "Rest_key"};
}

// What the user does to a part of the form: "edName=text" types the text over the field,
// "cmbMeasure>т" picks the entry from the combo's list.
// A combo of the form by its name; the material of a price or a rest by "cmbElement".
QComboBox *comboNamed(RefBook &book, const QString &name)
{
    if (name == "cmbElement")
        return qobject_cast<PanelMaterialDated *>(book.panel)->cmbElement->cmbComboBox;
    return book.comboOf(name);
}

QString textOf(RefBook &book, const QString &name)
{
    return name == "cmbElement" ? comboNamed(book, name)->currentText() : book.text(name);
}

void doInput(RefBook &book, const QString &input)
{
    // Inputs one after another, parted by ';'.
    if (input.contains(';')) {
        for (const QString &each : input.split(';'))
            doInput(book, each);
        return;
    }
    const int picked = input.indexOf('>');
    if (picked > 0) {
        QVERIFY2(choose(comboNamed(book, input.left(picked)), input.mid(picked + 1)), qPrintable(input));
        return;
    }
    const int typed = input.indexOf('=');
    QVERIFY2(typed > 0, qPrintable(input));
    book.type(input.left(typed), input.mid(typed + 1));
}

QString fieldOf(const QString &input)
{
    return input.section(QRegularExpression("[=>]"), 0, 0);
}

QString valueOf(const QString &input)
{
    return input.section(QRegularExpression("[=>]"), 1);
}

// The message boxes a step shows, each answered as a user does: the first by `first` ("Нет"
// by Enter, so that only the preselected button gives it), any later one by Enter; a search's
// question gets `searched` (none: cancelled).
struct Asked
{
    QStringList texts;
    bool noPreselected = true;
};

Asked answering(const std::function<void()> &step, QMessageBox::StandardButton first,
                const QString &searched = QString())
{
    Asked asked;
    QList<QPointer<QWidget>> handled;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || handled.contains(widget))
                continue;
            if (auto *input = qobject_cast<QInputDialog *>(widget)) {
                handled << input;
                if (searched.isEmpty()) {
                    input->reject();
                } else {
                    input->setTextValue(searched);
                    input->accept();
                }
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box)
                continue;
            handled << box;
            const bool firstBox = asked.texts.isEmpty();
            asked.texts << box->text();
            if (box->button(QMessageBox::No))
                asked.noPreselected = asked.noPreselected && box->defaultButton() == box->button(QMessageBox::No);
            if (firstBox && first != QMessageBox::No && box->button(first))
                box->button(first)->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    });
    timer.start(10);
    step();
    QTest::qWait(50);
    QApplication::processEvents();
    timer.stop();
    return asked;
}

const QString notSaved = QStringLiteral("не сохранен");

// Every road that moves the record of a book or closes it.
const QStringList roads{"click", "table Down", "down", "name and Tab", "name and Enter", "Esc", "Alt+R", "Alt+К", "close"};

// Whether the book has the road: the payment sources hide their list's combo.
bool bookHas(const QString &book, const QString &road)
{
    return book != "sources" || (road != "down" && !road.startsWith("name and"));
}

} // namespace

class TestBookRoads : public QObject
{
    Q_OBJECT

    // Takes the road named on the open book.
    void takeRoad(RefBook &book, const BookWindow &window, const QString &road)
    {
        if (road == "click") {
            (void)book.clickKey(window.other);
        } else if (road == "down") {
            book.panel->cmbList->setFocus();
            QTest::keyClick(book.panel->cmbList, Qt::Key_Down);
        } else if (road == "table Down") {
            book.panel->tblReference->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(book.panel->tblReference, Qt::Key_Down);
        } else if (road == "name and Tab" || road == "name and Enter") {
            QLineEdit *edit = book.panel->cmbList->lineEdit();
            book.panel->cmbList->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            typeText(edit, window.otherName);
            QTest::keyClick(edit, road == "name and Tab" ? Qt::Key_Tab : Qt::Key_Return);
        } else if (road == "Esc") {
            book.press(Qt::Key_Escape);
        } else if (road == "Alt+R") {
            book.press(Qt::Key_R, Qt::AltModifier);
        } else if (road == "Alt+К") {
            QWidget *target = QApplication::focusWidget();
            if (!target || target->window() != book.window.data())
                target = book.panel->tblReference;
            for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
                QTest::sendKeyEvent(action, target, Qt::Key(0x41A), QString(QChar(0x43A)), Qt::AltModifier);
        } else if (road == "Alt+D") {
            book.press(Qt::Key_D, Qt::AltModifier);
        } else if (road == "close") {
            book.window->close();
        } else {
            QFAIL(qPrintable("no road " + road));
        }
        QApplication::processEvents();
    }

    // Where the road takes the book from the record shown: the record it then shows ("" for
    // a blank form), or closed.
    QString whereAfter(RefBook &book, const BookWindow &window, const QString &road)
    {
        if (road == "click" || road.startsWith("name and"))
            return window.other;
        if (road == "down" || road == "table Down") {
            const QStringList keys = book.listColumn(1);
            return keys.value(keys.indexOf(window.shown) + 1, window.shown);
        }
        if (road == "Esc")
            return QString();
        if (road == "close")
            return QStringLiteral("closed");
        return window.shown;
    }

    QString where(RefBook &book)
    {
        return book.isOpen() ? book.currentKey() : QStringLiteral("closed");
    }

    QStringList stored(const BookWindow &window)
    {
        return RefBook::rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(window.table, window.keyColumn));
    }

private slots:
    void initTestCase() { keepMessageBoxTitlesWhole(*qApp); }

    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertElements());
        TESTDB_EXEC("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key) "
                    "VALUES (9, 'Экскаватор', 1051, 5010);\n"
                    "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (1, 'Фонд капитального ремонта');\n"
                    "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (2, 'Бюджетные средства');\n");
        for (const QString &table : {QStringLiteral("zv_element_prices (price_key, element_key, price_date, price)"),
                                     QStringLiteral("ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest)")}) {
            TESTDB_EXEC(QStringLiteral("INSERT INTO %1 VALUES (1, 1, '2000-01-01', 9.45);\n"
                                       "INSERT INTO %1 VALUES (3, 1, '2026-01-15', 68.9);\n"
                                       "INSERT INTO %1 VALUES (4, 8, '2026-03-01', 12);\n")
                            .arg(table));
        }
    }

    void cleanup() { TestDb::closeMain(); }

    // Every road of every book, over one part typed: one question; "Нет" keeps the record
    // and the input, "Да" takes the road, after which nothing asks.
    void typedInputAsksOnEveryRoad_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("road");
        const QList<QPair<QString, QString>> books{{"materials", "edElementName=Рубероид РКП"},
                                                   {"machines", "edElementName=Кран 16 т"},
                                                   {"professions", "edElementName=Кровельщик 5 р."},
                                                   {"personnel", "edElementName=Иванов Пётр Ильич"},
                                                   {"sources", "edName=Фонд капремонта"},
                                                   {"prices", "edPrice=70,00"},
                                                   {"rests", "edRest=13,0000"}};
        for (const auto &book : books) {
            for (const QString &road : roads) {
                if (bookHas(book.first, road))
                    QTest::addRow("%s, %s", qPrintable(book.first), qPrintable(road)) << book.first << book.second << road;
            }
        }
        // A choice made in a drop-down, the focus left in it.
        const QList<QPair<QString, QString>> picked{{"materials", "cmbMeasure>м2"},
                                                    {"personnel", "cmbProfession>Маляр"},
                                                    {"prices", "cmbElement>Гвозди"},
                                                    {"rests", "cmbElement>Гвозди"}};
        for (const auto &book : picked) {
            for (const QString &road : roads)
                QTest::addRow("%s, picked, %s", qPrintable(book.first), qPrintable(road)) << book.first << book.second << road;
        }
    }

    void typedInputAsksOnEveryRoad()
    {
        QFETCH(QString, book);
        QFETCH(QString, input);
        QFETCH(QString, road);
        const BookWindow window = bookWindow(book);
        const QStringList before = stored(window);
        RefBook shown(window.open);
        QVERIFY(shown.clickKey(window.shown));
        doInput(shown, input);

        const Asked no = answering([&] { takeRoad(shown, window, road); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), 1);
        QVERIFY2(no.texts.first().contains(notSaved), qPrintable(no.texts.first()));
        QVERIFY(no.noPreselected);
        QCOMPARE(where(shown), window.shown);
        QCOMPARE(textOf(shown, fieldOf(input)), valueOf(input));
        QCOMPARE(shown.panel->tblReference->currentIndex().row(), shown.listColumn(1).indexOf(window.shown));

        const Asked yes = answering([&] { takeRoad(shown, window, road); }, QMessageBox::Yes);
        QCOMPARE(yes.texts.size(), 1);
        QCOMPARE(where(shown), whereAfter(shown, window, road));
        QCOMPARE(stored(window), before);
        if (shown.isOpen()) {
            const Asked after = answering([&] { shown.window->close(); }, QMessageBox::No);
            QCOMPARE(after.texts, QStringList());
            QVERIFY(!shown.isOpen());
        }
    }

    // Each part of each form typed into, then another row clicked: asked; "Нет" keeps the
    // record with what was typed, and Ok stores exactly that into the record shown.
    void eachPartKeptForOk_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("material's name") << "materials" << "edElementName=Рубероид РКП" << "element_name" << "Рубероид РКП";
        QTest::newRow("material's number") << "materials" << "edStuffNumber=12.1.02-0009" << "stuff_number" << "12.1.02-0009";
        QTest::newRow("material's unit") << "materials" << "cmbMeasure>м2" << "measure_key" << "5003";
        QTest::newRow("machine's name") << "machines" << "edElementName=Кран 16 т" << "element_name" << "Кран 16 т";
        QTest::newRow("machine's unit") << "machines" << "cmbMeasure>м2" << "measure_key" << "5003";
        QTest::newRow("profession's name") << "professions" << "edElementName=Жестянщик" << "element_name" << "Жестянщик";
        QTest::newRow("person's name") << "personnel" << "edElementName=Иванов Пётр Ильич" << "element_name" << "Иванов Пётр Ильич";
        QTest::newRow("person's profession") << "personnel" << "cmbProfession>Маляр" << "profession_key" << "5";
        QTest::newRow("person's qualification") << "personnel" << "edQualification=5" << "qualification" << "5";
        QTest::newRow("source's name") << "sources" << "edName=Фонд капремонта" << "source_Name" << "Фонд капремонта";
        QTest::newRow("price's material") << "prices" << "cmbElement>Гвозди" << "element_key" << "8";
        QTest::newRow("price's date") << "prices" << "edDate=16.01.2026" << "price_date" << "2026-01-16";
        QTest::newRow("price") << "prices" << "edPrice=70,05" << "price" << "70.05";
        QTest::newRow("rest's material") << "rests" << "cmbElement>Гвозди" << "element_key" << "8";
        QTest::newRow("rest's date") << "rests" << "edDate=16.01.2026" << "Rest_date" << "2026-01-16";
        QTest::newRow("rest") << "rests" << "edRest=13,0005" << "Rest" << "13.0005";
    }

    void eachPartKeptForOk()
    {
        QFETCH(QString, book);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const BookWindow window = bookWindow(book);
        const int rows = stored(window).size();
        RefBook shown(window.open);
        QVERIFY(shown.clickKey(window.shown));
        doInput(shown, input);
        const Asked no = answering([&] { takeRoad(shown, window, "click"); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), 1);
        QCOMPARE(shown.currentKey(), window.shown);

        const Asked saving = answering([&] { shown.save(); }, QMessageBox::No);
        QCOMPARE(saving.texts, QStringList());
        QCOMPARE(stored(window).size(), rows);
        const QString value = RefBook::value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                                 .arg(column, window.table, window.keyColumn, window.shown));
        const bool date = expected.contains('-') && column.endsWith("date", Qt::CaseInsensitive);
        QVERIFY2(value == expected || (date && value == QDate::fromString(expected, Qt::ISODate).toString("dd.MM.yyyy"))
                     || (expected.contains('.') && !date && sameNumber(value, expected)),
                 qPrintable(value));
    }

    // Nothing typed, on a record or on the blank form with only what the program puts there
    // (an element's kind): no road asks, and each does what it does (each road in a window of
    // its own).
    void nothingTypedAsksNothing_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<bool>("onRecord");
        for (const char *book : {"materials", "machines", "professions", "personnel", "sources", "prices", "rests"}) {
            for (const bool onRecord : {true, false})
                QTest::addRow("%s, %s", book, onRecord ? "record" : "blank") << book << onRecord;
        }
    }

    void nothingTypedAsksNothing()
    {
        QFETCH(QString, book);
        QFETCH(bool, onRecord);
        const BookWindow window = bookWindow(book);
        const QStringList before = stored(window);
        for (const QString &road : roads) {
            if (!bookHas(book, road))
                continue;
            RefBook shown(window.open);
            if (onRecord)
                QVERIFY(shown.clickKey(window.shown));
            const Asked asked = answering([&] { takeRoad(shown, window, road); }, QMessageBox::No);
            QVERIFY2(asked.texts.isEmpty(), qPrintable(road + ": " + asked.texts.join('|')));
            QString expected = whereAfter(shown, window, road);
            if (!onRecord && expected == window.shown)
                expected.clear();
            // Down from a blank form: the combo's goes to the list's first row; the table's to its
            // second, the first having become its current row as it took the focus.
            if (road == "down" && !onRecord)
                expected = shown.listColumn(1).value(0);
            if (road == "table Down" && !onRecord)
                expected = shown.listColumn(1).value(1);
            QVERIFY2(where(shown) == expected, qPrintable(road + ": " + where(shown)));
        }
        QCOMPARE(stored(window), before);
    }

    // A new record typed into the blank form: every road that drops it asks, "Нет" keeps it;
    // Alt+R reads the list anew and keeps it without a question, Alt+D deletes nothing stored
    // and keeps it too.
    void newRecordTyped_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("road");
        const QList<QPair<QString, QString>> books{{"materials", "edElementName=Олифа"},
                                                   {"personnel", "edQualification=5"},
                                                   {"sources", "edName=Грант"},
                                                   {"prices", "edPrice=70,00"},
                                                   {"rests", "cmbElement>Гвозди"}};
        for (const auto &book : books) {
            for (const char *road : {"click", "Esc", "Alt+R", "Alt+D", "close"})
                QTest::addRow("%s, %s", qPrintable(book.first), road) << book.first << book.second << road;
        }
    }

    void newRecordTyped()
    {
        QFETCH(QString, book);
        QFETCH(QString, input);
        QFETCH(QString, road);
        const BookWindow window = bookWindow(book);
        RefBook shown(window.open);
        doInput(shown, input);
        const int rows = stored(window).size();
        const bool keeps = road == "Alt+R" || road == "Alt+D";
        const Asked no = answering([&] { takeRoad(shown, window, road); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), keeps ? 0 : 1);
        QCOMPARE(where(shown), QString());
        QCOMPARE(textOf(shown, fieldOf(input)), valueOf(input));
        const Asked yes = answering([&] { takeRoad(shown, window, road); }, QMessageBox::Yes);
        QCOMPARE(yes.texts.size(), keeps ? 0 : 1);
        QCOMPARE(stored(window).size(), rows);
        if (keeps)
            QCOMPARE(textOf(shown, fieldOf(input)), valueOf(input));
        else
            QCOMPARE(where(shown), whereAfter(shown, window, road));
    }

    // «Поиск» in the prices and the rests: a fragment whose list still holds the record shown
    // keeps it chosen without a question, typed or not, and every later road behaves as
    // before it (Ok saves the record shown, no second row); a fragment whose list lacks it
    // asks where something was typed, and "Нет" puts the list back on it; the search cancelled
    // leaves all as it was.
    void searchKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("road");
        for (const char *book : {"prices", "rests"}) {
            for (const bool typed : {true, false}) {
                for (const char *road : {"Ok", "click", "Esc", "Alt+R", "close"}) {
                    QTest::addRow("%s, %s, holding, %s", book, typed ? "typed" : "nothing typed", road)
                        << book << typed << "12.1" << road;
                }
            }
            for (const char *road : {"Ok", "click", "Esc", "Alt+R", "close"})
                QTest::addRow("%s, typed, lacking, %s", book, road) << book << true << "01.7" << road;
            // The search's question cancelled: the list and the form as they were.
            for (const bool typed : {true, false})
                QTest::addRow("%s, %s, cancelled, Ok", book, typed ? "typed" : "nothing typed") << book << typed << "" << "Ok";
        }
    }

    void searchKeepsTheRecord()
    {
        QFETCH(QString, book);
        QFETCH(bool, typed);
        QFETCH(QString, fragment);
        QFETCH(QString, road);
        const BookWindow window = bookWindow(book);
        const QString valueField = book == "prices" ? "edPrice" : "edRest";
        const QString valueColumn = book == "prices" ? "price" : "Rest";
        const QStringList before = stored(window);
        RefBook shown(window.open);
        auto *dated = qobject_cast<PanelMaterialDated *>(shown.panel);
        QVERIFY(shown.clickKey(window.shown));
        if (typed)
            shown.type(valueField, "70,5");
        const bool holds = fragment == "12.1";
        const Asked searched = answering([&] { QTest::mouseClick(dated->pbSearch, Qt::LeftButton); },
                                         QMessageBox::No, fragment);
        QCOMPARE(searched.texts.size(), typed && fragment == "01.7" ? 1 : 0);
        QCOMPARE(shown.currentKey(), window.shown);
        QCOMPARE(shown.text("edDate"), QStringLiteral("15.01.2026"));
        QCOMPARE(shown.listColumn(1), holds ? (QStringList{"3", "1"}) : (QStringList{"4", "3", "1"}));

        if (road == "Ok") {
            const Asked saving = answering([&] { shown.save(); }, QMessageBox::No);
            QCOMPARE(saving.texts, QStringList());
            QCOMPARE(stored(window).size(), before.size());
            const QString value = RefBook::value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 3")
                                                     .arg(valueColumn, window.table, window.keyColumn));
            QVERIFY2(sameNumber(value, typed ? "70.5" : "68.9"), qPrintable(value));
            return;
        }
        const BookWindow found{window.open, window.shown, "1", QString(), window.table, window.keyColumn};
        const Asked no = answering([&] { takeRoad(shown, found, road); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), typed ? 1 : 0);
        QCOMPARE(where(shown), typed ? window.shown : whereAfter(shown, found, road));
        QCOMPARE(stored(window), before);
    }

    // Two parts typed (a price, then its date changed): one question names them together;
    // "Нет" keeps both and Ok stores both into the record shown.
    void priceThenDate()
    {
        for (const QString &book : {QStringLiteral("prices"), QStringLiteral("rests")}) {
            const BookWindow window = bookWindow(book);
            const bool prices = book == "prices";
            RefBook shown(window.open);
            QVERIFY(shown.clickKey(window.shown));
            shown.type(prices ? "edPrice" : "edRest", "70,5");
            shown.type("edDate", "16.01.2026");
            for (const char *road : {"click", "Esc", "Alt+R", "close"}) {
                const Asked no = answering([&] { takeRoad(shown, window, road); }, QMessageBox::No);
                QCOMPARE(no.texts.size(), 1);
                QCOMPARE(where(shown), window.shown);
            }
            QCOMPARE(shown.text("edDate"), QStringLiteral("16.01.2026"));
            const Asked saving = answering([&] { shown.save(); }, QMessageBox::No);
            QCOMPARE(saving.texts, QStringList());
            const QStringList row = RefBook::rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = 3")
                                                      .arg(prices ? "price_date" : "Rest_date",
                                                           prices ? "price" : "Rest", window.table, window.keyColumn));
            QCOMPARE(row.size(), 1);
            QVERIFY2(row.first().startsWith("2026-01-16|") || row.first().startsWith("16.01.2026|"), qPrintable(row.first()));
            QVERIFY(sameNumber(row.first().section('|', 1), "70.5"));
        }
    }

    // The materials' window opened from the price's material: closed with nothing done, the
    // price asks nothing; a material added there comes back as the user's choice, which a
    // road asks about and "Нет" keeps for Ok.
    void materialPickerOfThePrice()
    {
        const BookWindow window = bookWindow("prices");
        RefBook shown(window.open);
        auto *dated = qobject_cast<PanelMaterialDated *>(shown.panel);
        QVERIFY(shown.clickKey(window.shown));
        const auto openPicker = [&]() -> QModMainWindow * {
            QTest::mouseClick(dated->cmbElement->pbSelect, Qt::LeftButton);
            QApplication::processEvents();
            return qobject_cast<DlgZvJobTicketElements *>(QApplication::activeWindow());
        };
        {
            QPointer<QModMainWindow> picker = openPicker();
            QVERIFY(picker);
            const Asked closing = answering([&] { picker->close(); }, QMessageBox::No);
            QCOMPARE(closing.texts, QStringList());
            QApplication::setActiveWindow(shown.window);
        }
        const Asked none = answering([&] { takeRoad(shown, window, "Esc"); }, QMessageBox::No);
        QCOMPARE(none.texts, QStringList());
        QVERIFY(shown.clickKey(window.shown));
        QModMainWindow *picker = openPicker();
        QVERIFY(picker);
        RefBook added([picker](QWidget *, const QString &, bool) -> QModMainWindow * { return picker; });
        added.press(Qt::Key_Escape);
        QCOMPARE(added.currentKey(), QString());
        added.type("edElementName", "Олифа");
        added.save();
        QTRY_VERIFY(added.window.isNull());
        QApplication::setActiveWindow(shown.window);
        QCOMPARE(dated->cmbElement->cmbComboBox->currentText(), QStringLiteral("Олифа"));
        const Asked no = answering([&] { takeRoad(shown, window, "click"); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), 1);
        QCOMPARE(shown.currentKey(), window.shown);
        const Asked saving = answering([&] { shown.save(); }, QMessageBox::No);
        QCOMPARE(saving.texts, QStringList());
        QCOMPARE(RefBook::value("SELECT element_key FROM zv_element_prices WHERE price_key = 3"), QStringLiteral("10"));
    }

    // The number of a stored material typed into the blank form opens that material: with
    // nothing else typed (or typed and erased) at once; over a name or a unit typed first, after a question, whose
    // "Нет" keeps the new material as typed.
    void numberOfAStoredMaterial_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("nothing else typed") << "" << 0 << false;
        QTest::newRow("a name typed") << "edElementName=Олифа" << 1 << false;
        QTest::newRow("a name typed and erased") << "edElementName=x;edElementName=" << 0 << false;
        QTest::newRow("a name typed, Enter") << "edElementName=Олифа" << 1 << true;
        QTest::newRow("a unit picked") << "cmbMeasure>т" << 1 << false;
    }

    void numberOfAStoredMaterial()
    {
        QFETCH(QString, before);
        QFETCH(int, questions);
        QFETCH(bool, byEnter);
        const BookWindow window = bookWindow("materials");
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            RefBook shown(window.open);
            if (!before.isEmpty())
                doInput(shown, before);
            const Asked asked = answering(
                [&] {
                    shown.type("edStuffNumber", "12.1.02-0001");
                    QTest::keyClick(shown.lineEditOf("edStuffNumber"), byEnter ? Qt::Key_Return : Qt::Key_Tab);
                    QApplication::processEvents();
                },
                answer);
            QCOMPARE(asked.texts.size(), questions);
            if (questions > 0) {
                QCOMPARE(asked.texts.first(), QStringLiteral("Номенклатурный номер «12.1.02-0001» уже есть в справочнике: "
                                                             "«Рубероид». Показать «Рубероид» и отказаться от того, что "
                                                             "введено для новой записи?"));
                QVERIFY(asked.noPreselected);
            }
            if (questions > 0 && answer == QMessageBox::No) {
                QCOMPARE(shown.currentKey(), QString());
                QCOMPARE(textOf(shown, fieldOf(before)), valueOf(before));
                QCOMPARE(shown.text("edStuffNumber"), QStringLiteral("12.1.02-0001"));
                // The number leaves its field again: the answer stands.
                const Asked again = answering(
                    [&] {
                        shown.lineEditOf("edStuffNumber")->setFocus();
                        QTest::keyClick(shown.lineEditOf("edStuffNumber"), Qt::Key_Tab);
                    },
                    QMessageBox::Yes);
                QCOMPARE(again.texts, QStringList());
                QCOMPARE(shown.currentKey(), QString());
                continue;
            }
            QCOMPARE(shown.currentKey(), QStringLiteral("1"));
            QCOMPARE(shown.text("edElementName"), QStringLiteral("Рубероид"));
            QCOMPARE(shown.text("cmbMeasure"), QStringLiteral("м2"));
            const Asked closing = answering([&] { shown.window->close(); }, QMessageBox::No);
            QCOMPARE(closing.texts, QStringList());
        }
    }

    // Alt+D over typed input asks the deletion's question alone, naming the record shown:
    // "Нет" keeps the record with what was typed; "Да" deletes that record and leaves nothing
    // unsaved.
    void deletionOverTypedInput_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("input");
        QTest::newRow("materials") << "materials" << "cmbMeasure>м2";
        QTest::newRow("personnel") << "personnel" << "edQualification=5";
        QTest::newRow("sources") << "sources" << "edName=Фонд капремонта";
        QTest::newRow("prices") << "prices" << "edDate=16.01.2026";
        QTest::newRow("rests") << "rests" << "cmbElement>Гвозди";
    }

    void deletionOverTypedInput()
    {
        QFETCH(QString, book);
        QFETCH(QString, input);
        const BookWindow window = bookWindow(book);
        const int rows = stored(window).size();
        RefBook shown(window.open);
        QVERIFY(shown.clickKey(window.shown));
        doInput(shown, input);
        const Asked no = answering([&] { shown.press(Qt::Key_D, Qt::AltModifier); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), 1);
        QVERIFY(no.noPreselected);
        QVERIFY2(no.texts.first().startsWith(QStringLiteral("Удалить")), qPrintable(no.texts.first()));
        QCOMPARE(shown.currentKey(), window.shown);
        QCOMPARE(textOf(shown, fieldOf(input)), valueOf(input));
        QCOMPARE(stored(window).size(), rows);

        const Asked yes = answering([&] { shown.press(Qt::Key_D, Qt::AltModifier); }, QMessageBox::Yes);
        QCOMPARE(yes.texts, no.texts);
        QCOMPARE(stored(window).size(), rows - 1);
        QCOMPARE(RefBook::value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                    .arg(window.table, window.keyColumn, window.shown)),
                 QStringLiteral("0"));
        QCOMPARE(shown.currentKey(), QString());
        const Asked closing = answering([&] { shown.window->close(); }, QMessageBox::No);
        QCOMPARE(closing.texts, QStringList());
    }

    // A book opened from a drop-down's button on its record (a source of an order's line, a
    // material of a price): closing it over typed input asks, "Нет" keeps it open with the
    // input, and Ok then saves the record and closes it; nothing typed closes it at once.
    void openedFromADropDown_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing typed") << "sources" << "" << "" << "";
        QTest::newRow("a source's name") << "sources" << "edName=Фонд капремонта" << "source_Name" << "Фонд капремонта";
        QTest::newRow("a material's unit") << "materials" << "cmbMeasure>м2" << "measure_key" << "5003";
        QTest::newRow("a person's profession") << "personnel" << "cmbProfession>Маляр" << "profession_key" << "5";
    }

    void openedFromADropDown()
    {
        QFETCH(QString, book);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const BookWindow window = bookWindow(book);
        RefBook shown(window.open, window.shown, true);
        QCOMPARE(shown.currentKey(), window.shown);
        if (!input.isEmpty())
            doInput(shown, input);
        const Asked no = answering([&] { shown.window->close(); }, QMessageBox::No);
        QCOMPARE(no.texts.size(), input.isEmpty() ? 0 : 1);
        if (input.isEmpty()) {
            QVERIFY(!shown.isOpen());
            return;
        }
        QVERIFY(shown.isOpen());
        QCOMPARE(shown.currentKey(), window.shown);
        QSignalSpy saved(shown.panel, SIGNAL(rowSaved(QString)));
        const Asked saving = answering([&] { shown.save(); }, QMessageBox::No);
        QCOMPARE(saving.texts, QStringList());
        QCOMPARE(saved.count(), 1);
        QTRY_VERIFY(shown.window.isNull());
        QCOMPARE(RefBook::value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                    .arg(column, window.table, window.keyColumn, window.shown)),
                 expected);
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestBookRoads)
#include "tst_db_bookroads.moc"
