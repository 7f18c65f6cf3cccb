#!/usr/bin/env python3
"""Prints the sheets of an XLSX workbook as JSON: per sheet its rows (the value and the
openpyxl type of every cell, empty cells left out) and its horizontal page breaks."""
import json
import sys

import openpyxl


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    out = []
    for ws in wb.worksheets:
        rows = []
        for row in ws.iter_rows():
            cells = [{"value": c.value if not hasattr(c.value, "isoformat") else c.value.isoformat(),
                      "type": c.data_type}
                     for c in row if c.value is not None]
            rows.append(cells)
        out.append({"name": ws.title, "rows": rows, "breaks": [b.id for b in ws.row_breaks.brk]})
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
