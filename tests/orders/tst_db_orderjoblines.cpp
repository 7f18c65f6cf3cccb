// The materials, machines and personnel of a job in tab "Состав": the element lists of
// the job, the recommended consumption and price at the order date, the sums and totals
// handed to the job's rows, and the lines stored under the job's fact row.
#include "orderlinesharness.h"

#include <QSignalSpy>

using namespace OrderLinesTest;

namespace {

// Job 2 of order 1 with two materials lines under its fact row (line 2): plan sums 1000.2
// and 234.3, together 1234.5.
const char *const storedJob2Sql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, cost_materials, sum_full) VALUES (0, 1, 1, 2, 2, 100, 1234.5, 1334.5);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, cost_materials, sum_full) VALUES (1, 2, 1, 2, 3, 150, NULL, 150);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (1, 2, 1, 1.25, 2, NULL, 5003, 1000.2, 0, 500.1, NULL, '58');\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (2, 2, 4, 0.61, 23.43, NULL, 5010, 234.3, 0, 10, NULL, NULL);\n";

// The stored job lines as "key|line|element|norm|plan|fact|unit|sum plan|sum fact|price plan|price fact|text".
QStringList storedJobLines()
{
    return rows("SELECT order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, "
                "sum_plan, sum_fact, price_plan, price_fact, substantiation FROM ZV_Order_Job_Lines "
                "ORDER BY order_job_line_key");
}

} // namespace

class TestOrderJobLines : public QObject
{
    Q_OBJECT

    // Order 1 with job 2 opened from the list.
    void openJob2(LinesPanel &panel)
    {
        QVERIFY(panel.openJob("2"));
        QCOMPARE(panel.jobLineRows().size(), 2);
    }

    // Order 1 with job 2 and its line 1 opened.
    void openLine1(LinesPanel &panel)
    {
        openJob2(panel);
        QVERIFY(panel.openJobLine("1"));
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC("UPDATE zv_element_prices SET price = 68.95 WHERE price_key = 1;\n");
    }

    // The kinds without professions; the job's own elements of a kind first, then all of
    // the kind; for personnel the persons of the professions the job names.
    void elementLists_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("materials") << "2" << "Материал" << QStringList{"2", "1", "3", "2", "1"};
        QTest::newRow("machines") << "2" << "Механизм" << QStringList{"4", "4"};
        QTest::newRow("personnel of the job's professions") << "2" << "Персонал" << QStringList{"9", "7"};
        QTest::newRow("materials of a job without resources") << "3" << "Материал" << QStringList{"3", "2", "1"};
        QTest::newRow("no profession, no personnel") << "3" << "Персонал" << QStringList();
    }

    void elementLists()
    {
        QFETCH(QString, job);
        QFETCH(QString, type);
        QFETCH(QStringList, codes);
        LinesPanel panel;
        panel.chooseJob(job);
        QCOMPARE(panel.items("cmbElementType"), (QStringList{"Материал", "Механизм", "Персонал"}));
        QVERIFY(panel.pick("cmbElementType", type));
        QCOMPARE(panel.codes("cmbElementKey"), codes);
        QCOMPARE(panel.code("cmbElementKey"), QString());
        QVERIFY(panel.items("cmbSubstantiation").contains(QStringLiteral("58-1 // Смена рулонного покрытия")));
    }

    // An element the job names brings its norm, unit, the consumption the norm gives for
    // both volumes and its price at the order date (in the form of the list's columns:
    // quantities without trailing zeros, prices with kopecks); one from the catalogue
    // changes nothing.
    void recommendedValues()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openJob2(panel);
        QVERIFY(panel.pick("cmbElementType", "Материал"));
        QVERIFY(panel.pickCode("cmbElementKey", "1"));
        QCOMPARE(panel.shown("edNorm"), QStringLiteral("1.25"));
        QCOMPARE(panel.code("cmbMeasure"), QStringLiteral("5003"));
        QCOMPARE(panel.jobLines->lblConsumptionPlanHint->text(), QStringLiteral("2,5"));
        QCOMPARE(panel.jobLines->lblConsumptionFactHint->text(), QStringLiteral("3,75"));
        QCOMPARE(panel.jobLines->lblPricePlanHint->text(), QStringLiteral("68,95"));
        QCOMPARE(panel.jobLines->lblPriceFactHint->text(), QStringLiteral("68,95"));
        // The fields themselves stay for the user; an empty quantity or price gives 0.
        QCOMPARE(panel.shown("edConsumptionPlan"), QString());
        QCOMPARE(panel.shown("edSumPlan"), QStringLiteral("0.00"));
        QCOMPARE(panel.shown("edSumFact"), QStringLiteral("0.00"));

        QVERIFY(panel.pickCode("cmbElementKey", "3"));
        QCOMPARE(panel.shown("edNorm"), QStringLiteral("1.25"));
        QCOMPARE(panel.code("cmbMeasure"), QStringLiteral("5003"));
        QCOMPARE(panel.jobLines->lblPricePlanHint->text(), QStringLiteral("68,95"));

        // A base price of 2000 is brought to the order's price index (1 without a house).
        QVERIFY(panel.pickCode("cmbElementKey", "2"));
        QCOMPARE(panel.jobLines->lblPricePlanHint->text(), QStringLiteral("100,00"));
        QCOMPARE(panel.jobLines->lblConsumptionPlanHint->text(), QStringLiteral("1"));
    }

    // A volume typed in the job's row is the volume the hints take.
    void hintsFollowTheTypedVolume()
    {
        LinesPanel panel;
        panel.chooseJob("2");
        panel.typeNumber("edVolumePlan", "4");
        QVERIFY(panel.pick("cmbElementType", "Материал"));
        QVERIFY(panel.pickCode("cmbElementKey", "2"));
        QCOMPARE(panel.jobLines->lblConsumptionPlanHint->text(), QStringLiteral("2"));
        QCOMPARE(panel.jobLines->lblConsumptionFactHint->text(), QStringLiteral("0"));
    }

    // Quantity times price to 10 places, then to 4, half away from zero; the totals with
    // the edited line in place of its stored version go to the job's rows.
    void sumsAndTotals()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openJob2(panel);
        QCOMPARE(panel.jobLines->lblSumPlanTotal->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("1 234,50 руб. "));
        QCOMPARE(panel.jobLines->lblSumFactTotal->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("0,00 руб. "));
        QSignalSpy totals(panel.jobLines, SIGNAL(SumMaterialsChanged(QString,QString)));

        QVERIFY(panel.pick("cmbElementType", "Материал"));
        QVERIFY(panel.pickCode("cmbElementKey", "2"));
        panel.typeNumber("edConsumptionPlan", "2.5");
        panel.typeNumber("edElementPricePlan", "10.1235");
        QCOMPARE(panel.shown("edSumPlan"), QStringLiteral("25.3088"));
        panel.typeNumber("edConsumptionPlan", "6.55");
        panel.typeNumber("edElementPricePlan", "10");
        QCOMPARE(panel.shown("edSumPlan"), QStringLiteral("65.50"));
        QCOMPARE(panel.jobLines->lblSumPlanTotal->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("1 234,50 руб. -> 1 300,00 руб. "));
        QVERIFY(!totals.isEmpty());
        QCOMPARE(totals.last().at(0).toString(), QStringLiteral("1300.0"));
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("1300.00"));
        QCOMPARE(panel.shown("edSumFullPlan"), QStringLiteral("1400.00"));

        // A stored line edited: its stored sum gives way to the edited one. The line typed
        // before is let go only on the user's word.
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            QVERIFY(panel.openJobLine("2"));
            QCOMPARE(answerer.texts, QStringList{QStringLiteral(
                                         "Изменения в окне не сохранены. Показать другую запись и отказаться от них?")});
        }
        QCOMPARE(panel.shown("edConsumptionPlan"), QStringLiteral("23.43"));
        QCOMPARE(panel.jobLines->lblSumPlanTotal->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("1 234,50 руб. "));
        QCOMPARE(totals.last().at(0).toString(), QStringLiteral("1234.5"));
        panel.typeNumber("edConsumptionPlan", "24.43");
        QCOMPARE(panel.jobLines->lblSumPlanTotal->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("1 234,50 руб. -> 1 244,50 руб. "));
        QCOMPARE(totals.last().at(0).toString(), QStringLiteral("1244.5"));

        // Esc over the consumption typed asks first; "Да" leaves the line: the plain list
        // totals again, and the job stays.
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            panel.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts, QStringList{QAbstractBasePanel::clearingQuestion()});
        }
        QCOMPARE(panel.code("cmbElementKey"), QString());
        QCOMPARE(totals.last().at(0).toString(), QStringLiteral("1234.5"));
        QCOMPARE(panel.jobLines->lblSumPlanTotal->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("1 234,50 руб. "));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("2"));
        QCOMPARE(panel.jobLineRows().size(), 2);
    }

    // A second Esc clears the whole editor of the job.
    void escTwice()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openJob2(panel);
        QVERIFY(panel.openJobLine("1"));
        QCOMPARE(panel.code("cmbElementKey"), QStringLiteral("1"));
        panel.press(Qt::Key_Escape);
        QCOMPARE(panel.code("cmbElementKey"), QString());
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("2.0000"));
        QCOMPARE(panel.jobLineRows().size(), 2);
        panel.press(Qt::Key_Escape);
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QString());
        QCOMPARE(panel.shown("edVolumePlan"), QString());
        QCOMPARE(panel.currentKey(), QString());
        QCOMPARE(panel.jobLineRows(), QStringList());
        QVERIFY(!panel.jobLines->isEnabled());
        QCOMPARE(panel.window->focusWidget(), panel.lines->jobHierarchy->cmbName[0]);
    }

    // A line typed for a job not saved yet is stored under the job's new fact row.
    void lineTypedBeforeTheJob()
    {
        LinesPanel panel;
        panel.chooseJob("2");
        QVERIFY(panel.pick("cmbElementType", "Материал"));
        QVERIFY(panel.pickCode("cmbElementKey", "1"));
        panel.typeNumber("edConsumptionPlan", "2.5");
        panel.typeNumber("edElementPricePlan", "10.1235");
        RefBookTest::RefBook::type(panel.jobLines->cmbSubstantiation->lineEdit(), QStringLiteral("Акт №5"));
        panel.typeNumber("edVolumePlan", "2");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        const QString factKey = value("SELECT line_key FROM ZV_Order_Lines WHERE plan = 1");
        QCOMPARE(storedJobLines(),
                 QStringList{QStringLiteral("1|%1|1|1.25|2.5||5003|25.3088|0|10.1235||Акт №5").arg(factKey)});
        QCOMPARE(value("SELECT cost_materials, sum_full FROM ZV_Order_Lines WHERE plan = 0"),
                 QStringLiteral("25.3088|25.31"));
        // The job is shown again with its line listed.
        QCOMPARE(panel.jobLines->LineKey, factKey);
        QCOMPARE(panel.jobLineRows().size(), 1);
        QCOMPARE(panel.code("cmbElementKey"), QString());
    }

    // A substantiation pasted with a NUL (no keyboard types it) is refused before any
    // statement: neither the job's rows nor the line are stored, the input stays.
    void nulInSubstantiationRefused()
    {
        LinesPanel panel;
        panel.chooseJob("2");
        QVERIFY(panel.pick("cmbElementType", "Материал"));
        QVERIFY(panel.pickCode("cmbElementKey", "1"));
        panel.typeNumber("edConsumptionPlan", "2.5");
        const QString pasted = QStringLiteral("Акт") + QChar(0) + QStringLiteral("№5");
        panel.jobLines->cmbSubstantiation->lineEdit()->setText(pasted);
        panel.typeNumber("edVolumePlan", "2");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList{"Недопустимый символ"});
        QCOMPARE(orderLines(), QStringList());
        QCOMPARE(storedJobLines(), QStringList());
        QCOMPARE(panel.jobLines->cmbSubstantiation->currentText(), pasted);
    }

    // Prices alone (or a substantiation) make no line: the job is saved without one.
    void onlyPricesTyped()
    {
        LinesPanel panel;
        panel.chooseJob("2");
        panel.typeNumber("edElementPricePlan", "12.5");
        panel.typeNumber("edElementPriceFact", "13");
        QCOMPARE(panel.shown("edSumPlan"), QStringLiteral("0.00"));
        QVERIFY(panel.jobLines->AllFieldsInLineIsEmpty());
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines().size(), 2);
        QCOMPARE(storedJobLines(), QStringList());
    }

    // A line the job lines refuse (no kind chosen) is reported before anything is written:
    // the job is stored with its line or not at all, and the typed line and job stay.
    void refusedLineKeepsItsInput()
    {
        LinesPanel panel;
        panel.chooseJob("2");
        panel.typeNumber("edConsumptionPlan", "3");
        panel.typeNumber("edElementPricePlan", "10");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList{"Не введено обязательное поле"});
        QCOMPARE(answerer.texts, QStringList{"Выберите тип"});
        QCOMPARE(orderLines(), QStringList());
        QCOMPARE(storedJobLines(), QStringList());
        QCOMPARE(panel.shown("edConsumptionPlan"), QStringLiteral("3"));
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("30.00"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("2"));
    }

    // A stored line opens as stored, its substantiation as the text it is (a suggestion
    // that merely begins with it is another text); saved again it stays the same.
    void storedLineSavedAgain()
    {
        TESTDB_EXEC(storedJob2Sql);
        const QStringList before = storedJobLines();
        LinesPanel panel;
        openJob2(panel);
        QVERIFY(panel.openJobLine("1"));
        QCOMPARE(panel.text("cmbElementType"), QStringLiteral("Материал"));
        QCOMPARE(panel.text("cmbElementKey"), QStringLiteral("Рубероид"));
        QCOMPARE(panel.shown("edElementPricePlan"), QStringLiteral("500.10"));
        QCOMPARE(panel.shown("edSumPlan"), QStringLiteral("1000.20"));
        QCOMPARE(panel.text("cmbSubstantiation"), QStringLiteral("58"));
        QVERIFY(panel.items("cmbSubstantiation").contains(QStringLiteral("58 // Ремонт кровли")));
        panel.save();
        QCOMPARE(storedJobLines(), before);
        QCOMPARE(panel.jobLineRows().size(), 2);
    }

    // Deleting a line keeps the order line's other lines listed and hands their totals over.
    void lineDeleted()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openLine1(panel);
        QSignalSpy totals(panel.jobLines, SIGNAL(SumMaterialsChanged(QString,QString)));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.jobLines->actDelete->trigger();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{"Удалить строку «Рубероид» (Материал) из описания работы?"});
        QCOMPARE(rows("SELECT order_job_line_key FROM ZV_Order_Job_Lines"), QStringList{"2"});
        QCOMPARE(panel.jobLineRows().size(), 1);
        QCOMPARE(panel.jobLines->LineKey, QStringLiteral("2"));
        QCOMPARE(totals.last().at(0).toString(), QStringLiteral("234.3"));
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("234.30"));
    }

    // Alt+D deletes what the part the user is in shows: a click on a line of the materials
    // puts the user there, and the question names that line ("Нет" keeps it); back in the
    // job's fields it names the job. With no line chosen in the materials, nothing goes.
    void altDWhereTheUserIs()
    {
        TESTDB_EXEC(storedJob2Sql);
        const QStringList before = storedJobLines();
        LinesPanel panel;
        openLine1(panel);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.jobLines->tblReference));
        {
            OrderLinesTest::DefaultButtons defaults;
            DialogAnswerer answerer({QMessageBox::No});
            panel.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList{"Удалить строку «Рубероид» (Материал) из описания работы?"});
            QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
        }
        QCOMPARE(storedJobLines(), before);
        {
            panel.lines->edVolumePlan->QWidget::setFocus(Qt::MouseFocusReason);
            DialogAnswerer answerer({QMessageBox::No});
            panel.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.titles, QStringList{"Удаление работы из наряд-заказа"});
        }
        {
            panel.press(Qt::Key_Escape);
            panel.jobLines->cmbElementType->QWidget::setFocus(Qt::MouseFocusReason);
            DialogAnswerer answerer;
            panel.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts,
                     QStringList{"Строка материалов, машин или персонала не выбрана в списке: удалять нечего."});
        }
        QCOMPARE(storedJobLines(), before);
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("2"));
    }

    // "Скопировать" on an opened line makes it a new line of the job, stored by Ok with the
    // job's rows, which then carry both lines.
    void lineCopied()
    {
        TESTDB_EXEC(storedJob2Sql);
        const QStringList before = storedJobLines();
        LinesPanel panel;
        openLine1(panel);
        panel.jobLines->actCopy->trigger();
        QApplication::processEvents();
        QCOMPARE(storedJobLines(), before);
        QCOMPARE(panel.jobLines->cmbList->currentCode(), QString());
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("2234.70"));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedJobLines(), before + QStringList{"3|2|1|1.25|2||5003|1000.2|0|500.1||58"});
        QCOMPARE(value("SELECT cost_materials, sum_full FROM ZV_Order_Lines WHERE plan = 0"),
                 QStringLiteral("2234.7|2334.7"));
    }

    // A line typed for a stored job stays while the tab is read anew (Alt+R): the job's
    // figures show its sums as while it was typed, and Ok stores the line with the job's rows
    // carrying them, the rows as loaded otherwise.
    void lineTypedAndTabReadAnew()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openJob2(panel);
        QVERIFY(panel.pick("cmbElementType", "Материал"));
        QVERIFY(panel.pickCode("cmbElementKey", "2"));
        panel.typeNumber("edConsumptionPlan", "2.5");
        panel.typeNumber("edElementPricePlan", "10");
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("1259.50"));
        {
            DialogAnswerer answerer;
            QApplication::setActiveWindow(panel.window);
            panel.press(Qt::Key_R, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(panel.code("cmbElementKey"), QStringLiteral("2"));
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("1259.50"));
        QCOMPARE(panel.shown("edSumFullPlan"), QStringLiteral("1359.50"));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedJobLines().size(), 3);
        QCOMPARE(rows("SELECT plan, volume, sum_by_volume, cost_materials, sum_full FROM ZV_Order_Lines ORDER BY plan"),
                 (QStringList{"0|2|100|1259.5|1359.5", "1|3|150||150"}));
        QCOMPARE(orderSums(), QStringLiteral("1359.5|150"));
    }

    // Another job picked for an opened one shows none of the opened job's lines.
    void otherJobPicked()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openJob2(panel);
        panel.chooseJob("3");
        QCOMPARE(panel.lines->factLineKey, QString());
        QCOMPARE(panel.jobLines->LineKey, QString());
        QCOMPARE(panel.jobLineRows(), QStringList());
    }

    // The list's titles, and its figures in the Russian form: quantities without trailing
    // zeros, prices and sums with kopecks, the thousands of money grouped.
    void listColumns()
    {
        TESTDB_EXEC(storedJob2Sql);
        LinesPanel panel;
        openJob2(panel);
        const QAbstractItemModel *model = panel.jobLines->tblReference->model();
        QStringList titles;
        for (int column = 0; column < model->columnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Тип", "job_line_key", "Ключ элемента", "Элемент", "Норма расхода",
                                      "Ед. измер. объема", "Расход на объем\nпо плану", "Расход на объем\nпо факту",
                                      "Цена по плану", "Цена по факту", "Сумма по плану", "Сумма по факту",
                                      "Обоснование"}));
        QVERIFY(panel.jobLines->tblReference->isColumnHidden(PanelZvOrderJobLines::KeyColumn));
        QVERIFY(panel.jobLines->tblReference->isColumnHidden(PanelZvOrderJobLines::ElementKeyColumn));
        QCOMPARE(panel.jobLineRows().value(0), QStringLiteral("Материал|1|1|Рубероид|1,25|м2|2||500,10||1 000,20|0,00|58"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderJobLines)
#include "tst_db_orderjoblines.moc"
