// The database-error dialog through its real widgets: the fixed warning, the details
// behind "Подробнее", "OK" and Esc that close it, its keyboard behaviour, and its size
// and place on the screen with a short and a long message.
#include "errdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Drives a QErrDialog through simulated clicks and keys, then reads its widgets directly to see
// what happened. For every test row init() builds a new parent and an active, still collapsed
// dialog, and cleanup() deletes the parent, so nothing one test opens or closes reaches the next.
// Functions ending in _data fill the columns that the test of the same name fetches. Most tests
// use the shared dialog member; the two about size and place also build a QErrDialog of their own
// to compare with it or to set up before it is shown.
class TestErrDialog : public QObject
{
    Q_OBJECT
private:
    // Owner of the dialog: deleting it deletes the dialog too, so both pointers have to be cleared
    // together.
    QWidget *parent = nullptr;
    QErrDialog *dialog = nullptr;
    // Has an empty line and quotes in it, so comparing it with toPlainText() also shows that line
    // breaks and punctuation come through unchanged.
    const QString detail = QStringLiteral("SELECT * FROM t_missing\n\nERROR: relation \"t_missing\" does not exist");

    // Whether the label has room for every line its text wraps into, the longest word
    // included.
    static bool wholeTextShown(const QErrDialog *shown)
    {
        // heightForWidth() gives the height the wrapped text needs at the present width. A word
        // that cannot be broken runs out sideways without adding height, which is why the minimum
        // width is checked as well.
        const QLabel *label = shown->lblMessage;
        return label->heightForWidth(label->width()) <= label->height()
               && label->minimumSizeHint().width() <= label->width();
    }

    bool showDialog()
    {
        dialog = new QErrDialog(parent, detail);
        dialog->show();
        // Keyboard focus exists only in the active window, so focusWidget() and the key tests
        // depend on this. The wait returns false when activation times out, and init() turns that
        // into a failure.
        QApplication::setActiveWindow(dialog);
        return QTest::qWaitForWindowActive(dialog);
    }

private slots:
    void init()
    {
        parent = new QWidget;
        // A failure here keeps the test function from running at all, so the tests may rely on a
        // visible, active dialog.
        QVERIFY(showDialog());
    }

    void cleanup()
    {
        delete parent;  // the dialog goes with it
        parent = nullptr;
        dialog = nullptr;
    }

    void startsCollapsedWithTheFixedWarning()
    {
        QCOMPARE(dialog->objectName(), QStringLiteral("QErrDialog"));
        QCOMPARE(dialog->parentWidget(), parent);
        // Nothing of its window is pressed under it.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // At least as large as it always was, the short warning on the lines it is written in.
        QVERIFY(dialog->width() >= 400 && dialog->height() >= 100);
        QVERIFY(dialog->lblMessage->wordWrap());
        // At QWIDGETSIZE_MAX only the line breaks written in the text split it, here into three
        // lines. Equal heights mean that the real width adds no further wrapping.
        QCOMPARE(dialog->lblMessage->heightForWidth(dialog->lblMessage->width()),
                 dialog->lblMessage->heightForWidth(QWIDGETSIZE_MAX));
        QVERIFY(wholeTextShown(dialog));
        QCOMPARE(dialog->windowTitle(), QString());
        QCOMPARE(dialog->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(dialog->lblMessage->text(),
                 QStringLiteral("ВНИМАНИЕ!\nПроизошла ошибка при попытке обращения к базе данных.\n"
                                "Пожалуйста, обратитесь в службу поддержки."));
        QVERIFY(dialog->lblMessage->isVisible());
        QCOMPARE(dialog->lblMessage->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        QCOMPARE(dialog->pbExpand->text(), QStringLiteral("Подробнее"));
        QCOMPARE(dialog->pbExpand->font().weight(), 75);
        // With autoDefault on, Return on this focused button would press it. The "Return on
        // «Подробнее»" row of escAndOkClose() needs it off, so that Return closes the dialog
        // instead.
        QVERIFY(!dialog->pbExpand->autoDefault());
        QCOMPARE(dialog->pbExpand->minimumSize(), QSize(250, 20));
        // "OK" has the focus from the start. The cast is there because QCOMPARE wants both sides
        // to be of the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->pbOk));
        QVERIFY(!dialog->teDetails->isVisible());
        QVERIFY(dialog->teDetails->isReadOnly());
        QCOMPARE(dialog->teDetails->objectName(), QStringLiteral("lblMessage"));
        QCOMPARE(dialog->detailText, detail);
        // The button stands in the right-hand column of the second row.
        int row, column, rowSpan, columnSpan;
        // Grid rows and columns count from 0, so {1, 1} is the second of each. The spans are
        // fetched only because the call requires them.
        dialog->gridLayout->getItemPosition(dialog->gridLayout->indexOf(dialog->pbExpand), &row, &column, &rowSpan,
                                            &columnSpan);
        QCOMPARE(QList<int>({row, column}), QList<int>({1, 1}));
        // "OK" beside it, on the right.
        QVERIFY(dialog->pbOk->isVisible());
        QCOMPARE(dialog->pbOk->text(), QStringLiteral("OK"));
        // Both points are mapped to the dialog, since x() alone is relative to each button's own
        // parent. The right-hand point is the first pixel past the details button, and the strict
        // comparison asks for a gap of at least one more.
        QVERIFY(dialog->pbOk->mapTo(dialog, QPoint(0, 0)).x()
                > dialog->pbExpand->mapTo(dialog, QPoint(dialog->pbExpand->width(), 0)).x());
        QCOMPARE(dialog->verticalLayout_2->spacing(), 3);
    }

    void clickShowsTheDetailsOnce()
    {
        // Taken before the click, because opening the details may make the dialog taller but not
        // wider.
        const int width = dialog->width();
        QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
        QVERIFY(dialog->teDetails->isVisible());
        QCOMPARE(dialog->teDetails->toPlainText(), detail);
        const QSize expanded = dialog->size();
        QCOMPARE(expanded.width(), width);
        QVERIFY(expanded.height() >= 300);

        // The second click must not fold the details away, add the text again or make the dialog
        // grow once more.
        QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
        QVERIFY(dialog->teDetails->isVisible());
        QCOMPARE(dialog->teDetails->toPlainText(), detail);
        QCOMPARE(dialog->size(), expanded);
        QVERIFY(wholeTextShown(dialog));
    }

    void spaceOnTheButtonShowsTheDetails()
    {
        // The focus starts on "OK", so it is moved first. Space presses a focused button even with
        // autoDefault off, unlike Return.
        dialog->pbExpand->setFocus();
        QTest::keyClick(dialog->pbExpand, Qt::Key_Space);
        QVERIFY(dialog->teDetails->isVisible());
        QCOMPARE(dialog->teDetails->toPlainText(), detail);
        QVERIFY(dialog->isVisible());
    }

    // Esc and Return, wherever the focus is, and "OK" close the dialog; it is not freed with
    // it.
    void escAndOkClose_data()
    {
        // The value selects a branch in escAndOkClose(). One that matches no comparison falls to
        // the last branch, Return on "OK", which is what "Enter on OK" uses; a new way of closing
        // therefore needs its own branch.
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc on «Подробнее»") << "Esc";
        QTest::newRow("Esc in the details") << "Esc in details";
        QTest::newRow("OK clicked") << "OK";
        QTest::newRow("Enter on OK") << "Enter on OK";
        QTest::newRow("Return on «Подробнее»") << "Return on details button";
        QTest::newRow("Enter of the keypad in the details") << "Enter in details";
    }

    void escAndOkClose()
    {
        QFETCH(QString, how);
        // A QPointer becomes null when its object is destroyed, so it can tell a dialog that was
        // hidden from one that was deleted without touching freed memory.
        QPointer<QErrDialog> guard(dialog);
        if (how == QLatin1String("Esc")) {
            QTest::keyClick(dialog->pbExpand, Qt::Key_Escape);
        } else if (how == QLatin1String("Esc in details")) {
            QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
            dialog->teDetails->setFocus();
            // The key is sent to the text box, not to the dialog, so this row passes only if Esc
            // still takes effect from inside the details.
            QTest::keyClick(dialog->teDetails, Qt::Key_Escape);
        } else if (how == QLatin1String("OK")) {
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        } else if (how == QLatin1String("Return on details button")) {
            dialog->pbExpand->setFocus();
            QTest::keyClick(dialog->pbExpand, Qt::Key_Return);
            // The dialog has to close without the button being pressed on the way, so the details
            // must have stayed hidden.
            QVERIFY(!dialog->teDetails->isVisible());
        } else if (how == QLatin1String("Enter in details")) {
            QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
            dialog->teDetails->setFocus();
            // Qt reports the keypad's Enter as Key_Enter with KeypadModifier, and the main one as
            // Key_Return, so the two need separate rows.
            QTest::keyClick(dialog->teDetails, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            dialog->pbOk->setFocus();
            QTest::keyClick(dialog->pbOk, Qt::Key_Return);
        }
        QApplication::processEvents();
        QVERIFY(guard);
        QVERIFY(!dialog->isVisible());
    }

    // The other keys of the windows' commands do nothing here.
    void commandKeysDoNothing_data()
    {
        // Key and modifiers travel through the table as plain int and are cast back to the Qt
        // types in commandKeysDoNothing().
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier);
        QTest::newRow("F11") << int(Qt::Key_F11) << int(Qt::NoModifier);
    }

    void commandKeysDoNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTest::keyClick(dialog->pbExpand, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->teDetails->isVisible());
    }

    void closingHidesTheDialog()
    {
        // close() would destroy a dialog that has Qt::WA_DeleteOnClose set; the guard shows that
        // this one outlives it.
        QPointer<QErrDialog> guard(dialog);
        dialog->close();
        QApplication::processEvents();
        QVERIFY(guard);
        QVERIFY(!dialog->isVisible());
    }

    void sitsInTheMiddleOfTheScreen()
    {
        // Never shown, without a parent and with no detail text: its size and place must already
        // be right after construction. The shown dialog has to match both, so neither its parent
        // nor its detail text may shift it.
        QErrDialog lone(nullptr, QString());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = lone.size();
        QCOMPARE(dialog->size(), size);
        // QRect::right() is left + width - 1, hence the -1 for the dialog too. On an area from 0
        // to 1919 a dialog 400 wide gives 1919 / 2 - 399 / 2 = 959 - 199 = 760.
        const int left = (area.left() + area.right()) / 2 - (size.width() - 1) / 2;
        const int top = (area.top() + area.bottom()) / 2 - (size.height() - 1) / 2;
        QCOMPARE(lone.pos(), QPoint(left, top));
        QCOMPARE(dialog->pos(), QPoint(left, top));
    }

    // A message longer than the screen is wide (a damaged file's path and its backups'
    // folder), put in before the dialog is shown or while it is on the screen: it wraps, so
    // that the dialog with its frame stays within the screen, in its middle, and every line
    // of the message is shown; opening the details keeps it there.
    void longMessageWrapsWithinTheScreen_data()
    {
        QTest::addColumn<bool>("whileShown");
        QTest::newRow("before it is shown") << false;
        QTest::newRow("while it is shown") << true;
    }

    void longMessageWrapsWithinTheScreen()
    {
        const QString path = QStringLiteral("/home/dispatcher/Документы/Управляющая компания/база данных/velmora.db");
        const QString message = QStringLiteral("Файл базы данных «%1» повреждён (обрезан или испорчен): программа не может "
                                               "с ним работать. Восстановите базу из резервной копии: когда программа "
                                               "закрыта у всех пользователей, скопируйте на место этого файла последнюю "
                                               "копию «velmora_<дата>_….backup» из папки резервных копий «%2».")
                                    .arg(path, QStringLiteral("/home/dispatcher/Документы/Резервные копии базы"));
        QFETCH(bool, whileShown);
        QErrDialog *shown = dialog;
        // Also a child of parent, but destroyed at the end of this test, before cleanup() deletes
        // the parent. A destroyed child leaves its parent's list, so it is not deleted twice.
        std::unique_ptr<QErrDialog> fresh;
        if (whileShown) {
            // The dialog is already on the screen here, so setMessage() itself has to lead to a
            // new size and a new place.
            dialog->setMessage(message);
        } else {
            fresh.reset(new QErrDialog(parent, detail));
            fresh->setMessage(message);
            fresh->show();
            QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
            shown = fresh.get();
        }
        // Lets pending layout and move events finish, so that the geometry read below is the final
        // one.
        QApplication::processEvents();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Guards the test itself: if the message fitted on one line of this screen, the wrapping
        // checks would prove nothing.
        QVERIFY2(shown->lblMessage->fontMetrics().horizontalAdvance(message) > area.width(),
                 "the message is to be wider than the screen on one line");
        QCOMPARE(shown->lblMessage->text(), message);
        QVERIFY2(area.contains(shown->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(shown->x())
                                                                     .arg(shown->y())
                                                                     .arg(shown->width())
                                                                     .arg(shown->height())));
        // At least 40 pixels of the screen's width stay free: on an area 1280 wide the dialog may
        // take up to 1240.
        QVERIFY(shown->width() <= area.width() - 40);
        QVERIFY(wholeTextShown(shown));
        const int left = (area.left() + area.right()) / 2 - (shown->width() - 1) / 2;
        // Same centring arithmetic as in sitsInTheMiddleOfTheScreen(). Only the horizontal place
        // is exact here; vertically the frame just has to stay inside the area.
        QCOMPARE(shown->x(), left);

        QTest::mouseClick(shown->pbExpand, Qt::LeftButton);
        QVERIFY(area.contains(shown->frameGeometry()));
        QVERIFY(wholeTextShown(shown));
        // A height held within the screen could push widgets past the dialog's edge, so each one
        // is mapped to dialog coordinates and must lie wholly inside.
        for (const QWidget *part : {static_cast<QWidget *>(shown->pbExpand), static_cast<QWidget *>(shown->pbOk),
                                    static_cast<QWidget *>(shown->teDetails)})
            QVERIFY(shown->rect().contains(QRect(part->mapTo(shown, QPoint(0, 0)), part->size())));
    }
};

QTEST_MAIN(TestErrDialog)
#include "tst_errdialog.moc"
