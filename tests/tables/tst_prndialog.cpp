// The print-options dialog as the user sees it: the rows that the show flags leave,
// the presets from the caller's record, the buttons, the required fields, the range
// checks and the keyboard. Modal runs are driven from a timer; message boxes are
// answered by a watcher, so nothing waits for a user.
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qsellineedit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Closes every message box that shows up and notes its title and text.
class BoxWatcher : public QObject
{
public:
    // Polls every 10 ms instead of waiting for one box. A modal box runs its own event loop, in
    // which this timer still fires, so a box raised inside a simulated click is closed before that
    // click returns and the test can compare the list at once.
    BoxWatcher()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                QMessageBox *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible() || seen.contains(box))
                    continue;
                // The box is recorded before it is closed, so a box that is still visible at a
                // later tick is neither noted nor answered twice.
                seen << box;
                // Title and text are joined as "title|text", the form in which the tests spell out
                // the boxes they expect.
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(10);
    }
    QStringList boxes;

private:
    QTimer timer;
    // QPointer turns null when its box is destroyed, so a new box that happens to get the same
    // address is not mistaken for one already seen.
    QList<QPointer<QMessageBox>> seen;
};

// Runs the step on the print dialog once it is the active modal window.
void whenDialogOpens(std::function<void(QPrnDialog *)> step)
{
    // On the heap and without a parent, because the function returns before the dialog is opened;
    // the timer has to live until the tick that finds the dialog.
    QTimer *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // The cast gives null while nothing modal is up or while another kind of window, such as a
        // message box, is the active one; the timer then just tries again.
        QPrnDialog *dialog = qobject_cast<QPrnDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the step runs: a step that opens a message box enters a nested event
        // loop, where a running timer could call the step a second time.
        timer->stop();
        // Deleted later, not here, since the timer is still emitting the signal and its connection
        // holds the lambda being executed.
        timer->deleteLater();
        step(dialog);
    });
    timer->start(10);
}

QStringList optionTexts(QPopListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The order matters: tests tick and read options by row number. Row 1 is the xlsx option, row 3
// the wrapping of text and row 4 the PDF option.
const QStringList standardOptions = {QStringLiteral("Отчет без горизонтальных разрывов на страницы"),
                                     QStringLiteral("Сохранять отчет в формате Excel (xlsx)"),
                                     QStringLiteral("Печать числовых значений в формате числа"),
                                     QStringLiteral("Переносить данные в колонках, если не помещаются"),
                                     QStringLiteral("Сохранять отчет в формате PDF")};

// A flat list of pairs, the shown text and then its code: two rows, with the codes 3 and 5. The
// code is what ends up in the record's formType.
const QStringList twoFormTypes = {QStringLiteral("Краткая"), QStringLiteral("3"), QStringLiteral("Полная"),
                                  QStringLiteral("5")};

// A record filled with leftovers. Its copies, pages, options and sheet differ from the values
// isDefault() asks for, so a field that the dialog fails to reset or overwrite shows up in the
// comparison.
PrintOptions scribbled()
{
    PrintOptions options;
    options.action = ActionExcelPrint;
    options.copies = 4;
    options.fromPage = 2;
    options.toPage = 9;
    options.formType = 0;
    options.options = 7;
    options.sheet = QStringLiteral("Лист2");
    return options;
}

// The state a record must have after a cancelled dialog: one copy, pages 1 to 32767, and no
// action, form type, options or sheet.
bool isDefault(const PrintOptions &o)
{
    return o.action == 0 && o.copies == 1 && o.fromPage == 1 && o.toPage == 32767 && o.formType == 0
        && o.options == 0 && o.sheet.isEmpty();
}

} // namespace

// The tests reach the dialog in two ways. shownDialog() shows it without blocking, so the test
// clicks and then calls readOptions() itself; getPrintOptions() blocks until the dialog closes, so
// its step must be set with whenDialogOpens() beforehand. Message boxes are answered by the
// watcher in both cases.
class TestPrnDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAndTexts();
    void showFlags_data();
    void showFlags();
    void formTypePreset_data();
    void formTypePreset();
    void buttonsSetTheAction_data();
    void buttonsSetTheAction();

    void cancelAndCloseResetTheRecord_data();
    void cancelAndCloseResetTheRecord();
    void optionListAloneKeepsDefaults();
    void requiredFormTypeBlocksUntilChosen();
    void optionalFormTypeIsNotRequired();
    void emptyCopiesAreRequired();
    void ranges_data();
    void ranges();
    void extraOptionNoOpenPdf();
    void withoutRecord();
    void keyboard();

private:
    QPrnDialog *shownDialog(int showFlags, const QStringList &formTypes = {}, PrintOptions *options = nullptr,
                            int marked = 0, const QStringList &extras = {});

    QScopedPointer<QPrnDialog> dialog;
    QScopedPointer<BoxWatcher> watcher;
};

// Qt Test calls this before each test function and each data row, so the list of boxes starts
// empty every time.
void TestPrnDialog::init()
{
    watcher.reset(new BoxWatcher);
}

void TestPrnDialog::cleanup()
{
    // The dialog goes before the watcher, so boxes are still being answered for as long as the
    // dialog exists.
    dialog.reset();
    watcher.reset();
}

// The returned pointer stays owned by the fixture: it is valid until the next call or cleanup(),
// and the caller must not delete it.
QPrnDialog *TestPrnDialog::shownDialog(int showFlags, const QStringList &formTypes, PrintOptions *options,
                                       int marked, const QStringList &extras)
{
    dialog.reset(new QPrnDialog);
    // Mind the order of arguments: init() takes the extras and the marked options before the
    // record, while this helper takes the record first.
    dialog->init(QStringLiteral("План работ"), showFlags, formTypes, extras, marked, options);
    dialog->show();
    // A window that is not exposed in time only gives a warning; the test goes on and its own
    // checks decide.
    if (!QTest::qWaitForWindowExposed(dialog.data()))
        qWarning("dialog not exposed");
    return dialog.data();
}

void TestPrnDialog::formAndTexts()
{
    QPrnDialog *d = shownDialog(ShowCopies | ShowPages | ShowFormType | ShowOptions, twoFormTypes);
    QCOMPARE(d->objectName(), QStringLiteral("QPrnDialog"));
    QCOMPARE(d->windowTitle(), QStringLiteral("План работ"));
    QCOMPARE(d->lblCopies->text(), QStringLiteral("Кол-во копий"));
    QCOMPARE(d->lblStartPage->text(), QStringLiteral("Страница с"));
    QCOMPARE(d->lblEndPage->text(), QStringLiteral("по"));
    QCOMPARE(d->lblFormTypes->text(), QStringLiteral("Тип формы"));
    // 75 is bold on the font weight scale of Qt 5, where 50 is normal. The label of an optional
    // form type is expected at 50 further down.
    QCOMPARE(d->lblFormTypes->font().weight(), 75);
    const QStringList buttons = {QStringLiteral("Печать"), QStringLiteral("Просмотр"), QStringLiteral("XL Печать"),
                                 QStringLiteral("XL Просмотр"), QStringLiteral("Отмена")};
    const QList<QPushButton *> pushButtons = {d->pbPrint, d->pbPreview, d->pbXlPrint, d->pbXlPreview, d->pbCancel};
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(pushButtons.at(i)->text(), buttons.at(i));
        // Without autoDefault, Return pressed in a field does not set off a button; keyboard()
        // relies on this when Return moves to the next field.
        QVERIFY(!pushButtons.at(i)->autoDefault());
        QCOMPARE(pushButtons.at(i)->font().weight(), 75);
    }
    QCOMPARE(optionTexts(d->lstOptions), standardOptions);
    QCOMPARE(d->lstOptions->objectName(), QStringLiteral("QPopListWidget"));
    // This property holds the prompt for an empty required field; the same words come back as the
    // text of the message box in emptyCopiesAreRequired().
    QCOMPARE(d->edCopies->property("necessary").toString(), QStringLiteral("Введите количество копий"));
    QCOMPARE(d->cmbFormTypes->property("necessary").toString(), QStringLiteral("Введите тип формы"));
    QCOMPARE(d->edCopies->text(), QStringLiteral("1"));
    QCOMPARE(d->edEndPage->text(), QStringLiteral("32767"));
    // 400 by 200 is the expected size unless the layout needs more room, which depends on the
    // fonts of the machine.
    QCOMPARE(d->size(), QSize(400, 200).expandedTo(d->minimumSizeHint()));
    // QApplication::focusWidget() reports a widget only while the application has the active
    // window, hence the wait before the focus is compared.
    QVERIFY(QTest::qWaitForWindowActive(d));
    QCOMPARE(QApplication::focusWidget(), d->pbPrint);
}

// The flags add up bit by bit: 1 copies, 2 pages, 4 form type, 8 options. So 9 = 1 + 8 gives
// "1001", and 20 = 4 + 16 gives "0010", because 16 makes the form type optional and adds no row.
void TestPrnDialog::showFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("visible");  // copies, pages, form type, options as "1"/"0"
    QTest::newRow("document print forms: 9") << 9 << "1001";
    QTest::newRow("order journal: 8") << 8 << "0001";
    QTest::newRow("everything: 15") << 15 << "1111";
    QTest::newRow("pages alone: 2") << 2 << "0100";
    QTest::newRow("optional form type: 4|16") << 20 << "0010";
    QTest::newRow("nothing: 0") << 0 << "0000";
}

void TestPrnDialog::showFlags()
{
    QFETCH(int, flags);
    QFETCH(QString, visible);
    QPrnDialog *d = shownDialog(flags, twoFormTypes);
    // The groups must stand in the same order as the characters of the expected string, since the
    // row index is used for both.
    const QList<QList<QWidget *>> rows = {{d->lblCopies, d->edCopies},
                                          {d->lblStartPage, d->edStartPage, d->lblEndPage, d->edEndPage},
                                          {d->lblFormTypes, d->cmbFormTypes},
                                          {d->lstOptions}};
    for (int row = 0; row < rows.size(); ++row) {
        // isVisible() is true only when the parents are visible too, so this check needs a dialog
        // that has really been shown.
        for (QWidget *widget : rows.at(row))
            QCOMPARE(widget->isVisible(), visible.at(row) == QLatin1Char('1'));
    }
}

// A form type of 0 means none was given. It then falls to the only row if there is just one, while
// with two rows nothing is selected and the user has to choose.
void TestPrnDialog::formTypePreset_data()
{
    QTest::addColumn<QStringList>("formTypes");
    QTest::addColumn<int>("formType");
    QTest::addColumn<QString>("selectedCode");
    QTest::newRow("record's form type among the codes") << twoFormTypes << 5 << "5";
    QTest::newRow("no form type, one row: that row") << QStringList{QStringLiteral("Единая"), QStringLiteral("7")}
                                                     << 0 << "7";
    QTest::newRow("no form type, two rows: none") << twoFormTypes << 0 << "";
}

void TestPrnDialog::formTypePreset()
{
    QFETCH(QStringList, formTypes);
    QFETCH(int, formType);
    QFETCH(QString, selectedCode);
    PrintOptions options;
    options.formType = formType;
    QPrnDialog *d = shownDialog(ShowFormType, formTypes, &options);
    QCOMPARE(d->cmbFormTypes->currentCode(), selectedCode);
}

// The first column is the button's object name, by which the test finds it with findChild().
void TestPrnDialog::buttonsSetTheAction_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("action");
    QTest::newRow("Печать") << "pbPrint" << int(ActionPrint);
    QTest::newRow("Просмотр") << "pbPreview" << int(ActionPreview);
    QTest::newRow("XL Печать") << "pbXlPrint" << int(ActionExcelPrint);
    QTest::newRow("XL Просмотр") << "pbXlPreview" << int(ActionExcelShow);
}

void TestPrnDialog::buttonsSetTheAction()
{
    QFETCH(QString, button);
    QFETCH(int, action);
    PrintOptions options;
    options.formType = 5;
    QPrnDialog *d = shownDialog(ShowCopies | ShowPages | ShowFormType | ShowOptions, twoFormTypes, &options);
    // The preset is cleared first, otherwise the typed digit would join it: "1" and "3" would make
    // 13 copies. The digits are typed, not set, so they pass the validator as a user's would.
    d->edCopies->setText(QString());
    QTest::keyClicks(d->edCopies, "3");
    d->edStartPage->setText(QString());
    QTest::keyClicks(d->edStartPage, "2");
    d->edEndPage->setText(QString());
    QTest::keyClicks(d->edEndPage, "4");
    d->lstOptions->item(1)->setCheckState(Qt::Checked);
    d->lstOptions->item(4)->setCheckState(Qt::Checked);
    QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(!d->isVisible());
    // Read into a record with other contents, so the values must come from the dialog: copies go
    // from 4 to 3, the last page from 9 to 4, the form type from 0 to 5, and the sheet name is
    // emptied.
    PrintOptions chosen = scribbled();
    d->readOptions(d->result(), &chosen);
    QCOMPARE(chosen.action, action);
    QCOMPARE(chosen.copies, 3);
    QCOMPARE(chosen.fromPage, 2);
    QCOMPARE(chosen.toPage, 4);
    QCOMPARE(chosen.formType, 5);
    QCOMPARE(chosen.options, OptionSaveXlsx | OptionSavePdf);
    QCOMPARE(chosen.sheet, QString());
    QCOMPARE(watcher->boxes, QStringList());
}

void TestPrnDialog::cancelAndCloseResetTheRecord_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Отмена") << false;
    QTest::newRow("window close button") << true;
}

void TestPrnDialog::cancelAndCloseResetTheRecord()
{
    QFETCH(bool, closeButton);
    PrintOptions options = scribbled();
    // Set up before getPrintOptions(), which does not return until the dialog is closed.
    whenDialogOpens([closeButton](QPrnDialog *d) {
        // An option is ticked before leaving, to show that a choice made in a cancelled dialog
        // does not reach the record either.
        d->lstOptions->item(0)->setCheckState(Qt::Checked);
        if (closeButton)
            d->close();
        else
            QTest::mouseClick(d->pbCancel, Qt::LeftButton);
    });
    // The result is 0 for a dialog that was left and 1 for one that was accepted.
    QCOMPARE(getPrintOptions(nullptr, QStringLiteral("Наряд-заказ"), 9, {}, {}, 0, &options), 0);
    QVERIFY(isDefault(options));
}

void TestPrnDialog::optionListAloneKeepsDefaults()
{
    PrintOptions options;
    QStringList shown;
    QList<bool> visible;
    // Capturing locals by reference works here because the step runs inside getPrintOptions(),
    // while this function is still on the stack.
    whenDialogOpens([&](QPrnDialog *d) {
        shown = optionTexts(d->lstOptions);
        for (int row = 0; row < d->lstOptions->count(); ++row)
            visible << (d->lstOptions->item(row)->checkState() == Qt::Checked);
        QTest::mouseClick(d->pbPreview, Qt::LeftButton);
    });
    // The first 8 is the show flag for the options row alone; the second is the mask of options
    // ticked beforehand. That mask ticks row 3 and comes back as OptionWrapText.
    QCOMPARE(getPrintOptions(nullptr, QStringLiteral("Печать журнала заявок"), 8, {}, {}, 8, &options), 1);
    QCOMPARE(shown, standardOptions);
    QCOMPARE(visible, (QList<bool>{false, false, false, true, false}));
    QCOMPARE(options.action, int(ActionPreview));
    QCOMPARE(options.copies, 1);
    QCOMPARE(options.fromPage, 1);
    QCOMPARE(options.toPage, 32767);
    QCOMPARE(options.options, int(OptionWrapText));
    QCOMPARE(options.formType, 0);
}

void TestPrnDialog::requiredFormTypeBlocksUntilChosen()
{
    PrintOptions options;
    QPrnDialog *d = shownDialog(ShowFormType | ShowOptions, twoFormTypes, &options);
    QTest::mouseClick(d->pbXlPrint, Qt::LeftButton);
    QCOMPARE(watcher->boxes, QStringList{QStringLiteral("Не введено обязательное поле|Введите тип формы")});
    QVERIFY(d->isVisible());
    // The refused click leaves the result untouched, so the dialog does not count as accepted.
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(d->focusWidget(), d->cmbFormTypes);  // the empty field takes the focus

    // Selected by code, not by row or text.
    d->cmbFormTypes->select(QStringLiteral("3"));
    QTest::mouseClick(d->pbPrint, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    d->readOptions(d->result(), &options);
    QCOMPARE(options.action, int(ActionPrint));  // the last button pressed
    QCOMPARE(options.formType, 3);
}

void TestPrnDialog::optionalFormTypeIsNotRequired()
{
    PrintOptions options;
    QPrnDialog *d = shownDialog(ShowFormType | FormTypeOptional, twoFormTypes, &options);
    QCOMPARE(d->lblFormTypes->font().weight(), 50);
    QTest::mouseClick(d->pbPrint, Qt::LeftButton);
    QCOMPARE(watcher->boxes, QStringList());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    d->readOptions(d->result(), &options);
    // 0 stands for no form type chosen, which the optional flag lets through.
    QCOMPARE(options.formType, 0);
}

void TestPrnDialog::emptyCopiesAreRequired()
{
    PrintOptions options;
    QPrnDialog *d = shownDialog(ShowCopies | ShowOptions, {}, &options);
    d->edCopies->setText(QString());
    QTest::mouseClick(d->pbPrint, Qt::LeftButton);
    QCOMPARE(watcher->boxes, QStringList{QStringLiteral("Не введено обязательное поле|Введите количество копий")});
    QVERIFY(d->isVisible());
    QTest::keyClicks(d->edCopies, "abc2");  // the validator keeps letters out
    QCOMPARE(d->edCopies->text(), QStringLiteral("2"));
    QTest::mouseClick(d->pbPrint, Qt::LeftButton);
    QVERIFY(!d->isVisible());
}

// A range is checked only if its row is shown. With flags 1 the pages are hidden, so 5 to 3 is
// accepted and handed back as it came; with flags 2 the same goes for 0 copies. Equal first and
// last pages, 3 to 3, are a valid range.
void TestPrnDialog::ranges_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("box");  // empty: accepted
    const QString copiesBox = QStringLiteral("Неверное значение|Количество копий должно быть не меньше 1");
    const QString pagesBox = QStringLiteral("Неверное значение|Начальная страница не может быть больше конечной");
    QTest::newRow("no copies") << 3 << "0" << "1" << "5" << copiesBox;
    QTest::newRow("first page after the last") << 3 << "1" << "5" << "3" << pagesBox;
    QTest::newRow("one page") << 3 << "1" << "3" << "3" << "";
    QTest::newRow("hidden pages are the caller's") << 1 << "2" << "5" << "3" << "";
    QTest::newRow("hidden copies are the caller's") << 2 << "0" << "1" << "2" << "";
}

void TestPrnDialog::ranges()
{
    QFETCH(int, flags);
    QFETCH(QString, copies);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, box);
    // The values arrive as presets from the record, not by typing, so hidden fields can carry them
    // as well.
    PrintOptions options;
    options.copies = copies.toInt();
    options.fromPage = from.toInt();
    options.toPage = to.toInt();
    QPrnDialog *d = shownDialog(flags, {}, &options);
    QTest::mouseClick(d->pbPrint, Qt::LeftButton);
    QCOMPARE(watcher->boxes, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(d->isVisible(), !box.isEmpty());
    if (!box.isEmpty()) {
        // Corrected, the same button goes through.
        d->edCopies->setText(QStringLiteral("1"));
        // 9 suits both refused cases: the pages become 1 to 9 after the wrong copies and 5 to 9
        // after the wrong pages.
        d->edEndPage->setText(QStringLiteral("9"));
        QTest::mouseClick(d->pbPrint, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        return;
    }
    d->readOptions(d->result(), &options);
    QCOMPARE(options.copies, copies.toInt());
    QCOMPARE(options.fromPage, from.toInt());
    QCOMPARE(options.toPage, to.toInt());
}

void TestPrnDialog::extraOptionNoOpenPdf()
{
    PrintOptions options;
    QStringList shown;
    whenDialogOpens([&](QPrnDialog *d) {
        shown = optionTexts(d->lstOptions);
        QTest::mouseClick(d->pbPrint, Qt::LeftButton);
    });
    // An extra option is a pair like a form type: its text, then its bit as a number. It is listed
    // after the standard rows and can be marked beforehand through the same mask.
    const QStringList extras = {QStringLiteral("Не открывать PDF"), QStringLiteral("32")};
    QCOMPARE(getPrintOptions(nullptr, QStringLiteral("Смета"), 9, {}, extras, OptionSavePdf | OptionNoOpenPdf,
                             &options),
             1);
    QCOMPARE(shown, QStringList(standardOptions) << QStringLiteral("Не открывать PDF"));
    QCOMPARE(options.options, OptionSavePdf | OptionNoOpenPdf);
}

void TestPrnDialog::withoutRecord()
{
    QPrnDialog *d = shownDialog(ShowCopies | ShowPages);
    QCOMPARE(d->edCopies->text(), QStringLiteral("1"));
    QCOMPARE(d->edStartPage->text(), QStringLiteral("1"));
    QCOMPARE(d->edEndPage->text(), QStringLiteral("32767"));
    // The dialog shown above is still open but not modal, so the step waits for the second one,
    // which getPrintOptions() opens. With no record to fill, only the return value tells that it
    // was accepted.
    whenDialogOpens([](QPrnDialog *modal) { QTest::mouseClick(modal->pbXlPreview, Qt::LeftButton); });
    QCOMPARE(getPrintOptions(nullptr, QStringLiteral("Акты выполненных работ"), 9, {}, {}, 0, nullptr), 1);
}

void TestPrnDialog::keyboard()
{
    PrintOptions options;
    QPrnDialog *d = shownDialog(ShowCopies | ShowPages | ShowOptions, {}, &options);
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->edCopies->setFocus();
    QTest::keyClick(d->edCopies, Qt::Key_Return);  // the next field
    QCOMPARE(QApplication::focusWidget(), d->edStartPage);
    // A QDialog closes on Escape by default, so the field has to take the key itself; its text
    // must stay as it was.
    QTest::keyClick(d->edStartPage, Qt::Key_Escape);  // consumed: the dialog stays
    QVERIFY(d->isVisible());
    QCOMPARE(d->edStartPage->text(), QStringLiteral("1"));
    d->pbXlPrint->setFocus();
    QTest::keyClick(d->pbXlPrint, Qt::Key_Return);  // presses the focused button
    QVERIFY(!d->isVisible());
    d->readOptions(d->result(), &options);
    QCOMPARE(options.action, int(ActionExcelPrint));
}

QTEST_MAIN(TestPrnDialog)
#include "tst_prndialog.moc"
