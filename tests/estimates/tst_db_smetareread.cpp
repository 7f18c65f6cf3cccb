// Alt+R on the lines of an estimate ("Состав"): with a cell's editor open and the question
// answered "Нет", the current cell stays where the user was (what was typed stays in it);
// after another user deleted the estimate shown, the deletion of the estimate is told,
// naming it, and not taken for the deletion of one of its lines; the head then offers a new
// estimate, and no lines stay to be typed under the deleted one. Lines that cannot be read
// are said to be so, once, and nothing is saved or added in their place until Alt+R reads
// them.
#include "peerwrite.h"
#include "questionanswer.h"
#include "smetadock.h"

using SmetaTest::SmetaDock;

using SmetaTest::pressAltR;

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

    // The lines of the estimate chosen cannot be read (the other user has their table away
    // a moment): the failure is told once, no line of the estimate shown before stays under
    // the one chosen, and "Добавить строку" and "Ok" refuse, storing nothing. Once the lines
    // can be read, Alt+R shows them and they are saved as usual.
    void linesWhoseReadFailed()
    {
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-12-06', '2', 1);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
            "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
            "(2, 2, 2, 1, 560.00, 300.00, 120.00, 7.50, 75.00, NULL, NULL, NULL, NULL, 560.00);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.table()->rowCount(), 1);

        PEER_WRITE(QStringLiteral("ALTER TABLE zv_Smeta_Lines RENAME TO zv_smeta_lines_away"));
        {
            DialogAnswerer answerer;
            dock.panel->tabWidget->setCurrentIndex(0);
            QVERIFY(dock.showEstimate(QStringLiteral("2")));
            QTRY_VERIFY(!answerer.titles.isEmpty());
            QTest::qWait(100);
            QCOMPARE(answerer.titles, QStringList{"database error"});
        }
        QCOMPARE(dock.table()->rowCount(), 0);
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: строки сметы не прочитаны"));
        const QString refusal =
            QStringLiteral("Строки сметы не прочитаны, в окне их нет: ничего не сохранено. Прочитайте строки снова (Alt+R).");
        DialogAnswerer answerer;
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.saveLines();
        QCOMPARE(answerer.texts, (QStringList{refusal, refusal}));
        QCOMPARE(dock.table()->rowCount(), 0);

        PEER_WRITE(QStringLiteral("ALTER TABLE zv_smeta_lines_away RENAME TO zv_Smeta_Lines"));
        QApplication::setActiveWindow(dock.window.get());
        dock.table()->setFocus(Qt::OtherFocusReason);
        pressAltR();
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(dock.table()->rowCount(), 1);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColJobNumber), QStringLiteral("OK-2"));
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: 560,00 руб."));
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("2"));
        dock.saveLines();
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key, smeta_key FROM zv_Smeta_Lines ORDER BY 1")),
                 (QStringList{"1|1", "2|2"}));
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 2"))
                            .value(0),
                        QStringLiteral("2"));
    }
};

VELMORA_TEST_MAIN(TestSmetaReread)
#include "tst_db_smetareread.moc"
