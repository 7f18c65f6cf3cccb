// The database-error dialog through its real widgets: the fixed warning, the details
// behind "Подробнее", its keyboard behaviour and its place on the screen.
#include "errdialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

class TestErrDialog : public QObject
{
    Q_OBJECT
private:
    QWidget *parent = nullptr;
    QErrDialog *dialog = nullptr;
    const QString detail = QStringLiteral("SELECT * FROM t_missing\n\nERROR: relation \"t_missing\" does not exist");

    bool showDialog()
    {
        dialog = new QErrDialog(parent, detail);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        return QTest::qWaitForWindowActive(dialog);
    }

private slots:
    void init()
    {
        parent = new QWidget;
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
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->size(), QSize(400, 100).expandedTo(dialog->minimumSizeHint()));
        QCOMPARE(dialog->windowTitle(), QString());
        QCOMPARE(dialog->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(dialog->lblMessage->text(),
                 QStringLiteral("ВНИМАНИЕ!\nПроизошла ошибка при попытке обращения к базе данных.\n"
                                "Пожалуйста, обратитесь в службу поддержки."));
        QVERIFY(dialog->lblMessage->isVisible());
        QCOMPARE(dialog->lblMessage->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        QCOMPARE(dialog->pbExpand->text(), QStringLiteral("Подробнее"));
        QCOMPARE(dialog->pbExpand->font().weight(), 75);
        QVERIFY(!dialog->pbExpand->autoDefault());
        QCOMPARE(dialog->pbExpand->minimumSize(), QSize(250, 20));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->pbExpand));
        QVERIFY(!dialog->teDetails->isVisible());
        QVERIFY(dialog->teDetails->isReadOnly());
        QCOMPARE(dialog->teDetails->objectName(), QStringLiteral("lblMessage"));
        QCOMPARE(dialog->detailText, detail);
        // The button stands in the right-hand column of the second row.
        int row, column, rowSpan, columnSpan;
        dialog->gridLayout->getItemPosition(dialog->gridLayout->indexOf(dialog->pbExpand), &row, &column, &rowSpan,
                                            &columnSpan);
        QCOMPARE(QList<int>({row, column}), QList<int>({1, 1}));
        QCOMPARE(dialog->verticalLayout_2->spacing(), 3);
    }

    void clickShowsTheDetailsOnce()
    {
        QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
        QVERIFY(dialog->teDetails->isVisible());
        QCOMPARE(dialog->teDetails->toPlainText(), detail);
        QCOMPARE(dialog->size(), QSize(400, 300).expandedTo(dialog->minimumSizeHint()));

        QTest::mouseClick(dialog->pbExpand, Qt::LeftButton);
        QVERIFY(dialog->teDetails->isVisible());
        QCOMPARE(dialog->teDetails->toPlainText(), detail);
        QCOMPARE(dialog->size(), QSize(400, 300).expandedTo(dialog->minimumSizeHint()));
    }

    void enterOnTheButtonShowsTheDetails()
    {
        QTest::keyClick(dialog->pbExpand, Qt::Key_Return);
        QVERIFY(dialog->teDetails->isVisible());
        QCOMPARE(dialog->teDetails->toPlainText(), detail);
        QVERIFY(dialog->isVisible());
    }

    void commandKeysDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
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
        QPointer<QErrDialog> guard(dialog);
        dialog->close();
        QApplication::processEvents();
        QVERIFY(guard);
        QVERIFY(!dialog->isVisible());
    }

    void sitsInTheMiddleOfTheScreen()
    {
        QErrDialog lone(nullptr, QString());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = QSize(400, 100).expandedTo(lone.minimumSizeHint());
        QCOMPARE(lone.size(), size);
        const int left = (area.left() + area.right()) / 2 - (size.width() - 1) / 2;
        const int top = (area.top() + area.bottom()) / 2 - (size.height() - 1) / 2;
        QCOMPARE(lone.pos(), QPoint(left, top));
        QCOMPARE(dialog->pos(), QPoint(left, top));
    }
};

QTEST_MAIN(TestErrDialog)
#include "tst_errdialog.moc"
