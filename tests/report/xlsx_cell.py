#!/usr/bin/env python3
"""Prints one cell of an XLSX workbook as JSON: its formula as the file holds it (null for
none), the value a program shows without computing the workbook (the formula's stored
result), the type of that value and the cell's number format.

Arguments: the workbook, the sheet's name and the cell ("D7").
"""
import json
import sys

import openpyxl


def main():
    path, sheet, coordinate = sys.argv[1:4]
    formulas = openpyxl.load_workbook(path)[sheet][coordinate]
    stored = openpyxl.load_workbook(path, data_only=True)[sheet][coordinate]
    formula = formulas.value if formulas.data_type == "f" else None
    json.dump({"formula": formula, "value": stored.value, "type": stored.data_type,
               "format": stored.number_format}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
