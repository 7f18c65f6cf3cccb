// An estimate with lines whose date moves to another year's price index (house 1: 1,5
// until 2026, 2,0 from 2027): the save of its head says that the lines are priced at the
// former index, and brings them to the new one (the costs of the jobs directory times the
// index, the overhead, profit and sums made of them again, the costs the user typed kept)
// or leaves them, as the user chooses; no line is left at the former index without a
// word. A cost the user typed is recorded as typed with the line. A new line of the same
// job then comes in at the figures of the repriced one. A line typed at the former index
// while another user moved the estimate is not stored at that index.
#include "smetadock.h"

#include "panelperiodedit.h"

using SmetaTest::SmetaDock;

namespace {

// The figures of the stored line 1 (job KR-1, volume 2): direct expenses, wages, machines,
// materials, overhead, profit, cost per unit, full cost; and its typed marks.
QStringList storedLine()
{
    return SmetaTest::rows(QStringLiteral("SELECT direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, "
                                          "overhead_sum, profit_sum, unit_sum, full_sum, wage_typed, "
                                          "mechanic_exp_typed, material_exp_typed FROM zv_Smeta_Lines WHERE "
                                          "smeta_line_key = 1"))
        .value(0)
        .split(QLatin1Char('|'));
}

void compareNumbers(const QStringList &actual, const QStringList &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QCOMPARE_NUMBER(actual.at(i), expected.at(i));
}

// The stored date of estimate 1 as "yyyy-MM-dd".
QString estimateDate()
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT Smeta_date FROM zv_Smeta WHERE Smeta_key = 1")) || !query.next())
        return QString();
    const QVariant date = query.value(0);
    return date.type() == QVariant::Date ? date.toDate().toString(Qt::ISODate) : date.toString().left(10);
}

const QStringList formerFigures{"140", "75", "30", "30", "67.5", "45", "252.5", "505", "0", "0", "0"};

QString indexQuestion(const QString &date)
{
    return QStringLiteral("Строки сметы рассчитаны по индексу цен 1,50 (дом «ул. Заречная д. 1» на 05.12.2026). С "
                          "датой %1 и домом «ул. Заречная д. 1» индекс цен сметы — 2,00.\n\nПересчитать строки по "
                          "индексу 2,00? Затраты, введённые в строках вручную или калькулятором материалов, объёмы "
                          "и доли останутся как есть.")
        .arg(date);
}

} // namespace

class TestSmetaIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init()
    {
        SMETA_OPEN();
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES "
                                   "(3, 20001, '2027-01-01', 2.0);\n"));
    }
    void cleanup() { TestDb::closeMain(); }

    void dateMovedToAnotherIndex_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("wagesTyped");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QStringList>("figures");
        // The wages typed in the window: the direct expenses are the three costs together.
        const QStringList typedFormer{"135", "75", "30", "30", "67.5", "45", "247.5", "495", "1", "0", "0"};
        QTest::newRow("repriced")
            << "05.01.2027" << false << int(QMessageBox::Yes) << QStringList{indexQuestion("05.01.2027")}
            << "2027-01-05" << QStringList{"200", "100", "40", "40", "90", "60", "350", "700", "0", "0", "0"};
        QTest::newRow("repriced, the typed wages kept")
            << "05.01.2027" << true << int(QMessageBox::Yes) << QStringList{indexQuestion("05.01.2027")}
            << "2027-01-05" << QStringList{"155", "75", "40", "40", "67.5", "45", "267.5", "535", "1", "0", "0"};
        QTest::newRow("left at the former index by the user's choice")
            << "05.01.2027" << false << int(QMessageBox::No) << QStringList{indexQuestion("05.01.2027")}
            << "2027-01-05" << formerFigures;
        QTest::newRow("the save taken back")
            << "05.01.2027" << true << int(QMessageBox::Cancel) << QStringList{indexQuestion("05.01.2027")}
            << "2026-12-05" << typedFormer;
        QTest::newRow("another date of the same index: nothing asked")
            << "20.11.2026" << false << int(QMessageBox::Yes) << QStringList() << "2026-11-20" << formerFigures;
    }

    void dateMovedToAnotherIndex()
    {
        QFETCH(QString, date);
        QFETCH(bool, wagesTyped);
        QFETCH(int, answer);
        QFETCH(QStringList, questions);
        QFETCH(QString, storedDate);
        QFETCH(QStringList, figures);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        if (wagesTyped) {
            // The stored wages typed again as they are: recorded as the user's figure.
            dock.typeInCell(0, PanelSmetaLines::ColWage, QStringLiteral("75"));
            DialogAnswerer none;
            dock.saveLines();
            QCOMPARE(none.texts, QStringList());
        }

        dock.panel->tabWidget->setCurrentIndex(0);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, date);
        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        dock.saveHead();
        QCOMPARE(answerer.texts, questions);
        QCOMPARE(estimateDate(), storedDate);
        compareNumbers(storedLine(), figures);
        if (answer != QMessageBox::Yes || questions.isEmpty())
            return;
        // The lines tab shows the line as stored now, and a new line of the same job comes
        // in at the repriced figures (the untyped ones).
        dock.head->pnlPeriod->setPeriod(QStringLiteral("2027"), QStringLiteral("1"));
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE_NUMBER(dock.cell(0, PanelSmetaLines::ColFull), figures.at(7));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
        QCOMPARE_NUMBER(dock.cell(1, PanelSmetaLines::ColMachines), figures.at(2));
        QCOMPARE_NUMBER(dock.cell(1, PanelSmetaLines::ColMaterials), figures.at(3));
        if (!wagesTyped) {
            QCOMPARE_NUMBER(dock.cell(1, PanelSmetaLines::ColDirect), figures.at(0));
            QCOMPARE_NUMBER(dock.cell(1, PanelSmetaLines::ColUnitSum), figures.at(6));
        }
    }

    // Lines changed in the window and not saved when the head's new date reprices them:
    // saved first, then repriced with the others.
    void unsavedLinesSavedBeforeRepricing()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));
        dock.panel->tabWidget->setCurrentIndex(0);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, QStringLiteral("05.01.2027"));
        DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
        dock.saveHead();
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.texts.at(1),
                 QStringLiteral("Строки сметы «05.12.2026, №1 / ул. Заречная д. 1» изменены и не сохранены. Сохранить "
                                "их, прежде чем строки будут пересчитаны по новому индексу цен? «Нет» — отказаться от "
                                "изменений строк."));
        compareNumbers(storedLine().mid(0, 8), {"200", "100", "40", "40", "90", "60", "350", "1050"});
        dock.head->pnlPeriod->setPeriod(QStringLiteral("2027"), QStringLiteral("1"));
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("3"));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColFull), QStringLiteral("1 050,00"));
    }

    // Another user moves the estimate to 2027 while this one types a new line at the
    // index of 2026: the saving stores nothing, reprices the line in the window and says
    // so; saved again, it is stored at the new index.
    void anotherUserMovesTheEstimate()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), QStringLiteral("75,00"));

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery query(peer);
        QVERIFY(query.exec(QStringLiteral("UPDATE zv_Smeta SET Smeta_date = '2027-01-05' WHERE Smeta_key = 1")));

        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts,
                 QStringList{"Дату или дом сметы изменил другой пользователь, пока вы вводили строки, и смета теперь "
                             "рассчитывается по индексу цен 2,00. Строки 2 были рассчитаны по прежнему индексу: они "
                             "пересчитаны по новому (затраты, введённые вручную, остались как введены). Проверьте их "
                             "и сохраните снова."});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines")), QStringList{"1"});
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), QStringLiteral("100,00"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColFull), QStringLiteral("350,00"));
        dock.saveLines();
        QCOMPARE(answerer.texts.size(), 1);
        compareNumbers(SmetaTest::rows(QStringLiteral("SELECT wage_sum, full_sum FROM zv_Smeta_Lines WHERE "
                                                      "smeta_line_key = 2"))
                           .value(0)
                           .split(QLatin1Char('|')),
                       {"100", "350"});
    }
};

VELMORA_TEST_MAIN(TestSmetaIndex)
#include "tst_db_smetaindex.moc"
