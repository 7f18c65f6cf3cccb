// The message a date or number field gives when it is left with a text it cannot take
// belongs to the field's window: the box is that window's child, modal, shown over it, so
// that it cannot fall behind the window it blocks. A window closed while the box waits
// takes the box along: nothing is freed twice, nothing waits any more.
#include "inputtesthelpers.h"
#include "qdatelineedit.h"
#include "qdoubleedit.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QPointer>
#include <QScreen>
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
};

RUSSIAN_LOCALE_TEST_MAIN(TestWindowMessages)
#include "tst_windowmessages.moc"
