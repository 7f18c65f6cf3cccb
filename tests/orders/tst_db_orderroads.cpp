// The roads of the work-order window that move the order shown or close the window, each
// tried with nothing typed, with only what the program proposed to a new order, and with
// input typed into each part of the window (a head field, a drop-down, a house found by «Поиск»,
// the note, a figure and a coefficient of a stored job on «Состав», a head field with a job's
// figure), for orders and for requests. Nothing typed asks nothing; typed input asks once
// («Нет» preselected), naming on every road the order shown and, where they hold input, its
// jobs: «Нет» leaves the list, the head and the job on the order shown with the input, «Да»
// drops exactly that and the next road asks nothing.
#include "orderharness.h"
#include "orderlinesharness.h"

#include "defaultbuttons.h"
#include "searchchoice.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "panelzvorderjoblines.h"
#include "qpopnamelistcombobox.h"
#include "qdoubleedit.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

using namespace OrderTest;

namespace {

void typeNumber(QLineEdit *edit, QString text)
{
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    QApplication::setActiveWindow(edit->window());
    OrderDock::type(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// The list row of `key` in the head, -1 when it is not listed.
int listedRow(OrderDock &dock, const QString &key)
{
    return dock.listKeys().indexOf(key);
}

} // namespace

class TestOrderRoads : public QObject
{
    Q_OBJECT

    QDate today = QDate::currentDate();

    // What a part of the window shows where the user types into it (the head's flat, its
    // service, its note; the stored job's fact volume and its norm's coefficient).
    static QString partShown(OrderDock &dock, const QString &part)
    {
        if (part.contains(QLatin1String(", "))) {
            QStringList shown;
            for (const QString &each : part.split(QLatin1String(", ")))
                shown << partShown(dock, each);
            return shown.join(QLatin1Char('|'));
        }
        PanelOrderHead *head = dock.head;
        PanelOrderLines *lines = dock.dock->lines;
        if (part == QLatin1String("head field"))
            return head->edFlat->text();
        if (part == QLatin1String("drop-down"))
            return head->cmbService->cmbComboBox->currentText();
        if (part == QLatin1String("house search"))
            return head->cmbHouse->currentText();
        if (part == QLatin1String("note"))
            return head->edComment->toPlainText();
        if (part == QLatin1String("job figure"))
            return lines->jobHierarchy->currentKey() + QLatin1Char(':') + lines->edVolumeFact->dbText();
        if (part == QLatin1String("job material"))
            return lines->jobHierarchy->currentKey() + QLatin1Char(':') + lines->jobLines->cmbElementKey->currentText()
                   + QLatin1Char(':') + lines->jobLines->edConsumptionPlan->dbText();
        if (part == QLatin1String("job coefficient"))
            return lines->jobHierarchy->currentKey() + QLatin1Char(':') + lines->cmbKoefNormFact->cmbComboBox->currentText();
        return QString();
    }

    // The user types into the part; what it then shows.
    static QString typeInto(OrderDock &dock, const QString &part)
    {
        if (part.contains(QLatin1String(", "))) {
            for (const QString &each : part.split(QLatin1String(", ")))
                typeInto(dock, each);
            return partShown(dock, part);
        }
        PanelOrderHead *head = dock.head;
        PanelOrderLines *lines = dock.dock->lines;
        if (part == QLatin1String("head field")) {
            OrderDock::type(head->edFlat, QStringLiteral("17"));
        } else if (part == QLatin1String("drop-down")) {
            if (!RefBookTest::RefBook::pick(head->cmbService->cmbComboBox, QStringLiteral("Текущий ремонт")))
                return QStringLiteral("<not picked>");
        } else if (part == QLatin1String("house search")) {
            if (!SearchChoice::choose(head->pbContextSearchAddress, QStringLiteral("Мира")))
                return QStringLiteral("<not found>");
        } else if (part == QLatin1String("note")) {
            head->edComment->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->edComment, Qt::Key_End, Qt::ControlModifier);
            typeText(head->edComment, QStringLiteral(" ZZ"));
            QApplication::processEvents();
        } else if (part.startsWith(QLatin1String("job"))) {
            dock.dock->GoToLines();
            QApplication::processEvents();
            lines->cmbList->select(QStringLiteral("3"));
            QApplication::processEvents();
            if (part == QLatin1String("job figure")) {
                typeNumber(lines->edVolumeFact, QStringLiteral("4"));
            } else if (part == QLatin1String("job material")) {
                PanelZvOrderJobLines *materials = lines->jobLines;
                if (!RefBookTest::RefBook::pick(materials->cmbElementType, QStringLiteral("Материал"))
                    || !RefBookTest::RefBook::pick(materials->cmbElementKey, QStringLiteral("Рубероид")))
                    return QStringLiteral("<not picked>");
                typeNumber(materials->edConsumptionPlan, QStringLiteral("2.5"));
            } else if (!RefBookTest::RefBook::pick(lines->cmbKoefNormFact->cmbComboBox,
                                                   lines->cmbKoefNormFact->cmbComboBox->itemText(
                                                       lines->cmbKoefNormFact->cmbComboBox->findText(
                                                           QStringLiteral("с даты"), Qt::MatchContains)))) {
                return QStringLiteral("<not picked>");
            }
            // Back on the head, where the roads are taken.
            dock.dock->tabs->setCurrentIndex(0);
            QApplication::processEvents();
        }
        return partShown(dock, part);
    }

    // Takes the road; false when the window (or the program) is gone after it.
    static bool takeRoad(OrderDock &dock, const QString &road)
    {
        PanelOrderHead *head = dock.head;
        QApplication::setActiveWindow(dock.window.get());
        if (road == QLatin1String("click")) {
            clickListRow(dock, head->orderType() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("5"));
        } else if (road == QLatin1String("Down")) {
            head->tblReference->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->tblReference, Qt::Key_Down);
        } else if (road == QLatin1String("Esc")) {
            head->edEntrance->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->edEntrance, Qt::Key_Escape);
        } else if (road == QLatin1String("Alt+R") || road == QStringLiteral("Alt+К")) {
            head->edEntrance->QWidget::setFocus(Qt::OtherFocusReason);
            if (road == QLatin1String("Alt+R"))
                pressInFocus(Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
            else
                pressInFocus(0x41A, QStringLiteral("к"), Qt::AltModifier);
        } else if (road == QLatin1String("Фильтр")) {
            QTest::mouseClick(head->pbFilter, Qt::LeftButton);
        } else if (road == QStringLiteral("period ‹")) {
            QTest::mouseClick(head->pnlPeriod->pbPrev, Qt::LeftButton);
        } else if (road == QLatin1String("period unchanged")) {
            // The year left as it was: nothing moves.
            head->pnlPeriod->edYear->QWidget::setFocus(Qt::OtherFocusReason);
            QTest::keyClick(head->pnlPeriod->edYear, Qt::Key_Tab);
        } else if (road == QLatin1String("type")) {
            head->cmbOrderType->select(head->orderType() == QLatin1String("1") ? QStringLiteral("2")
                                                                                : QStringLiteral("1"));
        } else if (road == QStringLiteral("dock ✕")) {
            dock.dockWidget->close();
        } else if (road == QLatin1String("quit")) {
            return !dock.window->inputMayGo();
        }
        QApplication::processEvents();
        return dock.window->panelCodes.contains(QStringLiteral("3"));
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(OrderLinesTest::catalogueSql());
        // Orders 1 and 2 and requests 4 and 5 of today, order 3 of the month before.
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 1, QString(), QStringLiteral(", object_info"),
                                   QStringLiteral(", 'кв. 5'")));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 2));
        TESTDB_EXEC(insertOrderSql(3, today.addMonths(-1), QStringLiteral("3"), 3));
        TESTDB_EXEC(insertOrderSql(4, today, QStringLiteral("4"), 1, QStringLiteral("Иванов"),
                                   QStringLiteral(", object_info"), QStringLiteral(", '5'")));
        TESTDB_EXEC(insertOrderSql(5, today, QStringLiteral("5"), 2, QStringLiteral("Петрова")));
        TESTDB_EXEC(OrderLinesTest::storedJobSql());
        userOkCode.clear();
        setCurrentPeriod();
    }

    void cleanup() { TestDb::closeMain(); }

    void roads_data()
    {
        QTest::addColumn<QString>("type");   // "1" orders, "2" requests
        QTest::addColumn<QString>("part");   // where the user types: "" nothing, "new order" a new one untouched
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        const QStringList roads = {"click", "Down", "Esc", "Alt+R", "Alt+К", "Фильтр", "period ‹",
                                   "period unchanged", "type", "dock ✕", "quit"};
        for (const QString &road : roads) {
            for (const char *part : {"", "new order"})
                QTest::newRow(qPrintable(QStringLiteral("order, %1, %2").arg(part[0] ? part : "nothing", road)))
                    << "1" << QString::fromLatin1(part) << road << false;
            for (const char *part : {"head field", "drop-down", "house search", "note", "job figure", "job coefficient",
                                     "job material", "head field, job figure"})
                QTest::newRow(qPrintable(QStringLiteral("order, %1, %2, Нет").arg(part, road)))
                    << "1" << QString::fromLatin1(part) << road << false;
            QTest::newRow(qPrintable(QStringLiteral("order, head field, %1, Да").arg(road)))
                << "1" << "head field" << road << true;
            for (const char *part : {"job figure", "job material", "head field, job figure"})
                QTest::newRow(qPrintable(QStringLiteral("order, %1, %2, Да").arg(part, road)))
                    << "1" << QString::fromLatin1(part) << road << true;
            QTest::newRow(qPrintable(QStringLiteral("request, nothing, %1").arg(road))) << "2" << "" << road << false;
            for (const bool yes : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("request, note, %1, %2").arg(road, yes ? "Да" : "Нет")))
                    << "2" << "note" << road << yes;
        }
    }

    void roads()
    {
        QFETCH(QString, type);
        QFETCH(QString, part);
        QFETCH(QString, road);
        QFETCH(bool, yes);
        OrderDock dock;
        QVERIFY(dock.isOpen());
        PanelOrderHead *head = dock.head;
        if (type != head->orderType())
            head->cmbOrderType->select(type);
        const QString shown = part == QLatin1String("new order") ? QString() : type == "1" ? "1" : "4";
        if (!shown.isEmpty())
            clickListRow(dock, shown);
        QCOMPARE(head->cmbList->currentCode(), shown);
        const bool typed = !part.isEmpty() && part != QLatin1String("new order");
        const QString before = typed ? partShown(dock, part) : QString();
        const QString typedShows = typed ? typeInto(dock, part) : QString();
        QVERIFY2(!typed || typedShows != before, qPrintable(typedShows));
        const QString number = head->edOrderNumber->text();

        OrderLinesTest::DefaultButtons defaults;
        DialogAnswerer answerer({yes ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No});
        const bool open = takeRoad(dock, road);
        QTest::qWait(50);
        QApplication::processEvents();
        const QString asked = answerer.texts.join(QLatin1Char('|'));
        if (!typed) {
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(asked));
            QVERIFY(open || road == QStringLiteral("dock ✕") || road == QLatin1String("quit"));
            // Roads that choose nothing else leave the order chosen.
            if (road == QLatin1String("Alt+R") || road == QStringLiteral("Alt+К") || road == QStringLiteral("Фильтр")
                || road == QLatin1String("period unchanged")) {
                QCOMPARE(head->cmbList->currentCode(), shown);
                QCOMPARE(head->edOrderNumber->text(), number);
            }
            return;
        }
        // Roads that move nothing ask nothing; reading anew keeps a new line being typed.
        const bool rereading = road == QLatin1String("Alt+R") || road == QStringLiteral("Alt+К");
        if (road == QLatin1String("period unchanged") || road == QStringLiteral("Фильтр")
            || (rereading && part == QLatin1String("job material"))) {
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(asked));
            QVERIFY(open);
            QCOMPARE(head->cmbList->currentCode(), shown);
            QCOMPARE(partShown(dock, part), typedShows);
            return;
        }
        QVERIFY2(answerer.texts.size() == 1, qPrintable(asked));
        QVERIFY2(answerer.texts.first().contains(QStringLiteral("не сохранен")), qPrintable(asked));
        // Every road names the order shown, and its jobs where they hold the input (a question
        // that names the window goes on in small letters).
        const QString order = QStringLiteral("%1 №%2 от %3")
                                  .arg(type == QLatin1String("1") ? QStringLiteral("наряд-заказа")
                                                                  : QStringLiteral("заявки"),
                                       number, today.toString(QStringLiteral("dd.MM.yyyy")));
        const bool headTyped = !part.startsWith(QLatin1String("job"));
        const bool linesTyped = part.contains(QLatin1String("job"));
        const QString unsaved = !linesTyped ? QStringLiteral("изменения %1 не сохранены").arg(order)
                                : !headTyped
                                    ? QStringLiteral("изменения строк %1 на вкладке «Состав» не сохранены").arg(order)
                                    : QStringLiteral("изменения %1 и его строк на вкладке «Состав» не сохранены").arg(order);
        QVERIFY2(answerer.texts.first().contains(unsaved, Qt::CaseInsensitive), qPrintable(asked));
        QCOMPARE(defaults.shown.value(0), QMessageBox::No);
        if (!yes) {
            // Everything stays on the order shown, with the input.
            QVERIFY(open);
            QCOMPARE(head->cmbList->currentCode(), shown);
            QCOMPARE(head->edOrderNumber->text(), number);
            const int row = listedRow(dock, shown);
            QVERIFY(row >= 0);
            QCOMPARE(head->tblReference->currentIndex().row(), row);
            QCOMPARE(partShown(dock, part), typedShows);
            QCOMPARE(dock.dock->lines->orderKey, shown);
            return;
        }
        // «Да»: the input is gone, nothing was stored, and the next road asks nothing.
        QCOMPARE(OrderLinesTest::value(QStringLiteral("SELECT volume FROM ZV_Order_Lines WHERE line_key = 2")),
                 QStringLiteral("3"));
        QCOMPARE(value(QStringLiteral("SELECT comment FROM ZV_Orders WHERE order_key = %1").arg(shown)), QString());
        QCOMPARE(value(QStringLiteral("SELECT house_code FROM ZV_Orders WHERE order_key = %1").arg(shown)),
                 QStringLiteral("1"));
        if (!open)
            return;
        QVERIFY(partShown(dock, part) != typedShows || head->cmbList->currentCode() != shown);
        DialogAnswerer after({QMessageBox::No});
        QVERIFY(dock.window->inputMayGo());
        QCOMPARE(after.texts, QStringList());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderRoads)
#include "tst_db_orderroads.moc"
