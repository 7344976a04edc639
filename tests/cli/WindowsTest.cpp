// Runs of the Windows program, Ordsmt32.exe under Wine, in what only Windows
// shows: its text mode, its file names (drive letters, backslashes, blanks,
// bytes above 0x7F in the system's 8-bit character set), its upper-casing
// and its CR LF line ends. The tests skip unless ORDSMITH_TEST_ORDSMT32
// names the .exe.
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The Windows name of a host path: Wine's drive Z: is the host's root.
std::string OnDriveZ(const fs::path& path) {
    std::string name = "Z:" + path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// True when `text` has lines and every line ends with CR LF, and no
// carriage return stands anywhere else.
bool OnlyCrLf(const std::string& text) {
    if (text.empty() || text.back() != '\n')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pairStart = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        const bool pairEnd = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
        if ((text[i] == '\r' && !pairStart) || (text[i] == '\n' && !pairEnd))
            return false;
    }
    return true;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class WindowsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        WINDOWS_PROGRAM_ONLY();
        AddSamples(m_dir.Path());
    }
    // An object and a library whose names stand in every output.
    static void AddSamples(const fs::path& folder) {
        WriteText(folder / "geometry.obj", CoffObjectBuilder()
                                               .Symbol("?Sides@Shape@@UBEHXZ")
                                               .Symbol("?s_count@Shape@@2HA")
                                               .Bytes());
        const std::string member = CoffObjectBuilder().Symbol("_string_length").Bytes();
        WriteText(folder / "strings.lib", CoffArchiveBuilder()
                                              .LinkerMembers()
                                              .LongNamesMember()
                                              .Member("strings.obj/", member)
                                              .Bytes());
    }
    CliRun Go(const std::vector<std::string>& args, const fs::path& folder = {}) {
        return RunProgram(Program::Ordsmt32, args, folder.empty() ? m_dir.Path() : folder);
    }
    std::string Raw(const std::string& name) const { return ReadText(m_dir / name); }

    TempFolder m_dir;
};

// The format tests read in text mode, which drops the CR of a CR LF; the
// reading pass reads in binary.
TEST_F(WindowsProgram, ArchiveSignatureWithCrLfPassesTheTestButNotTheReading) {
    std::string library = Raw("strings.lib");
    ASSERT_EQ(library.substr(0, 8), "!<arch>\n");
    WriteText(m_dir / "crlf.lib", "!<arch>\r\n" + library.substr(8));

    CliRun run = Go({"/B", "crlf.lib", "geometry.obj"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string error = "Error e0010: Unrecognized OBJ format in file 'CRLF.LIB'\n\n";
    EXPECT_EQ(run.out.substr(0, Banner().size() + error.size()), Banner() + error)
        << "accepted when named, refused when read:\n"
        << run.out;
    EXPECT_EQ(Count(run.out, "Error"), 1u);
    EXPECT_NE(run.out.find(";----------------  CRLF.LIB  ----------------\n\n\n"
                           ";----------------  GEOMETRY.OBJ  ----------------\n"),
              std::string::npos)
        << "the library is a module without entries:\n"
        << run.out;
    EXPECT_NE(run.out.find("  ?Sides@Shape@@UBEHXZ @"), std::string::npos);
}

// Command, module, header and reference files with CR LF line ends give
// the same run as with LF, and the output has CR LF line ends only.
TEST_F(WindowsProgram, TextFilesWithCrLfReadAsWithLf) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> args;
        std::string shows; // in the output file
    } cases[] = {
        {"command file",
         {{"cmd.txt", "/Oout.def\nstrings.lib\n/V\n"}},
         {"@cmd.txt", "geometry.obj"},
         "\r\n;----------------  STRINGS.LIB  ----------------\r\n\r\n\r\n  ;  "},
        {"module file",
         {{"mods.txt", "strings.lib\n geometry.obj \n"}},
         {"/Oout.def", "/I", "mods.txt"},
         ";----------------  strings.lib  ----------------\r\n"},
        {"header file",
         {{"head.txt", "LIBRARY MINE\nEXPORTS\n"}},
         {"/Oout.def", "/H", "head.txt", "geometry.obj"},
         "LIBRARY MINE\r\nEXPORTS\r\n\r\n; ORDSMITH_BEGIN:\r\n"},
        {"reference file",
         {{"ref.txt", "?Sides@Shape@@UBEHXZ @ 40\n_string_length @7 ; a note\n"}},
         {"/Oout.def", "/R", "ref.txt", "geometry.obj", "strings.lib"},
         "  ?Sides@Shape@@UBEHXZ @40 NONAME\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<CliRun> runs[2];
        std::string outputs[2];
        for (int crlf = 0; crlf < 2; ++crlf) {
            TempFolder folder;
            AddSamples(folder.Path());
            for (const auto& [name, text] : c.files)
                WriteText(folder / name, crlf != 0 ? WithCrLf(text) : text);
            runs[crlf] = Go(c.args, folder.Path());
            outputs[crlf] = ReadText(folder / "out.def");
        }
        EXPECT_EQ(runs[0]->exitCode, 0);
        EXPECT_EQ(runs[1]->out, runs[0]->out);
        EXPECT_EQ(outputs[1], outputs[0]);
        EXPECT_TRUE(OnlyCrLf(outputs[1])) << outputs[1];
        EXPECT_NE(outputs[1].find(c.shows), std::string::npos) << outputs[1];
    }
}

// Under /M the reference is the program's own CR LF output.
TEST_F(WindowsProgram, MaintainReadsItsOwnOutput) {
    const std::vector<std::string> args = {"/M", "/Oout.def", "/P5", "geometry.obj", "strings.lib"};
    ASSERT_EQ(Go({"/Oout.def", "/P5", "geometry.obj", "strings.lib"}).exitCode, 0);
    const std::string kept = "; a note of the user\r\n" + Raw("out.def");
    WriteText(m_dir / "out.def", kept);

    CliRun run = Go(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, Banner());
    EXPECT_EQ(Raw("out.def"), kept) << "the same ordinals and the lines above the block";
}

TEST_F(WindowsProgram, OutputNamesWithDrivesBackslashesAndBlanks) {
    fs::create_directory(m_dir / "out dir");
    struct Case {
        std::string typed;
        fs::path written;
        std::string library;
    } cases[] = {
        {OnDriveZ(m_dir / "out dir" / "My Lib.def"), m_dir / "out dir" / "My Lib.def", "MY LIB"},
        {"out dir\\my.lib.def", m_dir / "out dir" / "my.lib.def", "MY.LIB"},
        {"out dir/slash.def", m_dir / "out dir" / "slash.def", "SLASH"},
        {".\\out dir\\..\\dots.def", m_dir / "dots.def", "DOTS"},
        {"z:drive.def", m_dir / "drive.def", "DRIVE"}, // the current folder of drive Z:
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CliRun run = Go({"/B", "/O", c.typed, "geometry.obj"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
        const std::string head =
            "LIBRARY " + c.library + "\r\nDESCRIPTION '" + c.library + "_DLL'\r\n";
        EXPECT_EQ(ReadText(c.written).substr(0, head.size()), head);
        fs::remove(c.written);
    }
    EXPECT_EQ(FileNames(m_dir / "out dir"), std::vector<std::string>{}) << "no file left behind";
}

TEST_F(WindowsProgram, SourceNamesWithDrivesBackslashesAndBlanks) {
    fs::create_directory(m_dir / "src dir");
    fs::copy_file(m_dir / "geometry.obj", m_dir / "src dir" / "geo metry.obj");
    const std::string absolute = OnDriveZ(m_dir / "src dir" / "geo metry.obj");
    WriteText(m_dir / "cmd.txt", ".\\src dir\\geo metry.obj\r\n");
    WriteText(m_dir / "mods.txt", absolute + "\r\n");

    CliRun run = Go({"/B", absolute, "src dir\\geo metry.obj", "@cmd.txt", "/I", "mods.txt"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Count(run.out, "Error") + Count(run.out, "Warning"), 0u) << run.out;
    std::size_t at = 0;
    for (const std::string& shown : {AsciiUpper(absolute), std::string("SRC DIR\\GEO METRY.OBJ"),
                                     std::string(".\\SRC DIR\\GEO METRY.OBJ"), absolute}) {
        at = run.out.find(";----------------  " + shown + "  ----------------\n", at);
        ASSERT_NE(at, std::string::npos) << shown << " in\n" << run.out;
    }
    EXPECT_EQ(Count(run.out, "  ?Sides@Shape@@UBEHXZ @"), 4u);
}

// A folder does not open as a file, with or without a closing backslash.
TEST_F(WindowsProgram, FoldersDoNotOpen) {
    fs::create_directory(m_dir / "sub");
    CliRun run = Go({"/B", "sub", "sub\\", "@sub\\", "geometry.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, Banner().size()), Banner());
    const std::string messages = "Warning w4097: Could not open source file 'SUB'\n\n"
                                 "Warning w4097: Could not open source file 'SUB\\'\n\n"
                                 "Error e0009: Could not find options file 'SUB\\'\n\n";
    EXPECT_EQ(run.out.substr(Banner().size(), messages.size()), messages);
}

// The run time expands no wildcards, and a closing backslash stays.
TEST_F(WindowsProgram, WordsReachTheProgramAsTyped) {
    CliRun run = Go({"/B", "*.obj", "geo*.obj", "out dir\\", "geometry.obj"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string messages = "Warning w4097: Could not open source file '*.OBJ'\n\n"
                                 "Warning w4097: Could not open source file 'GEO*.OBJ'\n\n"
                                 "Warning w4097: Could not open source file 'OUT DIR\\'\n\n";
    EXPECT_EQ(run.out.substr(0, Banner().size() + messages.size()), Banner() + messages);
}

// The move over an output with the read-only attribute fails: error 3, the
// previous output stays, the text goes to standard output.
TEST_F(WindowsProgram, ReadOnlyOutputStays) {
    WriteText(m_dir / "out.def", "previous\r\n");
    fs::permissions(m_dir / "out.def",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CliRun run = Go({"/Oout.def", "geometry.obj"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string head = Banner() +
                             "Error e0003: Could not open output file 'OUT.DEF' for writing\n\n"
                             "LIBRARY OUT\n";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_NE(run.out.find(":ORDSMITH_END\n"), std::string::npos);
    EXPECT_EQ(Raw("out.def"), "previous\r\n");
    EXPECT_EQ(FileNames(m_dir.Path()),
              (std::vector<std::string>{"geometry.obj", "out.def", "strings.lib"}));
}

// A device has no file to replace: the text goes to it, and no file is made.
TEST_F(WindowsProgram, OutputToTheNullDevice) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/ONUL", "geometry.obj"}, {"/O", "nul", "geometry.obj"}}) {
        CliRun run = Go(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, Banner()) << args[1];
        EXPECT_EQ(FileNames(m_dir.Path()),
                  (std::vector<std::string>{"geometry.obj", "strings.lib"}));
    }
}

TEST_F(WindowsProgram, EveryLineEndsWithCrLf) {
    EXPECT_TRUE(OnlyCrLf(Go({}).rawOut)) << "banner and usage";
    EXPECT_TRUE(OnlyCrLf(Go({"/V", "missing.obj", "/S", "9", "/S", "3", "geometry.obj"}).rawOut))
        << "diagnostics and the DEF text on standard output";
    CliRun toFile = Go({"/V", "/Win16", "/Oout.def", "geometry.obj"});
    EXPECT_TRUE(OnlyCrLf(toFile.rawOut)) << "banner and warning";
    EXPECT_TRUE(OnlyCrLf(Raw("out.def"))) << "the output file";
}

// Names with bytes above 0x7F, in Wine's system character set Windows-1252.
// Wine takes the host's names and arguments as UTF-8.
class WindowsNames : public WindowsProgram {
protected:
    void SetUp() override {
        WindowsProgram::SetUp();
        if (const char* all = std::getenv("LC_ALL"))
            m_previous = all;
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    void TearDown() override {
        if (m_previous)
            setenv("LC_ALL", m_previous->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    std::optional<std::string> m_previous;
};

// The UTF-8 form of Windows-1252 text (the letters above 0x7F only).
std::string Utf8(const std::string& text) {
    static const std::map<unsigned char, char32_t> high = {
        {0x8A, 0x160}, {0x8C, 0x152}, {0x8E, 0x17D}, {0x9A, 0x161},
        {0x9C, 0x153}, {0x9E, 0x17E}, {0x9F, 0x178}};
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const auto it = high.find(byte);
        const char32_t code = it != high.end() ? it->second : byte;
        if (code < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

TEST_F(WindowsNames, SourceNamesAreUpperCasedBySystemConversion) {
    fs::copy_file(m_dir / "geometry.obj", m_dir / Utf8("caf\xE9.obj"));
    fs::copy_file(m_dir / "geometry.obj", m_dir / Utf8("d\xE9j\xE0.obj"));
    // A command file holds the system's 8-bit characters.
    WriteText(m_dir / "cmd.txt", "d\xE9j\xE0.obj\r\n");

    CliRun run = Go({"/B", Utf8("caf\xE9.obj"), "@cmd.txt"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Count(run.out, "Error") + Count(run.out, "Warning"), 0u) << run.out;
    EXPECT_NE(run.out.find(";----------------  CAF\xC9.OBJ  ----------------\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(";----------------  D\xC9J\xC0.OBJ  ----------------\n"),
              std::string::npos)
        << run.out;
}

TEST_F(WindowsNames, LibraryNameUpperCasedBySystemConversion) {
    // Every letter of Windows-1252, lower and upper case, with the
    // conversion that Windows applies to each.
    std::string letters = "az\x8A\x8C\x8E\x9A\x9C\x9E\x9F";
    std::string upper = "AZ\x8A\x8C\x8E\x8A\x8C\x8E\x9F";
    for (int c = 0xC0; c <= 0xFF; ++c) {
        letters += static_cast<char>(c);
        const int converted = c == 0xFF ? 0x9F : c >= 0xE0 && c != 0xF7 ? c - 0x20 : c;
        upper += static_cast<char>(converted);
    }
    CliRun run = Go({"/B", "/O", Utf8(letters) + ".def", "geometry.obj"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    const std::string head = "LIBRARY " + upper + "\r\nDESCRIPTION '" + upper + "_DLL'\r\n";
    EXPECT_EQ(ReadText(m_dir / (Utf8(letters) + ".def")).substr(0, head.size()), head);
}

} // namespace
