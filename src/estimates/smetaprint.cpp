#include "smetaprint.h"

#include "appglobals.h"
#include "database.h"
#include "printformfile.h"
#include "programfolder.h"
#include "reportfiles.h"
#include "reportmessages.h"
#include "smetatotals.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SmetaPrint", text);
}

// Model columns of the placeholders of a detail line, and whether each is an amount.
struct Field
{
    const char *placeholder;
    int column;
    bool amount;
};

const Field detailFields[] = {
    {"#n#", 0, false},
    {"#df_job_number#", 1, false},
    {"#df_job_name#", 2, false},
    {"#df_measure#", 3, false},
    {"#df_work_volume#", 4, true},
    {"#df_unit_sum#", 5, true},
    {"#df_direct_exp_sum#", 6, true},
    {"#df_overhead_sum#", 7, true},
    {"#df_profit_sum#", 8, true},
    {"#df_full_sum#", 9, true},
};

const int modelColumns = 10;
// The column of the print query after the model's: 1 for a line, 2 for the totals row.
const int kindColumn = modelColumns - 1;
// After the line's key: 1 for a line whose job is gone from the directory; then its job's key.
const int unlistedColumn = kindColumn + 2;

// The text of a model cell; amounts go into Number cells with the point the database
// gives them (a text with a comma is no number to a spreadsheet). A text grows its row
// when it needs more lines than the row holds.
void replaceField(XmlReport &report, const Field &field, const QString &value)
{
    report.replaceInBlock(QLatin1String(field.placeholder), value,
                          field.amount ? XmlReport::ReplaceNumber
                                       : XmlReport::ReplaceText | XmlReport::ReplaceFitHeight);
}

QString modelText(const QStandardItemModel &model, int row, int column)
{
    return model.index(row, column).data(Qt::EditRole).toString();
}

// The report header, when the template has one; the head's date and number name the
// file in any case. False (told) when the estimate could not be read or is gone.
bool writeReportHeader(XmlReport &report, const QString &smetaKey, QString *fileTag)
{
    QSqlQuery query(mainDatabase);
    // A house that is gone is printed marked, as the list shows it.
    const QString house = UnlistedReference::shownHouseName(QStringLiteral("S.house_code"));
    if (!query.exec(QStringLiteral("SELECT Smeta_number|| ' от '|| %3, cast(Smeta_date as text)|| '_'||Smeta_number, "
                                   "%4, S.comment FROM %2zv_Smeta S LEFT JOIN %2houses H ON H.house_code = "
                                   "S.house_code WHERE S.Smeta_key = %1")
                        .arg(sqlValue(smetaKey), tablePrefix, sqlDateText(QStringLiteral("Smeta_date")), house))) {
        errorMessage(nullptr, query);
        return false;
    }
    if (!query.next()) {
        showPrintedRecordGone(nullptr, tr("Смета"), DocumentGender::Feminine);
        return false;
    }
    if (report.selectBlock(QStringLiteral("#BLOCK#REPORT_HEADER#"))) {
        report.appendBlock();
        const QStringList placeholders{QStringLiteral("#df_number#"), QStringLiteral("#HouseName#"),
                                       QStringLiteral("#comment#")};
        const int columns[] = {0, 2, 3};
        for (int i = 0; i < placeholders.size(); ++i)
            report.replaceInBlock(placeholders.at(i), variantText(query.value(columns[i])), XmlReport::ReplaceText);
    }
    *fileTag = variantText(query.value(1));
    return true;
}

void writeLines(XmlReport &report, const QStandardItemModel &model, bool pageBreaks)
{
    if (!report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")))
        return;
    for (int row = 0; row < model.rowCount() - 1; ++row) {
        report.appendBlock();
        for (const Field &field : detailFields)
            replaceField(report, field, modelText(model, row, field.column));
        if (pageBreaks && report.pageOverflow(true)) {
            report.insertPageBreak();
            if (report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER_2#")))
                report.appendBlock();
            report.goToLastRow();
        }
        report.selectBlock(QStringLiteral("#BLOCK#DETAIL#"));
    }
}

void writeTotals(XmlReport &report, const QStandardItemModel &model)
{
    if (!report.selectBlock(QStringLiteral("#BLOCK#SUM#")))
        return;
    report.appendBlock();
    const int last = model.rowCount() - 1;
    report.replaceInBlock(QStringLiteral("#n#"), QString(), XmlReport::ReplaceText);
    for (const Field &field : detailFields) {
        if (field.column >= 6)
            replaceField(report, field, last >= 0 ? modelText(model, last, field.column) : QString());
    }
}

} // namespace

bool smetaPrintData(QStandardItemModel *model, QString smetaKey)
{
    if (!model)
        return false;
    model->clear();
    model->setColumnCount(modelColumns);
    const QString key = sqlValue(smetaKey);
    QSqlQuery query(mainDatabase);
    // Every line the estimate's lines tab shows: one whose job is gone from the directory
    // is printed after the others, named by its job's key, so that the total is the tab's; a
    // unit that is gone is marked, as the tab marks it.
    const bool ok = query.exec(
        QStringLiteral("SELECT ZJ.job_number, ZJ.job_name_full, %3, ZSL.volume, ZSL.unit_sum, "
                       "ZSL.direct_exp_sum, ZSL.overhead_sum, ZSL.profit_sum, ZSL.full_sum, 1 AS kind, "
                       "ZSL.smeta_line_key, CASE WHEN ZJ.job_key IS NULL THEN 1 ELSE 0 END AS unlisted, ZSL.job_key "
                       "FROM %2zv_Smeta_Lines ZSL LEFT JOIN %2zv_jobs ZJ ON ZJ.job_key = ZSL.job_key "
                       "LEFT JOIN %2zv_Measures M ON M.Measure_key = ZJ.measure_key WHERE ZSL.smeta_key = %1 "
                       "UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 2, NULL, 0, NULL "
                       "ORDER BY 10, 12, 1, 11")
            .arg(key, tablePrefix,
                 UnlistedReference::shownName(QStringLiteral("M.Measure_Name"), QStringLiteral("ZJ.measure_key"),
                                              QStringLiteral("M.Measure_key"))));
    if (!ok) {
        WindowMessage::critical(nullptr, tr("Ошибка"), failureText(query.lastError()));
        return false;
    }
    // Each line's direct expenses, overhead and profit are printed for its volume, as its
    // full cost is, and the totals are the sums of the printed figures. The lines of one
    // job number keep the order they were written in, so that the kopecks of rounding
    // ties fall the same way at every print.
    SmetaTotals totals;
    while (query.next()) {
        const int row = model->rowCount();
        model->insertRow(row);
        model->setData(model->index(row, 0), row + 1, Qt::EditRole);
        QStringList texts;
        for (int column = 1; column < modelColumns; ++column)
            texts << variantText(query.value(column - 1));
        if (query.value(kindColumn).toInt() == 1) {
            if (query.value(unlistedColumn).toInt() == 1)
                texts[1] = tr("нет в справочнике работ (работа с кодом %1)")
                               .arg(variantText(query.value(unlistedColumn + 1)));
            const QStringList parts =
                totals.add({texts.at(3), texts.at(4), texts.at(5), texts.at(6), texts.at(7), texts.at(8)});
            for (int i = 0; i < 3; ++i)
                texts[5 + i] = parts.at(i);
        } else {
            // An estimate without lines costs nothing: its totals are zeros, as the
            // lines tab shows its total.
            const QString sums[] = {totals.direct(), totals.overhead(), totals.profit(), totals.full()};
            for (int i = 0; i < 4; ++i)
                texts[5 + i] = sums[i].isEmpty() ? QStringLiteral("0") : sums[i];
        }
        for (int column = 1; column < modelColumns; ++column)
            model->setData(model->index(row, column), texts.at(column - 1), Qt::EditRole);
    }
    return true;
}

QString printSmeta(QString smetaKey, bool pageBreaks)
{
    XmlReport report;
    if (!loadPrintTemplate(report, QStringLiteral("SM.xml")))
        return QString();
    // An estimate or lines not read, or an estimate gone, is told and not printed.
    QString fileTag;
    if (!writeReportHeader(report, smetaKey, &fileTag))
        return QString();
    if (report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#")))
        report.appendBlock();

    QStandardItemModel model;
    if (!smetaPrintData(&model, smetaKey))
        return QString();
    writeLines(report, model, pageBreaks);
    writeTotals(report, model);
    if (report.selectBlock(QStringLiteral("#BLOCK#REPORT_FOOTER#")))
        report.appendBlock();
    report.setTableSize(report.rowCount(), report.columnCount(), false);

    return savePrintReport(report, QStringLiteral("Smeta_"), fileTag);
}
