#!/usr/bin/env python3
"""Prints a workbook as JSON for the export tests: per sheet its cells (value, type, number
format, bold, fill colour), merged ranges, frozen pane, column widths and number of pictures.
Reads the file with openpyxl, a reader of its own, so that the tests check what a spreadsheet
sees rather than what the writer meant."""
import datetime
import json
import posixpath
import re
import sys
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter


def cell_json(cell):
    value = cell.value
    if isinstance(value, bool):
        kind = "b"
    elif isinstance(value, (int, float)):
        kind = "n"
    elif isinstance(value, (datetime.datetime, datetime.date)):
        kind = "d"
        value = value.isoformat()
    elif value is None:
        kind = "blank"
    else:
        kind = "s"
    fill = cell.fill
    colour = None
    if fill is not None and fill.fill_type == "solid":
        colour = str(fill.fgColor.rgb)[-6:]
    return {"v": value, "t": kind, "fmt": cell.number_format, "bold": bool(cell.font.b),
            "fill": colour}


def pictures_per_sheet(path):
    """The number of pictures each sheet's drawing holds, read from the package itself (openpyxl
    keeps pictures only where an imaging library is installed)."""
    counts = {}
    with zipfile.ZipFile(path) as package:
        names = set(package.namelist())

        def rels(part):
            folder, name = posixpath.split(part)
            rel = posixpath.join(folder, "_rels", name + ".rels")
            if rel not in names:
                return {}
            text = package.read(rel).decode("utf-8")
            found = {}
            for m in re.finditer(r'<Relationship [^>]*Id="([^"]+)"[^>]*Target="([^"]+)"', text):
                found[m.group(1)] = posixpath.normpath(posixpath.join(folder, m.group(2)))
            for m in re.finditer(r'<Relationship [^>]*Target="([^"]+)"[^>]*Id="([^"]+)"', text):
                found[m.group(2)] = posixpath.normpath(posixpath.join(folder, m.group(1)))
            return found

        workbook = package.read("xl/workbook.xml").decode("utf-8")
        book_rels = rels("xl/workbook.xml")
        for m in re.finditer(r'<sheet [^>]*name="([^"]+)"[^>]*r:id="([^"]+)"', workbook):
            sheet_part = book_rels.get(m.group(2))
            count = 0
            for target in rels(sheet_part).values() if sheet_part else []:
                if "drawings/" in target and target in names:
                    count += package.read(target).decode("utf-8").count("<xdr:pic>")
            counts[m.group(1)] = count
    return counts


def sheet_json(sheet):
    rows = []
    for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
        rows.append([cell_json(c) for c in row])
    widths = {}
    for key, dim in sheet.column_dimensions.items():
        if dim.width:
            widths[key] = dim.width
    return {"cells": rows, "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            "freeze": sheet.freeze_panes, "widths": widths}


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": book.sheetnames}
    pictures = pictures_per_sheet(sys.argv[1])
    for name in book.sheetnames:
        out[name] = sheet_json(book[name])
        out[name]["images"] = pictures.get(name, 0)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
