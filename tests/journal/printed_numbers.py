#!/usr/bin/env python3
"""Checks the figures of a printed report against its saved workbook.

Arguments: the report (XML Spreadsheet 2003), the PDF our renderer drew of it and its
XLSX copy. Every "Number" cell of the report must appear in the PDF in the Russian form
of its style's number format (decimal comma, a blank between thousands where the format
groups them, the format's decimals, rounded half away from zero), no word of the PDF may
be a number written with a point unless a text cell holds it so, and the XLSX copy must
hold every such cell as a number of the same value in the same format. Prints JSON:
{"numbers": count of Number cells, "faults": [texts]}.
"""
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from collections import Counter
from decimal import Decimal, ROUND_HALF_UP

import openpyxl

SS = "{urn:schemas-microsoft-com:office:spreadsheet}"
NAMED = {"": "", "General": "", "General Number": "", "Fixed": "0.00", "Standard": "#,##0.00"}
CODE = re.compile(r"(#,##)?(0+)(?:\.(0*)(#*))?")
# A number written with a point; a date (two points) is none.
POINT_NUMBER = re.compile(r"(?<![\d.])-?\d+\.\d+(?![\d.])")


def russian(text, fmt):
    """The figure as a spreadsheet set to Russian shows it; None for a format not known here."""
    value = Decimal(text)
    code = NAMED.get(fmt, fmt)
    if code == "":
        plain = format(value, "f")
        if "." in plain:
            plain = plain.rstrip("0").rstrip(".")
        return ("0" if plain in ("-0", "") else plain).replace(".", ",")
    match = CODE.fullmatch(code)
    if not match:
        return None
    min_decimals = len(match.group(3) or "")
    max_decimals = min_decimals + len(match.group(4) or "")
    rounded = value.quantize(Decimal(1).scaleb(-max_decimals), rounding=ROUND_HALF_UP)
    whole, _, fraction = format(abs(rounded), "f").partition(".")
    whole = whole.zfill(len(match.group(2)))
    if match.group(1):
        whole = "{:,}".format(int(whole)).replace(",", " ")
    fraction = fraction.rstrip("0").ljust(min_decimals, "0")
    sign = "-" if rounded < 0 else ""
    return sign + whole + ("," + fraction if fraction else "")


def styles_of(root):
    formats = {}
    for style in root.iter(SS + "Style"):
        number = style.find(SS + "NumberFormat")
        formats[style.get(SS + "ID")] = number.get(SS + "Format", "") if number is not None else ""
    return formats


def report_cells(path):
    """Per worksheet: its name and its cells as (row, column, type, text, format)."""
    root = ET.parse(path).getroot()
    formats = styles_of(root)
    sheets = []
    for sheet in root.findall(SS + "Worksheet"):
        cells = []
        table = sheet.find(SS + "Table")
        if table is None:
            sheets.append((sheet.get(SS + "Name"), cells))
            continue
        r = 0
        for row in table.findall(SS + "Row"):
            r = int(row.get(SS + "Index", r + 1))
            c = 0
            for cell in row.findall(SS + "Cell"):
                c = int(cell.get(SS + "Index", c + 1))
                data = cell.find(SS + "Data")
                style = cell.get(SS + "StyleID") or row.get(SS + "StyleID") or table.get(SS + "StyleID") or ""
                if data is not None:
                    cells.append((r, c, data.get(SS + "Type"), data.text or "", formats.get(style, ""),
                                  cell.get(SS + "StyleID")))
                c += int(cell.get(SS + "MergeAcross", "0"))
        sheets.append((sheet.get(SS + "Name"), cells))
    return sheets, formats


def pdf_words(pdf):
    text = subprocess.run(["pdftotext", "-raw", pdf, "-"], check=True, capture_output=True).stdout.decode()
    return text.split()


def occurrences(words, phrase):
    parts = phrase.split()
    if not parts:
        return 0
    return sum(1 for i in range(len(words) - len(parts) + 1) if words[i:i + len(parts)] == parts)


def main():
    report, pdf, xlsx = sys.argv[1:4]
    sheets, formats = report_cells(report)
    words = pdf_words(pdf)
    # A formula's cell holds its stored result, as a program that does not compute shows it.
    book = openpyxl.load_workbook(xlsx, data_only=True)
    faults = []
    expected = Counter()
    text_words = set()
    numbers = 0
    for index, (name, cells) in enumerate(sheets):
        sheet = book.worksheets[index] if index < len(book.worksheets) else None
        for r, c, kind, text, fmt, own_style in cells:
            if kind != "Number":
                if POINT_NUMBER.fullmatch(text.strip()):
                    faults.append("a number written as a text: %s R%dC%d %s" % (name, r, c, text))
                text_words.update(text.split())
                continue
            numbers += 1
            shown = russian(text, fmt)
            where = "%s R%dC%d %s (%s)" % (name, r, c, text, fmt)
            if shown is None:
                faults.append("format not known: " + where)
                continue
            expected[shown] += 1
            if sheet is None:
                faults.append("no XLSX sheet: " + where)
                continue
            held = sheet.cell(row=r, column=c)
            if held.data_type != "n" or not isinstance(held.value, (int, float)):
                faults.append("not a number in the XLSX copy: %s holds %r" % (where, held.value))
            elif Decimal("%.15g" % held.value) != Decimal(text):
                faults.append("another value in the XLSX copy: %s holds %r" % (where, held.value))
            own = formats.get(own_style, "") if own_style else ""
            if held.number_format != (NAMED.get(own, own) or "General"):
                faults.append("format %r in the XLSX copy: %s" % (held.number_format, where))
    for shown, count in expected.items():
        printed = occurrences(words, shown)
        if printed < count:
            faults.append("printed %d times instead of %d: %s" % (printed, count, shown))
    for word in words:
        if POINT_NUMBER.search(word) and word not in text_words:
            faults.append("a number with a point: " + word)
    json.dump({"numbers": numbers, "faults": faults[:40]}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
