#!/usr/bin/env python3
"""Makes a large 2008 data file from the Northwind 2008 fixture: the full data pages of its Order Details
table are repeated after the file's end, so that the analysis, the record load and the saving meet a real
table of any size.

    make_large_mdf.py OUT (--megabytes N | --rows N) [--source FILE]

What is changed so that the file stays consistent, and a reader that follows the catalogue and the
allocation sees every added page:
- every added data page gets its own page id, and the table's leaf chain runs on through the added pages
  (prev/next page links);
- the table's IAM page marks the added extents, the GAM page marks them allocated, and a PFS page stands
  at every PFS interval (each page it covers marked allocated and full), as in a file the server grew;
- the row count of each of the table's rowsets covers the added rows;
- every page written or changed carries a correct page checksum.
The records themselves are copies, so key values repeat. The file is kept below one GAM interval (about
3.9 GB), which one IAM page and one GAM page cover.
"""
import argparse
import os
import struct
import sys

PAGE = 8192
EXTENT = 8
PFS_INTERVAL = 8088
GAM_INTERVAL = 511232
GAM_PAGE = 2
PFS_PAGE = 1
ROWSET_OBJECT = 5          # sysrowsets
TABLE_NAME_ID = 453576654  # Order Details in the fixture
DATA_UNIT = 61             # its in-row data allocation unit (page header object id)
IAM_PAGE = 256             # its first IAM page

HDR_TYPE, HDR_PREV, HDR_NEXT, HDR_SLOTS, HDR_OBJECT, HDR_PAGE_ID, HDR_CHECKSUM = 1, 8, 16, 22, 24, 32, 60


def rotl(value, n):
    n %= 32
    return ((value << n) | (value >> (32 - n))) & 0xFFFFFFFF


def page_checksum(page):
    """The page checksum: per 512-byte sector the XOR of its 32-bit words, rotated by 15 - sector, XORed
    together; the checksum field counts as 0."""
    words = struct.unpack("<2048I", bytes(page[:HDR_CHECKSUM]) + b"\0\0\0\0" + bytes(page[HDR_CHECKSUM + 4:]))
    total = 0
    for sector in range(16):
        x = 0
        for w in words[sector * 128:(sector + 1) * 128]:
            x ^= w
        total ^= rotl(x, 15 - sector)
    return total


def seal(page):
    struct.pack_into("<I", page, HDR_CHECKSUM, page_checksum(page))


def slots(page):
    count = struct.unpack_from("<H", page, HDR_SLOTS)[0]
    return [struct.unpack_from("<H", page, PAGE - 2 - 2 * k)[0] for k in range(count)]


def page_of(data, n):
    return bytearray(data[n * PAGE:(n + 1) * PAGE])


def header_word_delta(page, offset, new_value):
    old = struct.unpack_from("<I", page, offset)[0]
    return old ^ new_value


class DataPageStamp:
    """A source data page copied under another page id and links. Only sector 0 changes, so the new
    checksum is the source's with that sector's XOR change rotated in (15 places)."""

    def __init__(self, source):
        self.source = bytes(source)
        self.checksum = struct.unpack_from("<I", source, HDR_CHECKSUM)[0]
        self.prev, self.next, self.page_id = (struct.unpack_from("<I", source, o)[0]
                                              for o in (HDR_PREV, HDR_NEXT, HDR_PAGE_ID))

    def make(self, page_id, prev, nxt):
        page = bytearray(self.source)
        struct.pack_into("<IH", page, HDR_PREV, prev, 1 if prev else 0)
        struct.pack_into("<IH", page, HDR_NEXT, nxt, 1 if nxt else 0)
        struct.pack_into("<I", page, HDR_PAGE_ID, page_id)
        delta = (self.prev ^ prev) ^ (self.next ^ nxt) ^ (self.page_id ^ page_id)
        # The file id halves of prev/next change too when a link goes from or to 0.
        src_prev_file = struct.unpack_from("<H", self.source, HDR_PREV + 4)[0]
        src_next_file = struct.unpack_from("<H", self.source, HDR_NEXT + 4)[0]
        delta_word3 = (src_prev_file ^ (1 if prev else 0))           # bytes 12-13 of word 3
        delta_word5 = (src_next_file ^ (1 if nxt else 0))           # bytes 20-21 of word 5
        delta ^= delta_word3 ^ delta_word5
        struct.pack_into("<I", page, HDR_CHECKSUM, self.checksum ^ rotl(delta, 15))
        return page


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_source = os.path.join(here, "..", "..", "..", "shared", "fixtures", "mdf", "v655-northwind.mdf")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out")
    size = parser.add_mutually_exclusive_group(required=True)
    size.add_argument("--megabytes", type=float, help="file size in MiB")
    size.add_argument("--rows", type=int, help="rows of Order Details at least")
    parser.add_argument("--source", default=os.path.normpath(default_source))
    args = parser.parse_args()

    data = open(args.source, "rb").read()
    original_pages = len(data) // PAGE
    first_new = (original_pages + EXTENT - 1) // EXTENT * EXTENT

    iam = page_of(data, IAM_PAGE)
    if iam[HDR_TYPE] != 10 or struct.unpack_from("<i", iam, HDR_OBJECT)[0] != DATA_UNIT:
        sys.exit("the source is not the Northwind 2008 fixture")
    full_pages = []  # the table's data pages, full ones are the copies' sources
    for n in range(original_pages):
        p = page_of(data, n)
        if p[HDR_TYPE] == 1 and struct.unpack_from("<i", p, HDR_OBJECT)[0] == DATA_UNIT:
            full_pages.append((n, p))
    last_page_no, last_page = max(full_pages, key=lambda t: t[0])
    # The chain's last page is the one whose next link is 0.
    for n, p in full_pages:
        if struct.unpack_from("<I", p, HDR_NEXT)[0] == 0:
            last_page_no, last_page = n, p
    sources = [DataPageStamp(p) for n, p in full_pages if n != last_page_no]
    rows_per_page = len(slots(sources[0].source))
    original_rows = sum(len(slots(p)) for _, p in full_pages)

    if args.megabytes is not None:
        total_pages = int(args.megabytes * 1024 * 1024) // PAGE
    else:
        need = max(0, args.rows - original_rows)
        data_pages = (need + rows_per_page - 1) // rows_per_page
        total_pages = first_new + data_pages + data_pages // (PFS_INTERVAL - EXTENT) * EXTENT + EXTENT
    total_pages = max(first_new, (total_pages + EXTENT - 1) // EXTENT * EXTENT)
    if total_pages > GAM_INTERVAL:
        sys.exit("at most %d MiB: one IAM and one GAM page cover the file" % (GAM_INTERVAL * PAGE >> 20))

    # Extents after the original end: one that holds a PFS page keeps it and stays out of the table.
    data_page_numbers = []
    pfs_pages = []
    for extent_start in range(first_new, total_pages, EXTENT):
        pfs = [p for p in range(extent_start, extent_start + EXTENT) if p % PFS_INTERVAL == 0]
        if pfs:
            pfs_pages.extend(pfs)
        else:
            data_page_numbers.extend(range(extent_start, extent_start + EXTENT))
    if args.rows is not None:
        data_page_numbers = data_page_numbers[:(max(0, args.rows - original_rows) + rows_per_page - 1) // rows_per_page]
    added_rows = len(data_page_numbers) * rows_per_page

    out = bytearray(data[:original_pages * PAGE])
    out += bytes((first_new - original_pages) * PAGE)

    def put(n, page):
        out[n * PAGE:(n + 1) * PAGE] = page

    # The old chain end now leads to the first added page.
    if data_page_numbers:
        struct.pack_into("<IH", last_page, HDR_NEXT, data_page_numbers[0], 1)
        seal(last_page)
        put(last_page_no, last_page)

    # IAM: the added extents (start page 0, so bit k is the extent of pages 8k..8k+7).
    iam_slots = slots(iam)
    bitmap = iam_slots[1] + 4
    gam = page_of(data, GAM_PAGE)
    gam_bitmap = slots(gam)[1] + 4
    for extent in sorted({n // EXTENT for n in data_page_numbers}):
        iam[bitmap + extent // 8] |= 1 << (extent % 8)
    for extent in range(total_pages // EXTENT):
        gam[gam_bitmap + extent // 8] &= ~(1 << (extent % 8)) & 0xFF  # 0: allocated
    seal(iam)
    put(IAM_PAGE, iam)
    seal(gam)
    put(GAM_PAGE, gam)

    # Row counts of the table's rowsets (rcrows, a bigint at offset 31 of the sysrowsets record).
    for n in range(original_pages):
        p = page_of(out, n)
        if p[HDR_TYPE] != 1 or struct.unpack_from("<i", p, HDR_OBJECT)[0] != ROWSET_OBJECT:
            continue
        changed = False
        for s in slots(p):
            if s and struct.unpack_from("<i", p, s + 13)[0] == TABLE_NAME_ID:
                rows = struct.unpack_from("<q", p, s + 31)[0]
                struct.pack_into("<q", p, s + 31, rows + added_rows)
                changed = True
        if changed:
            seal(p)
            put(n, p)

    # The first PFS page covers the first added pages too.
    pfs_source = page_of(data, PFS_PAGE)
    pfs_body = slots(pfs_source)[0] + 4
    first_pfs = page_of(out, PFS_PAGE)
    for n in data_page_numbers:
        if n >= PFS_INTERVAL:
            break
        first_pfs[pfs_body + n] = 0x44
    seal(first_pfs)
    put(PFS_PAGE, first_pfs)
    out_file = open(args.out, "wb")
    out_file.write(out)
    written = first_new
    prev = last_page_no
    index_of = {n: i for i, n in enumerate(data_page_numbers)}
    zero = bytes(PAGE)
    for n in range(first_new, total_pages):
        if n in index_of:
            i = index_of[n]
            nxt = data_page_numbers[i + 1] if i + 1 < len(data_page_numbers) else 0
            page = sources[i % len(sources)].make(n, prev, nxt)
            if i == 0:
                assert struct.unpack_from("<I", page, HDR_CHECKSUM)[0] == page_checksum(page)
            prev = n
        elif n % PFS_INTERVAL == 0:
            page = bytearray(pfs_source)
            struct.pack_into("<I", page, HDR_PAGE_ID, n)
            for k in range(PFS_INTERVAL):
                covered = n + k
                page[pfs_body + k] = 0x44 if covered in index_of or covered == n else 0
            seal(page)
        else:
            page = zero
        out_file.write(page)
        written += 1
    out_file.close()
    print("%s: %d pages (%.1f MiB), Order Details %d rows on %d added pages, %d PFS pages"
          % (args.out, written, written * PAGE / 1048576.0, original_rows + added_rows, len(data_page_numbers),
             len(pfs_pages)))


if __name__ == "__main__":
    main()
