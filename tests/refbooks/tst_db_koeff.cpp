// The coefficients through their window: add, the required name, value and start date,
// the validity filter of the list and the validity rule the readers rely on, the name
// filter, a loaded row saved in place, a second period of a name, copy, delete and its
// refusal, the notified save, and the short-name words of the readers' filters.
#include "refbookharness.h"
#include "questionanswer.h"

#include "dbconnection.h"
#include "decimaltext.h"
#include "dlgkoeff.h"
#include "panelkoeff.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "refbookfixtures.h"

using namespace RefBookTest;

namespace {

QString isoDate(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString("yyyy-MM-dd");
}

// name|value (6 places)|start|end|short of a stored row; dates "yyyy-MM-dd".
QString koeff(const QString &key)
{
    QSqlQuery query(QSqlDatabase::database("ZV_BASE"));
    query.exec(QStringLiteral("SELECT koef_name, koef_value, start_date, end_date, koef_name_short FROM ZV_Koeff "
                              "WHERE koef_key = %1")
                   .arg(key));
    if (!query.next())
        return QStringLiteral("<no row>");
    auto date = [&](int i) {
        const QVariant v = query.value(i);
        if (v.isNull())
            return QString();
        return v.userType() == QMetaType::QDate ? v.toDate().toString("yyyy-MM-dd") : v.toString();
    };
    return QStringList{query.value(0).toString(), roundNumber(query.value(1).toString(), 6), date(2), date(3),
                       query.value(4).toString()}
        .join('|');
}

} // namespace

class TestKoeff : public QObject
{
    Q_OBJECT

    BookSpec spec;

    static void fillValueAndStart(RefBook &book)
    {
        book.type("edValue", "1,2");
        book.type("edStartDate", "01.01.2024");
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().decimalPoint(), QChar(','));
        spec.open = makeWindow<DlgKoeff>;
        spec.table = QStringLiteral("ZV_Koeff");
        spec.questionColumn = 0;
        spec.keyColumn = QStringLiteral("koef_key");
        spec.nameColumn = QStringLiteral("koef_name");
        spec.nameField = QStringLiteral("cmbKoefName");
        spec.nameMessage = QStringLiteral("Введите наименование");
        spec.fillRequired = fillValueAndStart;
        spec.copyMarksName = false;
    }

    void init()
    {
        TESTDB_OPEN();
        // 1 and 2 are valid today; 3 ended today, 4 starts tomorrow, 5 ends tomorrow.
        TESTDB_EXEC(QStringLiteral(
                        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (1, 'Страховые взносы', 1.302, '2020-01-01', NULL, 'страх');\n"
                        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (2, 'Накладные расходы', 0.94, '2020-01-01', NULL, 'НР');\n"
                        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (3, 'Страховые взносы', 1.2, '2019-01-01', '%1', 'страх');\n"
                        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (4, 'Прочие расходы', 1.1, '%2', NULL, 'проч');\n"
                        "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (5, 'Прочие расходы', 1.05, '2021-01-01', '%2', 'проч');\n")
                        .arg(isoDate(0), isoDate(1)));
    }

    void cleanup() { TestDb::closeMain(); }

    void addNewName()
    {
        RefBook book(spec.open);
        DialogAnswerer answerer;
        book.type("cmbKoefName", "Зимнее 'удорожание'");
        book.type("edShortName", "зим");
        book.type("edValue", "1,05");
        book.type("edStartDate", "01.01.2024");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(koeff("6"), QStringLiteral("Зимнее 'удорожание'|1.050000|2024-01-01||зим"));
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("cmbKoefName"), QString());
        QVERIFY(book.items("cmbKoefName").contains("Зимнее 'удорожание'"));
        // The period is shown as the start date, "-" and nothing after it.
        QVERIFY(book.listColumn(0).contains("Зимнее 'удорожание': 01.01.2024-"));
    }

    void firstRowOfEmptyTableGetsKeyOne()
    {
        TESTDB_EXEC("DELETE FROM ZV_Koeff;\n");
        RefBook book(spec.open);
        QCOMPARE(book.list(), QStringList());
        QCOMPARE(book.items("cmbKoefName"), QStringList());
        book.type("cmbKoefName", "Норма");
        fillValueAndStart(book);
        book.type("edEndDate", "01.01.2025");
        book.save();
        QCOMPARE(koeff("1"), QStringLiteral("Норма|1.200000|2024-01-01|2025-01-01|"));
    }

    void nameRequired() { checkNameRequired(spec); }

    void valueAndStartRequired_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");
        QTest::newRow("value") << "" << "01.01.2024" << "Введите значение коэффициента";
        QTest::newRow("start") << "1,1" << "" << "Введите дату начала действия";
    }

    void valueAndStartRequired()
    {
        QFETCH(QString, value);
        QFETCH(QString, start);
        QFETCH(QString, message);
        RefBook book(spec.open);
        DialogAnswerer answerer;
        book.type("cmbKoefName", "Норма");
        book.type("edValue", value);
        book.type("edStartDate", start);
        book.save();
        QCOMPARE(answerer.titles, QStringList{"Не введено обязательное поле"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM ZV_Koeff"), QStringLiteral("5"));
        QCOMPARE(book.text("cmbKoefName"), QStringLiteral("Норма"));
    }

    // A coefficient below zero is refused on Ok, naming the field and its range from zero;
    // nothing is stored and the input stays. Zero is stored.
    void valueFromZero_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");  // the row stored; empty: refused
        QTest::newRow("a half below zero") << "-0,5" << "";
        QTest::newRow("two below zero") << "-2" << "";
        QTest::newRow("zero") << "0" << "Норма|0.000000|2024-01-01||";
    }

    void valueFromZero()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        RefBook book(spec.open);
        DialogAnswerer answerer;
        book.type("cmbKoefName", "Норма");
        book.type("edValue", value);
        book.type("edStartDate", "01.01.2024");
        book.save();
        if (!stored.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(koeff("6"), stored);
            return;
        }
        QCOMPARE(answerer.titles, QStringList{"Неверное значение"});
        QCOMPARE(QString(answerer.texts.first()).replace(QChar(0x00A0), ' '),
                 QStringLiteral("В поле «Значение коэффициента» должно быть число от 0,000000 до 9 999,999999."));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM ZV_Koeff"), QStringLiteral("5"));
        auto *field = qobject_cast<QDoubleEdit *>(book.lineEditOf("edValue"));
        QVERIFY(field);
        QVERIFY(compareNumbers(field->dbText(), QStringLiteral("="), QString(value).replace(',', '.')));
    }

    // The end is the first day the coefficient no longer holds: an end on or before the
    // start, or a date that does not exist (as the date field keeps it for a correction),
    // is refused with a message, nothing stored and the input kept; an edited row keeps
    // its stored period.
    void periodChecked_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        const QString before =
            QStringLiteral("Дата окончания действия (%1) должна быть позже даты начала действия (01.01.2020).");
        QTest::newRow("end before start") << "" << "01.01.2020" << "01.01.2019" << before.arg("01.01.2019");
        QTest::newRow("end on the start") << "" << "01.01.2020" << "01.01.2020" << before.arg("01.01.2020");
        QTest::newRow("listed row, end before start") << "2" << "01.01.2020" << "01.01.2019" << before.arg("01.01.2019");
        QTest::newRow("start does not exist")
            << "" << "31.02.2020" << "" << "Даты 31.02.2020 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг.";
        QTest::newRow("end does not exist")
            << "" << "01.01.2020" << "30.02.2021"
            << "Даты 30.02.2021 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг.";
        QTest::newRow("end the next day") << "" << "01.01.2020" << "02.01.2020" << "";
    }

    void periodChecked()
    {
        QFETCH(QString, row);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        const QStringList stored = RefBook::rows("SELECT * FROM ZV_Koeff ORDER BY 1");
        RefBook book(spec.open);
        DialogAnswerer answerer;
        auto *panel = qobject_cast<PanelKoeff *>(book.panel);
        if (row.isEmpty()) {
            book.type("cmbKoefName", "Норма");
            book.type("edValue", "1,2");
        } else {
            QVERIFY(book.clickKey(row));
        }
        // Set as the fields keep what was typed, whether it makes a date or not.
        static_cast<QLineEdit *>(panel->edStartDate->edDate)->setText(start);
        static_cast<QLineEdit *>(panel->edEndDate->edDate)->setText(end);
        book.save();
        if (message.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(koeff("6"), QStringLiteral("Норма|1.200000|2020-01-01|2020-01-02|"));
            return;
        }
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::rows("SELECT * FROM ZV_Koeff ORDER BY 1"), stored);
        QCOMPARE(book.text("edStartDate"), start);
        QCOMPARE(book.text("edEndDate"), end);
    }

    void listShowsValidRowsUnlessTicked()
    {
        RefBook book(spec.open);
        QCOMPARE(book.listColumn(1), (QStringList{"2", "1", "5"}));
        book.tick("cbShowInvalid");
        QCOMPARE(book.listColumn(1), (QStringList{"4", "2", "1", "5", "3"}));
        QCOMPARE(book.listColumn(0).at(4), QStringLiteral("Страховые взносы: 01.01.2019-%1")
                                               .arg(QDate::currentDate().toString("dd.MM.yyyy")));
        // The clearing unticks the box after its refill; the next refill lists the
        // valid rows again.
        book.press(Qt::Key_Escape);
        QVERIFY(!book.field<QCheckBox>("cbShowInvalid")->isChecked());
        QCOMPARE(book.listColumn(1).size(), 5);
        book.press(Qt::Key_Escape);
        QCOMPARE(book.listColumn(1), (QStringList{"2", "1", "5"}));
    }

    // An ended coefficient shown, the box that lists ended ones unticked: the record leaves
    // the list. Nothing typed: the form is cleared for a new record without a word; a value
    // typed: asked, "Нет" preselected keeps the box, the list and the record with the value;
    // "Да" clears the form.
    void showInvalidUntickedOverAnEndedRecord_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("yes");
        QTest::newRow("nothing typed") << false << false;
        QTest::newRow("typed, Нет") << true << false;
        QTest::newRow("typed, Да") << true << true;
    }

    void showInvalidUntickedOverAnEndedRecord()
    {
        QFETCH(bool, typed);
        QFETCH(bool, yes);
        RefBook book(spec.open);
        book.tick("cbShowInvalid");
        QVERIFY(book.clickKey("3"));
        if (typed)
            book.type("edValue", "1,25");
        const AskedQuestion asked = answerQuestion([&] { book.tick("cbShowInvalid"); }, yes);
        if (typed) {
            QVERIFY2(asked.text.contains(QStringLiteral("не сохранен")), qPrintable(asked.text));
            QVERIFY(asked.noPreselected);
        } else {
            QCOMPARE(asked.text, QString());
        }
        if (typed && !yes) {
            QVERIFY(book.field<QCheckBox>("cbShowInvalid")->isChecked());
            QCOMPARE(book.currentKey(), QStringLiteral("3"));
            QVERIFY(book.listColumn(1).contains(QStringLiteral("3")));
            QCOMPARE(book.text("edValue"), QStringLiteral("1,250000"));
            return;
        }
        QVERIFY(!book.field<QCheckBox>("cbShowInvalid")->isChecked());
        QCOMPARE(book.currentKey(), QString());
        QCOMPARE(book.text("edValue"), QString());
        DialogAnswerer after;
        book.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(after.texts, QStringList());
    }

    // Every value of the list sits on the right, a whole one (saved as 1,000000) as well
    // as a fraction, also after a refill.
    void valuesRightAligned()
    {
        RefBook book(spec.open);
        book.type("cmbKoefName", "Норма");
        book.type("edValue", "1");
        book.type("edStartDate", "01.01.2024");
        book.save();
        book.tick("cbShowInvalid");
        const QStringList values = book.listColumn(4);
        QVERIFY2(values.size() == 6, qPrintable(values.join(' ')));
        QAbstractItemModel *model = book.panel->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const int alignment = model->index(row, 4).data(Qt::TextAlignmentRole).toInt();
            QVERIFY2(alignment == int(Qt::AlignRight | Qt::AlignVCenter), qPrintable(values.at(row)));
            QCOMPARE(model->index(row, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
        }
    }

    // The rule of every reader: valid at D when start <= D and (no end or end > D).
    void validityRule_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("today: 3 ends") << QDate::currentDate() << QStringList{"1", "2", "5"};
        QTest::newRow("tomorrow: 5 ends, 4 starts") << QDate::currentDate().addDays(1) << QStringList{"1", "2", "4"};
        QTest::newRow("start day of 5") << QDate(2021, 1, 1) << QStringList{"1", "2", "3", "5"};
    }

    void validityRule()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, keys);
        QCOMPARE(RefBook::rows(QStringLiteral("SELECT koef_key FROM ZV_Koeff WHERE 1=1 %1 ORDER BY 1")
                                   .arg(PanelKoeff::validityCondition(date))),
                 keys);
    }

    void nameFilter()
    {
        RefBook book(spec.open);
        book.tick("cbShowInvalid");
        QVERIFY(book.pick("cmbKoefName", "Страховые взносы"));
        QCOMPARE(book.listColumn(1), (QStringList{"1", "3"}));
        book.clearCombo("cmbKoefName");
        book.press(Qt::Key_Escape);
        book.press(Qt::Key_Escape);
        QCOMPARE(book.listColumn(1), (QStringList{"2", "1", "5"}));
    }

    // Loading a row chooses its name, which narrows the list; the row stays current,
    // so the save updates it instead of storing a copy.
    void loadedRowIsUpdated()
    {
        RefBook book(spec.open);
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("1"));
        QCOMPARE(book.text("cmbKoefName"), QStringLiteral("Страховые взносы"));
        QCOMPARE(book.listColumn(1), QStringList{"1"});
        QCOMPARE(book.currentKey(), QStringLiteral("1"));
        QCOMPARE(book.text("edValue"), QStringLiteral("1,302000"));
        QCOMPARE(book.text("edStartDate"), QStringLiteral("01.01.2020"));
        QCOMPARE(book.text("edEndDate"), QString());
        QCOMPARE(book.text("edShortName"), QStringLiteral("страх"));
        QTRY_COMPARE(book.panel->tblReference->selectionModel()->selectedRows().value(0).row(), 0);
        book.type("edValue", "1,309");
        book.type("edEndDate", "01.01.2030");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM ZV_Koeff"), QStringLiteral("5"));
        QCOMPARE(koeff("1"), QStringLiteral("Страховые взносы|1.309000|2020-01-01|2030-01-01|страх"));
    }

    void secondPeriodOfName()
    {
        RefBook book(spec.open);
        QVERIFY(book.pick("cmbKoefName", "Накладные расходы"));
        QCOMPARE(book.currentKey(), QString());
        book.type("edValue", "0,9");
        book.type("edStartDate", "01.01.2026");
        book.type("edShortName", "НР");
        book.save();
        QCOMPARE(koeff("6"), QStringLiteral("Накладные расходы|0.900000|2026-01-01||НР"));
        QCOMPARE(koeff("2"), QStringLiteral("Накладные расходы|0.940000|2020-01-01||НР"));
    }

    // Opened from a combo with a code, the row is shown and saved in place; the key
    // goes back to the combo and the window closes.
    void notifiedSaveUpdatesShownRow()
    {
        RefBook book(spec.open, QStringLiteral("5"), true);
        QSignalSpy saved(book.panel, SIGNAL(rowSaved(QString)));
        QCOMPARE(book.currentKey(), QStringLiteral("5"));
        QCOMPARE(book.text("edValue"), QStringLiteral("1,050000"));
        book.type("edValue", "1,07");
        book.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("5"));
        QTRY_VERIFY(book.window.isNull());
        QCOMPARE(koeff("5"), QStringLiteral("Прочие расходы|1.070000|2021-01-01|%1|проч").arg(isoDate(1)));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM ZV_Koeff"), QStringLiteral("5"));
    }

    void notifiedOpenShowsRowNoLongerValid()
    {
        RefBook book(spec.open, QStringLiteral("3"), true);
        QCOMPARE(book.currentKey(), QStringLiteral("3"));
        QVERIFY(book.field<QCheckBox>("cbShowInvalid")->isChecked());
        QCOMPARE(book.text("edEndDate"), QDate::currentDate().toString("dd.MM.yyyy"));
        QCOMPARE(book.text("edValue"), QStringLiteral("1,200000"));
    }

    void copyKeepsEveryField()
    {
        checkCopy(spec, "5");
        QCOMPARE(koeff("6"), koeff("5"));
    }

    void remove() { checkDelete(spec, "2"); }
    void removeWithoutRecord() { checkDeleteWithoutRecord(spec); }
    void menuSaveKeepsWindow() { checkMenuSaveKeepsWindow(spec); }

    // A coefficient still chosen by a job or a work-plan job keeps its row: its key,
    // once free, would be given to the next new coefficient.
    void removeRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("reason");
        QTest::newRow("job overhead") << "zv_jobs" << "koeff_overhead"
                                      << "INSERT INTO zv_jobs (job_key, koeff_overhead) VALUES (1, 2);\n"
                                      << "работы справочника работ";
        for (const char *column : {"koeff_norm", "koeff_insur", "koeff_other"}) {
            QTest::newRow(column) << "ZV_Work_Plans_Lines" << column
                                  << QStringLiteral("INSERT INTO ZV_Work_Plans_Lines (%1) VALUES (2);\n").arg(column)
                                  << "работы планов работ";
        }
    }

    void removeRefusedWhileUsed()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, insert);
        QFETCH(QString, reason);
        QVERIFY(RefBookFixture::ensureIntegerColumn(table, column));
        QVERIFY(TestDb::exec(insert));
        checkDeleteRefused(spec, "2", reason);
    }

    // The short names typed here are what work plans, orders and regular works look
    // for: "страх" / "проч", with "вып" after the word for the performed values.
    void shortNameWords()
    {
        TESTDB_EXEC("DELETE FROM ZV_Koeff;\n");
        const QStringList shortNames{"Страх.", "Страх. вып.", "Проч", "ПРОЧИЕ ВЫП", "вып страх"};
        for (const QString &shortName : shortNames) {
            RefBook book(spec.open);
            book.type("cmbKoefName", "Коэффициент " + shortName);
            book.type("edShortName", shortName);
            fillValueAndStart(book);
            book.save();
        }
        const QString base = QStringLiteral("SELECT koef_key FROM ZV_Koeff WHERE 1=1 %1 ORDER BY 1");
        QCOMPARE(RefBook::rows(base.arg(" AND lower(koef_name_short) LIKE '%страх%' AND NOT "
                                        "(lower(koef_name_short) LIKE '%страх%вып%')")),
                 (QStringList{"1", "5"}));
        QCOMPARE(RefBook::rows(base.arg(" AND lower(koef_name_short) LIKE '%страх%вып%'")), QStringList{"2"});
        QCOMPARE(RefBook::rows(base.arg(" AND lower(koef_name_short) LIKE '%проч%' AND NOT "
                                        "(lower(koef_name_short) LIKE '%проч%вып%')")),
                 QStringList{"3"});
        QCOMPARE(RefBook::rows(base.arg(" AND lower(koef_name_short) LIKE '%проч%вып%'")), QStringList{"4"});
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestKoeff)
#include "tst_db_koeff.moc"
