#!/usr/bin/env python3
"""Writes the KLADR classifier files "kladr.dbf" and "street.dbf" (dBase III, texts in
code page 866) of the demo town, or of a synthetic country of a given size.

    make_kladr.py OUT_DIR                       the demo town (work/KLADR of scripts/run)
    make_kladr.py OUT_DIR --objects N --streets M
                                                N address objects and M streets (benchmark)
    make_kladr.py OUT_DIR --variant NAME [--file kladr|street]
                                                the demo town with one fault in one file

Variants (for the tests of the reader; --file names the file that gets it, kladr by
default):
    record-length   one more byte in the record (record length + field count off by one)
    no-records      a header without records
    truncated       the last records cut off (the header still counts them)
    deleted         the first record flagged "*" (deleted)
    language        language byte 0xC9 with the texts in code page 1251 (no conversion)
    historical      (kladr only) a re-subordinated record "…51" of "Сосновка д" before
                    its current one "…00"

The demo town is the FIAS demo of the address database: region "Северная обл" (35),
area "Березовский р-н" (35 001), its centre "Березовск г" (35 001 001) with four
streets, "Садовая ул" formerly "Огородная ул" (the historical record, actuality 01),
and the village "Сосновка д" (35 001 000 001) with "Лесная ул"; besides them a second
area "Заречный р-н" with "Луговое с", and the region-level city "Москва г" (77) with
"Тверская ул".
"""
import argparse
import datetime
import os
import struct
import sys

KLADR_FIELDS = [("NAME", "C", 40), ("SOCR", "C", 10), ("CODE", "C", 13), ("INDEX", "C", 6),
                ("GNINMB", "C", 4), ("UNO", "C", 4), ("OCATD", "C", 11), ("STATUS", "C", 1)]
STREET_FIELDS = [("NAME", "C", 40), ("SOCR", "C", 10), ("CODE", "C", 17), ("INDEX", "C", 6),
                 ("GNINMB", "C", 4), ("UNO", "C", 4), ("OCATD", "C", 11)]

DEMO_OBJECTS = [
    ("Северная", "обл", "3500000000000", "", "3500", "", "11000000000", "0"),
    ("Березовский", "р-н", "3500100000000", "", "3501", "", "11210000000", "0"),
    ("Сосновка", "д", "3500100000100", "165310", "3501", "", "11210844001", "0"),
    ("Березовск", "г", "3500100100000", "165300", "3501", "", "11210501000", "2"),
    ("Заречный", "р-н", "3500200000000", "", "3502", "", "11220000000", "0"),
    ("Луговое", "с", "3500200000100", "165320", "3502", "", "11220844001", "0"),
    ("Москва", "г", "7700000000000", "", "7700", "", "45000000000", "0"),
]
HISTORICAL_SETTLEMENT = ("Сосновая", "д", "3500100000151", "165310", "3501", "", "11210844001", "0")

DEMO_STREETS = [
    ("Лесная", "ул", "35001000001000100", "165310", "3501", "", "11210844001"),
    ("Ленина", "ул", "35001001000000100", "165300", "3501", "", "11210501000"),
    ("Советская", "ул", "35001001000000200", "165301", "3501", "", "11210501000"),
    ("Мира", "пр-кт", "35001001000000300", "165302", "3501", "", "11210501000"),
    ("Садовая", "ул", "35001001000000400", "165303", "3501", "", "11210501000"),
    ("Огородная", "ул", "35001001000000401", "165303", "3501", "", "11210501000"),
    ("Тверская", "ул", "77000000000000100", "125009", "7710", "", "45286585000"),
]


def synthetic_objects(count):
    """Regions of 20 areas of 10 settlements each, one city per area: `count` rows."""
    rows = []
    region = 1
    while len(rows) < count:
        rows.append(("Регион%d" % region, "обл", "%02d00000000000" % region, "", "", "", "", "0"))
        for area in range(1, 21):
            if len(rows) >= count:
                break
            rows.append(("Район%d" % area, "р-н", "%02d%03d00000000" % (region, area), "", "", "", "", "0"))
            rows.append(("Город%d" % area, "г", "%02d%03d00100000" % (region, area),
                         "%06d" % (100000 + region * 100 + area), "", "", "", "2"))
            for settlement in range(1, 11):
                rows.append(("Поселок%d" % settlement, "п", "%02d%03d000%03d00" % (region, area, settlement),
                             "", "", "", "", "0"))
        region += 1
    return rows[:count]


def synthetic_streets(objects, count):
    """`count` streets spread over the cities and settlements of `objects`."""
    parents = [row[2][:11] for row in objects if row[2][8:11] != "000" or row[2][5:8] != "000"]
    rows = []
    number = 0
    while len(rows) < count:
        parent = parents[number % len(parents)]
        street = number // len(parents) + 1
        rows.append(("Улица Ёлочная-%d" % street, "ул", "%s%04d00" % (parent, street % 10000), "", "", "", ""))
        number += 1
    rows.sort(key=lambda row: row[2])
    return rows


def encode(text, encoding):
    return text.encode(encoding)


def dbf_bytes(fields, rows, encoding="cp866", language=0, extra_byte=False, deleted_first=False,
              truncate=False):
    record_length = 1 + sum(length for _, _, length in fields) + (1 if extra_byte else 0)
    today = datetime.date.today()
    header = struct.pack("<BBBBIHH", 3, today.year - 1900, today.month, today.day, len(rows),
                         32 + 32 * len(fields) + 1, record_length)
    header += b"\0" * (29 - len(header)) + bytes([language]) + b"\0\0"
    descriptors = b""
    for name, kind, length in fields:
        descriptors += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), length, 0)
    records = []
    for index, row in enumerate(rows):
        flag = b"*" if deleted_first and index == 0 else b" "
        record = flag
        for (name, kind, length), value in zip(fields, row):
            data = encode(value, encoding)[:length]
            record += data + b" " * (length - len(data))
        if extra_byte:
            record += b" "
        records.append(record)
    body = b"".join(records)
    if truncate:
        body = body[: len(body) - record_length * 2 - record_length // 2]
        return header + descriptors + b"\r" + body
    return header + descriptors + b"\r" + body + b"\x1a"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out_dir")
    parser.add_argument("--objects", type=int, default=0, help="synthetic address objects instead of the demo town")
    parser.add_argument("--streets", type=int, default=0, help="synthetic streets instead of the demo town")
    parser.add_argument("--variant", choices=["record-length", "no-records", "truncated", "deleted", "language",
                                              "historical"])
    parser.add_argument("--file", choices=["kladr", "street"], default="kladr")
    args = parser.parse_args(argv)

    if args.objects or args.streets:
        objects = synthetic_objects(max(args.objects, 1))
        streets = synthetic_streets(objects, max(args.streets, 1))
    else:
        objects = list(DEMO_OBJECTS)
        streets = list(DEMO_STREETS)
    if args.variant == "historical":
        objects.insert(2, HISTORICAL_SETTLEMENT)

    os.makedirs(args.out_dir, exist_ok=True)
    for name, fields, rows in (("kladr", KLADR_FIELDS, objects), ("street", STREET_FIELDS, streets)):
        options = {}
        if args.variant and args.variant != "historical" and args.file == name:
            options = {
                "record-length": {"extra_byte": True},
                "no-records": {},
                "truncated": {"truncate": True},
                "deleted": {"deleted_first": True},
                "language": {"encoding": "cp1251", "language": 0xC9},
            }[args.variant]
            if args.variant == "no-records":
                rows = []
        with open(os.path.join(args.out_dir, name + ".dbf"), "wb") as out:
            out.write(dbf_bytes(fields, rows, **options))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
