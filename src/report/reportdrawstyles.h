#pragma once
// The cell styles of a workbook read once into a table, for drawing: every style's
// fill, alignment, font (with its screen font) and four borders, found by the style's
// "ss:ID" instead of a walk over the "Styles" element for every cell.
#include "reportcellformat.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QVector>

class XmlReport;

struct DrawStyle {
    int index = 0;            // position in the table; 0 is the style of a cell without one
    bool hasFill = false;
    quint32 fill = 0xFFFFFFFFu;
    CellAlignment alignment;
    CellFont font;
    QFont screenFont;
    int fontIndex = 0;        // styles with the same screen font share the number
    CellBorder borders[4];    // left, top, right, bottom; lineStyle 0 draws nothing
    QString numberFormat;     // how a "Number" cell shows its figure (ReportNumberFormat)
};

class ReportDrawStyles
{
public:
    ReportDrawStyles();

    // Reads every style of the report's workbook as XmlReport's style readers see it.
    void read(const XmlReport &report);

    // The style of that id; the style of no style for an empty or unknown id (as a
    // cell whose style is not found is drawn).
    const DrawStyle &style(const QString &id) const;
    // The position of that id's style in the table (0 for an empty or unknown id), and
    // the style at a position.
    int indexOf(const QString &id) const { return id.isEmpty() ? 0 : indexes.value(id, 0); }
    const DrawStyle &at(int index) const { return styles.at(index); }
    // The number of different screen fonts among the styles.
    int fontCount() const { return fonts.size(); }

private:
    int fontIndexOf(const CellFont &font);

    QVector<DrawStyle> styles;
    QHash<QString, int> indexes;
    QVector<CellFont> fonts;
};
