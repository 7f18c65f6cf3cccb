// The date field with its calendar button and the stand-alone calendar window,
// used with the mouse and the keyboard as a user does (Esc on the calendar's month
// list included).
#include "dlgcalendar.h"
#include "dlgcalendarr.h"
#include "inputtesthelpers.h"
#include "popupkeys.h"
#include "panelcalendar.h"
#include "panelcalendarr.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// The tests work a date field and its calendar window the way a user does, and check the date in
// the field, the day selected in the calendar and the life of the window. openForm puts the field
// and a plain line edit on a form; openCalendar then clicks the field's button and finds the
// window that came up, and clickDay picks a cell in its table. The form, the field and its
// neighbour are shared members that openForm sets and cleanup releases. The stand-alone calendar
// test uses an owner widget of its own instead.
class TestDateEdit : public QObject
{
    Q_OBJECT

    KeyPolicyForm *form = nullptr;
    QDateLineEditWithCalendar *field = nullptr;
    QLineEdit *next = nullptr;

    // The field goes in before the plain line edit, so Tab in the date has a next stop to reach.
    void openForm()
    {
        form = new KeyPolicyForm;
        field = form->add(new QDateLineEditWithCalendar(nullptr));
        next = form->add(new QLineEdit);
        form->move(100, 100);
        form->finish();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    static DlgCalendar *openCalendar(QDateLineEditWithCalendar *field)
    {
        QTest::mouseClick(field->pbCalendar, Qt::LeftButton);
        // The click does not hand back the window, so it is looked for among the application's
        // top-level widgets. Hidden ones are passed over, since a closed calendar lives on until
        // the event loop deletes it. The result is null when nothing opened, and callers check for
        // that.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<DlgCalendar *>(widget))
                if (window->isVisible()) {
                    if (!QTest::qWaitForWindowActive(window))
                        qWarning("calendar not active");
                    return window;
                }
        return nullptr;
    }

    // Clicks a day of the month the calendar shows, as a user does with the mouse.
    static void clickDay(QCalendarWidget *calendar, const QDate &day)
    {
        // Only cells of the shown page exist in the table, so the page is turned to the wanted
        // month first.
        calendar->setCurrentPage(day.year(), day.month());
        auto *view = calendar->findChild<QTableView *>();
        QVERIFY(view);
        QAbstractItemModel *model = view->model();
        bool inMonth = false;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                bool isNumber = false;
                const int number = model->data(index).toInt(&isNumber);
                // Cells whose text is not a number, such as the names of the week days, cannot be
                // a day.
                if (!isNumber)
                    continue;
                // The table also shows the end of the month before and the start of the one after,
                // so a number such as 30 may stand there twice. The switch comes before the
                // comparison below, so that day 1 itself is found.
                if (number == 1)
                    inMonth = !inMonth;  // the first 1 opens the month, the second ends it
                if (inMonth && number == day.day()) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      view->visualRect(index).center());
                    // Leaves at once: the click may close the calendar, and its table should not
                    // be read after that.
                    return;
                }
            }
        }
        QFAIL("day not found in the calendar");
    }

private slots:
    void cleanup()
    {
        ModalAnswerer answerer;  // a date field left refusing its text asks again when the form closes
        delete form;
        form = nullptr;
        // Main windows that are still open are removed too, so that nothing left by one test is
        // found or gets the focus in the next.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QModMainWindow *>(widget))
                delete widget;
    }

    void calendarOpensOnTheFieldsDate_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("selected");
        QTest::newRow("empty field") << "" << QDate::currentDate();
        // The text is read as day, month, year: 05.07.2009 is 5 July, not 7 May.
        QTest::newRow("a date") << "05.07.2009" << QDate(2009, 7, 5);
    }

    void calendarOpensOnTheFieldsDate()
    {
        QFETCH(QString, shown);
        QFETCH(QDate, selected);
        openForm();
        field->setText(shown);

        DlgCalendar *window = openCalendar(field);
        QVERIFY(window);
        QCOMPARE(window->panel->calendar->selectedDate(), selected);
        QCOMPARE(window->windowTitle(), QStringLiteral("Выбор даты"));
        // Window-modal blocks the form that owns the calendar and leaves other windows usable.
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        // 200 x 200 at least, and the whole month with its arrows in it.
        QVERIFY2(window->width() >= 200 && window->height() >= 200, qPrintable(QStringLiteral("%1 x %2")
                                                                               .arg(window->width())
                                                                               .arg(window->height())));
        // Equal limits mean a fixed size: the user cannot shrink the window until the month is cut
        // off.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCalendarWidget *calendar = window->panel->calendar;
        QVERIFY(calendar->size().width() >= calendar->minimumSizeHint().width());
        QVERIFY(calendar->size().height() >= calendar->minimumSizeHint().height());
        // The calendar's corner is mapped into the window's coordinates first, because its own
        // geometry is relative to its direct parent.
        QVERIFY(window->rect().contains(QRect(calendar->mapTo(window, QPoint(0, 0)), calendar->size())));
        QCOMPARE(window->parentWidget(), form);
        // Just under the date field, one pixel below its bottom edge.
        QCOMPARE(window->pos(), field->mapToGlobal(field->edDate->geometry().bottomLeft() + QPoint(0, 2)));
    }

    void clickedDayGoesIntoTheField()
    {
        openForm();
        field->setText("05.07.2009");
        // A guarded pointer is needed because the window deletes itself after closing; a plain one
        // would dangle at the last check.
        QPointer<DlgCalendar> window = openCalendar(field);
        QVERIFY(window);

        clickDay(window->panel->calendar, QDate(2014, 3, 1));
        QCOMPARE(field->edDate->text(), QStringLiteral("01.03.2014"));
        // The window is hidden at once but deleted later from the event loop. Visibility is
        // therefore checked directly, and the deletion is waited for.
        QVERIFY(!window->isVisible());
        QTRY_VERIFY(window.isNull());  // deleted once closed
    }

    void escSelectsTodayAndKeepsTheWindowOpen()
    {
        openForm();
        field->setText("05.07.2009");
        DlgCalendar *window = openCalendar(field);
        QVERIFY(window);
        auto *view = window->panel->calendar->findChild<QTableView *>();
        // The key goes to the table inside the calendar, where the keyboard focus is when a user
        // moves between days.
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(window->panel->calendar->selectedDate(), QDate::currentDate());
        QVERIFY(window->isVisible());
        // Esc only moves the selection. The field is written when a day is clicked.
        QCOMPARE(field->edDate->text(), QStringLiteral("05.07.2009"));
    }

    // The calendar's list of months is a pop-up of its own: Esc closes it and leaves the
    // shown day and the window as they were; Esc on the calendar then selects today.
    void escOnTheMonthListClosesOnlyIt()
    {
        openForm();
        field->setText("05.07.2009");
        DlgCalendar *window = openCalendar(field);
        QVERIFY(window);
        QCalendarWidget *calendar = window->panel->calendar;
        // This is the object name that Qt's calendar widget gives its month button; the class has
        // no public way to reach it.
        auto *monthButton = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(monthButton && monthButton->menu());
        // popup() returns at once. A click on the button would run the menu in its own event loop,
        // and the test would stand still until the menu closed.
        monthButton->menu()->popup(monthButton->mapToGlobal(QPoint(0, monthButton->height())));
        QVERIFY(PopupKeys::waitForPopup());

        PopupKeys::press(Qt::Key_Escape);
        QTRY_VERIFY(!PopupKeys::popupOpen());
        QCOMPARE(calendar->selectedDate(), QDate(2009, 7, 5));
        QVERIFY(window->isVisible());

        // With the month list gone the same key reaches the calendar and selects today, which
        // shows that the first Esc was used up by the list.
        QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Escape);
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        QVERIFY(window->isVisible());
        QCOMPARE(field->edDate->text(), QStringLiteral("05.07.2009"));
    }

    void closingWithoutADayChangesNothing()
    {
        openForm();
        field->setText("05.07.2009");
        QPointer<DlgCalendar> window = openCalendar(field);
        QVERIFY(window);
        window->close();
        QTRY_VERIFY(window.isNull());
        QCOMPARE(field->edDate->text(), QStringLiteral("05.07.2009"));
    }

    void tabPassesTheButtonBy()
    {
        openForm();
        QCOMPARE(field->objectName(), QStringLiteral("QDateLineEditWithCalendar"));
        // The focus is put elsewhere first, so that giving it to the field is a real change and
        // shows that the field passes it on to its line edit.
        next->setFocus();
        field->setFocus();
        QVERIFY(field->edDate->hasFocus());
        // The short form is completed when the field is left: 1.2.13 becomes 01.02.2013.
        typeText(field->edDate, "1.2.13");
        QTest::keyClick(field->edDate, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(field->edDate->text(), QStringLiteral("01.02.2013"));
        // A button without a focus policy is no stop for Tab, and without autoDefault it is not
        // pressed by Enter in a dialog.
        QCOMPARE(field->pbCalendar->focusPolicy(), Qt::NoFocus);
        QVERIFY(!field->pbCalendar->autoDefault());
    }

    void typedDateIsStillCheckedOnLeaving()
    {
        openForm();
        // The message is modal and holds up the key press that raises it, so whatever answers it
        // must be in place before Return is sent.
        ModalAnswerer answerer;
        field->setFocus();
        typeText(field->edDate, "31.04.2014");
        QTest::keyClick(field->edDate, Qt::Key_Return);
        QTRY_COMPARE(answerer.texts, QStringList{"Даты 31.04.2014 не существует. Исправьте дату: день, месяц и год "
                                                 "в виде дд.мм.гггг."});
        // April has 30 days. The refused text stays as typed, so the user can correct it.
        QCOMPARE(field->edDate->text(), QStringLiteral("31.04.2014"));
    }

    void standaloneCalendarReportsTheDay()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        // The owner lives on the stack and is the window's parent. The window frees itself after a
        // choice; if the test ends earlier, the owner frees it.
        QPointer<DlgCalendarr> window = new DlgCalendarr(&owner);
        QSignalSpy picked(window->panel, SIGNAL(CalendarrClose(QDate)));
        window->setWindowTitle("Дата копии заявки");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->panel->calendar->selectedDate(), QDate::currentDate());
        // Centred over its owner, at the size its month needs (200 x 200 at least), and
        // left there.
        const QSize size = window->size();
        QVERIFY(size.width() >= 200 && size.height() >= 200);
        // Both centres are taken as QRect does, from the last pixel and rounded down. For a window
        // of 200 x 200, x is 100 + 299 - 99 = 300 and y is 100 + 199 - 99 = 200.
        QCOMPARE(window->pos(),
                 QPoint(100 + 599 / 2 - (size.width() - 1) / 2, 100 + 399 / 2 - (size.height() - 1) / 2));

        auto *view = window->panel->calendar->findChild<QTableView *>();
        // Another day is selected first; otherwise today would be selected already and Esc would
        // have nothing to show.
        window->panel->calendar->setSelectedDate(QDate(2020, 1, 15));
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(window->panel->calendar->selectedDate(), QDate::currentDate());
        QVERIFY(window->isVisible());

        clickDay(window->panel->calendar, QDate(2021, 12, 31));
        // One click has to give exactly one report, and it carries the clicked day, not the one
        // selected before.
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toDate(), QDate(2021, 12, 31));
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
