// The period picker driven by the user: stepping with the buttons across year ends,
// typing the year, picking the month, and the signal after each change.
#include "panelperiodedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "russianwords.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "poptesting.h"

namespace {

// The picker stands between two plain fields, so a test can bring the focus in from one side and
// out on the other. The window is a member, and its children are deleted with it when the form
// goes out of scope.
struct Form
{
    // Qt's default Tab order follows the order in which the widgets are created, so before, period
    // and after have to be made in this order for tabSkipsButtons.
    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        period = new PanelPeriodEdit(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(period);
        layout->addWidget(after);
        window.show();
        // Focus changes need an active window; several tests depend on the year field noticing
        // that it was left.
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
    QLineEdit *before;
    PanelPeriodEdit *period;
    QLineEdit *after;
};

typedef QList<QVariantList> Signals;

// Turns each recorded signal into "year/month", for example "2013/5". A missing month leaves the
// slash at the end, as in "2015/". It reads two arguments, so it suits only spies on
// periodChanges.
QStringList emitted(const QSignalSpy &spy)
{
    QStringList list;
    for (const QVariantList &args : spy)
        list << args.at(0).toString() + QLatin1Char('/') + args.at(1).toString();
    return list;
}

} // namespace

// Each slot builds its own picker, so no period carries over from one to another. Only the month
// names prepared in initTestCase are common to them.
class TestPeriodEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void steps_data();
    void steps();
    void stepFromEmptyPeriod();
    void setPeriodSignals();
    void periodText_data();
    void periodText();
    void typingTheYear();
    void yearFieldTakesFourDigitsOnly();
    void pickingTheMonth();
    void tabSkipsButtons();
};

void TestPeriodEdit::initTestCase()
{
    // Runs once, ahead of all slots; construction then finds twelve months beginning with Январь.
    initMonthNames();
}

void TestPeriodEdit::construction()
{
    PanelPeriodEdit period;
    QCOMPARE(period.objectName(), QStringLiteral("PanelPeriodEdit"));
    QCOMPARE(period.cmbMonth->count(), 12);
    QCOMPARE(period.cmbMonth->itemText(0), QStringLiteral("Январь"));
    // Index -1 means that no month is chosen: a new picker has an empty period, not the current
    // one.
    QCOMPARE(period.cmbMonth->currentIndex(), -1);
    QCOMPARE(period.edYear->text(), QString());
    QCOMPARE(period.pbPrev->text(), QStringLiteral("<"));
    QCOMPARE(period.pbNext->focusPolicy(), Qt::NoFocus);
    // A property that was never set reads as an invalid variant, which converts to false, so this
    // also fails if the name is missing.
    QVERIFY(period.pbNext->property("buttonNoClickByEnter").toBool());
    // Giving the picker the focus therefore puts the cursor into the year.
    QCOMPARE(period.focusProxy(), period.edYear);
}

// Two rows cross a year end, where month and year must change together, and two stay inside a
// year, where the year must not move. Month codes run from "1" to "12" without a leading zero.
void TestPeriodEdit::steps_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("result");
    QTest::newRow("December forward") << "2013" << "12" << true << "2014/1";
    QTest::newRow("January back") << "2014" << "1" << false << "2013/12";
    QTest::newRow("middle forward") << "2013" << "5" << true << "2013/6";
    QTest::newRow("middle back") << "2013" << "5" << false << "2013/4";
}

void TestPeriodEdit::steps()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(bool, forward);
    QFETCH(QString, result);
    Form form;
    // Set before the spy exists, because setPeriod sends a signal of its own that would spoil the
    // count.
    form.period->setPeriod(year, month);
    QSignalSpy spy(form.period, &PanelPeriodEdit::periodChanges);
    QTest::mouseClick(forward ? form.period->pbNext : form.period->pbPrev, Qt::LeftButton);
    QCOMPARE(emitted(spy), QStringList{result});  // once, with the new year already in place
    // The fields must agree with what the signal said: for 2013/12 stepped forward, both read
    // "2014/1".
    QCOMPARE(form.period->edYear->text() + QLatin1Char('/') + form.period->cmbMonth->currentCode(), result);
}

void TestPeriodEdit::stepFromEmptyPeriod()
{
    // The expected years come from the clock, as an empty picker has no year of its own to count
    // from.
    const QString thisYear = QString::number(QDate::currentDate().year());
    const QString lastYear = QString::number(QDate::currentDate().year() - 1);
    // Each direction gets its own form, since the first click already fills the period.
    Form forward;
    QTest::mouseClick(forward.period->pbNext, Qt::LeftButton);
    QCOMPARE(forward.period->edYear->text(), thisYear);
    QCOMPARE(forward.period->cmbMonth->currentCode(), QStringLiteral("1"));

    Form back;
    QTest::mouseClick(back.period->pbPrev, Qt::LeftButton);
    QCOMPARE(back.period->edYear->text(), lastYear);
    QCOMPARE(back.period->cmbMonth->currentCode(), QStringLiteral("11"));
}

// Signals follow the month: setting year and month together sends one, and changing only the year
// from code sends none. The silent year is not lost; the next signal carries it.
void TestPeriodEdit::setPeriodSignals()
{
    PanelPeriodEdit period;
    QSignalSpy spy(&period, &PanelPeriodEdit::periodChanges);
    period.setPeriod(QStringLiteral("2013"), QStringLiteral("5"));
    QCOMPARE(emitted(spy), QStringList{"2013/5"});
    period.setPeriod(QStringLiteral("2014"), QStringLiteral("5"));  // only the year: nothing
    QCOMPARE(spy.count(), 1);
    period.setYear(QStringLiteral("2015"));
    QCOMPARE(spy.count(), 1);
    period.setMonth(QStringLiteral("05"));  // codes have no leading zero
    QCOMPARE(period.cmbMonth->currentIndex(), -1);
    // "05" matches no code and clears the month. That is a change of month, so it is signalled,
    // with the year 2015 that setYear had put in silently.
    QCOMPARE(emitted(spy).last(), QStringLiteral("2015/"));
    // A missing month is written as "00".
    QCOMPARE(period.periodText(), QStringLiteral("201500"));
}

// The month is padded to two digits and a missing one becomes "00", while a missing year adds
// nothing: an empty year with month "5" gives just "05".
void TestPeriodEdit::periodText_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("text");
    QTest::newRow("one digit") << "2013" << "9" << "201309";
    QTest::newRow("two digits") << "2013" << "10" << "201310";
    QTest::newRow("no month") << "2013" << "" << "201300";
    QTest::newRow("no year") << "" << "5" << "05";
}

void TestPeriodEdit::periodText()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, text);
    PanelPeriodEdit period;
    period.setPeriod(year, month);
    QCOMPARE(period.periodText(), text);
}

// The picker reports a typed year when the field is left or Enter is pressed, and only if it
// differs from the period last reported. The steps below build on each other through the same spy.
void TestPeriodEdit::typingTheYear()
{
    Form form;
    form.period->setPeriod(QStringLiteral("2013"), QStringLiteral("3"));
    QSignalSpy spy(form.period, &PanelPeriodEdit::periodChanges);
    form.period->edYear->setFocus();
    form.period->edYear->selectAll();
    PopTesting::typeText(form.period->edYear, QStringLiteral("2020"));
    QTest::keyClick(form.period->edYear, Qt::Key_Tab);
    // One entry for four keystrokes: the digits on the way to 2020 are not reported.
    QCOMPARE(emitted(spy), QStringList{"2020/3"});

    // Leaving without a change reports nothing: the period is the one reported.
    form.period->edYear->setFocus();
    form.after->setFocus();
    QCOMPARE(spy.count(), 1);

    // Nor does Enter, also over the same year typed again.
    form.period->edYear->setFocus();
    QTest::keyClick(form.period->edYear, Qt::Key_Return);
    // The field is really edited here, yet ends with the same value, so the comparison has to be
    // with the reported year and not with whether something was typed.
    form.period->edYear->selectAll();
    PopTesting::typeText(form.period->edYear, QStringLiteral("2020"));
    QTest::keyClick(form.period->edYear, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    // Another year is reported again.
    form.period->edYear->selectAll();
    PopTesting::typeText(form.period->edYear, QStringLiteral("2021"));
    QTest::keyClick(form.period->edYear, Qt::Key_Return);
    QCOMPARE(emitted(spy), (QStringList{"2020/3", "2021/3"}));
    form.after->setFocus();
    // Cleared only after the focus has left the field, so the count below starts from nothing and
    // belongs to the emptied year alone.
    spy.clear();

    // An emptied year reports nothing.
    form.period->edYear->setFocus();
    form.period->edYear->selectAll();
    // With the whole text selected, one Delete empties the field.
    QTest::keyClick(form.period->edYear, Qt::Key_Delete);
    form.after->setFocus();
    QCOMPARE(spy.count(), 0);
}

void TestPeriodEdit::yearFieldTakesFourDigitsOnly()
{
    Form form;
    form.period->edYear->setFocus();
    PopTesting::typeText(form.period->edYear, QStringLiteral("20a1x34"));
    // The letters are refused, which leaves 20134, and the fifth digit no longer fits.
    QCOMPARE(form.period->edYear->text(), QStringLiteral("2013"));
}

void TestPeriodEdit::pickingTheMonth()
{
    Form form;
    // Sent ahead of the spy so that the period has a year; the signals below then carry 2013.
    form.period->setYear(QStringLiteral("2013"));
    QSignalSpy spy(form.period, &PanelPeriodEdit::periodChanges);
    // Goes through the list itself, while the second half of the test types into the same box.
    QVERIFY(PopTesting::pickFromPopup(form.period->cmbMonth, QStringLiteral("Март")));
    QCOMPARE(emitted(spy), QStringList{"2013/3"});
    QCOMPARE(form.period->periodText(), QStringLiteral("201303"));

    form.period->cmbMonth->setFocus();
    form.period->cmbMonth->lineEdit()->selectAll();
    PopTesting::typeText(form.period->cmbMonth, QStringLiteral("ок"));
    // Leaving the box is what settles the month: "ок" is completed to Октябрь in spite of the
    // small letter, and code 10 is reported.
    form.after->setFocus();
    QCOMPARE(form.period->cmbMonth->currentText(), QStringLiteral("Октябрь"));
    QCOMPARE(emitted(spy).last(), QStringLiteral("2013/10"));
}

// The Tab key stops at the year and the month only. Both step buttons are passed over, so they are
// for the mouse.
void TestPeriodEdit::tabSkipsButtons()
{
    Form form;
    form.before->setFocus();
    QTest::keyClick(form.before, Qt::Key_Tab);
    QVERIFY(form.period->edYear->hasFocus());
    QTest::keyClick(form.period->edYear, Qt::Key_Tab);
    QVERIFY(form.period->cmbMonth->hasFocus());
    // Sent to whichever widget holds the focus, since for the month that may be a part inside the
    // box and not the box itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form.after->hasFocus());
}

// Supplies main() with a QApplication, which the widgets need. The .moc is included below because
// the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestPeriodEdit)
#include "tst_periodedit.moc"
