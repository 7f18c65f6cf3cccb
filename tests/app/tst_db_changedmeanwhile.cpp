// Two users on one database and the record panels: user A loads a record in a real panel,
// user B (a second connection) changes or deletes the stored row, A edits a field and
// presses "Ok". A's save is refused with the message, B's change stays stored, nothing of
// A's is written and A's input stays in the field; a row B deleted is refused with its own
// message and is not written anew. Without B, A's save is written (the check does not
// refuse a record that is still as loaded: amounts, dates and times compared exactly).
#include "dialoganswerer.h"
#include "testdb.h"
#include "usertyping.h"

#include "appglobals.h"
#include "database.h"
#include "loadedrow.h"
#include "russianwords.h"
#include "panelcallreasons.h"
#include "panelexpenditures.h"
#include "panelkoeff.h"
#include "panelmaterialprice.h"
#include "panelorderhead.h"
#include "panelorderstatus.h"
#include "panelpersons.h"
#include "panelself.h"
#include "panelsmetahead.h"
#include "panelworkplan.h"
#include "panelzvbrigades.h"
#include "panelzvconstructions.h"
#include "panelzvdefects.h"
#include "panelzvhouseconstructions.h"
#include "panelzvinspectionsheets.h"
#include "panelzvjoblines.h"
#include "panelzvjobs.h"
#include "panelzvjobticketelements.h"
#include "panelzvmaterials.h"
#include "panelzvmeasures.h"
#include "panelzvservices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString schemaName()
{
    return TestDb::isPostgres() ? QStringLiteral("public") : QStringLiteral("main");
}

// A record panel on a stored row of the demo data, the field user A edits and the column
// user B changes.
struct PanelCase {
    const char *name;
    std::function<QReferencePanel *()> make;
    QString key;         // the record's code in the panel's list
    QString period;      // "yyyy-M" of the panel's list
    QString table;
    QString keyCondition;
    QString field;       // object name of the input A edits
    QString column;      // the column that input is written to
    QString peerChange;  // B's "column = literal"
    QString typed;       // what A types (a text when empty)
};

template <class Panel> std::function<QReferencePanel *()> plain()
{
    return [] { return new Panel(nullptr, QString(), false); };
}

const QList<PanelCase> &panelCases()
{
    static const QList<PanelCase> cases = {
        {"order head", [] { return new PanelOrderHead(nullptr, QString(), false, QString(), QString()); }, "2",
         "2026-12", "ZV_Orders", "order_key = 2", "edFlat", "object_info", "telefon = '+7 900 000-00-00'"},
        {"estimate head", plain<PanelSmetaHead>(), "1", "2026-12", "zv_Smeta", "Smeta_key = 1", "edComment", "comment",
         "house_code = 2"},
        {"inspection sheet head", plain<PanelZvInspectionSheets>(), "1", "2026-11", "zv_inspection_sheets",
         "sheet_key = 1", "edComment", "comment", "house_state = 'Неудовлетворительное'"},
        {"work plan head", [] { return new PanelWorkPlan(nullptr, QString(), false, QString()); }, "1", "2026-12",
         "zv_work_plans", "plan_key = 1", "edComment", "comment", "plan_number = '77'"},
        {"job", [] { return new PanelZvJobs(nullptr, QString(), false); }, "7", "2026-12", "zv_jobs", "job_key = 7",
         "edComment", "Comment", "labor_norm = 22.5"},
        {"brigade", plain<PanelZvBrigades>(), "1", "2026-12", "ZV_Brigades", "Brigade_key = 1", "edComment", "Comment",
         "Brigade_name = 'Кровельщики'"},
        {"job ticket element", [] { return new PanelZvJobTicketElements(nullptr, 1050, QString(), false); }, "1",
         "2026-12", "zv_job_ticket_elements", "element_key = 1", "edElementName", "element_name",
         "stuff_number = '12.1.02.06-0002'"},
        {"defects book", plain<PanelZvDefects>(), "2", "2026-12", "zv_defects", "defect_key = 2", "edDefectName",
         "defect_name", "defect_name = 'Протечки кровли'"},
        {"measures book", plain<PanelMeasures>(), "3", "2026-12", "zv_Measures", "Measure_key = 3", "edName",
         "Measure_Name", "Measure_Name = 'штука'"},
        {"materials book", plain<PanelZvMaterials>(), "1", "2026-12", "zv_materials", "material_key = 1",
         "edMaterialName", "material_name", "construction_key = 2"},
        {"constructions book", plain<PanelZvConstructions>(), "1", "2026-12", "zv_constructions",
         "construction_key = 1", "edConstructionName", "construction_name", "construction_type = 7302"},
        {"call reasons book", plain<PanelCallReasons>(), "1", "2026-12", "zv_call_reasons", "reason_key = 1", "edName",
         "reason_Name", "reason_Name = 'Водоснабжение'"},
        {"expenditures book", plain<PanelExpenditures>(), "1", "2026-12", "Expenditures", "Expenditure_Code = 1",
         "edShortName", "expenditure_name_short", "Group_name = 'Ремонт'"},
        {"services book", plain<PanelZvServices>(), "1", "2026-12", "zv_Services", "service_code = 1", "edShortName",
         "service_name_short", "tax_sum = 0.01"},
        {"coefficients book", plain<PanelKoeff>(), "2", "2026-12", "ZV_Koeff", "koef_key = 2", "edShortName",
         "koef_name_short", "koef_value = 1.302001"},
        {"house constructions", plain<PanelZvHouseConstructions>(), "1", "2026-12", "zv_house_constructions",
         "house_construction_key = 1", "edComment", "comment", "material_key = 2"},
        {"person", [] { return new PanelPersons(nullptr, QString(), QString(), false, schemaName()); }, "1",
         "2026-12", "Persons", "Person_Key = 1", "edFirstName", "First_Name", "Middle_Name = 'Ивановна'"},
        {"organisation", plain<PanelSelf>(), "1", "2026-12", "Firms", "Firm_Code = 1", "edPhone", "Phone",
         "INN = '7700000001'"},
        {"order status", [] { return new PanelOrderStatus(nullptr, "1", "Наряд-заказ 1", false); }, "2", "2026-12",
         "ZV_Orders_log", "order_key = 1 AND line_key = 2", "edStatusComment", "comment", "time_end = '13:15'"},
        {"job resource line",
         [] {
             auto *lines = new PanelZvJobLines(nullptr, QString(), false);
             lines->jobKey = QStringLiteral("7");
             return lines;
         },
         "1", "2026-12", "zv_job_lines", "job_line_key = 1", "edComment", "comment", "norm = 22.41"},
        {"material price", plain<PanelMaterialPrice>(), "2", "2026-12", "zv_element_prices", "price_key = 2",
         "edPrice", "price", "price_date = '2001-01-01'", "1420.01"},
    };
    return cases;
}

void enterText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *plainText = qobject_cast<QPlainTextEdit *>(field))
        typeOver(plainText, text);
}

QString shownText(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *plainText = qobject_cast<QPlainTextEdit *>(field))
        return plainText->toPlainText();
    return QString();
}

QString single(const QString &sql)
{
    const QStringList rows = TestDb::rows(sql);
    return rows.isEmpty() ? QString() : rows.first();
}

// The case's panel in the accounting period of its list, showing the case's record (the
// caller checks that it does).
QReferencePanel *showRecord(const PanelCase &c)
{
    const QStringList period = c.period.split(QLatin1Char('-'));
    currentYear = period.at(0);
    currentMonth = period.at(1);
    QReferencePanel *panel = c.make();
    panel->show();
    // A panel without a deferred start is first cleared by the window that holds it.
    if (!(panel->flags & QAbstractBasePanel::DeferredInit))
        panel->operateClearing(true);
    // Picked from the list once the deferred start has filled it.
    for (int attempt = 0; attempt < 100 && panel->cmbList->currentCode() != c.key; ++attempt) {
        QTest::qWait(20);
        panel->cmbList->select(c.key);
    }
    QApplication::processEvents();
    return panel;
}

} // namespace

class TestChangedMeanwhile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initMonthNames(); }
    void init()
    {
        TESTDB_OPEN_DEMO();
        // The organisations' book reads its addresses from the register.
        QString error;
        QVERIFY2(TestDb::openFias(&error), qPrintable(error));
    }
    void cleanup() { TestDb::closeMain(); }

    void saveWritesOnlyTheRecordAsLoaded_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("peer");
        for (int i = 0; i < panelCases().size(); ++i) {
            const char *name = panelCases().at(i).name;
            for (const char *peer : {"nobody", "changed", "deleted"})
                QTest::addRow("%s, %s", name, peer) << i << QString::fromLatin1(peer);
        }
    }

    void saveWritesOnlyTheRecordAsLoaded()
    {
        QFETCH(int, index);
        QFETCH(QString, peer);
        const PanelCase &c = panelCases().at(index);
        std::unique_ptr<QReferencePanel> panel(showRecord(c));
        QCOMPARE(panel->cmbList->currentCode(), c.key);
        auto *field = panel->findChild<QWidget *>(c.field);
        QVERIFY2(field, qPrintable(c.field));

        const QString where = QStringLiteral(" FROM %1 WHERE %2").arg(c.table, c.keyCondition);
        if (c.typed.isEmpty()) {
            const QString stored = single(QStringLiteral("SELECT %1").arg(c.column) + where);
            QCOMPARE(shownText(field), stored);
        }

        // User B, on a connection of its own, while A has the record on screen.
        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QSqlQuery b(other);
        if (peer == QLatin1String("changed"))
            QVERIFY2(b.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(c.table, c.peerChange, c.keyCondition)),
                     qPrintable(b.lastError().text()));
        else if (peer == QLatin1String("deleted"))
            QVERIFY2(b.exec(QStringLiteral("DELETE") + where), qPrintable(b.lastError().text()));

        const QString typed = c.typed.isEmpty() ? QStringLiteral("Правка пользователя А") : c.typed;
        enterText(field, typed);
        DialogAnswerer answerer;
        panel->pbOk->click();
        QApplication::processEvents();

        const QString typedStored =
            single(QStringLiteral("SELECT count(*)%1 AND %2 = %3").arg(where, c.column, sqlQuoted(typed)));
        if (peer == QLatin1String("nobody")) {
            QVERIFY2(!answerer.texts.contains(changedMeanwhileText()), qPrintable(answerer.texts.join('|')));
            QCOMPARE(typedStored, QStringLiteral("1"));
            return;
        }
        // The protocol's own text, or a window's text in its style (a status names its line).
        const QString verb = peer == QLatin1String("changed") ? QStringLiteral("изменил") : QStringLiteral("удалил");
        const QRegularExpression refusal(
            QStringLiteral("%1 другой пользователь|другой пользователь тем временем %1").arg(verb));
        QVERIFY2(answerer.texts.filter(refusal).size() == 1, qPrintable(answerer.texts.join('|')));
        QCOMPARE(typedStored, QStringLiteral("0"));
        QCOMPARE(shownText(field), typed);
        if (peer == QLatin1String("changed"))
            QCOMPARE(single(QStringLiteral("SELECT count(*)%1 AND %2").arg(where, c.peerChange)), QStringLiteral("1"));
        else
            QCOMPARE(single(QStringLiteral("SELECT count(*)") + where), QStringLiteral("0"));
    }

    // A record another user changed after it was shown is not deleted: the user sees the
    // change first. B's values stay stored.
    void deletionRefusedWhenChangedMeanwhile_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < panelCases().size(); ++i)
            QTest::addRow("%s", panelCases().at(i).name) << i;
    }

    void deletionRefusedWhenChangedMeanwhile()
    {
        QFETCH(int, index);
        const PanelCase &c = panelCases().at(index);
        std::unique_ptr<QReferencePanel> panel(showRecord(c));
        QCOMPARE(panel->cmbList->currentCode(), c.key);

        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QSqlQuery b(other);
        QVERIFY2(b.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(c.table, c.peerChange, c.keyCondition)),
                 qPrintable(b.lastError().text()));

        DialogAnswerer answerer;
        QVERIFY(!panel->removeRecord());
        // The protocol's own text, or a window's text in its style (a resource line names itself).
        QCOMPARE(answerer.texts.size(), 1);
        const QRegularExpression changed(QStringLiteral("(изменил другой пользователь\\. Обновите список|другой "
                                                        "пользователь тем временем изменил .*Обновите \\(Alt\\+R\\))\\.$"));
        QVERIFY2(answerer.texts.first().contains(QStringLiteral(" не удал"))
                     && changed.match(answerer.texts.first()).hasMatch(),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(single(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND %3")
                            .arg(c.table, c.keyCondition, c.peerChange)),
                 QStringLiteral("1"));
    }
};

VELMORA_TEST_MAIN(TestChangedMeanwhile)
#include "tst_db_changedmeanwhile.moc"
