#!/usr/bin/env bash
# Makes the x64, ARM64 and neighbouring fixtures from the sources in src/
# with real tools, the facts the tests expect beside each (*.txt) and
# README.md, the table of them. Runs again at any time; it rewrites every
# file it makes, and only those.
#
# A facts file has one line per public symbol of an object, member by member
# for a library:
#   member <name>                   a library member (libraries only)
#   skipped <name> <kind>           not a COFF object: short-import, bitcode
#                                   (or other); <name> is - for a whole file
#   <name> <section> <code> <type> <class> <value>
# section is the symbol's section number (0 with a size in value: a common
# symbol; -1 absolute), code is "code" when that section has
# IMAGE_SCN_CNT_CODE (0x20) set and "data" otherwise, type the symbol's
# 16-bit Type field (0x20: function) and class its storage class, all as
# llvm-readobj --sections --symbols shows them. Public: storage class 2 with
# a section above 0, or section 0 with a value above 0.
set -euo pipefail
cd "$(dirname "$0")"

for tool in clang x86_64-w64-mingw32-gcc x86_64-w64-mingw32-g++ x86_64-w64-mingw32-objcopy \
  x86_64-w64-mingw32-dlltool \
  llvm-lib llvm-dlltool llvm-readobj nasm python3 xxd; do
  command -v "$tool" >/dev/null || { echo "make-fixtures.sh: $tool is missing" >&2; exit 1; }
done

# (No time stamps in the objects: the same files on every run.)
msvc() { clang --target="$1-pc-windows-msvc" -mno-incremental-linker-compatible "${@:2}"; }
msvc_cl() { clang --driver-mode=cl --target="$1-pc-windows-msvc" /Brepro "${@:2}"; }

# Objects of the MSVC targets: C with clang, C++ with clang-cl.
for arch in x86_64:x64 aarch64:arm64 i686:x86 thumbv7:armnt; do
  triple=${arch%%:*} name=${arch##*:}
  msvc "$triple" -O1 -fcommon -c src/cdata.c -o "$name-cdata.obj"
  msvc_cl "$triple" /c /O1 /EHsc /GR /Fo"$name-shapes.obj" src/shapes.cpp >/dev/null
done
rm -f armnt-shapes.obj
msvc x86_64 -O1 -mavx -c src/vectors.c -o x64-vectors.obj
# clang 14 takes the arm64ec triple but writes an ARM64 (0xAA64) object with
# undecorated names, so there is no 0xA641 object to keep.
msvc arm64ec -O1 -fcommon -c src/cdata.c -o arm64ec-cdata.obj

# Big objects. clang 14 writes one only past 65279 sections and takes
# /bigobj and -Wa,-mbig-obj without effect; GNU as writes one on request, and
# GNU objcopy turns the clang object into one with the same symbols.
x86_64-w64-mingw32-gcc -O1 -fcommon -Wa,-mbig-obj -c src/cdata.c -o mingw-big.obj
x86_64-w64-mingw32-objcopy -O pe-bigobj-x86-64 x64-cdata.obj x64-cdata-big.obj

# MinGW-w64 objects, an assembler's object without type information.
x86_64-w64-mingw32-gcc -O1 -fcommon -c src/cdata.c -o mingw-cdata.obj
x86_64-w64-mingw32-g++ -O1 -c src/shapes.cpp -o mingw-shapes.obj
nasm --reproducible -f win64 src/asm64.asm -o asm64.obj

# LLVM bitcode for link-time optimisation: raw ('BC' 0xC0DE) for Windows, in
# the wrapper (0x0B17C0DE) that Darwin targets write.
msvc x86_64 -O1 -flto -c src/cdata.c -o x64-lto.obj
clang --target=x86_64-apple-macosx10.15 -O1 -flto -c src/cdata.c -o wrapped-lto.obj

# Libraries: x64 and ARM64 objects, an import library, an object beside a
# bitcode member.
llvm-lib /out:x64.lib x64-cdata.obj x64-shapes.obj
llvm-lib /out:arm64.lib arm64-cdata.obj arm64-shapes.obj
llvm-dlltool -m i386:x86-64 -d src/imports64.def -l imports64.lib
# GNU dlltool's import library: ordinary objects with .idata$ sections that
# define __imp_ names, no short import members.
x86_64-w64-mingw32-dlltool -d src/imports64.def -l gnu-imports64.lib
llvm-lib /out:mixed.lib asm64.obj x64-lto.obj
llvm-lib /out:big.lib x64-cdata-big.obj mingw-big.obj

# The members of a library, or the file itself: one line "kind path name"
# each, the member's bytes copied to path; kind is coff, big, short-import,
# bitcode or other, told by the first bytes.
pieces() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys
path, scratch = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()

def kind(b):
    if b[:4] in (b"BC\xc0\xde", b"\xde\xc0\x17\x0b"):
        return "bitcode"
    if len(b) >= 6 and b[:4] == b"\0\0\xff\xff":
        return "short-import" if b[4:6] == b"\0\0" else "big"
    return "coff" if len(b) >= 20 else "other"

def emit(n, name, b):
    piece = "%s/%d" % (scratch, n)
    open(piece, "wb").write(b)
    print(kind(b), piece, name)

if not data.startswith(b"!<arch>\n"):
    emit(0, "-", data)
    sys.exit()
at, longnames, n = 8, b"", 0
while at + 60 <= len(data):
    header = data[at:at + 60]
    name, size = header[:16].decode().rstrip(), int(header[48:58])
    body = data[at + 60:at + 60 + size]
    at += 60 + size + (size & 1)
    if name == "//":
        longnames = body
    elif name != "/":
        if name.startswith("/"):
            start = int(name[1:])
            name = longnames[start:longnames.index(b"/", start)].decode()
        n += 1
        emit(n, name.rstrip("/"), body)
EOF
}

# The public symbols of one COFF object, as described above.
symbol_facts() {
  llvm-readobj --sections --symbols "$1" | awk '
    # (POSIX awk: no strtonum or and().)
    function number(text,    i, n, digit) {
      if (text !~ /^0x/) return text + 0
      n = 0
      for (i = 3; i <= length(text); i++) {
        digit = index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
        n = n * 16 + digit
      }
      return n
    }
    /^  Section \{$/ { in_section = 1 }
    in_section && /^    Number: / { index_ = $2 }
    in_section && /^    Characteristics \[ / {
      flags = $NF; gsub(/[()]/, "", flags)
      code[index_] = int(number(flags) / 32) % 2 ? "code" : "data"
      in_section = 0
    }
    /^  Symbol \{$/ { in_symbol = 1; section = 0; base = 0; complex = 0; class = 0; value = 0 }
    in_symbol && /^    Name: / { name = substr($0, 11) }
    in_symbol && /^    Value: / { value = $2 }
    in_symbol && /^    Section: / { section = $NF; gsub(/[()]/, "", section) }
    in_symbol && /^    BaseType: / { base = $NF; gsub(/[()]/, "", base) }
    in_symbol && /^    ComplexType: / { complex = $NF; gsub(/[()]/, "", complex) }
    in_symbol && /^    StorageClass: / { class = $NF; gsub(/[()]/, "", class) }
    in_symbol && /^  \}$/ {
      in_symbol = 0
      if (number(class) == 2 && (section + 0 > 0 || (section + 0 == 0 && value + 0 > 0))) {
        kind = section + 0 > 0 ? code[section] : "data"
        printf "%s %d %s 0x%x %d %d\n", name, section, kind,
          number(base) + 16 * number(complex), number(class), value
      }
    }'
}

# The facts of one file: its symbols, or its members' in turn.
facts() {
  local scratch kind piece name
  scratch=$(mktemp -d)
  pieces "$1" "$scratch" | while read -r kind piece name; do
    [ "$name" = - ] || echo "member $name"
    case $kind in
      coff | big) symbol_facts "$piece" ;;
      *) echo "skipped $name $kind" ;;
    esac
  done
  rm -rf "$scratch"
}

# One table row: file, size, the first 8 bytes, how it was made.
row() {
  printf '| %s | %s | `%s` | %s |\n' "$1" "$(stat -c %s "$1")" \
    "$(xxd -p -l 8 "$1")" "$2"
}

declare -A made=(
  [x64-cdata.obj]='clang --target=x86_64-pc-windows-msvc -O1 -fcommon -c'
  [x64-vectors.obj]='clang --target=x86_64-pc-windows-msvc -O1 -mavx -c'
  [x64-shapes.obj]='clang-cl --target=x86_64-pc-windows-msvc /O1 /EHsc /GR'
  [arm64-cdata.obj]='clang --target=aarch64-pc-windows-msvc -O1 -fcommon -c'
  [arm64-shapes.obj]='clang-cl --target=aarch64-pc-windows-msvc /O1 /EHsc /GR'
  [x86-cdata.obj]='clang --target=i686-pc-windows-msvc -O1 -fcommon -c'
  [x86-shapes.obj]='clang-cl --target=i686-pc-windows-msvc /O1 /EHsc /GR'
  [armnt-cdata.obj]='clang --target=thumbv7-pc-windows-msvc: another machine (0x1C4)'
  [arm64ec-cdata.obj]='clang --target=arm64ec-pc-windows-msvc: clang 14 writes 0xAA64'
  [mingw-big.obj]='x86_64-w64-mingw32-gcc -Wa,-mbig-obj: big object'
  [x64-cdata-big.obj]='x86_64-w64-mingw32-objcopy -O pe-bigobj-x86-64 x64-cdata.obj'
  [mingw-cdata.obj]='x86_64-w64-mingw32-gcc -O1 -fcommon -c'
  [mingw-shapes.obj]='x86_64-w64-mingw32-g++ -O1 -c'
  [asm64.obj]='nasm --reproducible -f win64: no type information'
  [x64-lto.obj]='clang --target=x86_64-pc-windows-msvc -flto -c: raw bitcode'
  [wrapped-lto.obj]='clang --target=x86_64-apple-macosx10.15 -flto -c: bitcode wrapper'
  [x64.lib]='llvm-lib of x64-cdata.obj x64-shapes.obj'
  [arm64.lib]='llvm-lib of arm64-cdata.obj arm64-shapes.obj'
  [gnu-imports64.lib]='x86_64-w64-mingw32-dlltool -d src/imports64.def'
  [imports64.lib]='llvm-dlltool -m i386:x86-64 -d src/imports64.def'
  [mixed.lib]='llvm-lib of asm64.obj x64-lto.obj'
  [big.lib]='llvm-lib of x64-cdata-big.obj mingw-big.obj: big objects'
)

{
  echo '# x64, ARM64 and neighbouring fixtures'
  echo
  echo 'Made by `make-fixtures.sh` from `src/`; beside each file its facts (`.txt`):'
  echo 'one line per public symbol, `name section code|data type class value`, and'
  echo 'for libraries `member` and `skipped` lines (see the script).'
  echo
  echo 'Not here: an ARM64EC (0xA641) or ARM64X (0xA64E) object. clang 14 takes the'
  echo 'arm64ec triple but writes an ARM64 object with undecorated names, and'
  echo 'lld-link 14 and llvm-readobj 14 know neither machine. clang 14 writes a big'
  echo 'object only past 65279 sections (/bigobj and -Wa,-mbig-obj change nothing),'
  echo 'so the big objects come from GNU as and GNU objcopy.'
  echo
  echo '| file | bytes | first bytes | made by |'
  echo '| --- | --- | --- | --- |'
  for file in $(printf '%s\n' "${!made[@]}" | sort); do
    facts "$file" >"${file%.*}.txt"
    row "$file" "${made[$file]}"
  done
} >README.md

for file in "${!made[@]}"; do
  size=$(stat -c %s "$file")
  [ "$size" -lt 10240 ] || { echo "make-fixtures.sh: $file is $size bytes" >&2; exit 1; }
done
