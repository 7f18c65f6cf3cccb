/*
 * Rewrites a saved spreadsheet file so that the print options of its worksheets name A4 paper.
 * XmlReport loads the file into a DOM, the loop edits that DOM in place through ReportDom lookups,
 * and XmlReport saves it under the same name. The file is only read until the save, so a failed
 * load leaves it as it was.
 */
#include "xmlprintoptions.h"

#include "reportdom.h"
#include "reportmessages.h"
#include "xmlreport.h"

namespace {
const QString A4 = QStringLiteral("9");

QDomElement newPaperSize(QDomDocument &document)
{
    QDomElement size = document.createElement(QStringLiteral("PaperSizeIndex"));
    size.appendChild(document.createTextNode(A4));
    return size;
}
} // namespace

bool setXmlSpreadsheetPrintOptions(const QString &fileName)
{
    XmlReport report;
    if (!report.load(fileName)) {
        showReportNotLoaded(nullptr, fileName, report.fileFault());
        return false;
    }
    QDomDocument &document = report.document;
    for (QDomElement options : ReportDom::descendants(document, QStringLiteral("WorksheetOptions"))) {
        // Every "Print" anywhere below the options, in document order.
        const QList<QDomElement> prints = ReportDom::descendants(options, QStringLiteral("Print"));
        if (prints.isEmpty()) {
            // appendChild gives back a handle to the node now in the tree, which is then filled
            // with the paper size.
            QDomElement print = options.appendChild(document.createElement(QStringLiteral("Print"))).toElement();
            print.appendChild(newPaperSize(document));
            continue;
        }
        // A QDomElement is a handle to a shared node, so changes made through the loop's copy
        // reach the document.
        for (QDomElement print : prints) {
            QDomElement size = print.firstChildElement(QStringLiteral("PaperSizeIndex"));
            if (size.isNull()) {
                print.appendChild(newPaperSize(document));
                continue;
            }
            QDomNode value = size.firstChild();
            if (value.isNull())
                // An empty element is filled rather than followed by a second one.
                size.appendChild(document.createTextNode(A4));
            else if (value.nodeValue() != A4)
                value.setNodeValue(A4);
        }
    }
    if (!report.save(fileName, false)) {
        showReportNotSaved(nullptr, fileName, report.fileFault());
        return false;
    }
    return true;
}
