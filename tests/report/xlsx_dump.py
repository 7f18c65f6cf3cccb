#!/usr/bin/env python3
"""Prints an XLSX workbook as JSON: sheets with cells, merges, widths, heights and formats."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def color(c):
    if c is None or c.rgb is None or not isinstance(c.rgb, str):
        return None
    return c.rgb.upper()


def side(s):
    return {"style": s.style, "color": color(s.color)} if s is not None and s.style else None


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": []}
    for ws in wb.worksheets:
        sheet = {
            "name": ws.title,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "columns": {get_column_letter(c): d.width
                        for d in ws.column_dimensions.values() if d.width and d.min
                        for c in range(d.min, d.max + 1)},
            # Effective heights: a row without its own height has the sheet's default one.
            "rows": {str(r): (ws.row_dimensions[r].height if ws.row_dimensions[r].height is not None
                              else ws.sheet_format.defaultRowHeight)
                     for r in range(1, ws.max_row + 1)},
            "cells": {},
        }
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                f = cell.font
                sheet["cells"][cell.coordinate] = {
                    "value": cell.value,
                    "type": cell.data_type,
                    "format": cell.number_format,
                    "font": {"name": f.name, "size": f.sz, "bold": bool(f.b), "italic": bool(f.i),
                             "underline": f.u},
                    "fill": color(cell.fill.fgColor) if cell.fill.fill_type == "solid" else None,
                    "horizontal": cell.alignment.horizontal,
                    "vertical": cell.alignment.vertical,
                    "wrap": bool(cell.alignment.wrap_text),
                    "rotation": cell.alignment.text_rotation,
                    "border": {"left": side(cell.border.left), "top": side(cell.border.top),
                               "right": side(cell.border.right), "bottom": side(cell.border.bottom)},
                }
        out["sheets"].append(sheet)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
