#include "actsreport.h"

#include "actsdata.h"
#include "appglobals.h"
#include "database.h"
#include "ordercriteria.h"
#include "printfiles.h"
#include "programfolder.h"
#include "reportfiles.h"
#include "reportfilename.h"
#include "russianwords.h"
#include "sqlquerywithlog.h"
#include "windowmessage.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ActsReport", text);
}

const QString groupActSheet = QStringLiteral(" (акт)");
const QString groupEstimateSheet = QStringLiteral(" (смет)");
// The most characters of a sheet name the spreadsheet program takes.
const int SheetNameLength = 31;

// The acts of the reasons that belong to no group: their sheets' name and caption.
QString ungroupedReasonsName()
{
    return QStringLiteral("Без группы");
}

const int asText = XmlReport::ReplaceText;
const int asFittedText = XmlReport::ReplaceText | XmlReport::ReplaceFitHeight;
const int asNumber = XmlReport::ReplaceNumber;

// "#BLOCK#PAGE<page>#<part>#"
QString blockName(int page, const QString &part)
{
    return QStringLiteral("#BLOCK#PAGE%1#%2#").arg(QString::number(page), part);
}

// The placeholders of a detail row in the order of the detail's columns 0 to 12, and
// how each is replaced.
struct DetailField
{
    const char *placeholder;
    int flags;
};
const DetailField detailFields[] = {
    {"#n#", asText},          {"#df_order_number#", asText},  {"#df_order_date#", asText},
    {"#df_execute_date#", asText}, {"#df_object_info#", asFittedText}, {"#df_call_reason#", asFittedText},
    {"#df_indef#", asFittedText},  {"#df_job_name#", asFittedText},    {"#df_measure#", asText},
    {"#df_volume#", asNumber},     {"#df_sum_full#", asNumber},        {"#df_cost_materials#", asNumber},
    {"#df_job_time#", asNumber}};

// The name of the expenditure item; empty without one.
QString expenditureName(const QString &expenditureCode)
{
    if (expenditureCode.isEmpty())
        return QString();
    return selectText(QStringLiteral("SELECT expenditure_Name FROM %2expenditures WHERE expenditure_code = %1")
                          .arg(sqlValue(expenditureCode), tablePrefix));
}

// An item of current repair: its name holds the word for repair with a small or a
// capital first letter.
bool isRepairItem(const QString &name)
{
    return name.contains(QStringLiteral("емонт"));
}

// The month of a period as it stands inside a phrase ("за декабрь 2026 г."): in lower
// case, as Russian writes the names of months.
QString monthOfPeriod(const QString &period)
{
    return monthListEntry(monthNames, period.right(2).toInt()).toLower();
}

QString periodTitle(const QString &periodFrom, const QString &periodTo)
{
    const QString from = QStringLiteral("%1 %2 г.").arg(monthOfPeriod(periodFrom), periodFrom.left(4));
    if (periodFrom == periodTo)
        return from;
    return from + QStringLiteral(" - %1 %2 г.").arg(monthOfPeriod(periodTo), periodTo.left(4));
}

// The signers' placeholders and texts of the header and the footer.
struct Signers
{
    QStringList placeholders;
    QStringList texts;
};

Signers readSigners()
{
    Signers signers;
    auto add = [&signers](const char *placeholder, int kind, int type, int signer) {
        signers.placeholders << QLatin1String(placeholder);
        signers.texts << contractorSigner(kind, type, signer);
    };
    add("#firm1_name#", 0, 0, 0);
    add("#firm2_name#", 0, 1, 0);
    add("#post1_1#", 1, 0, 1);
    add("#post1_2#", 1, 1, 1);
    add("#FIO1_1#", 2, 0, 1);
    add("#FIO1_2#", 2, 1, 1);
    add("#post3_1#", 1, 0, 3);
    add("#FIO3_1#", 2, 0, 3);
    return signers;
}

// Replaces those of the signers' placeholders that the list names.
void replaceSigners(XmlReport &report, const Signers &signers, const QStringList &wanted)
{
    for (const QString &placeholder : wanted) {
        const int index = signers.placeholders.indexOf(placeholder);
        report.replaceInBlock(placeholder, index >= 0 ? signers.texts.at(index) : QString(), asText);
    }
}

// Appends the block when the template has it.
bool appendIfPresent(XmlReport &report, const QString &name)
{
    if (!report.selectBlock(name))
        return false;
    report.appendBlock();
    return true;
}

void writeDetail(XmlReport &report, int page, const QStandardItemModel &detail, bool pageBreaks)
{
    const QString detailBlock = blockName(page, QStringLiteral("DETAIL1"));
    if (!report.selectBlock(detailBlock))
        return;
    const QString pageHeader = blockName(page, QStringLiteral("PAGE_HEADER1"));
    for (int row = 0; row < detail.rowCount(); ++row) {
        const QString kind = detail.item(row, ActsKindColumn)->text();
        if (appendIfPresent(report, blockName(page, QStringLiteral("DETAIL1-%1").arg(kind)))) {
            for (int column = 0; column < ActsKindColumn; ++column) {
                const DetailField &field = detailFields[column];
                report.replaceInBlock(QLatin1String(field.placeholder), detail.item(row, column)->text(),
                                      field.flags);
            }
        }
        // A block that no longer fits goes whole to the next page, behind the page header.
        if (pageBreaks && report.pageOverflow(true)) {
            report.insertPageBreak();
            appendIfPresent(report, pageHeader);
            report.goToLastRow();
            report.selectBlock(detailBlock);
        }
    }
}

// The groups of call reasons, in key order: key and name.
// The groups of call reasons by their keys; false (told) when they cannot be read.
bool readReasonGroups(QList<QPair<QString, QString>> *groups)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT reason_key, reason_name FROM %1zv_call_reasons WHERE is_group = 1 "
                                   "ORDER BY 1")
                        .arg(tablePrefix))) {
        errorMessage(nullptr, query);
        return false;
    }
    while (query.next())
        *groups << qMakePair(variantText(query.value(0)), variantText(query.value(1)));
    return true;
}

} // namespace

void fillActsReport(XmlReport report, int page, const QString &periodFrom, const QString &periodTo,
                    const QString &houseCode, const QString &reasonKey, const QString &expenditureCode,
                    const QString &jobKey, bool collapseReasons, bool estimates, bool pageBreaks,
                    const QString &groupName)
{
    QStandardItemModel detail;
    actsDetailQuery(&detail, periodFrom, periodTo, houseCode, reasonKey, expenditureCode, jobKey, collapseReasons);
    if (detail.rowCount() == 0)
        return;

    switch (page) {
    case 1:
        report.setCurrentSheet(estimates ? QStringLiteral("общ") : QStringLiteral("Acts"));
        break;
    case 2:
        report.setCurrentSheet(QStringLiteral("смет"));
        break;
    default:
        report.setCurrentSheet(page == 3 ? groupActSheet : groupEstimateSheet);
        report.addWorksheet(groupName + (page == 3 ? groupActSheet : groupEstimateSheet), 35, 198);
        report.addColumn(5, 197);
        report.setOrientation(true);
        report.setPageMargins(1, 1, 1, 1);
        break;
    }
    const bool act = page % 2 == 1;

    QString title = act ? QStringLiteral("АКТ ВЫПОЛНЕННЫХ РАБОТ")
                        : QStringLiteral("СМЕТА ЗАТРАТ РАБОЧИХ-СТРОИТЕЛЕЙ ПО ОБЪЕКТАМ");
    if (!expenditureCode.isEmpty())
        title += isRepairItem(expenditureName(expenditureCode)) ? QStringLiteral(" (текущий ремонт)")
                                                                : QStringLiteral(" (содержание)");
    const Signers signers = readSigners();
    // The total the page states is the sum of the lines it prints.
    auto total = [&] {
        return actsPrintedTotal(detail, sumOrdersForCriteria(periodFrom, periodTo, houseCode, reasonKey,
                                                             expenditureCode, jobKey));
    };

    if (appendIfPresent(report, blockName(page, QStringLiteral("REPORT_HEADER_1")))) {
        report.replaceInBlock(QStringLiteral("#Period#"), periodTitle(periodFrom, periodTo), asText);
        report.replaceInBlock(QStringLiteral("#PageName#"), title, asText);
        report.replaceInBlock(QStringLiteral("#year#"), QStringLiteral("%1 г.").arg(periodTo.left(4)), asText);
        replaceSigners(report, signers,
                       {QStringLiteral("#firm1_name#"), QStringLiteral("#firm2_name#"), QStringLiteral("#post1_1#"),
                        QStringLiteral("#post1_2#"), QStringLiteral("#FIO1_1#"), QStringLiteral("#FIO1_2#")});
    }
    if (!houseCode.isEmpty() && appendIfPresent(report, blockName(page, QStringLiteral("REPORT_HEADER_2")))) {
        report.replaceInBlock(QStringLiteral("#HouseCode#"),
                              selectText(QStringLiteral("SELECT house_name FROM %2houses WHERE house_code = %1")
                                             .arg(sqlValue(houseCode), tablePrefix)),
                              asText);
    }
    const QString header3 = blockName(page, QStringLiteral("REPORT_HEADER_3"));
    if (!act && appendIfPresent(report, header3)) {
        report.replaceInBlock(QStringLiteral("#df_sum_full#"), total(), asNumber);
    } else if (act && !reasonKey.isEmpty() && appendIfPresent(report, header3)) {
        report.replaceInBlock(QStringLiteral("#CallReason#"),
                              reasonKey == ActsUngroupedReasons
                                  ? ungroupedReasonsName()
                                  : selectText(QStringLiteral("SELECT reason_name FROM %2zv_call_reasons WHERE "
                                                              "reason_key = %1 ")
                                                   .arg(sqlValue(reasonKey), tablePrefix)),
                              asText);
    }
    if (act && appendIfPresent(report, blockName(page, QStringLiteral("REPORT_HEADER_4")))) {
        report.replaceInBlock(QStringLiteral("#df_sum_full#"), total(), asNumber);
    }
    appendIfPresent(report, blockName(page, QStringLiteral("REPORT_HEADER_5")));

    writeDetail(report, page, detail, pageBreaks);

    if (appendIfPresent(report, blockName(page, QStringLiteral("REPORT_FOOTER")))) {
        replaceSigners(report, signers,
                       {QStringLiteral("#post1_1#"), QStringLiteral("#post1_2#"), QStringLiteral("#post3_1#"),
                        QStringLiteral("#FIO1_1#"), QStringLiteral("#FIO1_2#"), QStringLiteral("#FIO3_1#")});
        // The signatures stay together, their names under their headings: a footer that
        // no longer fits begins the next page whole.
        if (pageBreaks && report.pageOverflow(true)) {
            report.insertPageBreak();
            report.goToLastRow();
        }
    }
    report.setTableSize(report.rowCount(), report.columnCount(), false);
}

void fillCheckSheet(XmlReport report, const QString &houseCode)
{
    report.setCurrentSheet(QStringLiteral("проверка"));
    appendIfPresent(report, blockName(9, QStringLiteral("REPORT_HEADER_1")));
    appendIfPresent(report, blockName(9, houseCode.isEmpty() ? QStringLiteral("REPORT_HEADER_2")
                                                             : QStringLiteral("REPORT_HEADER_3")));
}

QString actsReportFileName(const QString &periodFrom, const QString &periodTo, const QString &expenditureCode,
                           bool estimates)
{
    QString suffix;
    if (!expenditureCode.isEmpty())
        suffix = isRepairItem(expenditureName(expenditureCode)) ? QStringLiteral("_rem") : QStringLiteral("_tech");
    const QString full = estimates ? QStringLiteral("_Full") : QString();
    // A folder "Reports" that cannot be made is told when the report is saved there.
    return programPath(QStringLiteral("Reports"))
           + QStringLiteral("/Acts%1%2_%3.xml").arg(suffix, full, safeFileNamePart(periodNamePart(periodFrom, periodTo)));
}

QString actsGroupSheetPart(const QString &groupName, const QString &groupKey, QStringList *taken)
{
    QString part = groupName.simplified();
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (QChar &ch : part) {
        if (forbidden.contains(ch))
            ch = QLatin1Char('_');
    }
    if (part.isEmpty())
        part = groupKey;
    // The part, cut (and marked so) where it and the number that keeps it apart would
    // make a sheet name longer than the program takes.
    const int room = SheetNameLength - qMax(groupActSheet.size(), groupEstimateSheet.size());
    auto fitted = [&part, room](const QString &number) {
        const int length = room - number.size();
        if (part.size() <= length)
            return part + number;
        return part.left(length - 1).trimmed() + QChar(0x2026) + number;
    };
    QString unique = fitted(QString());
    for (int n = 2; taken && taken->contains(unique, Qt::CaseInsensitive); ++n)
        unique = fitted(QStringLiteral(" %1").arg(n));
    if (taken)
        taken->append(unique);
    return unique;
}

bool actsPeriodsFit(const QString &periodFrom, const QString &periodTo)
{
    if (isFullPeriod(periodFrom) && isFullPeriod(periodTo))
        return true;
    WindowMessage::warning(nullptr, tr("Предупреждение"),
                           tr("Укажите год и месяц начального и конечного периодов. Отчет не сформирован."),
                           QMessageBox::Ok);
    return false;
}

QString printActsReport(const QString &periodFrom, const QString &periodTo, const QString &houseCode,
                        const QString &reasonKey, const QString &expenditureCode, const QString &jobKey,
                        bool collapseReasons, bool colour, bool estimates, bool pageBreaks)
{
    if (!actsPeriodsFit(periodFrom, periodTo))
        return QString();
    const QString templateName = estimates ? QStringLiteral("ActsEstimates.xml")
                                 : colour  ? QStringLiteral("ActsReport_color.xml")
                                           : QStringLiteral("ActsReport.xml");
    XmlReport report;
    if (!loadPrintTemplate(report, templateName))
        return QString();

    // What could not be read (told as it failed) is no act to print: nothing is written.
    const int failedBefore = actsFailedReads();
    bool groupsRead = true;
    fillActsReport(report, 1, periodFrom, periodTo, houseCode, reasonKey, expenditureCode, jobKey, collapseReasons,
                   estimates, pageBreaks, QString());
    if (estimates) {
        fillActsReport(report, 2, periodFrom, periodTo, houseCode, reasonKey, expenditureCode, jobKey,
                       collapseReasons, estimates, pageBreaks, QString());
        QStringList taken;
        // The sheets of a group show its own lines, whatever reason the screen chose; the
        // lines of reasons in no group (or of none) have sheets of their own, so that the
        // groups' acts together hold every line of the whole act.
        QList<QPair<QString, QString>> groups;
        groupsRead = readReasonGroups(&groups);
        groups << qMakePair(ActsUngroupedReasons, ungroupedReasonsName());
        for (const auto &group : groups) {
            const QString part = actsGroupSheetPart(group.second, group.first, &taken);
            for (int page : {3, 4})
                fillActsReport(report, page, periodFrom, periodTo, houseCode, group.first, expenditureCode, jobKey,
                               collapseReasons, estimates, pageBreaks, part);
        }
        fillCheckSheet(report, houseCode);
    }
    if (!groupsRead || actsFailedReads() != failedBefore)
        return QString();
    report.removeCurrentSheet(groupActSheet);
    report.removeCurrentSheet(groupEstimateSheet);

    const QString file = actsReportFileName(periodFrom, periodTo, expenditureCode, estimates);
    return savePrintedReport(report, file) ? file : QString();
}
