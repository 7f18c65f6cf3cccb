// The list of what names what against the schema the program makes, on both databases:
// every entry names a column that is there and a book whose key is there, and every column
// of the schema that holds a key of another record is an entry, so that a column added
// without its entry is found here (and then named by the upgrade, checked by the saves and
// the deletions).
#include "database.h"
#include "storedlinks.h"
#include "testdb.h"

#include <QSqlIndex>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The table's name as the database spells it; empty when there is none.
QString storedTable(const QString &table)
{
    for (const QString &name : mainDatabase.tables()) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

bool hasColumn(const QString &table, const QString &column)
{
    const QString stored = storedTable(table);
    return !stored.isEmpty() && mainDatabase.record(stored).indexOf(column) >= 0;
}

QString lower(const char *text)
{
    return QString::fromLatin1(text).toLower();
}

// "table.column" of the columns whose names look like keys but that name no record the
// program keeps or checks.
const QStringList codesOfNoRecord{
    // Codes of the address registers (FIAS, KLADR), read from their own databases.
    "addresses.fias_area_code", "addresses.fias_city_code", "addresses.fias_house_code",
    "addresses.fias_region_code", "addresses.fias_street_code", "addresses.fias_town_code", "addresses.street_code",
    "firms.fias_area_code", "firms.fias_city_code", "firms.fias_house_code", "firms.fias_region_code",
    "firms.fias_street_code", "firms.fias_town_code", "houses.street_code",
    // The suite's common tables and code lists, which other programs keep: the units of the
    // internal lists (a row of an unknown unit shows none), legal forms, genders, users,
    // contracts, a person's address and identity document.
    "zv_inspection_sheet_lines.measure_key", "zv_job_lines.measure_key", "zv_job_ticket_elements.measure_key",
    "zv_order_job_lines.measure_key", "zv_work_plans_job_lines.measure_key", "firms.okopf_code",
    "okopf.okopf_char_code", "internal_lists.internal_list_char_code", "identity_card_types.paper_code",
    "identity_cards.department_code", "ones.ok_code", "persons.sex_key", "persons.address_key", "persons.card_key",
    "house_additions.contract_code", "simple_list_types.need_external_code",
    "operation_log_lines.log_code", "simple_list_types.task_key",
    // The kinds of the code lists and of the simple lists, fixed lists that no window edits,
    // and a simple list's external code.
    "internal_lists.internal_list_type_key", "simple_lists.simple_list_type_key", "identity_cards.paper_key",
    "simple_lists.simple_list_code",
    // Figures, texts and the rows' own keys: the volumes a norm is given for in documents, an
    // entrance's door code, a job's sort code, a plan job's own key.
    "zv_order_lines.norm_by", "zv_work_plans_lines.norm_by", "zv_work_plans_job_lines.norm_by",
    "zv_orders.enter_code", "zv_jobs.hierarchy_code", "zv_work_plans_lines.line_key",
};

} // namespace

class TestStoredLinks : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void entriesNameColumnsThatAreThere()
    {
        QVERIFY(!StoredLinks::all().isEmpty());
        QStringList seen;
        for (const StoredLink *link : StoredLinks::all()) {
            const QString name = lower(link->table) + QLatin1Char('.') + lower(link->column);
            QVERIFY2(!seen.contains(name), qPrintable(name + " twice"));
            seen << name;
            QVERIFY2(hasColumn(QLatin1String(link->table), QLatin1String(link->column)), qPrintable(name));
            QVERIFY2(hasColumn(QLatin1String(link->book->table), QLatin1String(link->book->keyColumn)),
                     qPrintable(name + " → " + QLatin1String(link->book->table)));
            QVERIFY2(link->named && *link->named, qPrintable(name));
            QVERIFY2((link->kind == StoredLink::Reference) == (link->uses != nullptr), qPrintable(name));
        }
    }

    // Every column of the schema whose name says it holds a key or a code (…_key, …_code,
    // a reason, a coefficient, a «на») and that is not its table's own key.
    void everyKeyColumnIsAnEntry()
    {
        QStringList listed;
        for (const StoredLink *link : StoredLinks::all())
            listed << lower(link->table) + QLatin1Char('.') + lower(link->column);
        const QRegularExpression keyLike(QStringLiteral("(_key|_code|^call_reason|^koeff_.*|^norm_by)$"));
        QStringList missing;
        for (const QString &table : mainDatabase.tables()) {
            const QSqlRecord record = mainDatabase.record(table);
            const QSqlIndex primary = mainDatabase.primaryIndex(table);
            for (int i = 0; i < record.count(); ++i) {
                const QString column = record.fieldName(i).toLower();
                const QString name = table.toLower() + QLatin1Char('.') + column;
                if (!keyLike.match(column).hasMatch() || primary.indexOf(record.fieldName(i)) >= 0
                    || listed.contains(name) || codesOfNoRecord.contains(name))
                    continue;
                missing << name;
            }
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

VELMORA_TEST_MAIN(TestStoredLinks)
#include "tst_db_storedlinks.moc"
