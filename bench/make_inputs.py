#!/usr/bin/env python3
"""Makes the benchmark inputs, deterministically, into a cache folder.

    bench/make_inputs.py [--dir DIR] [--objects N] [--force]

DIR defaults to $ORDSMITH_BENCH_DIR, else ~/.cache/ordsmith-bench. The inputs
are made again only when the generator or its parameters changed (or with
--force). Everything comes from one seeded random generator, so two runs
give the same bytes.

What is made (see bench/README.md):
  coff/big.lib            COFF library: two linker members, long-names member,
                          N objects (default 2400, about 333,000 public names)
  coff/objs/*.obj         the same objects as loose files
  coff/objs.rsp           command file naming them (paths relative to DIR)
  coff/share.rsp, share.txt  the first tenth of them, for the slow peers
  omf/big.lib             OMF library, PUBDEF and PUBDEF32, >= 100,000 names
  ref/{inorder,reversed,shuffled,edited}.def  reference files for coff/big.lib
  ms-names.txt            the library's Microsoft-scheme names, one a line
  borland-names.txt       the OMF library's names that begin with "@"
  coff/share.lib, fat.lib the first tenth as a library, and the same objects
                          with 64 times the code (same names, 6 times the bytes)
  coff/big64.lib          the x64 twin of big.lib: AMD64 objects, the same
                          names but for the leading underscore of C names
  stats.json              counts and byte totals of the names
"""

import argparse
import hashlib
import json
import os
import random
import re
import shutil
import struct
import sys

GENERATOR_VERSION = 5
SEED = 20261222

# --------------------------------------------------------------------------
# Names

WORDS = (
    "Get Set Create Destroy Update Draw Paint Load Save Open Close Read Write "
    "Find Insert Remove Clear Reset Init Attach Detach Resize Move Copy Swap "
    "Begin End Lock Unlock Parse Format Notify Invalidate Validate Enable "
    "Disable Show Hide Select Scroll Track Hit Test Query Apply Commit Flush "
    "Window View Document Frame Dialog Control Button Edit List Tree Tab Menu "
    "Toolbar Status Bar Splitter Brush Pen Font Bitmap Region Rect Point Size "
    "String Array Map Buffer Stream File Archive Socket Thread Event Mutex "
    "Timer Cache Pool Node Item Key Value Index Count Text Name Path Color "
    "Style Layout Grid Cell Row Column Header Footer Page Print Preview"
).split()
LOWER = [w.lower() for w in WORDS]
NAMESPACES = ["ui", "core", "net", "gfx", "io", "util", "detail", "impl", "db", "xml"]

SIMPLE_TYPES = ["H", "I", "D", "E", "F", "G", "J", "K", "M", "N", "_N", "_J", "_K"]
RETURN_TYPES = ["X", "X", "X", "H", "H", "_N", "I", "K", "N", "PAX"]
POINTER_TYPES = ["PAD", "PBD", "PAH", "PBH", "PAX", "PBX", "AAH", "ABH", "PAE", "PBG"]


class MsNameMaker:
    """Builds Microsoft-scheme names with correct name and type
    back-references (each decoder's lists of ten)."""

    def __init__(self, rng):
        self.rng = rng
        self.classes = []
        for i in range(1200):
            depth = rng.choice((0, 1, 1, 2))
            scopes = rng.sample(NAMESPACES, depth)
            name = "C" + rng.choice(WORDS) + rng.choice(WORDS)
            if i % 7 == 0:
                name += str(i)
            self.classes.append([name] + scopes)  # innermost first

    def frag(self, names, text, use_refs):
        if use_refs and text in names:
            return str(names.index(text))
        if text not in names and len(names) < 10:
            names.append(text)
        return text + "@"

    def qualified(self, names, parts, use_refs):
        return "".join(self.frag(names, p, use_refs) for p in parts) + "@"

    def type_code(self, names, logical, use_refs):
        kind = logical[0]
        if kind == "s":
            return logical[1]
        prefix = {"V": "V", "rV": "ABV", "pV": "PAV", "mV": "AAV", "U": "U", "pU": "PAU"}[kind]
        return prefix + self.qualified(names, logical[1], use_refs)

    def random_type(self, own_class):
        r = self.rng.random()
        if r < 0.45:
            return ("s", self.rng.choice(SIMPLE_TYPES))
        if r < 0.70:
            return ("s", self.rng.choice(POINTER_TYPES))
        cls = own_class if (own_class and self.rng.random() < 0.3) else self.rng.choice(self.classes)
        return (self.rng.choice(("V", "rV", "rV", "pV", "mV", "U", "pU")), tuple(cls))

    def params(self, names, count, own_class, use_refs):
        # Argument types are written out in full: the two decoders' lists
        # of remembered argument types differ (one remembers one-letter
        # types too), so a back-reference would read differently.
        if count == 0:
            return "X"
        return "".join(self.type_code(names, self.random_type(own_class), use_refs)
                       for _ in range(count)) + "@"

    def ident(self, long_name):
        w = self.rng.choice(WORDS) + self.rng.choice(WORDS)
        if long_name:
            while len(w) < 40:
                w += self.rng.choice(WORDS)
        return w

    def make(self, long_name=False):
        rng = self.rng
        cls = list(rng.choice(self.classes))
        if long_name:
            cls = [cls[0] + "".join(rng.choice(WORDS) for _ in range(6))] + cls[1:]
            cls += ["Long" + "".join(rng.choice(WORDS) for _ in range(5)), "outer"]
        names = []
        use_refs = True
        r = rng.random()
        nparams = rng.choice((0, 0, 1, 1, 1, 2, 2, 3, 4)) + (4 if long_name else 0)
        if r < 0.50:  # member function
            fn = self.ident(long_name)
            head = "?" + self.frag(names, fn, False) + self.qualified(names, cls, use_refs)
            access = rng.choice("QQQQUUIAE")
            const = rng.choice("AAAB")
            ret = self.type_code(names, ("s", rng.choice(RETURN_TYPES)), use_refs)
            return head + access + const + "E" + ret + self.params(names, nparams, tuple(cls), use_refs) + "Z"
        if r < 0.58:  # static member function
            fn = self.ident(long_name)
            head = "?" + self.frag(names, fn, False) + self.qualified(names, cls, use_refs)
            ret = self.type_code(names, ("s", rng.choice(RETURN_TYPES)), use_refs)
            return head + rng.choice("SSK") + "A" + ret + self.params(names, nparams, tuple(cls), use_refs) + "Z"
        if r < 0.68:  # function in a namespace
            fn = rng.choice(LOWER) + rng.choice(WORDS)
            if long_name:
                fn = self.ident(True)
            scopes = rng.sample(NAMESPACES, rng.choice((1, 1, 2)))
            head = "?" + self.frag(names, fn, False) + self.qualified(names, scopes, use_refs)
            ret = self.type_code(names, ("s", rng.choice(RETURN_TYPES)), use_refs)
            return head + "Y" + rng.choice("AAAG") + ret + self.params(names, nparams, None, use_refs) + "Z"
        if r < 0.77:  # constructor
            return "??0" + self.qualified(names, cls, use_refs) + "QAE@" + self.params(names, nparams, tuple(cls), use_refs) + "Z"
        if r < 0.82:  # destructor
            return "??1" + self.qualified(names, cls, use_refs) + rng.choice("QU") + "AE@XZ"
        if r < 0.86:  # operator= and operator==
            q = self.qualified(names, cls, use_refs)
            ref = "V" + self.frag(names, cls[0], True) + "@"
            if rng.random() < 0.5:
                return "??4" + q + "QAEAA" + ref + "AB" + ref + "@Z"
            return "??8" + q + "QBE_NAB" + ref + "@Z"
        if r < 0.92:  # static data member, global variable
            if rng.random() < 0.6:
                head = "?" + self.frag(names, "m_" + self.ident(long_name), False) + self.qualified(names, cls, use_refs)
                return head + "2" + rng.choice(SIMPLE_TYPES[:10] + ["PAD", "PBD"]) + "A"
            head = "?" + self.frag(names, "g_" + self.ident(long_name), False) + self.qualified(names, cls[1:] or ["core"], use_refs)
            return head + "3" + rng.choice(SIMPLE_TYPES[:10]) + "A"
        if r < 0.95:  # virtual table
            return "??_7" + self.qualified(names, cls, use_refs) + "6B@"
        # member of a class template instance (a modern compiler's form)
        elem = rng.choice(("H", "N", "PAX", "VCString@@"))
        tmpl = "?$" + rng.choice(("vector", "list", "deque", "CArray")) + "@" + elem + "@"
        if long_name:
            tmpl = "?$" + self.ident(True) + "@" + elem + "V?$allocator@" + elem + "@std@@@"
        fn = self.ident(long_name)
        return "?" + fn + "@" + tmpl + "std@@QAE" + rng.choice(RETURN_TYPES) + "H@Z"


def c_name(rng, long_name):
    base = rng.choice(LOWER) + rng.choice(WORDS) + rng.choice(("", "Ex", "A", "W", "2"))
    if long_name:
        while len(base) < 135:
            base += "_" + rng.choice(LOWER)
    r = rng.random()
    if r < 0.5:
        return "_" + base
    if r < 0.85:
        return "_%s@%d" % (base, 4 * rng.randint(0, 6))
    return "@%s@%d" % (base, 4 * rng.randint(1, 4))


def make_public_names(rng, ms, count, long_share):
    out = []
    seen = set()
    while len(out) < count:
        long_name = rng.random() < long_share
        n = ms.make(long_name) if rng.random() < 0.87 else c_name(rng, long_name)
        if n in seen:
            continue
        seen.add(n)
        out.append(n)
    return out


# --------------------------------------------------------------------------
# COFF objects and library

SYM = struct.Struct("<8sIhHBB")


def x64_name(name):
    """The name an x64 compiler stores for `name` of an i386 object: C names
    lose their leading underscore, the others stay."""
    return name[1:] if name.startswith("_") else name


def coff_object(names, rng, index, code_per_function=16, machine=0x014C):
    """One COFF object (i386, or `machine`) whose defined externals are
    `names` (in order), mixed with file, section, static, absolute and
    undefined symbols."""
    strtab = bytearray(b"\0\0\0\0")
    strpos = {}

    def name_field(n):
        b = n.encode("latin-1")
        if len(b) <= 8:
            return b
        off = strpos.get(b)
        if off is None:
            off = len(strtab)
            strpos[b] = off
            strtab.extend(b)
            strtab.append(0)
        return struct.pack("<II", 0, off)

    syms = []
    aux = lambda data: syms.append(data.ljust(18, b"\0"))  # noqa: E731
    nfunc = 0
    ndata = 0
    # .file with its auxiliary record, the compiler id, three sections.
    syms.append(SYM.pack(b".file", 0, -2, 0, 103, 1))
    aux(b"module_%06d.cpp" % index)
    syms.append(SYM.pack(b"@comp.id", 0x01047B1D, -1, 0, 3, 0))
    text_sym = len(syms)
    for sec, sname in enumerate((b".text", b".data", b".bss"), 1):
        syms.append(SYM.pack(sname, 0, sec, 0, 3, 1))
        aux(struct.pack("<IHHIHB", 0, 0, 0, 0, 0, 0))
    for i, n in enumerate(names):
        r = rng.random()
        if r < 0.12:  # a static function next to the public ones
            syms.append(SYM.pack(name_field("_static_%d_%d" % (index, i)), 0, 1, 0x20, 3, 0))
        elif r < 0.40:  # an undefined external
            syms.append(SYM.pack(name_field(rng.choice(names) + "_imp"), 0, 0, 0x20, 2, 0))
        data = n.startswith("?m_") or n.startswith("?g_") or n.startswith("??_7")
        if data:
            sec = 2 if rng.random() < 0.7 else 3
            syms.append(SYM.pack(name_field(n), 4 * ndata, sec, 0, 2, 0))
            ndata += 1
        elif rng.random() < 0.25:  # function with a function-definition record
            syms.append(SYM.pack(name_field(n), 16 * nfunc, 1, 0x20, 2, 1))
            aux(struct.pack("<IIII", 0, 16, 0, 0))
            nfunc += 1
        else:
            syms.append(SYM.pack(name_field(n), 16 * nfunc, 1, 0x20, 2, 0))
            nfunc += 1
    # a weak external and a label
    syms.append(SYM.pack(name_field("_weak_%d" % index), 0, 0, 0, 105, 1))
    aux(struct.pack("<II", text_sym, 3))
    syms.append(SYM.pack(b"$LN%d" % (index % 100), 0, 1, 0, 6, 0))
    text_size = max(16, code_per_function * nfunc)
    data_size = max(4, 4 * ndata)
    hdr_size = 20 + 3 * 40
    text_ptr = hdr_size
    data_ptr = text_ptr + text_size
    symptr = data_ptr + data_size
    sections = b"".join((
        struct.pack("<8sIIIIIIHHI", b".text", 0, 0, text_size, text_ptr, 0, 0, 0, 0, 0x60500020),
        struct.pack("<8sIIIIIIHHI", b".data", 0, 0, data_size, data_ptr, 0, 0, 0, 0, 0xC0300040),
        struct.pack("<8sIIIIIIHHI", b".bss", 0, 0, data_size, 0, 0, 0, 0, 0, 0xC0300080),
    ))
    struct.pack_into("<I", strtab, 0, len(strtab))
    header = struct.pack("<HHIIIHH", machine, 3, 0, symptr, len(syms), 0, 0)
    return b"".join((header, sections, b"\xCC" * text_size, b"\0" * data_size, *syms, bytes(strtab)))


def member_header(name, size):
    h = b"%-16s%-12s%-6s%-6s%-8s%-10d`\n" % (name, b"0", b"0", b"0", b"644", size)
    assert len(h) == 60
    return h


def coff_library(objects, publics):
    """A library in the layout of the Microsoft librarian: two linker
    members, a long-names member, then the objects."""
    long_names = bytearray()
    name_fields = []
    for name, _ in objects:
        name_fields.append(b"/%d" % len(long_names))
        long_names.extend(name.encode() + b"\0")
    nsyms = sum(len(p) for p in publics)
    all_names = [(n.encode("latin-1"), m) for m, plist in enumerate(publics) for n in plist]
    strings1 = b"".join(n + b"\0" for n, _ in all_names)
    first_size = 4 + 4 * nsyms + len(strings1)
    sorted_names = sorted(all_names)
    second_size = 4 + 4 * len(objects) + 4 + 2 * nsyms + len(strings1)
    pad = lambda n: n + (n & 1)  # noqa: E731
    offset = 8 + 60 + pad(first_size) + 60 + pad(second_size) + 60 + pad(len(long_names))
    offsets = []
    for _, data in objects:
        offsets.append(offset)
        offset += 60 + pad(len(data))
    parts = [b"!<arch>\n"]

    def add(name, data):
        parts.append(member_header(name, len(data)))
        parts.append(data)
        if len(data) & 1:
            parts.append(b"\n")

    first = bytearray(struct.pack(">I", nsyms))
    first += b"".join(struct.pack(">I", offsets[m]) for _, m in all_names)
    first += strings1
    add(b"/", bytes(first))
    second = bytearray(struct.pack("<I", len(objects)))
    second += b"".join(struct.pack("<I", o) for o in offsets)
    second += struct.pack("<I", nsyms)
    second += b"".join(struct.pack("<H", m + 1) for _, m in sorted_names)
    second += b"".join(n + b"\0" for n, _ in sorted_names)
    add(b"/", bytes(second))
    add(b"//", bytes(long_names))
    for (name, data), field in zip(objects, name_fields):
        add(field, data)
    return b"".join(parts)


# --------------------------------------------------------------------------
# OMF library

def omf_record(rtype, body):
    length = len(body) + 1
    rec = bytearray((rtype, length & 0xFF, length >> 8)) + body
    rec.append((-sum(rec)) & 0xFF)
    return bytes(rec)


def omf_index(value):
    return bytes((value,)) if value < 0x80 else bytes((0x80 | (value >> 8), value & 0xFF))


def omf_module(index, names, rng):
    recs = [omf_record(0x80, bytes((len(b"mod%05d.c" % index),)) + b"mod%05d.c" % index)]
    recs.append(omf_record(0x88, b"\0\0" + b"Ordsmith bench"))  # comment
    lnames = b"".join(bytes((len(n),)) + n for n in (b"", b"_TEXT", b"CODE", b"_DATA", b"DATA", b"DGROUP"))
    recs.append(omf_record(0x96, lnames))
    recs.append(omf_record(0x98, bytes((0x48,)) + struct.pack("<H", 0x1000) + b"\x02\x03\x01"))
    recs.append(omf_record(0x98, bytes((0x48,)) + struct.pack("<H", 0x0400) + b"\x04\x05\x01"))
    recs.append(omf_record(0x9A, b"\x06\xFF\x02"))  # GRPDEF DGROUP
    ext = b"".join(bytes((len(n),)) + n + b"\0" for n in (b"_printf", b"_malloc", b"__chkstk"))
    recs.append(omf_record(0x8C, ext))
    i = 0
    while i < len(names):
        kind = rng.choice((0x90, 0x91))
        width = 2 if kind == 0x90 else 4
        framed = rng.random() < 0.1
        body = bytearray(b"\x00\x00\x00\x00" if framed else b"\x01\x01")
        while i < len(names) and len(body) < 900:
            b = names[i].encode("latin-1")
            body += bytes((len(b),)) + b + (16 * i).to_bytes(width, "little")
            body += omf_index(rng.choice((0, 0, 1, 0x85)))
            i += 1
        recs.append(omf_record(kind, bytes(body)))
    recs.append(omf_record(0xA0, b"\x01\x00\x00" + b"\x90" * 64))  # LEDATA
    recs.append(omf_record(0x8A, b"\x00"))
    return b"".join(recs)


def omf_names(rng, ms, count):
    out = []
    seen = set()
    while len(out) < count:
        r = rng.random()
        if r < 0.35:
            n = c_name(rng, rng.random() < 0.01)
            n = n if n[0] == "_" else "_" + n[1:]
        elif r < 0.75:
            cls = rng.choice(WORDS) + rng.choice(WORDS)
            fn = rng.choice(LOWER) + rng.choice(WORDS)
            args = "".join(rng.choice(("i", "c", "l", "pc", "rx4Tree", "ui", "v")) for _ in range(rng.randint(0, 3))) or "v"
            n = "@%s@%s$q%s" % (cls, fn, args)
        else:
            n = ms.make(rng.random() < 0.01)
        if len(n) > 255 or n in seen:
            continue
        seen.add(n)
        out.append(n)
    return out


def omf_library(rng, names):
    page = 512
    header_len = page - 3
    out = bytearray(omf_record(0xF0, b"\0" * (header_len - 1)))
    per = 120
    for m, start in enumerate(range(0, len(names), per)):
        out += omf_module(m, names[start:start + per], rng)
        out += b"\0" * ((-len(out)) % page)
    dict_offset = len(out)
    out += omf_record(0xF1, b"\0" * 8)
    out += b"\0" * ((-len(out)) % page)
    # The dictionary is left out (no block); its place is recorded.
    body = struct.pack("<IHB", dict_offset, 0, 1) + b"\0" * (header_len - 8)
    out[0:page] = omf_record(0xF0, body)
    return bytes(out)


# --------------------------------------------------------------------------
# Reference files in the layout of the program's output

def win32_text(name):
    return name[1:] if name.startswith("_") and "@" not in name and len(name) > 1 else name


SOURCE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def creation_line():
    """The creation line the programs write into a .DEF file, made as the
    build makes version/Version.h: the version of the project() line of
    CMakeLists.txt, its minor and patch numbers with two digits each, and
    the copyright of cmake/Version.h.in."""
    with open(os.path.join(SOURCE_ROOT, "CMakeLists.txt")) as f:
        major, minor, patch = re.search(r"project\(\w+ VERSION (\d+)\.(\d+)\.(\d+)",
                                        f.read()).groups()
    with open(os.path.join(SOURCE_ROOT, "cmake", "Version.h.in")) as f:
        copyright = re.search(r'Copyright = "([^"]*)"', f.read()).group(1)
    return "Created by Ordsmt32 version %s.%02d.%02d %s" % (major, int(minor), int(patch), copyright)


def reference(heading, lines, library):
    head = [
        "LIBRARY %s" % library,
        "DESCRIPTION '%s_DLL'" % library,
        "",
        "CODE      LOADONCALL MOVEABLE DISCARDABLE",
        "DATA      PRELOAD MOVEABLE SINGLE",
        "EXPORTS",
        "",
        "",
        "; ORDSMITH_BEGIN:",
        ";",
        "; " + creation_line(),
        ";",
        "",
        "",
        ";----------------  %s  ----------------" % heading,
        "",
    ]
    tail = ["", ";", "; :ORDSMITH_END"]
    return ("\n".join(head + ["  " + l for l in lines] + tail) + "\n").encode("latin-1")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    ap = argparse.ArgumentParser()
    default_dir = os.environ.get("ORDSMITH_BENCH_DIR") or os.path.expanduser("~/.cache/ordsmith-bench")
    ap.add_argument("--dir", default=default_dir)
    ap.add_argument("--objects", type=int, default=2400)
    ap.add_argument("--names-per-object", type=int, default=139)
    ap.add_argument("--omf-names", type=int, default=105000)
    ap.add_argument("--force", action="store_true")
    args = ap.parse_args()

    with open(__file__, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:16]
    params = {"version": GENERATOR_VERSION, "source": digest, "objects": args.objects,
              "names": args.names_per_object, "omf": args.omf_names,
              "creation": creation_line()}
    stamp = os.path.join(args.dir, "inputs.json")
    if not args.force and os.path.exists(stamp):
        with open(stamp) as f:
            if json.load(f) == params:
                print("inputs up to date in", args.dir)
                return
    if os.path.isdir(args.dir):
        for sub in ("coff", "omf", "ref"):
            shutil.rmtree(os.path.join(args.dir, sub), ignore_errors=True)
    rng = random.Random(SEED)
    ms = MsNameMaker(rng)

    total = args.objects * args.names_per_object
    names = make_public_names(rng, ms, total, 0.015)
    publics = []
    pos = 0
    for i in range(args.objects):
        left = args.objects - i
        take = (total - pos) // left
        if left > 1:
            take = max(1, min(total - pos, take + rng.randint(-take // 2, take // 2)))
        publics.append(names[pos:pos + take])
        pos += take
    objdir = os.path.join(args.dir, "coff", "objs")
    os.makedirs(objdir, exist_ok=True)
    objects = []
    states = []  # the generator's state before each object, for the x64 twin
    for i, plist in enumerate(publics):
        states.append(rng.getstate())
        data = coff_object(plist, rng, i)
        name = "module_%06d.obj" % i
        objects.append((name, data))
        write(os.path.join(objdir, name), data)
    # Relative to DIR, where the runs start: a word that begins with "/" is
    # an option to the program.
    paths = ["coff/objs/" + n for n, _ in objects]
    write(os.path.join(args.dir, "coff", "objs.rsp"), ("\n".join(paths) + "\n").encode())
    share = paths[: max(1, len(paths) // 10)]
    write(os.path.join(args.dir, "coff", "share.rsp"), ("\n".join(share) + "\n").encode())
    write(os.path.join(args.dir, "coff", "share.txt"), ("\n".join(share) + "\n").encode())
    lib = os.path.join(args.dir, "coff", "big.lib")
    write(lib, coff_library(objects, publics))
    # The first tenth as a library, and the same objects with code sections
    # 64 times as large: peak memory should not tell the two apart.
    nshare = len(share)
    write(os.path.join(args.dir, "coff", "share.lib"), coff_library(objects[:nshare], publics[:nshare]))
    fat = [(n, coff_object(p, random.Random(SEED + i), i, 1024))
           for i, ((n, _), p) in enumerate(zip(objects[:nshare], publics[:nshare]))]
    write(os.path.join(args.dir, "coff", "fat.lib"), coff_library(fat, publics[:nshare]))

    # The x64 twin: each object made from the same random choices as its
    # i386 one (a generator of its own, from the state the i386 object began
    # with), so that the two libraries differ only in the machine and the
    # names' underscores.
    publics64 = [[x64_name(n) for n in p] for p in publics]
    objects64 = []
    for i, (plist, state) in enumerate(zip(publics64, states)):
        twin = random.Random()
        twin.setstate(state)
        objects64.append((objects[i][0], coff_object(plist, twin, i, machine=0x8664)))
    write(os.path.join(args.dir, "coff", "big64.lib"), coff_library(objects64, publics64))
    del objects64

    flat = [n for p in publics for n in p]
    write(os.path.join(args.dir, "ms-names.txt"),
          "".join(n + "\n" for n in flat if n.startswith("?")).encode("latin-1"))

    heading = "COFF/BIG.LIB"
    lines = ["%s @%d NONAME" % (win32_text(n), i + 2) for i, n in enumerate(flat)]
    refdir = os.path.join(args.dir, "ref")
    write(os.path.join(refdir, "inorder.def"), reference(heading, lines, "BIG"))
    write(os.path.join(refdir, "reversed.def"), reference(heading, lines[::-1], "BIG"))
    shuffled = list(lines)
    rng.shuffle(shuffled)
    write(os.path.join(refdir, "shuffled.def"), reference(heading, shuffled, "BIG"))
    edited = []
    top = len(flat) + 2
    for line in lines:
        r = rng.random()
        if r < 0.1:
            continue  # a name that has left the sources
        edited.append(line)
        if r > 0.9:  # a name the sources do not have
            edited.append("?Gone%d@CRemoved@@QAEXXZ @%d NONAME" % (top, top))
            top += 1
    write(os.path.join(refdir, "edited.def"), reference(heading, edited, "BIG"))

    onames = omf_names(rng, ms, args.omf_names)
    write(os.path.join(args.dir, "omf", "big.lib"), omf_library(rng, onames))
    write(os.path.join(args.dir, "borland-names.txt"),
          "".join(n + "\n" for n in onames if n.startswith("@")).encode("latin-1"))

    stats = {
        "objects": len(objects),
        "names": len(flat),
        "name_bytes": sum(len(n) for n in flat),
        "ms_names": sum(1 for n in flat if n.startswith("?")),
        "long_names": sum(1 for n in flat if len(n) > 127),
        "share_objects": nshare,
        "share_names": sum(len(p) for p in publics[:nshare]),
        "share_name_bytes": sum(len(n) for p in publics[:nshare] for n in p),
        "omf_names": len(onames),
        "omf_name_bytes": sum(len(n) for n in onames),
    }
    with open(os.path.join(args.dir, "stats.json"), "w") as f:
        json.dump(stats, f, indent=1)
    with open(stamp, "w") as f:
        json.dump(params, f)
    print("made inputs in %s: %d objects, %d public names (%d Microsoft-scheme), %d OMF names"
          % (args.dir, len(objects), len(flat), sum(1 for n in flat if n.startswith("?")), len(onames)))


if __name__ == "__main__":
    sys.exit(main())
