#!/usr/bin/env python3
"""Checks that the tables of a printed report add up as they are printed.

Arguments: the report (XML Spreadsheet 2003), the PDF our renderer drew of it, a pattern
of the names of the sheets to check, then rules:
  across:A+B=C   in a table whose heading row holds the captions A, B and C, each line and
                 the total row print A + B = C;
  twice:A=B      the total of column A (in its table) prints the same as the total of
                 column B (in another table), where both are printed.
Every table of a checked sheet must add up down: a row whose caption starts with "Итого"
prints in each of its number columns the sum of the numbered lines above it (back to the
previous total row). Each figure is taken as the cell's number format shows it (rounded
half away from zero) and must be in the PDF as such. Prints JSON: {"checked": count of
figures added up, "twice": count of figures compared with their second statement,
"faults": [texts]}.
"""
import json
import os
import re
import sys
from collections import Counter
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from printed_numbers import occurrences, pdf_words, report_cells, russian  # noqa: E402


def shown_value(text, fmt):
    shown = russian(text, fmt)
    if shown is None:
        return None, None
    return shown, Decimal(shown.replace(" ", "").replace(",", "."))


def tables_of(cells):
    """The sheet as rows: {row: {column: (kind, text, format)}}."""
    rows = {}
    for r, c, kind, text, fmt, _own in cells:
        rows.setdefault(r, {})[c] = (kind, text, fmt)
    return rows


def main():
    report, pdf, pattern = sys.argv[1:4]
    rules = sys.argv[4:]
    sheets, _formats = report_cells(report)
    words = pdf_words(pdf)
    faults = []
    expected = Counter()
    checked = 0
    twice = 0
    totals_by_caption = {}
    named = set()
    for rule in rules:
        named.update(re.split(r"[+=]", rule.split(":", 1)[1]))

    def figure(where, cell):
        kind, text, fmt = cell
        if kind != "Number":
            faults.append("not a number: %s %r" % (where, text))
            return None
        shown, value = shown_value(text, fmt)
        if shown is None:
            faults.append("format not known: %s %s" % (where, fmt))
            return None
        expected[shown] += 1
        return value

    for name, cells in sheets:
        if not re.search(pattern, name or ""):
            continue
        rows = tables_of(cells)
        lines = []
        headings = {}  # caption -> column, of the table the rows belong to
        across = []
        for r in sorted(rows):
            row = rows[r]
            texts = {c: cell[1].strip() for c, cell in row.items() if cell[0] != "Number"}
            first = texts.get(min(row)) if row else None
            captions = {text: c for c, text in texts.items()}
            is_total = first is not None and first.startswith("Итого")
            is_line = first is not None and first.isdigit() and any(cell[0] == "Number" for cell in row.values())
            if not (is_total or is_line) and named & set(captions):
                # A heading row: the columns of the table below it.
                headings = captions
                across = []
                for rule in rules:
                    if rule.startswith("across:"):
                        left, full = rule[7:].split("=")
                        parts = left.split("+")
                        if all(p in captions for p in parts) and full in captions:
                            across.append(([captions[p] for p in parts], captions[full]))
            if not (is_total or is_line):
                continue
            values = {}
            for c, cell in row.items():
                if cell[0] == "Number":
                    values[c] = figure("%s R%dC%d" % (name, r, c), cell)
            for parts, full in across:
                if full in values and values[full] is not None:
                    added = sum((values.get(p) or Decimal(0)) for p in parts)
                    checked += 1
                    if added != values[full]:
                        faults.append("%s row %d: %s = %s, printed %s" % (
                            name, r, " + ".join(str(values.get(p)) for p in parts), added, values[full]))
            if is_line:
                lines.append(values)
                continue
            for c, total in values.items():
                if total is None:
                    continue
                added = sum((line.get(c) or Decimal(0)) for line in lines)
                checked += 1
                if added != total:
                    faults.append("%s row %d column %d: the lines add up to %s, the total prints %s" % (
                        name, r, c, added, total))
                for caption, column in headings.items():
                    if column == c:
                        totals_by_caption.setdefault(caption, []).append(total)
            lines = []
            across = []
            headings = {}
    for rule in rules:
        if rule.startswith("twice:"):
            a, b = rule[6:].split("=")
            if a in totals_by_caption and b in totals_by_caption:
                twice += 1
                if totals_by_caption[a] != totals_by_caption[b]:
                    faults.append("stated twice: %s %s, %s %s" % (a, totals_by_caption[a], b, totals_by_caption[b]))
    for shown, count in expected.items():
        printed = occurrences(words, shown)
        if printed < count:
            faults.append("printed %d times instead of %d: %s" % (printed, count, shown))
    json.dump({"checked": checked, "twice": twice, "faults": faults[:40]}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
