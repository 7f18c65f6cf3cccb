// A message box belongs to the window it concerns: the box is that window's child, modal,
// shown over it, so that it cannot fall behind the window it blocks; the message a date or
// number field gives when it is left with a text it cannot take is its window's, every kind
// of box is, and so is one shown by code that has no widget at hand. A window closed while
// the box waits takes the box along: nothing is freed twice, nothing waits any more.
#include "inputtesthelpers.h"
#include "qdatelineedit.h"
#include "qdoubleedit.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// A window away from the middle of the screen, the field deep inside it (its parent is
// no window), a second field to move to.
struct FieldWindow
{
    QPointer<KeyPolicyForm> form = new KeyPolicyForm;
    QLineEdit *field = nullptr;

    explicit FieldWindow(const QString &kind)
    {
        auto *inner = form->add(new QWidget);
        auto *layout = new QVBoxLayout(inner);
        if (kind == QLatin1String("date"))
            field = new QDateLineEdit(inner);
        else
            field = new QDoubleEdit(5, 2, inner);
        layout->addWidget(field);
        form->add(new QLineEdit);
        form->setAttribute(Qt::WA_DeleteOnClose);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        form->setGeometry(screen.x() + 10, screen.y() + 40, 320, 160);
        form->finish();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("form not active");
    }
    ~FieldWindow() { delete form; }
};

// The message box shown now, if any.
QMessageBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Puts the focus into the field with the mouse, as a user does.
void enter(QWidget *field)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
}

} // namespace

class TestWindowMessages : public QObject
{
    Q_OBJECT

    void fields()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("date") << "date" << "31.02.2019"
                              << "Даты 31.02.2019 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг.";
        QTest::newRow("number") << "number" << "-12345"
                                << "«-12345» не помещается в поле. Введите число в диапазоне от -999,99 до 999,99";
    }

private slots:
    void fieldMessageIsItsWindows_data() { fields(); }

    // Left with Tab: the box is the window's, modal, over the window; answered, the field
    // keeps the text and the focus.
    void fieldMessageIsItsWindows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        FieldWindow window(kind);
        QLineEdit *field = window.field;
        QWidget *owner = nullptr;
        bool modal = false;
        bool over = false;
        QStringList texts;
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox *box = shownBox();
            if (!box)
                return;
            owner = box->parentWidget();
            modal = box->isModal();
            over = window.form->frameGeometry().contains(box->frameGeometry().center());
            texts << box->text();
            box->done(QMessageBox::Ok);
        });
        watcher.start();
        enter(field);
        typeText(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_COMPARE(texts.size(), 1);
        QCOMPARE(texts.first(), message);
        QCOMPARE(owner, static_cast<QWidget *>(window.form));
        QVERIFY(modal);
        QVERIFY(over);
        QCOMPARE(field->text(), typed);
        QTRY_VERIFY(window.form->focusWidget() == field);
    }

    void windowClosedUnderFieldMessage_data() { fields(); }

    // The window is closed (and freed) by the program while the box waits: the box goes
    // with it unanswered, the wait ends, nothing is touched twice.
    void windowClosedUnderFieldMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        FieldWindow window(kind);
        QPointer<QLineEdit> field = window.field;
        QPointer<QMessageBox> seen;
        int answered = 0;
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox *box = shownBox();
            if (!box)
                return;
            if (!seen) {
                seen = box;
                window.form->close();
                return;
            }
            // Still waiting although its window was closed: answered, so that the test ends.
            ++answered;
            box->done(QMessageBox::Ok);
        });
        watcher.start();
        enter(field);
        typeText(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(window.form.isNull());
        QVERIFY(field.isNull());
        QVERIFY(seen.isNull());
        QCOMPARE(answered, 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The message of a panel (a check refused on Ok), over the panel's window: answered, or
    // its window freed at once or closed (and freed later) while it waits, which ends the
    // wait unanswered.
    void panelMessage_data()
    {
        QTest::addColumn<QString>("fate");
        QTest::addColumn<int>("answer");
        QTest::newRow("answered") << "answered" << int(QMessageBox::Ok);
        QTest::newRow("window freed") << "freed" << int(QMessageBox::NoButton);
        QTest::newRow("window closed") << "closed" << int(QMessageBox::NoButton);
    }

    void panelMessage()
    {
        QFETCH(QString, fate);
        QFETCH(int, answer);
        QPointer<KeyPolicyForm> form = new KeyPolicyForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        auto *panel = form->add(new QWidget);
        form->finish();
        QWidget *const window = form;
        QStringList texts;
        QWidget *owner = nullptr;
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox *box = shownBox();
            if (!box || !texts.isEmpty())
                return;
            texts << box->windowTitle() + QLatin1Char('|') + box->text();
            owner = box->parentWidget();
            if (fate == QLatin1String("freed"))
                delete form;
            else if (fate == QLatin1String("closed"))
                form->close();
            else
                box->done(QMessageBox::Ok);
        });
        watcher.start();
        QCOMPARE(int(WindowMessage::critical(panel, QStringLiteral("Ошибка"), QStringLiteral("Не выбрана работа!"))),
                 answer);
        QCOMPARE(texts, QStringList{"Ошибка|Не выбрана работа!"});
        QCOMPARE(owner, window);
        QVERIFY(!shownBox());
        if (fate == QLatin1String("closed"))
            QVERIFY(!form.isNull());  // held until the wait is over
        if (fate != QLatin1String("answered"))
            QTRY_VERIFY(form.isNull());
        delete form;
    }

    // Every kind of box over the window it concerns: the window of the widget that shows it
    // or, shown by code that has no widget at hand (a print, a report's data), the window
    // the user works in. The box is that window's child, modal, kept above it by the window
    // system and placed over it; a question has «Нет» chosen beforehand; Esc closes the box
    // with its escape answer (a question's «Нет»).
    void boxOverItsWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byWidget");
        QTest::addColumn<int>("escAnswer");
        for (const bool byWidget : {true, false}) {
            const char *by = byWidget ? "by a widget" : "without a widget";
            QTest::addRow("critical %s", by) << "critical" << byWidget << int(QMessageBox::Ok);
            QTest::addRow("warning %s", by) << "warning" << byWidget << int(QMessageBox::Ok);
            QTest::addRow("information %s", by) << "information" << byWidget << int(QMessageBox::Ok);
            QTest::addRow("question %s", by) << "question" << byWidget << int(QMessageBox::No);
        }
    }

    void boxOverItsWindow()
    {
        QFETCH(QString, kind);
        QFETCH(bool, byWidget);
        QFETCH(int, escAnswer);
        FieldWindow window(QStringLiteral("date"));
        QWidget *const form = window.form;
        QVERIFY(QApplication::activeWindow() == form);
        QWidget *owner = nullptr;
        bool modal = false;
        bool kept = false;
        bool over = false;
        int preset = -1;
        int seen = 0;
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox *box = shownBox();
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            ++seen;
            owner = box->parentWidget();
            modal = box->isModal();
            kept = box->windowHandle()->transientParent() == form->windowHandle();
            over = form->frameGeometry().contains(box->frameGeometry().center());
            preset = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        watcher.start();
        QWidget *const by = byWidget ? window.field : nullptr;
        const QString title = QStringLiteral("Внимание!");
        const QString text = QStringLiteral("Строка не сохранена.");
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        if (kind == QLatin1String("critical"))
            answer = WindowMessage::critical(by, title, text);
        else if (kind == QLatin1String("warning"))
            answer = WindowMessage::warning(by, title, text);
        else if (kind == QLatin1String("information"))
            answer = WindowMessage::information(by, title, text);
        else
            answer = WindowMessage::question(by, title, text);
        QCOMPARE(seen, 1);
        QCOMPARE(int(answer), escAnswer);
        QCOMPARE(owner, form);
        QVERIFY(modal);
        QVERIFY(kept);
        QVERIFY(over);
        if (kind == QLatin1String("question"))
            QCOMPARE(preset, int(QMessageBox::No));
        QTRY_VERIFY(!shownBox());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestWindowMessages)
#include "tst_windowmessages.moc"
