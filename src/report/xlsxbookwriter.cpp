/*
 * Builds an XLSX workbook through libxlsxwriter, turning 1-based rows and columns into the
 * library's 0-based ones. The constructor starts the workbook under a temporary name, and only a
 * successful close() puts it in place of the requested file. addSheet makes the new sheet the
 * target of the size, page and cell calls that follow; before the first sheet they do nothing.
 * addFormat hands out numbers that the write and merge calls turn back into library formats.
 * Failures of adding sheets or page breaks are remembered and make close() refuse the file.
 */
#include "xlsxbookwriter.h"

#include "filefaults.h"
#include "privatefiles.h"

#include <QFile>

#include <cerrno>

#include <vector>

#include <xlsxwriter.h>

namespace {
// Drops the alpha byte, because the library takes colours as 0xRRGGBB: 0xFF336699 becomes
// 0x336699.
lxw_color_t rgb(quint32 argb)
{
    return lxw_color_t(argb & 0xFFFFFFu);
}
} // namespace

// A border colour without a style does not count here, since addFormat sets the colour only of
// sides that have a style.
bool XlsxCellFormat::isEmpty() const
{
    return !hasFill && !hasAlignment && !hasFont && borderStyle[0] == 0 && borderStyle[1] == 0
           && borderStyle[2] == 0 && borderStyle[3] == 0 && numberFormat.isEmpty();
}

// Joins the properties into the text by which addFormat finds a format it has already made. Groups
// whose flag is off leave their place blank, so leftover values in them do not create further
// formats. Arial 10 in bold, with no borders and zero border colours, gives
// "-||Arial,10,100|0:0|0:0|0:0|0:0|".
QString XlsxCellFormat::key() const
{
    QString k;
    k.reserve(96);
    k += hasFill ? QString::number(fillColor, 16) : QStringLiteral("-");
    k += QLatin1Char('|');
    if (hasAlignment)
        k += QStringLiteral("%1,%2,%3,%4").arg(horizontal).arg(vertical).arg(int(wrapText)).arg(rotation);
    k += QLatin1Char('|');
    if (hasFont) {
        k += QStringLiteral("%1,%2,%3%4%5")
                 .arg(fontName, QString::number(fontSize))
                 .arg(int(bold))
                 .arg(int(italic))
                 .arg(int(underline));
    }
    for (int i = 0; i < 4; ++i)
        k += QStringLiteral("|%1:%2").arg(borderStyle[i]).arg(borderColor[i], 0, 16);
    k += QLatin1Char('|');
    k += numberFormat;
    return k;
}

XlsxBookWriter::XlsxBookWriter(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // A copy is always a workbook of its own, written beside the file: an older file of
    // the name is replaced only by a complete one.
    errno = 0;
    output = std::make_unique<PrivateFiles::Replacement>(fileName);
    if (!output->isReady()) {
        // errno was cleared before the attempt, so an older error is not reported as the reason;
        // at zero the text stays null.
        failure = errno ? qt_error_string(errno) : QString();
        return;
    }
    const QByteArray name = QFile::encodeName(output->temporaryName());
    // The library only notes the name here and writes the file in workbook_close, so a full disk
    // shows up there.
    workbook = workbook_new(name.constData());
    if (!workbook)
        failure = errno ? qt_error_string(errno) : QString();
}

// Closing is also what frees the library's workbook with its sheets and formats. This path does
// not call commit.
XlsxBookWriter::~XlsxBookWriter()
{
    // A workbook not closed by close() is no complete copy: its file goes.
    if (workbook)
        workbook_close(workbook);
}

bool XlsxBookWriter::isOpen() const
{
    return workbook != nullptr;
}

QString XlsxBookWriter::sheetNameFor(const QString &name) const
{
    return uniqueSheetName(name, sheetNames);
}

// Foretells the names that addSheet would give to this list in this order, without adding a sheet.
// Each planned name joins a local copy of the taken ones, so in a new book "Data" and "data"
// become "Data" and "data (2)".
QStringList XlsxBookWriter::sheetNamesFor(const QStringList &names) const
{
    QSet<QString> taken = sheetNames;
    QStringList planned;
    for (const QString &name : names) {
        // The library names a sheet without a name "Sheet" and its number.
        const QString given = name.isEmpty() ? QStringLiteral("Sheet%1").arg(taken.size() + 1)
                                             : uniqueSheetName(name, taken);
        planned << given;
        taken.insert(given.toLower());
    }
    return planned;
}

// Turns a name into one that a workbook accepts and that is not in taken, which holds lower-case
// names because sheet names are compared without regard to case. An empty name stays empty, which
// leaves the choice to the library.
QString XlsxBookWriter::uniqueSheetName(const QString &name, const QSet<QString> &taken)
{
    if (name.isEmpty())
        return QString();
    QString clean = name;
    for (QChar &c : clean) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    while (clean.startsWith(QLatin1Char('\'')))
        clean.remove(0, 1);
    // The cut comes before the trailing apostrophes are removed, because it can bring an
    // apostrophe from the middle to the end.
    clean = clean.left(MaxSheetName);
    while (clean.endsWith(QLatin1Char('\'')))
        clean.chop(1);
    if (clean.isEmpty())
        clean = QStringLiteral("_");
    QString unique = clean;
    // The base is shortened by the length of the suffix, so the number survives in a name of full
    // length: " (2)" takes four characters and " (10)" five. Each try starts from clean, so
    // suffixes do not pile up.
    for (int n = 2; taken.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = clean.left(MaxSheetName - suffix.size()) + suffix;
    }
    return unique;
}

bool XlsxBookWriter::addSheet(const QString &name)
{
    if (!workbook)
        return false;
    const QString sheetName = sheetNameFor(name);
    const QByteArray utf8 = sheetName.toUtf8();
    // A null name makes the library pick its own default name.
    lxw_worksheet *added = workbook_add_worksheet(workbook, sheetName.isEmpty() ? nullptr : utf8.constData());
    if (!added) {
        // Remembered so that close() does not commit a workbook that lacks a sheet.
        failed = true;
        return false;
    }
    sheet = added;
    // The name is read back from the library, since it may have chosen it, and so later names are
    // checked against the real one.
    sheetNames.insert(QString::fromUtf8(added->name).toLower());
    return true;
}

void XlsxBookWriter::setColumnWidth(int firstColumn, int lastColumn, double points)
{
    if (!sheet || firstColumn < 1 || lastColumn < firstColumn)
        return;
    // A pixel is 0.75 points at 96 dots per inch, so 48 points become 64 pixels; negative widths
    // become 0.
    const int pixels = qMax(0, qRound(points / 0.75));
    worksheet_set_column_pixels(sheet, lxw_col_t(firstColumn - 1), lxw_col_t(lastColumn - 1), uint32_t(pixels),
                                nullptr);
}

void XlsxBookWriter::setPageSetup(const XlsxPageSetup &page)
{
    if (!sheet)
        return;
    if (page.landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    // The library takes the paper code as one byte; a code outside 1 to 255 leaves its default
    // paper.
    if (page.paperSize > 0 && page.paperSize <= 255)
        worksheet_set_paper(sheet, uint8_t(page.paperSize));
    if (page.hasMargins)
        worksheet_set_margins(sheet, page.left, page.right, page.top, page.bottom);
    // One page wide and, by the 0, as many pages high as the rows need.
    if (page.fitToWidth)
        worksheet_fit_to_pages(sheet, 1, 0);
    std::vector<lxw_row_t> breaks;
    for (const int row : page.rowBreaks) {
        if (row > 0 && breaks.size() < LXW_BREAKS_MAX)
            breaks.push_back(lxw_row_t(row));  // a break after 1-based row n sits before 0-based row n
    }
    if (breaks.empty())
        return;
    // The library reads the array up to a 0, which is why rows below 1 are skipped above: a 0
    // among them would end the list early.
    breaks.push_back(0);
    if (worksheet_set_h_pagebreaks(sheet, breaks.data()) != LXW_NO_ERROR)
        failed = true;
}

void XlsxBookWriter::setRowHeight(int row, double points)
{
    if (!sheet || row < 1)
        return;
    worksheet_set_row(sheet, lxw_row_t(row - 1), points, nullptr);
}

// Returns the number of a format with these properties and creates one only for a new key. The
// result is -1 for an empty description, after close() or when the library gives no format;
// format() turns it into a null pointer, and the cell keeps the default look.
int XlsxBookWriter::addFormat(const XlsxCellFormat &cellFormat)
{
    if (!workbook || cellFormat.isEmpty())
        return -1;
    const QString key = cellFormat.key();
    const auto known = formatNumbers.constFind(key);
    if (known != formatNumbers.constEnd())
        return known.value();

    lxw_format *f = workbook_add_format(workbook);
    if (!f)
        return -1;
    if (cellFormat.hasFill)
        format_set_bg_color(f, rgb(cellFormat.fillColor));
    if (cellFormat.hasAlignment) {
        switch (cellFormat.horizontal) {
        case XlsxCellFormat::HAlignLeft: format_set_align(f, LXW_ALIGN_LEFT); break;
        case XlsxCellFormat::HAlignCenter: format_set_align(f, LXW_ALIGN_CENTER); break;
        case XlsxCellFormat::HAlignRight: format_set_align(f, LXW_ALIGN_RIGHT); break;
        default: break;
        }
        switch (cellFormat.vertical) {
        case XlsxCellFormat::VAlignTop: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case XlsxCellFormat::VAlignCenter: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case XlsxCellFormat::VAlignBottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
        default: break;
        }
        if (cellFormat.wrapText)
            format_set_text_wrap(f);
        if (cellFormat.rotation != 0)
            format_set_rotation(f, int16_t(cellFormat.rotation));
    }
    if (cellFormat.hasFont) {
        if (!cellFormat.fontName.isEmpty())
            format_set_font_name(f, cellFormat.fontName.toUtf8().constData());
        if (cellFormat.fontSize > 0)
            format_set_font_size(f, cellFormat.fontSize);
        if (cellFormat.bold)
            format_set_bold(f);
        if (cellFormat.italic)
            format_set_italic(f);
        if (cellFormat.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
    }
    // Both tables must keep the side order of borderStyle and borderColor: left, top, right,
    // bottom.
    void (*const setStyle[4])(lxw_format *, uint8_t) = {format_set_left, format_set_top, format_set_right,
                                                        format_set_bottom};
    void (*const setColor[4])(lxw_format *, lxw_color_t) = {format_set_left_color, format_set_top_color,
                                                            format_set_right_color, format_set_bottom_color};
    for (int i = 0; i < 4; ++i) {
        if (cellFormat.borderStyle[i] == 0)
            continue;
        setStyle[i](f, uint8_t(cellFormat.borderStyle[i]));
        setColor[i](f, rgb(cellFormat.borderColor[i]));
    }
    if (!cellFormat.numberFormat.isEmpty())
        format_set_num_format(f, cellFormat.numberFormat.toUtf8().constData());
    // The number is the index in formats. Entries are only appended until close() clears the list,
    // so numbers already handed out stay valid.
    formats.append(f);
    const int number = formats.size() - 1;
    formatNumbers.insert(key, number);
    return number;
}

lxw_format *XlsxBookWriter::format(int number) const
{
    return number >= 0 && number < formats.size() ? formats.at(number) : nullptr;
}

void XlsxBookWriter::writeText(int row, int column, const QString &text, int formatNumber)
{
    if (!sheet || row < 1 || column < 1)
        return;
    const QByteArray utf8 = text.toUtf8();
    worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(),
                           format(formatNumber));
}

void XlsxBookWriter::writeNumber(int row, int column, double value, int formatNumber)
{
    if (!sheet || row < 1 || column < 1)
        return;
    worksheet_write_number(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, format(formatNumber));
}

// The result is stored beside the formula, so a program that does not recalculate on opening still
// has a value to show.
void XlsxBookWriter::writeFormula(int row, int column, const QString &formula, double result, int formatNumber)
{
    if (!sheet || row < 1 || column < 1)
        return;
    const QByteArray utf8 = formula.toUtf8();
    worksheet_write_formula_num(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(),
                                format(formatNumber), result);
}

void XlsxBookWriter::writeFormulaText(int row, int column, const QString &formula, const QString &result,
                                      int formatNumber)
{
    if (!sheet || row < 1 || column < 1)
        return;
    const QByteArray utf8 = formula.toUtf8();
    const QByteArray text = result.toUtf8();
    worksheet_write_formula_str(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(),
                                format(formatNumber), text.constData());
}

void XlsxBookWriter::mergeNumberRange(int firstRow, int firstColumn, int lastRow, int lastColumn, double value,
                                      int formatNumber)
{
    // The library merges a range with a text; its first cell then takes the number.
    mergeRange(firstRow, firstColumn, lastRow, lastColumn, QString(), formatNumber);
    // In the opposite order the merge would put its empty text over the number.
    writeNumber(firstRow, firstColumn, value, formatNumber);
}

// The range must cover at least two cells, as the library refuses to merge a single one.
void XlsxBookWriter::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text,
                                int formatNumber)
{
    if (!sheet || firstRow < 1 || firstColumn < 1)
        return;
    const QByteArray utf8 = text.toUtf8();
    worksheet_merge_range(sheet, lxw_row_t(firstRow - 1), lxw_col_t(firstColumn - 1), lxw_row_t(lastRow - 1),
                          lxw_col_t(lastColumn - 1), utf8.constData(), format(formatNumber));
}

// Ends the workbook whatever the outcome, so a second call returns false and the destructor has
// nothing left to close.
bool XlsxBookWriter::close()
{
    if (!workbook)
        return false;
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    // Saved at once, because the calls below may change errno before the failure text is made.
    const int written = errno;
    // workbook_close frees the workbook even when it fails, so the pointers to it, its sheet and
    // its formats must all be dropped.
    workbook = nullptr;
    sheet = nullptr;
    formats.clear();
    formatNumbers.clear();
    QString renaming;
    // The order of the conditions matters: commit runs only after a clean write with no earlier
    // failure, so an incomplete workbook does not replace the older file.
    if (error == LXW_NO_ERROR && !failed && output->commit(&renaming))
        return true;
    // The library keeps no text of its own failures: the system's last error of the
    // writing (a full disk) or of the renaming tells why.
    failure = error == LXW_NO_ERROR && !failed ? renaming : FileFaults::writeErrorText(written);
    return false;
}
