#include "recordreferences.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace ReferencedBooks {
const ReferencedBook house{"houses", "house_code", QT_TRANSLATE_NOOP("RecordReferences", "дом")};
const ReferencedBook firm{"Firms", "Firm_Code", QT_TRANSLATE_NOOP("RecordReferences", "организацию")};
const ReferencedBook callReason{"zv_call_reasons", "reason_key",
                                QT_TRANSLATE_NOOP("RecordReferences", "причину вызова")};
const ReferencedBook service{"zv_Services", "service_code", QT_TRANSLATE_NOOP("RecordReferences", "услугу")};
const ReferencedBook expenditure{"Expenditures", "Expenditure_Code",
                                 QT_TRANSLATE_NOOP("RecordReferences", "статью затрат")};
const ReferencedBook defect{"zv_defects", "defect_key", QT_TRANSLATE_NOOP("RecordReferences", "дефект")};
const ReferencedBook construction{"zv_constructions", "construction_key",
                                  QT_TRANSLATE_NOOP("RecordReferences", "конструктивный элемент")};
const ReferencedBook material{"zv_materials", "material_key", QT_TRANSLATE_NOOP("RecordReferences", "материал")};
const ReferencedBook houseConstruction{"zv_house_constructions", "house_construction_key",
                                       QT_TRANSLATE_NOOP("RecordReferences", "элемент дома")};
const ReferencedBook job{"zv_jobs", "job_key", QT_TRANSLATE_NOOP("RecordReferences", "работу")};
const ReferencedBook resource{"zv_job_ticket_elements", "element_key",
                              QT_TRANSLATE_NOOP("RecordReferences", "ресурс")};
const ReferencedBook materialElement{"zv_job_ticket_elements", "element_key",
                                     QT_TRANSLATE_NOOP("RecordReferences", "материал")};
const ReferencedBook employee{"zv_job_ticket_elements", "element_key",
                              QT_TRANSLATE_NOOP("RecordReferences", "сотрудника")};
} // namespace ReferencedBooks

namespace RecordReferences {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RecordReferences", text);
}

// The rows of `table` that meet `condition`, locked for the save on PostgreSQL: another
// user may change them meanwhile, but a deletion waits until this transaction ends (and
// one that came first is waited for, its rows then not found).
QString lockingSelect(const QString &table, const QString &keyColumn, const QString &condition)
{
    const QString select = QStringLiteral("SELECT %3 FROM %1%2 WHERE %4").arg(tablePrefix, table, keyColumn, condition);
    return DbDialect::isSqlite() ? select : select + QLatin1String(" FOR KEY SHARE");
}

} // namespace

QString goneText(const ReferencedBook &book, const QString &shown, const QString &key)
{
    const QString name = shown.trimmed().isEmpty() ? tr("с кодом %1").arg(key) : QStringLiteral("«%1»").arg(shown.trimmed());
    return tr("Запись не сохранена: другой пользователь удалил %1 %2. Обновите список и выберите другое значение.")
        .arg(tr(book.word), name);
}

QString refusal(const QList<RecordReference> &references)
{
    for (const RecordReference &reference : references) {
        if (!reference.book || reference.key.isEmpty())
            continue;
        QSqlQuery query(mainDatabase);
        const QString condition = QStringLiteral("%1 = %2").arg(QLatin1String(reference.book->keyColumn),
                                                                sqlValue(reference.key));
        if (!query.exec(lockingSelect(QLatin1String(reference.book->table), QLatin1String(reference.book->keyColumn),
                                      condition))) {
            noteFailedStatement(query);
            debugSqlFailure(query.lastQuery(), query.lastError().text());
            // A login without the right to change data may not lock what it refers to
            // either: it is told as any of its saves is.
            const QSqlError error = query.lastError();
            if (isRefusedRight(error) || isReadOnlyDatabase(error) || isDiskFull(error))
                return unwritableDatabaseText(error);
            return tr("Запись не сохранена: не удалось проверить %1 «%2»: %3")
                .arg(tr(reference.book->word), reference.shown.trimmed(), failureText(query.lastError()));
        }
        if (!query.next() && !reference.held)
            return goneText(*reference.book, reference.shown, reference.key);
    }
    return QString();
}

bool lockExisting(const QString &table, const QString &keyColumn, const QStringList &keys, QStringList *found,
                  QSqlError *error)
{
    if (keys.isEmpty())
        return true;
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    const QString condition = QStringLiteral("%1 IN (%2)").arg(keyColumn, keys.join(QLatin1String(", ")));
    if (!query.exec(lockingSelect(table, keyColumn, condition))) {
        noteFailedStatement(query);
        if (error)
            *error = query.lastError();
        return false;
    }
    while (query.next()) {
        if (found)
            *found << variantText(query.value(0));
    }
    return true;
}

} // namespace RecordReferences
