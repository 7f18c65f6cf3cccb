// Text, date and number fields driven from the keyboard as a user would:
// typing, leaving with Tab or Enter, and the texts, signals and messages that follow.
#include "decimalfields.h"
#include "decimaltext.h"
#include "inputtesthelpers.h"
#include "linetextbeginnings.h"
#include "qdatelineedit.h"
#include "qdoubleedit.h"
#include "qsellineedit.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QLocale>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

class TestLineEdits : public QObject
{
    Q_OBJECT

    KeyPolicyForm *form = nullptr;
    QLineEdit *next = nullptr;

    template <class W> W *openForm(W *field)
    {
        form = new KeyPolicyForm;
        form->add(field);
        next = form->add(new QLineEdit);
        form->finish();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("form not active");
        return field;
    }

    // After a message box the window manager activates the form again; the field
    // that took the focus back is the one that gets it.
    bool focusCameBack(QWidget *field)
    {
        if (QApplication::activeModalWidget())
            return false;
        if (form->focusWidget() != field)
            return false;
        form->activateWindow();
        return field->hasFocus();
    }

    // Where the mouse points to put the cursor of `edit` at `position`, as the edit shows
    // its text now: the first x at which the edit takes a point for that position.
    static int xAt(QLineEdit *edit, int position)
    {
        edit->repaint();
        for (int x = 0; x < edit->width(); ++x) {
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == position)
                return x;
        }
        return -1;
    }

    // Puts the focus into the field with the mouse, as a user does.
    static void enter(QWidget *field)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
    }

    // Opens the field's own context menu (the one a user opens to paste) and closes it.
    static void openAndCloseContextMenu(QLineEdit *field)
    {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                                field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &event);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // A desktop keeps the form active under a menu; the offscreen platform hands
        // the activation to the menu, and would take it from the form when the menu closes.
        field->window()->windowHandle()->requestActivate();
        QApplication::processEvents();
        QApplication::activePopupWidget()->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().decimalPoint(), QChar(','));
        showLineTextBeginnings(*qApp);
    }

    void cleanup()
    {
        QLocale::setDefault(programLocale());
        ModalAnswerer answerer;  // a field left refusing its text asks again when the form closes
        delete form;
        form = nullptr;
    }

    // --- QSelLineEdit -------------------------------------------------------

    void tidiesOnlyAChangedText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("capital") << 1 << "петров" << "Петров";
        QTest::newRow("simplified") << 2 << "  петров   иван " << "петров иван";
        QTest::newRow("both") << 3 << "петров" << "Петров";
        // The capital goes to the first character before the blanks are removed.
        QTest::newRow("both, leading blank") << 3 << " петров  иван" << "петров иван";
        QTest::newRow("none") << 0 << " петров  иван" << " петров  иван";
        QTest::newRow("placeholders kept") << 3 << "100% \"%1\" o'neil" << "100% \"%1\" o'neil";
    }

    void tidiesOnlyAChangedText()
    {
        QFETCH(int, flags);
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        auto *edit = openForm(new QSelLineEdit(nullptr, flags));
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        enter(edit);
        typeText(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);

        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), shown);
        QCOMPARE(finished.count(), 1);
        // Entering and leaving again without a change is no edit.
        enter(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(finished.count(), 1);
    }

    void unchangedTextIsNeitherTidiedNorSignalled()
    {
        auto *edit = openForm(new QSelLineEdit(nullptr, 3));
        edit->setText("  петров ");  // set by the program: counts as unchanged
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        enter(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("  петров "));
        QCOMPARE(finished.count(), 0);

        // A text the program sets while the field has no focus is taken at the next focus-in.
        edit->QLineEdit::setText("иванов");
        enter(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(finished.count(), 0);

        // Typing something and restoring it is no change either.
        enter(edit);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(finished.count(), 0);
    }

    void clearForgetsTheSavedText()
    {
        auto *edit = openForm(new QSelLineEdit);
        edit->setText("Абв");
        edit->clear();
        QCOMPARE(edit->savedText(), QString());
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        enter(edit);
        typeText(edit, "Абв");
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(finished.count(), 1);
    }

    // The field's context menu takes the focus for a moment: that is no leaving of the
    // field, and what was typed before it is still announced when the field is left.
    void contextMenuIsNoLeaving()
    {
        ModalAnswerer answerer;
        auto *text = new QSelLineEdit(nullptr, 1);
        auto *date = new QDateLineEdit(nullptr);
        auto *number = new QDoubleEdit(15, 2, nullptr);
        openForm(text);
        form->add(date);
        form->add(number);
        QSignalSpy textFinished(text, SIGNAL(textEditingFinished()));
        QSignalSpy dateFinished(date, SIGNAL(textEditingFinished()));

        enter(text);
        typeText(text, "петров");
        openAndCloseContextMenu(text);
        QCOMPARE(textFinished.count(), 0);
        QCOMPARE(text->text(), QStringLiteral("петров"));
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(textFinished.count(), 1);
        QCOMPARE(text->text(), QStringLiteral("Петров"));

        // A date half typed stays as it is, without a message.
        enter(date);
        typeText(date, "1.2");
        openAndCloseContextMenu(date);
        QCOMPARE(date->text(), QStringLiteral("1.2"));
        QVERIFY(answerer.texts.isEmpty());
        typeText(date, ".13");
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->text(), QStringLiteral("01.02.2013"));
        QCOMPARE(dateFinished.count(), 1);

        // So does a number just begun.
        enter(number);
        typeText(number, "-");
        openAndCloseContextMenu(number);
        QCOMPARE(number->text(), QStringLiteral("-"));
        typeText(number, "12,5");
        QTest::keyClick(number, Qt::Key_Tab);
        QCOMPARE(number->text(), QStringLiteral("-12,50"));
        QVERIFY(answerer.texts.isEmpty());
    }

    void mousePressSelectsTheWholeText()
    {
        auto *edit = openForm(new QSelLineEdit);
        edit->setText("дом 12, кв. 5");
        enter(edit);
        edit->deselect();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
        QCOMPARE(edit->selectedText(), edit->text());

        next->setFocus();
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), edit->text());
    }

    void mouseWorksWhereItPointsInALongerText_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double click on a word") << true;
        QTest::newRow("selection dragged over a word") << false;
    }

    // A field that selects its whole text on a click ("Оставил заявку", the names of the
    // books) with a text longer than it, shown from its beginning: a double click on a
    // word selects that word, and a selection dragged over a word selects that word, as
    // the user sees the field after the first click (the field painted in between).
    void mouseWorksWhereItPointsInALongerText()
    {
        QFETCH(bool, doubleClick);
        auto *edit = openForm(new QSelLineEdit);
        const QString shown = QStringLiteral("Иванова Мария Андреевна");
        const QString text = shown + QStringLiteral(", ул. Садовая д. 8а, кв. 12, тел. 8-912-345-67-06");
        const QString word = QStringLiteral("Мария");
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(shown) + 30);
        next->setFocus();
        edit->setText(text);
        QApplication::processEvents();
        QVERIFY(!edit->hasFocus());
        const int start = text.indexOf(word);
        const QPoint atStart(xAt(edit, start), edit->height() / 2);
        const QPoint atEnd(xAt(edit, start + word.size()), edit->height() / 2);
        QVERIFY(atStart.x() > 0 && atEnd.x() > atStart.x());

        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, atStart);
        if (doubleClick) {
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atStart);
            QVERIFY(edit->hasFocus());
            QCOMPARE(edit->selectedText(), text);  // the click selects the whole text
            edit->repaint();
            QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, (atStart + atEnd) / 2);
        } else {
            edit->repaint();
            QMouseEvent move(QEvent::MouseMove, atEnd, edit->mapToGlobal(atEnd), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(edit, &move);
            QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, atEnd);
        }
        QCOMPARE(edit->selectedText(), word);
        QCOMPARE(edit->text(), text);
    }

    void leavingShowsTheStartOfALongText()
    {
        auto *edit = openForm(new QSelLineEdit);
        enter(edit);
        typeText(edit, QString(200, QChar(0x0436)));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->cursorPosition(), 0);
        QVERIFY(!edit->hasSelectedText());
    }

    // --- QDateLineEdit ------------------------------------------------------

    void parsesFreeFormDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("short") << "1.2.13" << "01.02.2013";
        QTest::newRow("slashes") << "01/02/2013" << "01.02.2013";
        QTest::newRow("dashes, one-digit year") << "5-7-9" << "05.07.2009";
        QTest::newRow("commas, two-digit year") << "31,12,99" << "31.12.2099";
        QTest::newRow("colons") << "1:2:2013" << "01.02.2013";
        QTest::newRow("mixed separators") << "1/2.2013" << "01.02.2013";
        QTest::newRow("empty year part") << "1.2." << "01.02.2000";
        QTest::newRow("leap day") << "29.02.2012" << "29.02.2012";
        QTest::newRow("no such day") << "30.02.2013" << "";
        QTest::newRow("two parts") << "1.2" << "";
        QTest::newRow("four parts") << "1.2.3.4" << "";
        QTest::newRow("three-character year") << "01.02.201" << "";
        QTest::newRow("blanks are no separators") << "1 2 2013" << "";
        QTest::newRow("letters") << "1.фев.2013" << "";
        QTest::newRow("placeholder in a part") << "%2.1.13" << "";
        QTest::newRow("empty") << "" << "";
    }

    void parsesFreeFormDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        QDateLineEdit edit;
        edit.setText(typed);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.dbText(false), shown);
    }

    void leavingNormalisesTheDate_data()
    {
        QTest::addColumn<int>("leaveKey");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void leavingNormalisesTheDate()
    {
        QFETCH(int, leaveKey);
        auto *edit = openForm(new QDateLineEdit(nullptr));
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;

        enter(edit);
        typeText(edit, "1.2.13");
        QTest::keyClick(edit, Qt::Key(leaveKey));

        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("01.02.2013"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(answerer.texts.isEmpty());

        // Retyped to the same date in another form: the text is the same again, no edit.
        enter(edit);
        typeText(edit, "1/2/2013");
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), QStringLiteral("01.02.2013"));
        QCOMPARE(finished.count(), 1);
    }

    void unreadableDateIsRefusedAndKeepsTheFocus_data()
    {
        QTest::addColumn<bool>("activatedAtOnce");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString noSuchDate = QStringLiteral("Даты %1 не существует. Исправьте дату: день, месяц и год в виде "
                                                  "дд.мм.гггг.");
        const QString noDate = QStringLiteral("«%1» — не дата. Введите дату в виде дд.мм.гггг.");
        QTest::newRow("no 31 February, window activated later") << false << "31.02.2026" << noSuchDate.arg("31.02.2026");
        QTest::newRow("no 31 February, window activated at once") << true << "31.02.2026" << noSuchDate.arg("31.02.2026");
        QTest::newRow("day 32, short form") << false << "32.1.13" << noSuchDate.arg("32.1.13");
        QTest::newRow("month 13") << false << "1/13/2026" << noSuchDate.arg("1/13/2026");
        QTest::newRow("not a leap year") << false << "29.02.2013" << noSuchDate.arg("29.02.2013");
        QTest::newRow("letters") << false << "O'Neil 100%" << noDate.arg("O'Neil 100%");
        QTest::newRow("two parts") << false << "1.2" << noDate.arg("1.2");
        QTest::newRow("three-digit year") << false << "01.02.201" << noDate.arg("01.02.201");
        QTest::newRow("a time") << false << "09:00" << noDate.arg("09:00");
    }

    // A date that does not exist, or a text that is no date, is told for what it is; the
    // text stays in the field for a correction, the field keeps the focus and announces no
    // edit until the user corrects it.
    void unreadableDateIsRefusedAndKeepsTheFocus()
    {
        QFETCH(bool, activatedAtOnce);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto *edit = new QDateLineEdit(nullptr);
        edit->setText("05.07.2009");
        openForm(edit);
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;
        if (activatedAtOnce)
            answerer.afterMessage = [this] { QApplication::setActiveWindow(form); };

        enter(edit);
        typeText(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);

        QTRY_COMPARE(answerer.texts, QStringList{message});
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), typed);
        QVERIFY(!edit->holdsDate());
        QCOMPARE(finished.count(), 0);

        // Corrected, the field is left; the date changed since the user entered it.
        edit->selectAll();
        typeText(edit, "1.2.13");
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("01.02.2013"));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(finished.count(), 1);
    }

    // Back at the date the field had, after a refusal: no edit is announced.
    void dateRestoredAfterARefusalIsNoEdit()
    {
        auto *edit = new QDateLineEdit(nullptr);
        edit->setText("05.07.2009");
        openForm(edit);
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;
        enter(edit);
        typeText(edit, "31.02.2026");
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_COMPARE(answerer.texts.size(), 1);
        QTRY_VERIFY(focusCameBack(edit));
        edit->selectAll();
        typeText(edit, "5.7.9");
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("05.07.2009"));
        QCOMPARE(finished.count(), 0);
    }

    void unreadableDateInAnEmptyFieldSignalsNothing()
    {
        auto *edit = openForm(new QDateLineEdit(nullptr));
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;

        enter(edit);
        typeText(edit, "O'Neil 100%");
        QTest::keyClick(edit, Qt::Key_Return);

        QTRY_COMPARE(answerer.texts.size(), 1);
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), QStringLiteral("O'Neil 100%"));
        QCOMPARE(finished.count(), 0);

        // Emptied by the user, the field may be left.
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(answerer.texts.size(), 1);
    }

    void dateEditIsRightAligned()
    {
        QDateLineEdit edit;
        QCOMPARE(edit.alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // At least 70 pixels, and a whole date in the field's own font.
        QVERIFY(edit.minimumWidth() >= 70);
        QVERIFY(edit.minimumWidth() >= edit.fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 4);
        QFont large = edit.font();
        large.setPointSize(large.pointSize() * 3);
        edit.setFont(large);
        QVERIFY(edit.minimumWidth() >= QFontMetrics(large).horizontalAdvance(QStringLiteral("00.00.0000")) + 4);
    }

    // --- QDoubleEdit --------------------------------------------------------

    void showsExactlyTheSetDecimals_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sql");

        QTest::newRow("full stop") << 15 << 2 << "12.5" << "12,50" << "12.50";
        QTest::newRow("comma") << 15 << 2 << "12,5" << "12,50" << "12.50";
        QTest::newRow("integer") << 15 << 2 << "1234" << "1234,00" << "1234.00";
        QTest::newRow("empty") << 15 << 2 << "" << "" << "";
        QTest::newRow("negative") << 10 << 4 << "-0.125" << "-0,1250" << "-0.1250";
        QTest::newRow("rounded") << 12 << 2 << "2.345678" << "2,35" << "2.35";
        QTest::newRow("no decimals") << 5 << 0 << "17" << "17" << "17";
        QTest::newRow("unreadable") << 15 << 2 << "abc" << "0,00" << "0.00";
        QTest::newRow("large") << 17 << 2 << "123456789012.34" << "123456789012,34" << "123456789012.34";
        QTest::newRow("over the limit") << 5 << 2 << "123456" << "123456,00" << "123456.00";
        // The digits are kept as digits: no binary double in between, rounding half away
        // from zero.
        QTest::newRow("largest of 17, 2") << 17 << 2 << "999999999999999.99" << "999999999999999,99"
                                          << "999999999999999.99";
        QTest::newRow("largest negative of 17, 7") << 17 << 7 << "-9999999999.9999999" << "-9999999999,9999999"
                                                   << "-9999999999.9999999";
        QTest::newRow("17 digits, 4 decimals") << 17 << 4 << "1234567890123.4567" << "1234567890123,4567"
                                               << "1234567890123.4567";
        QTest::newRow("half at the third decimal") << 15 << 2 << "2.0050" << "2,01" << "2.01";
        QTest::newRow("123.455") << 15 << 2 << "123.455" << "123,46" << "123.46";
        QTest::newRow("2.675") << 15 << 2 << "2.675" << "2,68" << "2.68";
        QTest::newRow("negative half") << 15 << 2 << "-2.675" << "-2,68" << "-2.68";
        QTest::newRow("exponent of a stored real") << 10 << 6 << "5.0e-05" << "0,000050" << "0.000050";
        QTest::newRow("grouped thousands") << 15 << 2 << QString::fromUtf8("1\u00a0234 567,5") << "1234567,50"
                                           << "1234567.50";
    }

    void showsExactlyTheSetDecimals()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QFETCH(QString, sql);

        QDoubleEdit edit(digits, decimals);
        edit.setText(given);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.savedText(), shown);
        QCOMPARE(edit.dbText(), sql);
    }

    void dbTextOfATypedNumber()
    {
        QDoubleEdit edit(15, 2);
        edit.QLineEdit::setText("12,5");
        QCOMPARE(edit.dbText(), QStringLiteral("12.50"));
        QDoubleEdit wide(17, 2);
        wide.QLineEdit::setText("-999999999999999,985");
        QCOMPARE(wide.dbText(), QStringLiteral("-999999999999999.99"));
    }

    void precisionGivesTheRange_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("storedDigits");
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("shownLargest");
        QTest::addColumn<QString>("inRange");
        QTest::addColumn<QString>("outOfRange");

        // The range reads in the Russian form: a decimal comma, the thousands grouped.
        QTest::newRow("5, 2") << 5 << 2 << 5 << "999.99" << "999,99" << "-999,99" << "1000";
        QTest::newRow("digits below decimals") << 2 << 4 << 5 << "9.9999" << "9,9999" << "9,9999" << "-10";
        QTest::newRow("15, 2") << 15 << 2 << 15 << "9999999999999.99" << "9 999 999 999 999,99"
                               << "9999999999999,99" << "10000000000000";
        QTest::newRow("10, 4") << 10 << 4 << 10 << "999999.9999" << "999 999,9999" << "-999999,9999" << "1000000";
        QTest::newRow("only decimals") << 2 << 2 << 2 << "0.99" << "0,99" << "0,99" << "1";
        QTest::newRow("no decimals") << 5 << 0 << 5 << "99999" << "99 999" << "-99999" << "100000";
        // Wide fields, whose largest magnitude has more digits than a double keeps.
        QTest::newRow("17, 2") << 17 << 2 << 17 << "999999999999999.99" << "999 999 999 999 999,99"
                               << "-123456789012,34" << "1000000000000000";
        QTest::newRow("17, 7") << 17 << 7 << 17 << "9999999999.9999999" << "9 999 999 999,9999999"
                               << "1234,5678901" << "10000000000";
    }

    void precisionGivesTheRange()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(int, storedDigits);
        QFETCH(QString, largest);
        QFETCH(QString, shownLargest);
        QFETCH(QString, inRange);
        QFETCH(QString, outOfRange);

        auto *edit = openForm(new QDoubleEdit(digits, decimals, nullptr));
        QCOMPARE(edit->digits(), storedDigits);
        QCOMPARE(edit->largestMagnitudeText(), largest);
        QCOMPARE(edit->rangeMessage(), QStringLiteral("Введите число в диапазоне от -%1 до %1").arg(shownLargest));

        ModalAnswerer answerer;
        enter(edit);
        typeText(edit, inRange);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->dbText(), QString(inRange).replace(',', '.'));

        enter(edit);
        edit->QLineEdit::setText(outOfRange);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_COMPARE(answerer.texts.size(), 1);
        QCOMPARE(answerer.texts.first(), QStringLiteral("«%1» не помещается в поле. %2").arg(outOfRange, edit->rangeMessage()));
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), outOfRange);  // kept as it stands

        edit->clear();
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(answerer.texts.size(), 1);
    }

    // A key that makes the text no number is refused; a figure the field cannot hold
    // stays as typed, with a note beside the field at once, and leaving the field is
    // refused by a message naming the typed figure and the range until it is corrected.
    void typedFigureIsKeptAsTypedAndRefusedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a third decimal")
            << "12,345" << "«12,345»: знаков после запятой не больше 2. Введите число в диапазоне от -999,99 до 999,99";
        QTest::newRow("beyond 999,99")
            << "-12345" << "«-12345» не помещается в поле. Введите число в диапазоне от -999,99 до 999,99";
    }

    void typedFigureIsKeptAsTypedAndRefusedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto *edit = openForm(new QDoubleEdit(5, 2, nullptr));
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;
        enter(edit);
        typeText(edit, "9a");
        QCOMPARE(edit->text(), QStringLiteral("9"));  // the letter is refused
        edit->clear();
        typeText(edit, typed);
        QCOMPARE(edit->text(), typed);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), message);

        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_COMPARE(answerer.texts, QStringList{message});
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), typed);
        QCOMPARE(finished.count(), 0);

        edit->selectAll();
        typeText(edit, "-123,4");
        QVERIFY(!QToolTip::isVisible());  // the note went with the figure it was about
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("-123,40"));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(finished.count(), 1);
    }

    // The largest figure of every kind of number field the forms make, typed key by key
    // with its sign and decimal separator (and grouped), is taken whole: the sign, the
    // separator and the blanks take none of the room of its digits, whatever character
    // limit the form gives the field. One more integer digit is kept as typed and refused
    // on leaving, naming the figure and the range.
    void largestFigureOfEveryFieldKindIsTakenWhole_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("limit");  // 0: as the decimal fields make it
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");  // empty: refused on leaving

        struct Kind
        {
            const char *name;
            int digits, decimals, limit;
        };
        const QList<Kind> kinds = {
            {"volume, tariff, index 10,4 of 10", 10, 4, 10},  {"percent, sum 10,2 of 10", 10, 2, 10},
            {"coefficient 10,6 of 10", 10, 6, 10},            {"area, money 15,2 of 15", 15, 2, 15},
            {"tax 15,2 of 10", 15, 2, 10},                    {"norm 15,7 of 10", 15, 7, 10},
            {"total 17,2 of 15", 17, 2, 15},                  {"plan job 17,7 of 17", 17, 7, 17},
            {"order time 12,6", 12, 6, 0},                    {"order sums 17,4", 17, 4, 0},
        };
        for (const Kind &kind : kinds) {
            const QString integral(kind.digits - kind.decimals, QLatin1Char('9'));
            const QString fraction(kind.decimals, QLatin1Char('9'));
            const QString largest = integral + '.' + fraction;
            QString grouped;
            for (int i = 0; i < integral.size(); ++i)
                grouped += ((i > 0 && (integral.size() - i) % 3 == 0) ? QStringLiteral(" ") : QString()) + integral.at(i);
            QTest::addRow("%s: largest", kind.name) << kind.digits << kind.decimals << kind.limit << largest << largest;
            QTest::addRow("%s: least, grouped", kind.name)
                << kind.digits << kind.decimals << kind.limit << "-" + grouped + ',' + fraction << "-" + largest;
            QTest::addRow("%s: one digit more", kind.name)
                << kind.digits << kind.decimals << kind.limit << "1" + integral + ',' + fraction << "";
        }
    }

    void largestFigureOfEveryFieldKindIsTakenWhole()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(int, limit);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QDoubleEdit *edit = limit > 0 ? new QDoubleEdit(digits, decimals, nullptr)
                                      : DecimalFields::makeField(nullptr, QStringLiteral("edFigure"), digits, decimals);
        if (limit > 0)
            edit->setMaxLength(limit);
        openForm(edit);
        ModalAnswerer answerer;
        enter(edit);
        typeText(edit, typed);
        QCOMPARE(edit->text(), typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        if (!sql.isEmpty()) {
            QVERIFY(next->hasFocus());
            QVERIFY(answerer.texts.isEmpty());
            QCOMPARE(edit->dbText(), sql);
            QCOMPARE(edit->text(), QString(sql).replace('.', ','));
            return;
        }
        QTRY_COMPARE(answerer.texts.size(), 1);
        QCOMPARE(answerer.texts.first(), QStringLiteral("«%1» не помещается в поле. %2").arg(typed, edit->rangeMessage()));
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), typed);
        edit->clear();
    }

    void typedNumberIsRewrittenOnLeaving()
    {
        auto *edit = openForm(new QDoubleEdit(15, 2, nullptr));
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;

        enter(edit);
        typeText(edit, "12,5");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("12,50"));
        QCOMPARE(edit->dbText(), QStringLiteral("12.50"));
        QCOMPARE(finished.count(), 1);

        // Rewriting alone is no change: 12,50 retyped as 12,5 stays the same number text.
        enter(edit);
        edit->selectAll();
        typeText(edit, "12,5");
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), QStringLiteral("12,50"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(answerer.texts.isEmpty());
    }

    void aLoneMinusBecomesZero()
    {
        auto *edit = openForm(new QDoubleEdit(15, 2, nullptr));
        ModalAnswerer answerer;
        enter(edit);
        typeText(edit, "-");
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("0,00"));
        QVERIFY(answerer.texts.isEmpty());
    }

    void numberOutOfRangeKeepsTheFocus()
    {
        auto *edit = openForm(new QDoubleEdit(5, 2, nullptr));
        edit->setText("123456");
        QCOMPARE(edit->text(), QStringLiteral("123456,00"));
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;

        enter(edit);
        QTest::keyClick(edit, Qt::Key_Tab);

        QTRY_COMPARE(answerer.texts,
                     QStringList{"«123456,00» не помещается в поле. Введите число в диапазоне от -999,99 до 999,99"});
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), QStringLiteral("123456,00"));
        QCOMPARE(finished.count(), 0);

        // Corrected by the user, the field can be left.
        edit->selectAll();
        typeText(edit, "12");
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("12,00"));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(finished.count(), 1);
    }

    // The decimal point typed is never lost, whatever the locale: a comma and a full stop
    // are both the point, blanks group the thousands; a text that is no number is refused
    // (keys and leaving) with a message and kept as the user wrote it.
    void typedSeparatorsAreKept_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");  // empty: refused

        for (const char *locale : {"C", "ru_RU"}) {
            const QString name = QString::fromLatin1(locale);
            QTest::addRow("%s comma", locale) << name << "0,8" << "0.8000";
            QTest::addRow("%s full stop", locale) << name << "0.8" << "0.8000";
            QTest::addRow("%s grouped", locale) << name << "1 234,5" << "1234.5000";
            QTest::addRow("%s negative, grouped, four decimals", locale) << name << "-12 345.6789" << "-12345.6789";
            QTest::addRow("%s no number", locale) << name << "abc" << "";
        }
    }

    void typedSeparatorsAreKept()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QLocale::setDefault(QLocale(locale));
        auto *edit = openForm(new QDoubleEdit(10, 4, nullptr));
        ModalAnswerer answerer;

        enter(edit);
        typeText(edit, typed);
        if (!sql.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Tab);
            QVERIFY(next->hasFocus());
            QCOMPARE(edit->dbText(), sql);
            QCOMPARE(edit->text(), QString(sql).replace('.', QLocale(locale).decimalPoint()));
            QVERIFY(answerer.texts.isEmpty());
            return;
        }
        // Typed key by key, a text that is no number never gets in; the field says why.
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), edit->notANumberMessage(typed.right(1)));
        QCOMPARE(edit->text(), QString());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());

        // The same text put in whole (as the program may) is refused on leaving and
        // left as it stands.
        enter(edit);
        edit->QLineEdit::setText(typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_COMPARE(answerer.texts, QStringList{edit->notANumberMessage(typed)});
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QTRY_VERIFY(focusCameBack(edit));
        QCOMPARE(edit->text(), typed);
    }

    // A number pasted into a field is read whole, its sign, decimal separator and the
    // blanks between its thousands not counted against the field's character limit; a text
    // that is no number is refused whole with a message beside the field, a figure the
    // field cannot hold stays as pasted and is refused on leaving; the field never keeps a
    // cut number. The limit is given as the forms give it: to the number field, to its line
    // edit, or by the decimal fields' own rule (the field's digits).
    void pasteIsReadWholeOrRefused_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("sql");      // what the field gives afterwards
        QTest::addColumn<QString>("refusal");  // "" when the paste is taken

        const QString nbsp(QChar(0x00A0));
        const QString narrow(QChar(0x202F));
        struct Paste
        {
            const char *name;
            QString made;
            int digits, decimals, limit;
            QString pasted, sql, refusal;
        };
        const QList<Paste> pastes = {
            {"tax: blanks", "edit", 15, 2, 10, "1 234 567,89", "1234567.89", ""},
            {"tax: full stop", "edit", 15, 2, 10, "1 234 567.89", "1234567.89", ""},
            {"tax: negative", "edit", 15, 2, 10, "-1 234 567,8", "-1234567.80", ""},
            {"tax: sign and separators take no digits", "edit", 15, 2, 10, "-12 345 678,91", "-12345678.91", ""},
            {"tax: more digits than the form's limit", "edit", 15, 2, 10, "12345678901,23", "12345678901.23", ""},
            {"tax: beyond the range", "edit", 15, 2, 10, "12 345 678 901 234,5", "", "figure"},
            {"tax: no number", "edit", 15, 2, 10, "1 234 567,89 руб.", "7.00", "number"},
            {"limit of the line edit", "line edit", 15, 2, 10, "1 234 567,89", "1234567.89", ""},
            {"12,2: no-break spaces", "decimal", 12, 2, 12, "1" + nbsp + "234" + nbsp + "567" + nbsp + "890,12",
             "1234567890.12", ""},
            {"12,2: negative largest", "decimal", 12, 2, 12,
             "-9" + nbsp + "999" + nbsp + "999" + nbsp + "999,99", "-9999999999.99", ""},
            {"12,2: beyond the range", "decimal", 12, 2, 12, "12 345 678 901,23", "", "figure"},
            {"10,4: narrow no-break spaces", "edit", 10, 4, 10, "12" + narrow + "345,6789", "12345.6789", ""},
            {"10,4: a fifth decimal", "edit", 10, 4, 10, "1 234,56789", "", "figure"},
            {"17,7: grouped", "decimal", 17, 7, 17, "1 234 567 890,1234567", "1234567890.1234567", ""},
            {"tax: a spreadsheet cell's line end", "edit", 15, 2, 10, "1 234 567,89\r\n", "1234567.89", ""},
            {"tax: tabs around", "edit", 15, 2, 10, "\t1 234,5\t", "1234.50", ""},
        };
        for (const Paste &paste : pastes) {
            for (const char *keys : {"Ctrl+V", "Shift+Ins"}) {
                QTest::addRow("%s, %s", paste.name, keys)
                    << paste.made << QString::fromLatin1(keys) << paste.digits << paste.decimals << paste.limit
                    << paste.pasted << paste.sql << paste.refusal;
            }
        }
    }

    void pasteIsReadWholeOrRefused()
    {
        QFETCH(QString, made);
        QFETCH(QString, keys);
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(int, limit);
        QFETCH(QString, pasted);
        QFETCH(QString, sql);
        QFETCH(QString, refusal);

        QDoubleEdit *edit = nullptr;
        if (made == QLatin1String("decimal")) {
            edit = DecimalFields::makeField(nullptr, QStringLiteral("edAmount"), digits, decimals);
        } else {
            edit = new QDoubleEdit(digits, decimals, nullptr);
            if (made == QLatin1String("edit"))
                edit->setMaxLength(limit);
            else
                static_cast<QLineEdit *>(edit)->setMaxLength(limit);
        }
        openForm(edit);
        QCOMPARE(edit->maxLength(), limit);
        QToolTip::hideText();
        ModalAnswerer answerer;

        enter(edit);
        typeText(edit, "7");
        edit->selectAll();
        pasteText(edit, pasted, QKeySequence(keys, QKeySequence::PortableText));
        if (refusal == QLatin1String("figure")) {
            // Kept as pasted, told at once and refused on leaving, with the figure named.
            QCOMPARE(edit->text(), pasted);
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), edit->figureRefusal(pasted));
            QVERIFY(QToolTip::text().startsWith(QStringLiteral("«%1»").arg(pasted)));
            QVERIFY(QToolTip::text().endsWith(edit->rangeMessage()));
            QTest::keyClick(edit, Qt::Key_Tab);
            QTRY_COMPARE(answerer.texts, QStringList{edit->figureRefusal(pasted)});
            QTRY_VERIFY(focusCameBack(edit));
            QCOMPARE(edit->text(), pasted);
            edit->clear();
            return;
        }
        if (refusal.isEmpty()) {
            // A cell's tab or line end is no part of the number.
            QCOMPARE(edit->text(), QString(pasted).remove(QRegularExpression(QStringLiteral("^[\\t\\r\\n]+|[\\t\\r\\n]+$"))));
        } else {
            QCOMPARE(edit->text(), QStringLiteral("7"));
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), edit->notANumberMessage(pasted));
        }
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(edit->dbText(), sql);
        QCOMPARE(edit->text(), QString(sql).replace('.', QLocale().decimalPoint()));
    }

    // A number the program shows whole beyond the form's limit (a computed value) can be
    // corrected by the user, and the limit leaves the field the room of its own digits: a
    // thirteenth integer digit, within the range, is taken.
    void aLongerShownNumberIsEditedWithinTheFieldsDigits()
    {
        auto *edit = openForm(new QDoubleEdit(15, 2, nullptr));
        edit->setMaxLength(10);
        edit->setText("123456789012.34");
        QCOMPARE(edit->text(), QStringLiteral("123456789012,34"));
        ModalAnswerer answerer;
        enter(edit);
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("123456789012,3"));
        typeText(edit, "5");
        QCOMPARE(edit->text(), QStringLiteral("123456789012,35"));
        edit->home(false);
        typeText(edit, "-9");
        QCOMPARE(edit->text(), QStringLiteral("-9123456789012,35"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(edit->dbText(), QStringLiteral("-9123456789012.35"));
    }

    // An emptied field reads as zero: leaving it announces the end of the edit, as a
    // changed number does, so that what is computed from the field follows; a field
    // passed through empty announces nothing.
    void emptiedFieldAnnouncesTheEndOfItsEdit_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void emptiedFieldAnnouncesTheEndOfItsEdit()
    {
        QFETCH(int, key);
        auto *edit = openForm(new QDoubleEdit(10, 4, nullptr));
        edit->setText("12.3456");
        QSignalSpy finished(edit, SIGNAL(editingFinished()));
        ModalAnswerer answerer;

        enter(edit);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key(key));
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->dbText(), QString());
        QCOMPARE(finished.count(), 1);

        enter(edit);
        QTest::keyClick(edit, Qt::Key(key));
        QVERIFY(next->hasFocus());
        QCOMPARE(finished.count(), 1);
        QVERIFY(answerer.texts.isEmpty());
    }

    void precisionCanChangeLater()
    {
        QDoubleEdit edit(15, 2);
        edit.setPrecision(15, 4);
        edit.setText("1.5");
        QCOMPARE(edit.text(), QStringLiteral("1,5000"));
        QCOMPARE(edit.dbText(), QStringLiteral("1.5000"));
    }

    // A stored figure with more decimals than the field shows of its own is shown and given
    // back whole, up to its column's decimals; the user may type it back as shown. A figure
    // the program computes, and the field cleared, take the field's decimals again.
    void storedFigureIsKeptWhole_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("db");
        QTest::newRow("four places") << "96.5624" << "96,5624" << "96.5624";
        QTest::newRow("the zeros of a column's scale") << "96.5600" << "96,56" << "96.56";
        QTest::newRow("fewer than the field's") << "96.5" << "96,50" << "96.50";
        QTest::newRow("beyond the column, rounded to it") << "96.56245" << "96,5625" << "96.5625";
        QTest::newRow("below zero") << "-0.0005" << "-0,0005" << "-0.0005";
    }

    void storedFigureIsKeptWhole()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, db);
        auto *edit = openForm(new QDoubleEdit(15, 2, nullptr));
        edit->setLeastShownDecimals(2);
        edit->setStoredDecimals(4);
        DecimalFields::putStored(edit, stored);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->dbText(), db);

        // Passed through, and typed back as shown: the figure stays whole, no edit announced.
        QSignalSpy finished(edit, SIGNAL(textEditingFinished()));
        ModalAnswerer answerer;
        enter(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        enter(edit);
        edit->selectAll();
        typeText(edit, shown);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->dbText(), db);
        QCOMPARE(finished.count(), 0);

        // A computed figure is the field's own.
        edit->setText(stored);
        QCOMPARE(edit->dbText(), roundNumber(stored, 2));
        edit->clear();
        enter(edit);
        typeText(edit, "1,234");
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_COMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().startsWith(QStringLiteral("«1,234»: знаков после запятой не больше 2.")));
        QTRY_VERIFY(focusCameBack(edit));
        edit->clear();
    }

    // A field that keeps its own decimals shows a stored figure as any figure.
    void storedFigureOfAFieldWithoutAColumnIsItsOwn()
    {
        QDoubleEdit edit(15, 2);
        DecimalFields::putStored(&edit, "96.5624");
        QCOMPARE(edit.text(), QStringLiteral("96,56"));
        QCOMPARE(edit.dbText(), QStringLiteral("96.56"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestLineEdits)
#include "tst_lineedits.moc"
