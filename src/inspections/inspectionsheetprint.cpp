#include "inspectionsheetprint.h"

#include "appglobals.h"
#include "database.h"
#include "printformfile.h"
#include "reportmessages.h"
#include "sheetlinenames.h"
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
    return QCoreApplication::translate("InspectionSheetPrint", text);
}

const QString reportHeader = QStringLiteral("#BLOCK#REPORT_HEADER#");
const QString pageHeader = QStringLiteral("#BLOCK#PAGE_HEADER#");
const QString pageHeaderAgain = QStringLiteral("#BLOCK#PAGE_HEADER_2#");
const QString detail = QStringLiteral("#BLOCK#DETAIL#");
const QString reportFooter = QStringLiteral("#BLOCK#REPORT_FOOTER#");

// The placeholders of a line in the order of the model's columns, and whether each is a number.
struct LineField
{
    const char *placeholder;
    bool number;
};
const LineField lineFields[] = {{"#n#", false},          {"#df_element#", false},     {"#df_material#", false},
                                {"#df_defect#", false},  {"#df_wear#", true},         {"#df_work_volume#", true},
                                {"#df_measure#", false}, {"#df_work_sum#", true},     {"#df_comment#", false}};

// Writes the report header with the sheet's head; `sheetName` gets what names the sheet in
// the file name ("yyyy-mm-dd_number"). False, after a message, when the sheet cannot be
// read or another user deleted it: nothing is printed then.
bool writeHead(XmlReport &report, const QString &sheetKey, QString *sheetName)
{
    QSqlQuery head(mainDatabase);
    // A sheet whose house is gone is printed with its house marked as the list marks it.
    const QString house = UnlistedReference::shownHouseName(QStringLiteral("ZvIS.house_code"));
    const QString statement =
        QStringLiteral("SELECT sheet_number || ' от ' || %3, sheet_date || '_'||sheet_number, %4, comment, "
                       "house_state FROM %2zv_inspection_sheets ZvIS LEFT JOIN %2houses H ON H.house_code = ZvIS.house_code "
                       "WHERE sheet_key = %1")
            .arg(sqlValue(sheetKey), tablePrefix, sqlDateText(QStringLiteral("sheet_date")), house);
    if (!head.exec(statement)) {
        errorMessage(nullptr, head);
        return false;
    }
    if (!head.next()) {
        showPrintedRecordGone(nullptr, tr("Ведомость осмотра"), DocumentGender::Feminine);
        return false;
    }
    *sheetName = head.value(1).toString();
    if (!report.selectBlock(reportHeader))
        return true;
    report.appendBlock();
    const QStringList placeholders = {QStringLiteral("#df_number#"), QStringLiteral("#HouseName#"),
                                      QStringLiteral("#comment#"), QStringLiteral("#house_state#")};
    const int columns[] = {0, 2, 3, 4};
    for (int i = 0; i < placeholders.size(); ++i)
        report.replaceInBlock(placeholders.at(i), head.value(columns[i]).toString(),
                              XmlReport::ReplaceText | XmlReport::ReplaceFitHeight);
    return true;
}

void writeLines(XmlReport &report, const QStandardItemModel &lines, bool pageBreaks)
{
    if (!report.selectBlock(detail))
        return;
    for (int row = 0; row < lines.rowCount(); ++row) {
        report.appendBlock();
        for (int column = 0; column < lines.columnCount(); ++column) {
            const LineField &field = lineFields[column];
            const int flags = field.number ? XmlReport::ReplaceNumber
                                           : XmlReport::ReplaceText | XmlReport::ReplaceFitHeight;
            report.replaceInBlock(QLatin1String(field.placeholder), lines.index(row, column).data().toString(), flags);
        }
        // The line that no longer fits goes to the next page, under the headings again.
        if (pageBreaks && report.pageOverflow(true)) {
            report.insertPageBreak();
            if (report.selectBlock(pageHeaderAgain))
                report.appendBlock();
            report.goToLastRow();
        }
        report.selectBlock(detail);
    }
}

} // namespace

bool inspectionSheetPrintData(QStandardItemModel *model, const QString &sheetKey)
{
    if (!model)
        return true;
    model->clear();
    model->setColumnCount(9);
    const QString key = sqlValue(sheetKey);
    // Every line of the sheet, as its tab «Состав» lists it: one whose passport row,
    // element, material, defect or unit another user deleted is named as the tab names it;
    // then the passport rows of the house without a line, named the same way.
    const QString defect = UnlistedReference::shownName(QStringLiteral("D.defect_name"), QStringLiteral("ISL.defect_key"),
                                                        QStringLiteral("D.defect_key"));
    const QString unit = UnlistedReference::shownName(QStringLiteral("IL.internal_list_name"),
                                                      QStringLiteral("ISL.Measure_Key"),
                                                      QStringLiteral("IL.internal_list_key"));
    const QString statement =
        QStringLiteral(
            "SELECT %3, %4, %5, ISL.Wear, ISL.Work_Volume, %6, ISL.Work_Sum, ISL.Comment "
            "FROM %2zv_inspection_sheet_lines ISL "
            "LEFT JOIN %2zv_house_constructions ZC ON ZC.House_Construction_Key = ISL.House_Construction_Key "
            "LEFT JOIN %2zv_materials M ON M.material_key = ZC.material_key "
            "LEFT JOIN %2zv_constructions C ON C.construction_key = ZC.construction_key "
            "LEFT JOIN %2zv_defects D ON D.defect_key = ISL.defect_key "
            "LEFT JOIN %2internal_lists IL ON IL.internal_list_key = ISL.Measure_Key "
            "WHERE ISL.sheet_key = %1 "
            "UNION ALL SELECT %7, %8, NULL, NULL, NULL, NULL, NULL, NULL "
            "FROM (SELECT house_construction_key, construction_key, material_key FROM %2zv_house_constructions "
            "WHERE house_code = (SELECT house_code FROM %2zv_inspection_sheets WHERE sheet_key = %1) "
            "AND house_construction_key NOT IN (SELECT house_construction_key FROM %2zv_inspection_sheet_lines "
            "WHERE sheet_key = %1 AND house_construction_key IS NOT NULL)) ZC "
            "LEFT JOIN %2zv_materials M ON M.material_key = ZC.material_key "
            "LEFT JOIN %2zv_constructions C ON C.construction_key = ZC.construction_key ORDER BY 1, 2")
            .arg(key, tablePrefix, SheetLineNames::lineElement(), SheetLineNames::lineMaterial(), defect, unit,
                 SheetLineNames::rowElement(), SheetLineNames::rowMaterial());
    QSqlQuery query(mainDatabase);
    if (query.exec(statement)) {
        while (query.next()) {
            const int row = model->rowCount();
            model->insertRow(row);
            model->setData(model->index(row, 0), row + 1, Qt::EditRole);
            for (int column = 0; column < 8; ++column)
                model->setData(model->index(row, column + 1), variantText(query.value(column)), Qt::EditRole);
        }
    }
    if (!query.lastError().isValid())
        return true;
    WindowMessage::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
    return false;
}

QString printInspectionSheet(const QString &sheetKey, bool pageBreaks)
{
    XmlReport report;
    if (!loadPrintTemplate(report, QStringLiteral("WS.xml")))
        return QString();

    QString sheetName;
    if (!writeHead(report, sheetKey, &sheetName))
        return QString();
    if (report.selectBlock(pageHeader))
        report.appendBlock();
    // Lines that could not be read are no sheet to print: nothing is written.
    QStandardItemModel lines;
    if (!inspectionSheetPrintData(&lines, sheetKey))
        return QString();
    writeLines(report, lines, pageBreaks);
    if (report.selectBlock(reportFooter))
        report.appendBlock();
    report.setTableSize(report.rowCount(), report.columnCount(), false);

    return savePrintReport(report, QStringLiteral("Inspect_"), sheetName);
}
