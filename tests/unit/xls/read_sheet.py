"""Reads back a sheet written by the exporters and prints its cells as JSON.

Usage: read_sheet.py FILE.xls|FILE.xlsx

Each cell: {"row", "col" (zero-based), "kind", "value", "font": {"name",
"height" (points), "bold"}, "borders" (xls only: left, right, top, bottom as
0/1)}. For .xls the kinds are xlrd's: number, text, bool, blank; for .xlsx
openpyxl's: n, s, b, d.
"""
import datetime
import json
import sys


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    kinds = {xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_TEXT: "text",
             xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_BLANK: "blank",
             xlrd.XL_CELL_EMPTY: "empty"}
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            b = xf.border
            value = cell.value
            if cell.ctype == xlrd.XL_CELL_BOOLEAN:
                value = bool(value)
            cells.append({
                "row": r, "col": c, "kind": kinds.get(cell.ctype, str(cell.ctype)),
                "value": value,
                "font": {"name": font.name, "height": font.height / 20, "bold": bool(font.bold)},
                "borders": [int(b.left_line_style > 0), int(b.right_line_style > 0),
                            int(b.top_line_style > 0), int(b.bottom_line_style > 0)],
            })
    widths = {}
    for c, info in sheet.colinfo_map.items():
        widths[c] = info.width
    return {"encoding": book.encoding, "cells": cells,
            "widths": [widths.get(c) for c in range(max(widths) + 1)] if widths else []}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            if isinstance(value, datetime.datetime):
                value = value.isoformat()
            cells.append({
                "row": cell.row - 1, "col": cell.column - 1, "kind": cell.data_type,
                "value": value, "format": cell.number_format,
                "font": {"name": cell.font.name, "height": float(cell.font.sz or 0),
                         "bold": bool(cell.font.b)},
            })
    return {"cells": cells}


def main():
    path = sys.argv[1]
    data = read_xlsx(path) if path.lower().endswith(".xlsx") else read_xls(path)
    json.dump(data, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
