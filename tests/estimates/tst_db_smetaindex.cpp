// An estimate with lines whose date moves to another year's price index (house 1: 1,5
// until 2026, 2,0 from 2027): the save of its head says that the lines are priced at the
// former index, and brings them to the new one (the costs of the jobs directory times the
// index, the overhead, profit and sums made of them again, the costs the user typed kept)
// or leaves them, as the user chooses; no line is left at the former index without a
// word. A cost the user typed is recorded as typed with the line. A new line of the same
// job then comes in at the figures of the repriced one. The estimate records the index its
// lines are priced at: a line added is priced at it, and when the index in force for the
// estimate's date and house is another (an index entered meanwhile, the date moved by
// another user), the save asks as at a change of date, naming the recorded index and what
// moved it. A line typed at the former index while another user repriced the estimate is
// not stored at that index.
#include "smetadock.h"

#include "panelperiodedit.h"

#include <functional>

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

QString indexQuestion(const QString &date, const QString &former = QStringLiteral("1,50"))
{
    return QStringLiteral("Строки сметы рассчитаны по индексу цен %2. С датой %1 и домом «ул. Заречная д. 1» индекс "
                          "цен сметы — 2,00.\n\nПересчитать строки по индексу 2,00? Затраты, введённые в строках "
                          "вручную или калькулятором материалов, объёмы и доли останутся как есть.")
        .arg(date, former);
}

// The question of a save of lines whose estimate records another index than the one in
// force: `reason` says what moved it.
QString linesQuestion(const QString &reason, const QString &next)
{
    return QStringLiteral("Строки сметы рассчитаны по индексу цен 1,50. %1\n\nПересчитать все строки сметы по "
                          "индексу %2? Затраты, введённые в строках вручную или калькулятором материалов, объёмы и "
                          "доли останутся как есть.")
        .arg(reason, next);
}

// The refusal of a save of lines typed at 1,50 while another user moved the estimate's index:
// row `row` repriced in the window.
QString repricedInTheWindow(const QString &reason, const QString &next, int row = 2)
{
    return QStringLiteral("%1 Строка %3 была рассчитана по индексу 1,50: она пересчитана по индексу %2 (затраты, "
                          "объём и доли, введённые вручную, остались как введены). Проверьте её и сохраните снова.")
        .arg(reason, next)
        .arg(row);
}

// The stored lines as "key|wages|full cost", the wages and the full cost as numbers.
void compareLines(const QStringList &expected)
{
    const QStringList lines =
        SmetaTest::rows(QStringLiteral("SELECT smeta_line_key, wage_sum, full_sum FROM zv_Smeta_Lines ORDER BY 1"));
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList values = lines.at(i).split(QLatin1Char('|'));
        const QStringList wanted = expected.at(i).split(QLatin1Char('|'));
        QCOMPARE(values.at(0), wanted.at(0));
        QCOMPARE_NUMBER(values.at(1), wanted.at(1));
        QCOMPARE_NUMBER(values.at(2), wanted.at(2));
    }
}

// The index estimate 1 records ("" for none).
QString recordedIndex()
{
    return SmetaTest::rows(QStringLiteral("SELECT price_index FROM zv_Smeta WHERE Smeta_key = 1")).value(0);
}

// Statements of another user, on a connection of its own.
void asOtherUser(const QString &statements)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
    QVERIFY2(peer.isOpen(), qPrintable(error));
    for (const QString &statement : statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        QSqlQuery query(peer);
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }
}

// Estimate 1 shown with a new line of job KR-1 typed in row 1.
bool showWithNewLine(SmetaDock &dock)
{
    if (!dock.ready || !dock.showEstimate(QStringLiteral("1")))
        return false;
    QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
    dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
    return dock.cell(1, PanelSmetaLines::ColJobKey) == QLatin1String("1");
}

const char *const recordedAt15 = "UPDATE zv_Smeta SET price_index = 1.5 WHERE Smeta_key = 1;\n";

// Another user's "Ok" with "Пересчитать" at `index`: line 1 (KR-1, volume `volume`) brought to
// the figures of the index (direct, wages, machines, materials, overhead, profit, per unit,
// full), and a line 2 of KR-1, volume 1, saved at it.
QString otherUserReprices(const QString &head, const QStringList &figures, const QString &volume = QStringLiteral("2"))
{
    return head
           + QStringLiteral(";\nUPDATE zv_Smeta_Lines SET volume = %9, direct_exp_sum = %1, wage_sum = %2, "
                            "mechanic_exp_sum = %3, material_exp_sum = %4, overhead_sum = %5, profit_sum = %6, "
                            "unit_sum = %7, full_sum = %10 WHERE smeta_line_key = 1;\n"
                            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, "
                            "direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, "
                            "overhead_sum, profit_koef, profit_sum, full_sum) VALUES (2, 1, 1, 1, %7, %1, %2, %3, %4, "
                            "0.9, %5, 0.6, %6, %8)")
                 .arg(figures.at(0), figures.at(1), figures.at(2), figures.at(3), figures.at(4), figures.at(5),
                      figures.at(6), figures.at(7), volume)
                 .arg(figures.at(7).toInt() * volume.toInt());
}

// The rows of the lines window as "volume|wages|machines|full".
QStringList shownRows(const SmetaDock &dock)
{
    QStringList rows;
    for (int r = 0; r < dock.table()->rowCount(); ++r)
        rows << dock.row(r, {PanelSmetaLines::ColVolume, PanelSmetaLines::ColWage, PanelSmetaLines::ColMachines,
                             PanelSmetaLines::ColFull})
                    .join(QLatin1Char('|'));
    return rows;
}
const char *const indexOfDecember = "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES "
                                    "(4, 20001, '2026-12-01', 1.8)";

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
        // The wages typed in the window as they were: the user's figure, the line's figures
        // as stored.
        const QStringList typedFormer{"140", "75", "30", "30", "67.5", "45", "252.5", "505", "1", "0", "0"};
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

    // A line added to an estimate priced at 1,50 while an index of 1,80 came into force for
    // its date (another user entered it): the line comes in at 1,50, and the save asks.
    // "Пересчитать" brings every line to 1,80 and records it; "Оставить" stores the line at
    // 1,50; "Не сохранять" stores nothing and keeps the line typed.
    void lineAddedWhileAnotherIndexCameIntoForce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("shownWages");
        QTest::newRow("repriced") << int(QMessageBox::Yes) << QStringList{"1|90|630", "2|90|315"} << "1.8"
                                  << "90,00";
        QTest::newRow("kept") << int(QMessageBox::No) << QStringList{"1|75|505", "2|75|262.5"} << "1.5" << "75,00";
        QTest::newRow("not saved") << int(QMessageBox::Cancel) << QStringList{"1|75|505"} << "1.5" << "75,00";
    }

    void lineAddedWhileAnotherIndexCameIntoForce()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, stored);
        QFETCH(QString, index);
        QFETCH(QString, shownWages);
        TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        asOtherUser(QString::fromUtf8(indexOfDecember));
        QVERIFY(showWithNewLine(dock));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), QStringLiteral("75,00"));

        SmetaTest::QuestionWatch answerer{QMessageBox::StandardButton(answer)};
        dock.saveLines();
        QCOMPARE(answerer.texts,
                 QStringList{linesQuestion("Пока смета была открыта, изменился индекс цен: для дома «ул. Заречная д. "
                                           "1» на 05.12.2026 действует индекс цен 1,80.",
                                           "1,80")});
        QCOMPARE(answerer.noButtons, QStringList{"Оставить по индексу 1,50"});
        compareLines(stored);
        QCOMPARE_NUMBER(recordedIndex(), index);
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), shownWages);
    }

    // The date moved into 2027 of an estimate that records 1,50 while 1,80 is in force for
    // its former date: the question names 1,50 as the index of the lines; "Оставить" keeps
    // them and the recorded index, "Пересчитать" records 2,00. Its note changed alone, the
    // save asks all the same, the index in force at its date being 1,80.
    void headSavedUnderAnotherIndex_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("wages");
        QTest::addColumn<QString>("index");
        const QString onItsDate = QStringLiteral(
            "Строки сметы рассчитаны по индексу цен 1,50, а для дома «ул. Заречная д. 1» на 05.12.2026 действует "
            "индекс цен 1,80.\n\nПересчитать строки по индексу 1,80? Затраты, введённые в строках вручную или "
            "калькулятором материалов, объёмы и доли останутся как есть.");
        QTest::newRow("date moved, kept at 1,50")
            << "05.01.2027" << int(QMessageBox::No) << indexQuestion("05.01.2027") << "2027-01-05" << "75" << "1.5";
        QTest::newRow("date moved, repriced at 2,00")
            << "05.01.2027" << int(QMessageBox::Yes) << indexQuestion("05.01.2027") << "2027-01-05" << "100" << "2";
        QTest::newRow("note changed, kept at 1,50")
            << "" << int(QMessageBox::No) << onItsDate << "2026-12-05" << "75" << "1.5";
        QTest::newRow("note changed, repriced at 1,80")
            << "" << int(QMessageBox::Yes) << onItsDate << "2026-12-05" << "90" << "1.8";
    }

    void headSavedUnderAnotherIndex()
    {
        QFETCH(QString, date);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, storedDate);
        QFETCH(QString, wages);
        QFETCH(QString, index);
        TESTDB_EXEC(QString::fromUtf8(recordedAt15) + QString::fromUtf8(indexOfDecember) + QStringLiteral(";\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.panel->tabWidget->setCurrentIndex(0);
        if (!date.isEmpty())
            SmetaDock::retype(dock.head->edSmetaDate->edDate, date);
        typeOver(dock.head->edComment, QStringLiteral("Кровля"));
        SmetaTest::QuestionWatch answerer{QMessageBox::StandardButton(answer)};
        dock.saveHead();
        QCOMPARE(answerer.texts, QStringList{question});
        QCOMPARE(answerer.noButtons, QStringList{"Оставить по индексу 1,50"});
        QCOMPARE(estimateDate(), storedDate);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT comment FROM zv_Smeta WHERE Smeta_key = 1")),
                 QStringList{"Кровля"});
        QCOMPARE_NUMBER(storedLine().at(1), wages);
        QCOMPARE_NUMBER(recordedIndex(), index);
    }

    // Another user acts on the estimate while this one types a new line at its index 1,50:
    // what moved the index is told as it was. Lines repriced by the other user: the saving
    // stores nothing, reprices the line in the window and says so; saved again, it is stored
    // at the estimate's index. The date moved with the lines kept at 1,50: the saving asks.
    void anotherUserMovesTheEstimate_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("wages");
        QTest::addColumn<QString>("index");
        const QString repricedLine = QStringLiteral(
            "UPDATE zv_Smeta_Lines SET direct_exp_sum = %1, wage_sum = %2, mechanic_exp_sum = %3, material_exp_sum "
            "= %3, overhead_sum = %4, profit_sum = %5, unit_sum = %6, full_sum = %7 WHERE smeta_line_key = 1");
        QTest::newRow("no index recorded, the date moved")
            << "" << "UPDATE zv_Smeta SET Smeta_date = '2027-01-05' WHERE Smeta_key = 1"
            << repricedInTheWindow("Пока вы вводили строки, другой пользователь изменил дату сметы на 05.01.2027: с "
                                   "этой датой и домом индекс цен сметы — 2,00.",
                                   "2,00")
            << "100" << "";
        QTest::newRow("the date moved, the lines repriced")
            << "1.5"
            << "UPDATE zv_Smeta SET Smeta_date = '2027-01-05', price_index = 2 WHERE Smeta_key = 1;\n"
                   + repricedLine.arg("200", "100", "40", "90", "60", "350", "700")
            << repricedInTheWindow("Пока вы вводили строки, другой пользователь изменил дату сметы на 05.01.2027 и "
                                   "пересчитал строки сметы по индексу цен 2,00.",
                                   "2,00")
            << "100" << "2";
        QTest::newRow("another index, the lines repriced")
            << "1.5"
            << QString::fromUtf8(indexOfDecember) + ";\nUPDATE zv_Smeta SET price_index = 1.8 WHERE Smeta_key = 1;\n"
                   + repricedLine.arg("180", "90", "36", "81", "54", "315", "630")
            << repricedInTheWindow("Пока вы вводили строки, другой пользователь пересчитал строки сметы по индексу "
                                   "цен 1,80 (они были рассчитаны по индексу 1,50).",
                                   "1,80")
            << "90" << "1.8";
        QTest::newRow("the date moved, the lines kept")
            << "1.5" << "UPDATE zv_Smeta SET Smeta_date = '2027-01-05' WHERE Smeta_key = 1"
            << linesQuestion("Пока смета была открыта, другой пользователь изменил дату сметы на 05.01.2027 и "
                             "оставил строки по индексу цен 1,50: с этой датой и домом индекс цен сметы — 2,00.",
                             "2,00")
            << "75" << "1.5";
    }

    void anotherUserMovesTheEstimate()
    {
        QFETCH(QString, recorded);
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QString, wages);
        QFETCH(QString, index);
        if (!recorded.isEmpty())
            TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        QVERIFY(showWithNewLine(dock));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), QStringLiteral("75,00"));
        asOtherUser(other);

        const bool asked = message.startsWith(QStringLiteral("Строки сметы рассчитаны"));
        SmetaTest::QuestionWatch answerer(QMessageBox::No);
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList{message});
        QVERIFY2(!answerer.texts.join(QString()).contains(QStringLiteral("Дату или дом сметы изменил")),
                 "nobody is said to have changed what nobody changed");
        if (!asked) {
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines")), QStringList{"1"});
            QCOMPARE_NUMBER(dock.cell(1, PanelSmetaLines::ColWage), wages);
            // The head tab shows the estimate as stored now, as the lines go by it; its
            // next "Ok" is no save over the other user's date.
            if (other.contains(QLatin1String("Smeta_date")))
                QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("05.01.2027"));
            QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
            QVERIFY(!dock.head->editsUnsaved());
            dock.saveLines();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT wage_sum FROM zv_Smeta_Lines WHERE smeta_line_key = 2"))
                            .value(0),
                        wages);
        QCOMPARE(recordedIndex().isEmpty(), index.isEmpty());
        if (!index.isEmpty())
            QCOMPARE_NUMBER(recordedIndex(), index);
    }

    // Another user saves a line and reprices the estimate while this one types: the volume
    // and the machines of the stored line 1, or a new line. "Ok" stores nothing and the
    // window shows what its next "Ok" stores: the lines as stored now (the other user's line
    // 2 among them), the typed rows repriced at the new index with what was typed kept, the
    // total, the estimate's date as stored. The next "Ok" stores them. A stored line the other
    // user changed besides repricing it is refused, the typed figures left on the screen.
    void typedWhileAnotherUserReprices_data()
    {
        QTest::addColumn<bool>("storedLine");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("index");
        const QStringList at18{"180", "90", "36", "36", "81", "54", "315", "315"};
        const QString repricedAt18 = QStringLiteral(
            "Пока вы вводили строки, другой пользователь пересчитал строки сметы по индексу цен 1,80 (они были "
            "рассчитаны по индексу 1,50).");
        const QString otherAt18 = otherUserReprices(QString::fromUtf8(indexOfDecember)
                                                        + QStringLiteral(";\nUPDATE zv_Smeta SET price_index = 1.8 "
                                                                         "WHERE Smeta_key = 1"),
                                                    at18);
        QTest::newRow("a stored line's volume and machines")
            << true << otherAt18 << repricedInTheWindow(repricedAt18, "1,80", 1)
            << QStringList{"3|90,00|35,00|888,00", "1|90,00|36,00|315,00"} << "1 203,00"
            << "05.12.2026, №1 / ул. Заречная д. 1" << QStringList{"1|90|888", "2|90|315"} << "1.8";
        QTest::newRow("a new line")
            << false << otherAt18 << repricedInTheWindow(repricedAt18, "1,80", 3)
            << QStringList{"2|90,00|36,00|630,00", "1|90,00|36,00|315,00", "1|90,00|36,00|315,00"} << "1 260,00"
            << "05.12.2026, №1 / ул. Заречная д. 1" << QStringList{"1|90|630", "2|90|315", "3|90|315"} << "1.8";
        QTest::newRow("a stored line, the date moved and the lines repriced")
            << true
            << otherUserReprices(QStringLiteral("UPDATE zv_Smeta SET Smeta_date = '2027-01-05', price_index = 2 WHERE "
                                                "Smeta_key = 1"),
                                 {"200", "100", "40", "40", "90", "60", "350", "350"})
            << repricedInTheWindow("Пока вы вводили строки, другой пользователь изменил дату сметы на 05.01.2027 и "
                                   "пересчитал строки сметы по индексу цен 2,00.",
                                   "2,00", 1)
            << QStringList{"3|100,00|35,00|975,00", "1|100,00|40,00|350,00"} << "1 325,00"
            << "05.01.2027, №1 / ул. Заречная д. 1" << QStringList{"1|100|975", "2|100|350"} << "2";
        QTest::newRow("a stored line whose volume the other user changed too: refused")
            << true << otherUserReprices(QString::fromUtf8(indexOfDecember) + QStringLiteral(
                                             ";\nUPDATE zv_Smeta SET price_index = 1.8 WHERE Smeta_key = 1"),
                                         at18, QStringLiteral("4"))
            << "Строка 1: её изменил другой пользователь. Обновите состав сметы."
            << QStringList{"3|75,00|35,00|757,50"} << "757,50" << "05.12.2026, №1 / ул. Заречная д. 1"
            << QStringList{"1|90|1260", "2|90|315"} << "1.8";
    }

    void typedWhileAnotherUserReprices()
    {
        QFETCH(bool, storedLine);
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        QFETCH(QString, estimate);
        QFETCH(QStringList, stored);
        QFETCH(QString, index);
        TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        if (storedLine) {
            QVERIFY(dock.ready);
            QVERIFY(dock.showEstimate(QStringLiteral("1")));
            dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));
            dock.typeInCell(0, PanelSmetaLines::ColMachines, QStringLiteral("35"));
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColFull), QStringLiteral("757,50"));
        } else {
            QVERIFY(showWithNewLine(dock));
        }
        asOtherUser(other);

        SmetaTest::QuestionWatch answerer(QMessageBox::No);
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(shownRows(dock), shown);
        QCOMPARE(dock.lines->lblTotal->text(), QStringLiteral("Общая стоимость сметы: %1 руб.").arg(total));
        QCOMPARE(dock.lines->cmbSmeta->currentText(), estimate);
        // Nothing of this user's is stored yet.
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines")), QStringList{"2"});
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 1"))
                            .value(0),
                        QString::number(message.startsWith(QStringLiteral("Строка 1:")) ? 4 : 2));

        if (!message.startsWith(QStringLiteral("Строка 1:")))
            dock.saveLines();
        QCOMPARE(answerer.texts.size(), 1);
        compareLines(stored);
        QCOMPARE_NUMBER(recordedIndex(), index);
        if (storedLine)
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT volume, mechanic_exp_sum, wage_typed, mechanic_exp_typed, "
                                                    "material_exp_typed FROM zv_Smeta_Lines WHERE smeta_line_key = 1"))
                         .value(0)
                         .split(QLatin1Char('|'))
                         .mid(2),
                     (QStringList{"0", message.startsWith(QStringLiteral("Строка 1:")) ? "0" : "1", "0"}));
        if (message.startsWith(QStringLiteral("Строка 1:")))
            return;
        // What the window shows is what is stored.
        QCOMPARE(shownRows(dock), shown);
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 1"))
                            .value(0),
                        shown.first().section(QLatin1Char('|'), 0, 0));
    }

    // Another user reprices the estimate while this one has typed all three costs of the
    // stored line 1 (wages 150, machines 14, materials 1: nothing of the line comes from the
    // index), or deletes the line: the repricing alone refuses neither, also beside a new line
    // the window reprices; the line stores what was typed and what is made of it, and the
    // window shows the lines and the estimate as stored. A line whose volume the other user
    // changed too is refused, the typed figures left on the screen.
    void wholeTypedLineUnderAnotherUsersRepricing_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("estimate");
        const QStringList at18{"180", "90", "36", "36", "81", "54", "315", "315"};
        const QString repricedAt18 = QStringLiteral("UPDATE zv_Smeta SET price_index = 1.8 WHERE Smeta_key = 1");
        const QString otherAt18 =
            otherUserReprices(QString::fromUtf8(indexOfDecember) + QStringLiteral(";\n") + repricedAt18, at18);
        const QString typedShown = QStringLiteral("2|150,00|14,00|780,00");
        const QString december = QStringLiteral("05.12.2026, №1 / ул. Заречная д. 1");
        QTest::newRow("costs typed, repriced at another index")
            << "typed" << otherAt18 << QStringList() << QStringList{"1|150|780", "2|90|315"}
            << QStringList{typedShown, "1|90,00|36,00|315,00"} << december;
        QTest::newRow("costs typed, the date moved and the lines repriced")
            << "typed"
            << otherUserReprices(QStringLiteral("UPDATE zv_Smeta SET Smeta_date = '2027-01-05', price_index = 2 WHERE "
                                                "Smeta_key = 1"),
                                 {"200", "100", "40", "40", "90", "60", "350", "350"})
            << QStringList() << QStringList{"1|150|780", "2|100|350"}
            << QStringList{typedShown, "1|100,00|40,00|350,00"} << "05.01.2027, №1 / ул. Заречная д. 1";
        QTest::newRow("costs typed beside a new line the window reprices")
            << "typed, new line" << otherAt18
            << QStringList{repricedInTheWindow("Пока вы вводили строки, другой пользователь пересчитал строки сметы по "
                                               "индексу цен 1,80 (они были рассчитаны по индексу 1,50).",
                                               "1,80", 3)}
            << QStringList{"1|150|780", "2|90|315", "3|90|315"}
            << QStringList{typedShown, "1|90,00|36,00|315,00", "1|90,00|36,00|315,00"} << december;
        QTest::newRow("deleted")
            << "deleted" << otherAt18 << QStringList{"Удалить из сметы строку 1 «Ремонт кровли»?"}
            << QStringList{"2|90|315"} << QStringList() << december;
        QTest::newRow("costs typed, its volume changed by the other user too: refused")
            << "typed"
            << otherUserReprices(QString::fromUtf8(indexOfDecember) + QStringLiteral(";\n") + repricedAt18, at18,
                                 QStringLiteral("4"))
            << QStringList{"Строка 1: её изменил другой пользователь. Обновите состав сметы."}
            << QStringList{"1|90|1260", "2|90|315"} << QStringList{typedShown} << december;
    }

    void wholeTypedLineUnderAnotherUsersRepricing()
    {
        QFETCH(QString, act);
        QFETCH(QString, other);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QString, estimate);
        TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        if (act.startsWith(QLatin1String("typed"))) {
            dock.typeInCell(0, PanelSmetaLines::ColWage, QStringLiteral("150"));
            dock.typeInCell(0, PanelSmetaLines::ColMachines, QStringLiteral("14"));
            dock.typeInCell(0, PanelSmetaLines::ColMaterials, QStringLiteral("1"));
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColFull), QStringLiteral("780,00"));
        }
        if (act.endsWith(QLatin1String("new line"))) {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
        }
        asOtherUser(other);

        SmetaTest::QuestionWatch answerer(QMessageBox::Yes);
        if (act == QLatin1String("deleted")) {
            dock.table()->setCurrentCell(0, PanelSmetaLines::ColVolume);
            QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
        } else {
            dock.saveLines();
            // Repriced in the window and shown: the next "Ok" stores it.
            if (act.endsWith(QLatin1String("new line")))
                dock.saveLines();
        }
        QCOMPARE(answerer.texts, messages);
        compareLines(stored);
        QCOMPARE(shownRows(dock), shown);
        QCOMPARE(dock.lines->cmbSmeta->currentText(), estimate);
        if (stored.first() == QLatin1String("1|150|780"))
            compareNumbers(storedLine(), {"165", "150", "14", "1", "135", "90", "390", "780", "1", "1", "1"});
    }

    // A new line typed at 1,50 while another user reprices the estimate at 1,80, and the
    // lines as stored now cannot be read when "Ok" would show them: the failure is told once,
    // the window keeps what it showed (the typed line with it) and nothing is stored; once
    // they can be read, "Ok" shows the line repriced, and the next stores it.
    void typedLineKeptWhileTheStoredCannotBeRead()
    {
        TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        QVERIFY(showWithNewLine(dock));
        const QStringList typed = shownRows(dock);
        QCOMPARE(typed, (QStringList{"2|75,00|30,00|505,00", "1|75,00|30,00|262,50"}));
        asOtherUser(otherUserReprices(QString::fromUtf8(indexOfDecember)
                                          + QStringLiteral(";\nUPDATE zv_Smeta SET price_index = 1.8 WHERE Smeta_key = 1"),
                                      {"180", "90", "36", "36", "81", "54", "315", "315"})
                    + QStringLiteral(";\nALTER TABLE zv_Smeta_Lines RENAME TO zv_smeta_lines_away"));
        {
            DialogAnswerer answerer;
            dock.saveLines();
            QTRY_VERIFY(!answerer.titles.isEmpty());
            QTest::qWait(100);
            QCOMPARE(answerer.titles, QStringList{"database error"});
        }
        QCOMPARE(shownRows(dock), typed);
        asOtherUser(QStringLiteral("ALTER TABLE zv_smeta_lines_away RENAME TO zv_Smeta_Lines"));
        compareLines({"1|90|630", "2|90|315"});

        SmetaTest::QuestionWatch answerer(QMessageBox::Ok);
        dock.saveLines();
        QCOMPARE(answerer.texts,
                 QStringList{repricedInTheWindow("Пока вы вводили строки, другой пользователь пересчитал строки сметы "
                                                 "по индексу цен 1,80 (они были рассчитаны по индексу 1,50).",
                                                 "1,80", 3)});
        dock.saveLines();
        QCOMPARE(answerer.texts.size(), 1);
        compareLines({"1|90|630", "2|90|315", "3|90|315"});
    }

    // An estimate first priced records the index of its lines, with them; its last line
    // deleted takes the index with it, so that the next line comes in at the index then
    // in force.
    void firstLinesRecordTheIndex()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES "
                                   "(2, '2026-12-06', '2', 1);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(0, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT price_index FROM zv_Smeta WHERE Smeta_key = 2")).value(0),
                        QStringLiteral("1.5"));

        answerer.queue(QMessageBox::Yes);
        dock.table()->setCurrentCell(0, PanelSmetaLines::ColVolume);
        QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines WHERE smeta_key = 2")),
                 QStringList{"0"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT price_index FROM zv_Smeta WHERE Smeta_key = 2")),
                 QStringList{""});
        asOtherUser(QString::fromUtf8(indexOfDecember));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(0, PanelSmetaLines::ColJobNumber, QStringLiteral("KR-1"));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColWage), QStringLiteral("90,00"));
    }

    // A line typed, then the date moved in the head of the same window with the lines kept
    // at 1,50: the line's save asks, and tells of no other user.
    void ownDateChangeIsNoOtherUsers()
    {
        TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        QVERIFY(showWithNewLine(dock));
        dock.panel->tabWidget->setCurrentIndex(0);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, QStringLiteral("05.01.2027"));
        SmetaTest::QuestionWatch answerer(QMessageBox::No);
        dock.saveHead();
        QCOMPARE(answerer.texts, QStringList{indexQuestion("05.01.2027")});
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), QStringLiteral("75,00"));
        dock.panel->tabWidget->setCurrentIndex(1);
        dock.saveLines();
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.texts.at(1),
                 linesQuestion("Для дома «ул. Заречная д. 1» на 05.01.2027 действует индекс цен 2,00.", "2,00"));
        compareLines({"1|75|505", "2|75|262.5"});
        QCOMPARE_NUMBER(recordedIndex(), QStringLiteral("1.5"));
    }

    // The head's save checks inside its transaction what the question found: another user
    // repriced the lines while the question was open, and the save is refused, naming it.
    void headSaveCheckedInsideItsTransaction()
    {
        TESTDB_EXEC(QString::fromUtf8(recordedAt15));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.panel->tabWidget->setCurrentIndex(0);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, QStringLiteral("05.01.2027"));
        SmetaTest::QuestionWatch answerer(QMessageBox::Yes, [] {
            asOtherUser(QString::fromUtf8(indexOfDecember)
                        + QStringLiteral(";\nUPDATE zv_Smeta SET price_index = 1.8 WHERE Smeta_key = 1"));
        });
        dock.saveHead();
        QCOMPARE(answerer.texts,
                 (QStringList{indexQuestion("05.01.2027"),
                              "Смета не сохранена: пока вы изменяли смету, другой пользователь пересчитал её строки "
                              "по индексу цен 1,80. Сохраните смету снова."}));
        QCOMPARE(estimateDate(), QStringLiteral("2026-12-05"));
        compareNumbers(storedLine(), formerFigures);
        QCOMPARE_NUMBER(recordedIndex(), QStringLiteral("1.8"));
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("05.01.2027"));
    }
};

VELMORA_TEST_MAIN(TestSmetaIndex)
#include "tst_db_smetaindex.moc"
