// Writes the seed corpora of the reader, command-line and reference targets,
// made with the fixture builders of the tests, into one folder per target
// below the folder given as the argument.
#include "support/CoffBuilder.h"
#include "support/LittleEndian.h"
#include "support/OmfBuilder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Seeds are named by their place in the list, so a second run overwrites them in place; files from
// a longer earlier list stay behind.
void WriteSeeds(const fs::path& folder, const std::vector<std::string>& seeds) {
    fs::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Text mode would translate line ends on Windows and so change the bytes of the objects.
        std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary);
        out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
}

std::vector<std::string> CoffObjects() {
    // COFF keeps a name of up to eight bytes in the symbol record and a longer one in the string
    // table, so "_main" and "a_long_name" are stored in different ways. Offsets into that table
    // count its four-byte size field, which makes 4 the first usable one.
    return {
        CoffObjectBuilder().Bytes(),
        CoffObjectBuilder().Symbol("_main").Symbol("_exit", coff::Undefined).Bytes(),
        CoffObjectBuilder()
            .Symbol(".text", 1, coff::Static)
            .Aux("section")
            .Symbol("?Get@CShape@@QAEHXZ")
            .Symbol("_weak", coff::Undefined, coff::WeakExternal)
            .Aux()
            .Symbol("_abs", coff::Absolute)
            .Symbol("file", coff::Debug, coff::File)
            .Bytes(),
        CoffObjectBuilder().Machine(coff::Amd64).LongSymbol("short").Symbol("a_long_name").Bytes(),
        CoffObjectBuilder().Machine(coff::R4000).SectionData("code").Symbol("_f").Bytes(),
        CoffObjectBuilder()
            .Machine(coff::Alpha)
            .ReverseStringTable()
            .Symbol("first_long")
            .Symbol("second_long")
            .Bytes(),
        CoffObjectBuilder().Symbol("_x").SymbolAtOffset(4).StringTableBytes("tail").Bytes(),
    };
}

// Sets the pad flag by hand, so that one list can hold a member with it and one without.
ArchiveMember Member(const std::string& name, const std::string& data, bool pad) {
    ArchiveMember member(name, data);
    member.m_bPad = pad;
    return member;
}

// A library whose symbol index names its two members at their positions,
// as the archivers write it.
std::string IndexedArchive(const std::string& first, const std::string& second) {
    // A big-endian count, one offset for each name, then the names with their NULs. The length 12
    // is given because a string made from the bare literal would stop at the first NUL.
    const auto index = [](std::size_t firstAt, std::size_t secondAt) {
        return Be32(2) + Be32(static_cast<std::uint32_t>(firstAt)) +
               Be32(static_cast<std::uint32_t>(secondAt)) + std::string("_main\0_area\0", 12);
    };
    // The zero offsets only hold the place: the index takes 4 + 4 + 4 + 12 = 24 bytes whatever
    // they say, so positions measured behind this one also hold for the real one.
    const CoffArchiveBuilder linker = CoffArchiveBuilder().Member("/", index(0, 0));
    const std::size_t firstAt = linker.Bytes().size();
    // The length of everything before a member is the position of its header, with any pad byte of
    // the first member counted in. The copy leaves `linker` as it was.
    const std::size_t secondAt = CoffArchiveBuilder(linker).Member("a.obj/", first).Bytes().size();
    return CoffArchiveBuilder()
        .Member("/", index(firstAt, secondAt))
        .Member("a.obj/", first)
        .Member("b.obj/", second)
        .Bytes();
}

std::vector<std::string> CoffArchives() {
    const std::string first = CoffObjectBuilder().Symbol("_main").Symbol("a_long_name").Bytes();
    const std::string second = CoffObjectBuilder().Symbol("@Shape@area$qv").Bytes();
    const std::string indexed = IndexedArchive(first, second);
    // The cuts count back from the end over the second member's data, its pad byte when the size
    // is odd, and its 60-byte header. With 101 bytes of data the first cut drops 101 + 60 + 1 =
    // 162 bytes, the second 132, which leaves 30 bytes of the header. The index still names the
    // second member in both.
    return {
        indexed,
        // Cut between its members, and inside the last header.
        indexed.substr(0, indexed.size() - second.size() - 60 - second.size() % 2),
        indexed.substr(0, indexed.size() - second.size() - 30 - second.size() % 2),
        CoffArchiveBuilder().Bytes(),
        CoffArchiveBuilder()
            .LinkerMembers()
            .LongNamesMember()
            .Member("/0", first)
            .Member("b.obj/", second)
            .Bytes(),
        CoffArchiveBuilder().LinkerMember().Member("a.obj/", first).Bytes(),
        CoffArchiveBuilder()
            .Member(Member("/SYM64/", "x", true))
            .Member(Member("odd.obj/", second + "x", false))
            .Bytes(),
    };
}

std::vector<std::string> OmfObjects() {
    const std::string object =
        OmfObjectBuilder().Theadr("a.asm").Pubdef({"_main", "@Shape@$bctr$qv"}).Modend().Bytes();
    // The offset 0x12345678 needs the 32-bit form of the record. OMF stores a base frame only when
    // the segment index is 0, and an index above 0x7F, such as 0x81, takes two bytes instead of
    // one.
    OmfPubdef wide;
    wide.m_b32 = true;
    wide.m_nSegment = 0;
    wide.m_nFrame = 0x1234;
    wide.m_names = {{"_wide", 0x12345678, 0x81}, {"_next", 4, 1}};
    return {
        object,
        OmfObjectBuilder()
            .Lheadr("b.c")
            .Record(omf::Lnames, "\x04TEXT")
            .Pubdef(wide)
            .Modend(true)
            .Bytes(),
        OmfObjectBuilder()
            .Theadr("z")
            .Pubdef(OmfPubdef{{{"_zero"}}, false, 0, 1, 0, OmfChecksum::Zero})
            .Modend()
            .Bytes(),
        OmfLibraryBuilder(16).Module(object).Module(object).Bytes(),
        OmfLibraryBuilder(512).Module(object).Bytes(),
    };
}

// Each string is split at its "%%" lines into a.rsp, b.rsp, m.lst and r.def, in that order; two
// such lines in a row leave a file empty. A "/" may stand only at the start of a line, since the
// target passes over any other input.
std::vector<std::string> CommandFiles() {
    return {
        "x.obj\n",
        "/Oout.def\n/V\n/B\nx.obj\ny.lib\nz.obj\n",
        "-S10\n-P3\n/WIN16\n@b.rsp\n%%\n/Im.lst\n/M\n%%\n  x.obj  \n\ty.lib\n",
        "/Rr.def\n/Hr.def\nx.obj\n%%\n@a.rsp\n%%\n%%\nLIBRARY X\nEXPORTS\n",
        "/R\nr.def\n/S\n0\nx.obj\n/?\n",
        // Today's rules: exclusion lines in m.lst, a reference with a removed
        // name and an ordinal past the export table.
        "/N\n/Xm.lst\n/M\n/Rr.def\nx.obj\ny.lib\nx.obj\n%%\n%%\n_a*\n?main\n!defaults\n; c\n%%\n"
        "LIBRARY X\n; ORDSMITH_BEGIN:\n  main @70000\n  gone @3 NONAME DATA\n",
        "/Win64\n/X\nnone.txt\nx.obj\nz.obj\n/win32\n/NB\n",
    };
}

// The names before "%%" become the symbols of n.obj, the rest is r.def. In the first seed "main
// @7" can answer for "_main" through its Win32 form; the last has its key behind 600 other
// characters, on a line with no line end.
std::vector<std::string> References() {
    const std::string names = "_main\n?Get@CShape@@QAEHXZ\nplain\n_a_name_longer_than_eight\n";
    return {
        names +
            "%%\nLIBRARY OUT\n; ORDSMITH_BEGIN:\n  main @7\n  plain @3 NONAME\n; :ORDSMITH_END\n",
        names + "%%\n  ?Get@CShape@@QAEHXZ @ 12 ; comment\r\n  _main\n  plain @-1\n",
        names + "%%\n" + std::string(600, 'x') + " plain @9",
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const fs::path root = argv[1];
    WriteSeeds(root / "coff_object", CoffObjects());
    WriteSeeds(root / "coff_archive", CoffArchives());
    WriteSeeds(root / "omf_object", OmfObjects());
    WriteSeeds(root / "command_line", CommandFiles());
    WriteSeeds(root / "reference", References());
    // The reference target splits its input alike whatever settings::Is16Bit says, so one list
    // fills both folders.
    WriteSeeds(root / "reference16", References());
    return 0;
}
