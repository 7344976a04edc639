#!/usr/bin/env python3
"""Rebuilds the damaged inputs of this folder. The files are committed; run
this only after changing one. Each file is damaged in one way, told beside
it; tests/objfile/DamagedTest.cpp states what reading each one gives, and the
fuzz targets start from them. Inputs that fuzzing found are kept as they
were found (the files named after their finding) and are not made here."""
import os
import struct

os.chdir(os.path.dirname(os.path.abspath(__file__)))


def save(name, data):
    with open(name, "wb") as out:
        out.write(data)


# COFF objects: header, symbol records, string table.
def coff_header(count, pointer=20, machine=0x14C):
    return struct.pack("<HHIIIHH", machine, 1, 0, pointer, count, 0, 0)


def coff_symbol(name, section=1, storage=2, aux=0):
    field = name.ljust(8, b"\0") if isinstance(name, bytes) else struct.pack("<II", 0, name)
    return field + struct.pack("<IhHBB", 0, section, 0, storage, aux)


def strings(*names):
    body = b"".join(n + b"\0" for n in names)
    return struct.pack("<I", 4 + len(body)) + body


# 18 * count is 3 * 2^32 + 6: a string table put at pointer + 18 * count in 32
# bits would lie at 26, inside the file; in truth it lies far past its end.
save("coff-symbol-count-wraps-32-bits.obj",
     coff_header(0x2AAAAAAB) + coff_symbol(4) + strings(b"a_long_name_here"))
# A long name's offset that, added to the string table's position in 32
# bits, comes back to the start of the file.
table_at = 20 + 2 * 18
save("coff-name-offset-wraps-32-bits.obj",
     coff_header(2) + coff_symbol(b"_first") + coff_symbol(2**32 - table_at + 2)
     + strings(b"never_read_name"))
# The first symbol says 255 auxiliary records follow; the file ends first.
save("coff-aux-records-past-end.obj",
     coff_header(2) + coff_symbol(b"_first", aux=255) + coff_symbol(b"_second") + strings())
# Ten bytes: the machine type passes the format test, the header is cut.
save("coff-header-cut.obj", coff_header(1)[:10])

# OMF records: type, length (contents + checksum), contents, checksum.
def omf(kind, contents):
    record = bytes([kind]) + struct.pack("<H", len(contents) + 1) + contents
    return record + bytes([(-sum(record)) & 0xFF])


def pubdef(*names):
    return omf(0x90, b"\0\x01" + b"".join(bytes([len(n)]) + n + b"\0\0\0" for n in names))


theadr = omf(0x80, b"\x05x.asm")
modend = omf(0x8A, b"\0")
# A publics record of length 1: only its checksum, no base, no names.
save("omf-publics-length-1.obj",
     theadr + bytes([0x90, 1, 0, 0x6F]) + pubdef(b"_after") + modend)
# A header record of length 0 (not even a checksum byte) is stepped over.
save("omf-header-length-0.obj", bytes([0x80, 0, 0]) + pubdef(b"_main") + modend)
# The module ends without its end record.
save("omf-no-module-end.obj", theadr + pubdef(b"_main"))
# A library whose header record has length 0: pages of 3 bytes.
module = theadr + pubdef(b"_lib") + modend
padding = b"\0" * (-(3 + len(module)) % 3)
save("omf-library-page-size-3.lib", bytes([0xF0, 0, 0]) + module + padding + omf(0xF1, b""))
# A library header of length 65535: far over the record limit.
save("omf-library-header-65535.lib", bytes([0xF0, 0xFF, 0xFF]) + b"\0" * 64)
# A library without its end record.
save("omf-library-no-end.lib", omf(0xF0, b"\0" * 12) + module)

# COFF libraries: signature, member headers of 60 bytes, data.
def member(name, data, size=None):
    size = str(len(data)).encode() if size is None else size
    header = name.ljust(16) + b"0".ljust(12) + b"0".ljust(6) * 2 + b"644".ljust(8)
    header += size.ljust(10) + b"`\n"
    return header + data + (b"\n" if len(data) % 2 else b"")


obj = coff_header(1) + coff_symbol(b"_member") + strings()
# A Size field that is no number counts as 0; the next header is then
# looked for in the member's data, where there is none.
save("lib-member-size-not-a-number.lib", b"!<arch>\n" + member(b"a.obj/", obj, b"abc"))
# The member's object is cut short by the end of the file.
save("lib-member-cut.lib", b"!<arch>\n" + member(b"a.obj/", obj)[:60 + 30])
# The file ends inside the second member's header.
save("lib-header-cut.lib", b"!<arch>\n" + member(b"a.obj/", obj) + member(b"b.obj/", obj)[:30])
# The first linker member's Size reaches past the end of the file.
save("lib-linker-member-cut.lib", b"!<arch>\n" + member(b"/", b"\0" * 100)[:60 + 10])
# The long-names member's Size reaches past the end of the file.
save("lib-long-names-cut.lib", b"!<arch>\n" + member(b"/", b"\0" * 4)
     + member(b"//", b"a_long_member_name.obj/\n")[:60 + 10])
# The second member's header ends with "`x" instead of its end marker.
save("lib-header-without-end.lib", b"!<arch>\n" + member(b"a.obj/", obj)
     + member(b"b.obj/", obj).replace(b"`\n", b"`x", 1))
# A symbol index (a big-endian count, then the members' positions, then the
# names) that names two members, of which the file holds only the first: a
# library cut between two members.
index = struct.pack(">III", 2, 0, 0) + b"_member\0_member\0"
first_at = 8 + len(member(b"/", index))
second_at = first_at + len(member(b"a.obj/", obj))
index = struct.pack(">III", 2, first_at, second_at) + b"_member\0_member\0"
save("lib-cut-between-members.lib", b"!<arch>\n" + member(b"/", index) + member(b"a.obj/", obj))


# Today's rules (/N, /Win64): big objects, short import members, bitcode.
BIG_CLASS_ID = bytes.fromhex("c7a1bad1eebaa94baf20faf66aa4dcb8")


def big_header(sections, pointer, count, machine=0x8664):
    return (struct.pack("<HHHHI", 0, 0xFFFF, 2, machine, 0) + BIG_CLASS_ID
            + struct.pack("<IIIIIII", 0, 0, 0, 0, sections, pointer, count))


def big_symbol(name, section=1, storage=2, aux=0):
    return name.ljust(8, b"\0") + struct.pack("<IiHBB", 0, section, 0x20, storage, aux)


def short_import(names, size=None, machine=0x8664):
    size = len(names) if size is None else size
    return struct.pack("<HHHHIIHH", 0, 0xFFFF, 0, machine, 0, size, 0, 0) + names


# The big-object header ends inside its section count.
save("big-object-header-cut.obj", big_header(0, 56, 0)[:46])
# Two symbol records of 20 bytes stand where the header says 1000.
save("big-object-symbols-past-end.obj",
     big_header(0, 56, 1000) + big_symbol(b"first") + big_symbol(b"second"))
# A section count of 2^32 - 1: the headers that the file holds are read, the
# symbols' kinds come from their types past them.
save("big-object-sections-past-end.obj",
     big_header(0xFFFFFFFF, 56, 1) + big_symbol(b"only") + strings())
# A short import whose SizeOfData reaches past the end of the file.
save("short-import-cut.obj", short_import(b"f\0f.dll\0", size=100))
# A library: an i386 object, a bitcode member and a short import, then a
# short import cut by its member's size.
bitcode = b"BC\xc0\xde" + b"\0" * 12
save("lib-today-mixed.lib", b"!<arch>\n" + member(b"a.obj/", obj) + member(b"b.obj/", bitcode)
     + member(b"f.dll/", short_import(b"f\0f.dll\0"))
     + member(b"g.dll/", short_import(b"g\0g.dll\0", size=40)))
