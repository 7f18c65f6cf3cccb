#!/usr/bin/env python3
"""Reads the check sheet ("проверка") of a printed book of acts and estimates.

Arguments: the PDF our renderer drew of the book and its XLSX copy. Prints JSON:
- "pdf": each figure of the check sheet's page by its label, as pdftotext reads it;
- "copy": the same cells of the XLSX copy as a program shows them without computing the
  workbook (the stored results): value, type, number format, and the formula kept;
- "act", "estimate": the totals that the sheets "общ" and "смет" of the copy state.
"""
import json
import subprocess
import sys

import openpyxl

LABELS = ("Итог акта, руб.:", "Сметная стоимость, руб.:", "Расхождение, руб.:")


def pdf_figures(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True).stdout.decode()
    figures = {}
    for page in text.split("\f"):
        if "Проверка сумм книги" not in page:
            continue
        for line in page.splitlines():
            for label in LABELS:
                if label in line:
                    figures[label] = line.split(label, 1)[1].strip().replace("\u00a0", " ")
    return figures


def total(sheet, label, column):
    for row in sheet.iter_rows():
        if row[0].value == label:
            return sheet.cell(row=row[0].row, column=column).value
    return None


def main():
    pdf, xlsx = sys.argv[1:3]
    stored = openpyxl.load_workbook(xlsx, data_only=True)
    formulas = openpyxl.load_workbook(xlsx)
    copy = {}
    check = stored["проверка"]
    for row in check.iter_rows():
        label = row[0].value
        if label in LABELS:
            cell = check.cell(row=row[0].row, column=4)
            kept = formulas["проверка"].cell(row=row[0].row, column=4)
            copy[label] = {"value": cell.value, "type": cell.data_type, "format": cell.number_format,
                           "formula": kept.value if kept.data_type == "f" else None}
    json.dump({"pdf": pdf_figures(pdf), "copy": copy,
               "act": total(stored["общ"], "Всего выполнено работ на сумму, руб.:", 11),
               "estimate": total(stored["смет"], "Сметная стоимость, руб.:", 7)},
              sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
