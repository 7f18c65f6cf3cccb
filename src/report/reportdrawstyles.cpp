/*
 * Builds the style table that drawing uses: read turns each Style element with a new id into a
 * DrawStyle by calling XmlReport's readers, and style looks it up through the id hash. Entry 0 is
 * the default style, put in before the others by the constructor and by read, so a lookup that
 * finds nothing still has an entry to return.
 */
#include "reportdrawstyles.h"

#include "xmlreport.h"

using namespace ReportFormat;

namespace {

const int Sides[4] = {BorderLeft, BorderTop, BorderRight, BorderBottom};

DrawStyle noStyle()
{
    DrawStyle style;
    style.screenFont = XmlReport::screenFont(style.font);
    return style;
}

} // namespace

ReportDrawStyles::ReportDrawStyles()
{
    styles.append(noStyle());
    fonts.append(styles.first().font);
}

int ReportDrawStyles::fontIndexOf(const CellFont &font)
{
    // What the screen font takes of the record: family, size, bold, italic, underline.
    const int shown = FontBold | FontItalic | FontUnderline;
    for (int i = 0; i < fonts.size(); ++i) {
        const CellFont &known = fonts.at(i);
        // Strike-through and colour are left out, so two styles that differ only in red against
        // black text share one number.
        if (known.name == font.name && known.size == font.size && (known.flags & shown) == (font.flags & shown))
            return i;
    }
    fonts.append(font);
    return fonts.size() - 1;
}

void ReportDrawStyles::read(const XmlReport &report)
{
    styles.clear();
    indexes.clear();
    fonts.clear();
    styles.append(noStyle());
    fonts.append(styles.first().font);
    for (QDomElement element = report.stylesElement.firstChildElement(QStringLiteral("Style")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("Style"))) {
        const QString id = element.attribute(QStringLiteral("ss:ID"));
        // The first style of an id is the one a lookup finds.
        if (id.isEmpty() || indexes.contains(id))
            continue;
        DrawStyle style;
        // The size before the append is the position the style will take.
        style.index = styles.size();
        style.hasFill = report.readInterior(element, &style.fill);
        report.readAlignment(element, &style.alignment);
        report.readFont(element, &style.font);
        style.numberFormat = XmlReport::readNumberFormat(element);
        style.screenFont = XmlReport::screenFont(style.font);
        style.fontIndex = fontIndexOf(style.font);
        for (int i = 0; i < 4; ++i) {
            style.borders[i].position = Sides[i];
            report.readBorder(element, Sides[i], &style.borders[i]);
        }
        indexes.insert(id, style.index);
        styles.append(style);
    }
}

const DrawStyle &ReportDrawStyles::style(const QString &id) const
{
    // The reference points into the table and does not outlive the next read.
    return styles.at(indexOf(id));
}
