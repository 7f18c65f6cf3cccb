// Alt+R on the lines of an estimate ("Состав"): with a cell's editor open and the question
// answered "Нет", the current cell stays where the user was (what was typed stays in it);
// after another user deleted the estimate shown, the deletion of the estimate is told,
// naming it, and not taken for the deletion of one of its lines; the head then offers a new
// estimate, and no lines stay to be typed under the deleted one.
#include "questionanswer.h"
#include "smetadock.h"

using SmetaTest::SmetaDock;

namespace {

// Alt+R as the keyboard gives it, in the widget that has the focus.
void pressAltR()
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::sendKeyEvent(QTest::Press, focused, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    if (QWidget *still = QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, still, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    QApplication::processEvents();
}

} // namespace

class TestSmetaReread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void openEditorAnsweredNo_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("volume") << int(PanelSmetaLines::ColVolume) << "3" << "3";
        QTest::newRow("wages") << int(PanelSmetaLines::ColWage) << "80" << "80,00";
        QTest::newRow("materials") << int(PanelSmetaLines::ColMaterials) << "35" << "35,00";
    }

    void openEditorAnsweredNo()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QTableWidget *table = dock.table();
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentCell(0, column);
        table->edit(table->currentIndex());
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, typed);

        const AskedQuestion asked = answerQuestion([] { pressAltR(); }, false);
        QVERIFY2(asked.text.contains(QStringLiteral("не сохранены")), qPrintable(asked.text));
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(table->currentColumn(), column);
        QCOMPARE(dock.cell(0, column), shown);
    }

    void estimateDeletedByAnotherUser()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.table()->setFocus(Qt::OtherFocusReason);
        dock.table()->setCurrentCell(0, PanelSmetaLines::ColVolume);
        {
            QString error;
            QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
            QVERIFY2(peer.isOpen(), qPrintable(error));
            QSqlQuery query(peer);
            QVERIFY(query.exec(QStringLiteral("DELETE FROM zv_Smeta_Lines WHERE smeta_key = 1")));
            QVERIFY(query.exec(QStringLiteral("DELETE FROM zv_Smeta WHERE Smeta_key = 1")));
        }
        DialogAnswerer answerer;
        pressAltR();
        QCOMPARE(answerer.texts,
                 QStringList{"Смету «05.12.2026, №1 / ул. Заречная д. 1» удалил другой пользователь."});
        // The head is a new estimate with its date and number proposed, and no lines are
        // left to type into.
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        QVERIFY(!dock.head->edSmetaDate->edDate->text().isEmpty());
        QVERIFY(!dock.head->edSmetaNumber->text().isEmpty());
        QCOMPARE(dock.lines->smetaKey, QString());
        QVERIFY(!dock.panel->tabWidget->isTabEnabled(1));
    }
};

VELMORA_TEST_MAIN(TestSmetaReread)
#include "tst_db_smetareread.moc"
