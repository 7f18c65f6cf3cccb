// An estimate whose house is gone (an earlier release deleted it, or another tool did;
// houses have no foreign keys): it is listed with its house marked «нет в списке», in the
// head's list and in the lines' estimate combo; chosen, its house field keeps the code,
// marked, and nothing of the estimate shown before stays; its lines are read at the index
// it records. Saved as it is it keeps its house; given another house it is saved with it
// and stays shown; Alt+D deletes it with its lines, the question naming it.
#include "smetadock.h"

#include "dialoganswerer.h"
#include "peerwrite.h"
#include "qabstractpopcombobox.h"

using SmetaTest::SmetaDock;

namespace {

// Estimate 2 of the existing house 2, with a note, is shown before estimate 1, so that
// what it holds could be carried into the estimate of the house gone.
const char *const goneHouse = "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment) "
                              "VALUES (2, '2026-12-07', '2', 2, 'Подъезд 3');\n"
                              "UPDATE zv_Smeta SET price_index = 1.5 WHERE Smeta_key = 1;\n"
                              "DELETE FROM houses WHERE house_code = 1;\n";

// The head's list: the texts of a row of the table (the date, the number, the house).
QStringList listedRow(SmetaDock &dock, const QString &key)
{
    QAbstractItemModel *model = dock.head->tblReference->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() == key)
            return {model->index(row, 2).data().toString(), model->index(row, 3).data().toString(),
                    model->index(row, 4).data().toString()};
    }
    return {};
}

bool markedUnlisted(QPopComboBox *combo, const QString &code)
{
    return combo->currentCode() == code && combo->showsUnlistedCode() && combo->currentText().isEmpty()
        && combo->lineEdit()->placeholderText() == QStringLiteral("нет в списке");
}

} // namespace

namespace {

// The user's pick of a house from the drop-down's list: what the program selects is no input.
void pickHouse(QComboBox *combo, const QString &code)
{
    auto *pop = qobject_cast<QAbstractPopComboBox *>(combo);
    QVERIFY(pop);
    pop->select(code);
    emit combo->activated(combo->currentIndex());
}

} // namespace

class TestSmetaHouseGone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init()
    {
        SMETA_OPEN();
        TESTDB_EXEC(QString::fromUtf8(goneHouse));
    }
    void cleanup() { TestDb::closeMain(); }

    void listedMarkedAndShown()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QCOMPARE(dock.listedKeys(), (QStringList{"1", "2"}));
        QCOMPARE(listedRow(dock, QStringLiteral("1")), (QStringList{"05.12.2026", "1", "нет в списке"}));
        QCOMPARE(dock.head->cmbList->itemText(0), QStringLiteral("05.12.2026, №1 / нет в списке"));

        dock.head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(dock.head->edComment->toPlainText(), QStringLiteral("Подъезд 3"));
        dock.head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("1"));
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("05.12.2026"));
        QVERIFY(markedUnlisted(dock.head->cmbHouse, QStringLiteral("1")));
        QCOMPARE(dock.head->edComment->toPlainText(), QString());
        QVERIFY(!dock.head->editsUnsaved());

        // Its lines are read, at the index it records, and counted in the total.
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.lines->cmbSmeta->currentText(), QStringLiteral("05.12.2026, №1 / нет в списке"));
        QCOMPARE(dock.table()->rowCount(), 1);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColJobNumber), QStringLiteral("KR-1"));
        QCOMPARE(dock.lines->lblTotal->text().left(26), QStringLiteral("Общая стоимость сметы: 505"));
    }

    // 0: saved with the house as it is (a note typed), 1: given another house, 2: deleted,
    // 3: the deletion answered «Нет».
    void mendedOrDeleted_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("asked");
        const QString deletion = QStringLiteral("Удалить смету №1 от 05.12.2026 (нет в списке) вместе с её строками?");
        // Saved as it is, the estimate's lines stay at the index they are priced at: a house
        // that is gone gives none. The house chosen gives its own, and the user is asked.
        QTest::newRow("kept") << 0 << QStringList{"1|1|1|Новое"} << QStringList{"1"} << QString();
        QTest::newRow("mended") << 1 << QStringList{"1|1|3|"} << QStringList{"1"}
                                << "Строки сметы рассчитаны по индексу цен 1,50. С датой 05.12.2026 и домом «пр. "
                                   "Луговой д. 10» индекс цен сметы — 1,00.\n\nПересчитать строки по индексу 1,00? "
                                   "Затраты, введённые в строках вручную или калькулятором материалов, объёмы и доли "
                                   "останутся как есть.";
        QTest::newRow("deleted") << 2 << QStringList() << QStringList() << deletion;
        QTest::newRow("not deleted") << 3 << QStringList{"1|1|1|"} << QStringList{"1"} << deletion;
    }

    void mendedOrDeleted()
    {
        QFETCH(int, action);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, lines);
        QFETCH(QString, asked);
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("1"));
        QVERIFY(markedUnlisted(dock.head->cmbHouse, QStringLiteral("1")));
        const QMessageBox::StandardButton answer = action == 3 ? QMessageBox::No : QMessageBox::Yes;
        SmetaTest::QuestionWatch answerer(answer);
        if (action == 0) {
            typeOver(dock.head->edComment, QStringLiteral("Новое"));
            dock.saveHead();
        } else if (action == 1) {
            pickHouse(dock.head->cmbHouse, QStringLiteral("3"));
            QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
            QVERIFY(dock.head->editsUnsaved());
            dock.saveHead();
        } else {
            QTest::keyClick(dock.head->edSmetaNumber, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.noPreselected, QList<bool>{true});
        }
        QCOMPARE(answerer.texts, asked.isEmpty() ? QStringList() : QStringList{asked});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_key, Smeta_number, house_code, comment FROM zv_Smeta "
                                                "WHERE Smeta_key = 1")),
                 stored);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines WHERE smeta_key = 1")),
                 lines);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_key, house_code, comment FROM zv_Smeta WHERE "
                                                "Smeta_key = 2")),
                 QStringList{"2|2|Подъезд 3"});
        if (action == 1) {
            // The mended estimate stays shown, its house named.
            QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(dock.head->cmbHouse->currentCode(), QStringLiteral("3"));
            QVERIFY(!dock.head->cmbHouse->showsUnlistedCode());
            QCOMPARE(listedRow(dock, QStringLiteral("1")).value(2), QStringLiteral("пр. Луговой д. 10"));
        }
        if (action == 2)
            QVERIFY(!dock.listedKeys().contains(QStringLiteral("1")));
    }

    // Another user deletes the house of the estimate shown: read again (Alt+R), the estimate
    // stays listed and shown, its house marked.
    void houseDeletedWhileShown()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("2"));
        PEER_WRITE(QStringLiteral("DELETE FROM houses WHERE house_code = 2"));
        DialogAnswerer answerer;
        dock.head->edComment->setFocus();
        SmetaTest::pressAltR();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(listedRow(dock, QStringLiteral("2")), (QStringList{"07.12.2026", "2", "нет в списке"}));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("2"));
        QVERIFY(markedUnlisted(dock.head->cmbHouse, QStringLiteral("2")));
        QCOMPARE(dock.head->edComment->toPlainText(), QStringLiteral("Подъезд 3"));
    }

    // Its lines are saved at the index it records: a house that is gone gives none to ask
    // about, nor to reprice them at.
    void linesSavedAtTheirIndex()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        DialogAnswerer answerer;
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        const QStringList stored = SmetaTest::rows(QStringLiteral(
            "SELECT L.volume, S.price_index FROM zv_Smeta_Lines L JOIN zv_Smeta S ON S.Smeta_key = L.smeta_key"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE_NUMBER(stored.value(0).section('|', 0, 0), QStringLiteral("3"));
        QCOMPARE_NUMBER(stored.value(0).section('|', 1, 1), QStringLiteral("1.5"));
    }

    // A house chosen for an estimate whose house is gone is input of that estimate: leaving
    // it for another asks, and «Нет» keeps it shown with the house chosen.
    void mendedHouseIsInput()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        dock.head->cmbList->select(QStringLiteral("1"));
        pickHouse(dock.head->cmbHouse, QStringLiteral("2"));
        SmetaTest::QuestionWatch answerer(QMessageBox::No);
        QTableView *list = dock.head->tblReference;
        const int row = dock.listedKeys().indexOf(QStringLiteral("2"));
        QVERIFY(row >= 0);
        const QRect cell = list->visualRect(list->model()->index(row, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT house_code FROM zv_Smeta WHERE Smeta_key = 1")),
                 QStringList{"1"});
    }
};

QTEST_MAIN(TestSmetaHouseGone)
#include "tst_db_smetahousegone.moc"
