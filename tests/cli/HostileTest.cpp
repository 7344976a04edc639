// The program against what a hostile or unlucky run meets: inputs of every
// kind, damaged ones among them, that must come out of the run unchanged
// with no file but the named output made; an output that the system refuses
// to take in full, which must leave the previous output as it was and give
// the whole text on standard output; and text files with NUL bytes, very
// long lines or no line feed at all.
#include "CliHarness.h"
#include "support/CoffBuilder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string OutputError(const std::string& shown) {
    return "Error e0003: Could not open output file '" + shown + "' for writing\n\n";
}

// Every regular file below `folder`, by its relative name, with its bytes.
Files Snapshot(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadText(entry.path());
    }
    return files;
}

std::string ObjectWithNames(int count, const std::string& stem) {
    CoffObjectBuilder object;
    for (int i = 0; i < count; ++i)
        object.Symbol(stem + std::to_string(i));
    return object.Bytes();
}

constexpr fs::perms WritableByAll = fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write |
                                    fs::perms::others_read | fs::perms::others_write;

// A file system mounted by a test, taken away at the end of its scope.
struct Unmount {
    fs::path m_path;
    ~Unmount() { umount2(m_path.c_str(), MNT_DETACH); }
};

class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(m_dir / "a.obj", CoffObjectBuilder()
                                       .Symbol("_main")
                                       .Symbol("_b1")
                                       .Symbol("?Create@CMyWnd@@QAEHXZ")
                                       .Bytes());
    }

    CliRun Go(const std::vector<std::string>& args, const ChildSettings& settings = {}) {
        return RunProgram(Program::Ordsmt32, args, m_dir.Path(), settings);
    }

    // The text that a run writes to `output`, from the same run in a folder
    // of its own where nothing gets in the way.
    std::string TextOfUndisturbedRun(const std::vector<std::string>& args,
                                     const std::string& output) {
        TempFolder clean;
        for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), clean / entry.path().filename().string());
        }
        fs::create_directories((clean / output).parent_path());
        const CliRun run = RunProgram(Program::Ordsmt32, args, clean.Path());
        EXPECT_EQ(run.out, Banner()) << "the undisturbed run";
        return ReadWrittenText(clean / output);
    }

    // Settings that run the program as the user "nobody", when it runs so;
    // else none, and `whyNot` says why.
    std::optional<ChildSettings> AsNobody(std::string& whyNot) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr) {
            whyNot = "running as root and there is no user 'nobody' to run the program as";
            return std::nullopt;
        }
        ChildSettings settings;
        settings.m_user = std::make_pair(static_cast<unsigned>(nobody->pw_uid),
                                         static_cast<unsigned>(nobody->pw_gid));
        const CliRun probe = Go({"/?"}, settings);
        if (probe.out.find("Usage:") == std::string::npos) {
            whyNot = "running as root, and the program does not run as 'nobody' (status " +
                     std::to_string(probe.exitCode) + ", " + probe.err +
                     "): the built program or its folders are not open to other users";
            return std::nullopt;
        }
        return settings;
    }

    // A run whose output the system refuses: error 3, the whole text on
    // standard output, and every file as it was.
    void ExpectRefusedOutput(const std::vector<std::string>& args, const fs::path& folder,
                             const std::string& output, const std::string& shown,
                             const ChildSettings& settings) {
        const std::string text = TextOfUndisturbedRun(args, output);
        ASSERT_FALSE(text.empty());
        const Files before = Snapshot(folder);
        const auto mode = fs::status(folder / fs::path(output).filename()).permissions();
        const CliRun run = Go(args, settings);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, Banner() + OutputError(shown) + text);
        EXPECT_EQ(Snapshot(folder), before);
        EXPECT_EQ(fs::status(folder / fs::path(output).filename()).permissions(), mode);
    }

    TempFolder m_dir;
};

// Each run reads its inputs, writes at most its named output, and leaves
// every other file byte for byte as it was; no scratch file stays behind.
TEST_F(Hostile, RunsChangeNoInputAndMakeNoFileButTheOutput) {
    const fs::path damaged = TestDataDir() / "damaged";
    std::vector<std::string> damagedNames;
    for (const auto& entry : fs::directory_iterator(damaged)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".obj" || ext == ".lib") {
            damagedNames.push_back(entry.path().filename().string());
            fs::copy_file(entry.path(), m_dir / damagedNames.back());
        }
    }
    std::sort(damagedNames.begin(), damagedNames.end());
    fs::copy_file(TestDataDir() / "borland" / "borland.obj", m_dir / "omf.obj");
    WriteText(
        m_dir / "b.lib",
        CoffArchiveBuilder().LinkerMember().Member("m.obj/", ObjectWithNames(3, "_m")).Bytes());
    WriteText(m_dir / "cmd.rsp", "/V\na.obj\n/Ocmd.def\n@cmd.rsp\n/Imods.lst");
    WriteText(m_dir / "mods.lst", "a.obj\n  omf.obj\nmissing.obj\n");
    WriteText(m_dir / "ref.def", "; ORDSMITH_BEGIN:\n  main @40 NONAME\n");
    WriteText(m_dir / "head.txt", "LIBRARY HEAD\nEXPORTS\n");
    WriteText(m_dir / "prev.def", "LIBRARY PREV\n; ORDSMITH_BEGIN:\n  b1 @7 NONAME\n");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::optional<std::string> output;
    };
    std::vector<std::string> allDamaged = {"/Odamaged.def", "/V"};
    allDamaged.insert(allDamaged.end(), damagedNames.begin(), damagedNames.end());
    const Case cases[] = {
        {"an object to a new output", {"/Onew.def", "a.obj"}, "new.def"},
        {"maintained output", {"/M", "/Oprev.def", "a.obj", "b.lib"}, "prev.def"},
        {"to standard output, verbose", {"/V", "a.obj", "omf.obj", "b.lib"}, std::nullopt},
        {"command file naming itself", {"@cmd.rsp"}, "cmd.def"},
        {"reference, header and module file",
         {"/Rref.def", "/Hhead.txt", "/Oref-run.def", "/Imods.lst"},
         "ref-run.def"},
        {"a reference that is also the output's neighbour",
         {"/Rprev.def", "/Oother.def", "a.obj"},
         "other.def"},
        {"every damaged input", allDamaged, "damaged.def"},
        {"no run", {"/?", "/Onever.def", "a.obj"}, std::nullopt},
        {"output in a missing folder", {"/Onodir/x.def", "a.obj"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Files before = Snapshot(m_dir.Path());
        const CliRun run = Go(c.args);
        EXPECT_LE(run.exitCode, 1) << c.what;
        Files after = Snapshot(m_dir.Path());
        if (c.output) {
            EXPECT_EQ(after.count(*c.output), 1u) << c.what;
            after.erase(*c.output);
        }
        Files expected = before;
        if (c.output)
            expected.erase(*c.output);
        EXPECT_EQ(after, expected) << c.what;
    }
}

// The file-size limit lets the first 16 KiB through: the output is cut
// part-way, after the first of several writes.
TEST_F(Hostile, AWriteThatFailsPartWayKeepsThePreviousOutput) {
    HOST_BUILD_ONLY();
    WriteText(m_dir / "big.obj", ObjectWithNames(5000, "_a_name_of_some_length_"));
    WriteText(m_dir / "out.def", "the previous output\n");
    ChildSettings limited;
    limited.m_nFileSizeLimit = 16 * 1024;
    ExpectRefusedOutput({"/Oout.def", "big.obj"}, m_dir.Path(), "out.def", "OUT.DEF", limited);
}

// The previous output may be written, but its folder takes no new file, so
// the text cannot be put beside it. Root may write into any folder: as root
// the program runs as the user "nobody" where it can, and also writes into a
// folder bound read-only onto itself where mounting is allowed.
TEST_F(Hostile, AReadOnlyFolderKeepsThePreviousOutput) {
    HOST_BUILD_ONLY();
    WriteText(m_dir / "out.def", "the previous output\n");
    fs::permissions(m_dir / "out.def", WritableByAll);
    const std::vector<std::string> args = {"/Oout.def", "a.obj"};
    if (geteuid() != 0) {
        fs::permissions(m_dir.Path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        ExpectRefusedOutput(args, m_dir.Path(), "out.def", "OUT.DEF", {});
        return;
    }
    std::string whyNot;
    if (const std::optional<ChildSettings> nobody = AsNobody(whyNot)) {
        // The folder is the test's own, and root's: read-only for nobody.
        fs::permissions(m_dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        ExpectRefusedOutput(args, m_dir.Path(), "out.def", "OUT.DEF", *nobody);
    }

    const fs::path readOnly = m_dir / "ro";
    fs::create_directory(readOnly);
    WriteText(readOnly / "out.def", "the previous output\n");
    if (mount(readOnly.c_str(), readOnly.c_str(), "", MS_BIND, nullptr) != 0) {
        if (!whyNot.empty())
            GTEST_SKIP() << whyNot << "; and cannot bind a folder read-only here ("
                         << std::strerror(errno) << ")";
        return;
    }
    const Unmount unmount{readOnly};
    ASSERT_EQ(mount("", readOnly.c_str(), "", MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ExpectRefusedOutput({"/Oro/out.def", "a.obj"}, readOnly, "ro/out.def", "RO/OUT.DEF", {});
}

// A small file system of its own, filled up beside the previous output.
TEST_F(Hostile, AFullFileSystemKeepsThePreviousOutput) {
    HOST_BUILD_ONLY();
    const fs::path full = m_dir / "full";
    fs::create_directory(full);
    if (mount("ordsmith-test", full.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "): no full file system to write to";
    const Unmount unmount{full};

    WriteText(full / "out.def", "the previous output\n");
    WriteText(m_dir / "big.obj", ObjectWithNames(2000, "_a_name_of_some_length_"));
    {
        std::FILE* filler = std::fopen((full / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    ExpectRefusedOutput({"/Ofull/out.def", "big.obj"}, full, "full/out.def", "FULL/OUT.DEF", {});
}

// Header files are copied line by line, each line cut at a NUL and copied
// whole, however long; the last line's line feed brings one empty line.
TEST_F(Hostile, HeaderFilesWithNulBytesLongLinesAndNoLineFeed) {
    std::string longLine(100000, 'h');
    const std::string longCopy = longLine + "\n";
    const struct {
        const char* what;
        std::string file;
        std::string header;
    } cases[] = {
        {"NUL bytes", std::string("LIBRARY X\0hidden\nEXP\0\0ORTS\n", 27), "LIBRARY X\nEXP\n\n"},
        {"a line of 100,000 characters", longLine + "\n", longCopy + "\n"},
        {"no line feed", "LIBRARY NOLF", "LIBRARY NOLF\n"},
        {"only NUL bytes, no line feed", std::string(3, '\0'), "\n"},
        {"empty", "", "\n"},
    };
    WriteText(m_dir / "plain.txt", "PLAIN\n");
    const CliRun plain = Go({"/B", "/Hplain.txt", "/Oout.def", "a.obj"});
    ASSERT_EQ(plain.exitCode, 0);
    const std::string block =
        ReadWrittenText(m_dir / "out.def").substr(std::string("PLAIN\n\n").size());
    for (const auto& c : cases) {
        WriteText(m_dir / "head.txt", c.file);
        const CliRun run = Go({"/B", "/Hhead.txt", "/Oout.def", "a.obj"});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(ReadWrittenText(m_dir / "out.def"), c.header + block) << c.what;
    }
}

// Reference lines end their text at a NUL; a line of any length is searched
// in pieces; a last line without a line feed is searched like any other.
TEST_F(Hostile, ReferenceFilesWithNulBytesLongLinesAndNoLineFeed) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"a NUL before the name",
         std::string("\0 _main @50\n  b1 @60 NONAME\n", 28),
         {"  main @61 NONAME", "  b1 @60 NONAME", "  ?Create@CMyWnd@@QAEHXZ @62 NONAME"}},
        {"a NUL after the name and its ordinal",
         std::string("  main @50\0 b1 @60\n", 19),
         {"  main @50 NONAME", "  b1 @51 NONAME"}},
        {"a line of 100,000 characters before the name",
         std::string(100000, 'x') + " main @50\n",
         {"  main @50 NONAME", "  b1 @51 NONAME"}},
        {"no line feed", "  b1 @9\n  main @8", {"  main @8 NONAME", "  b1 @9 NONAME"}},
        {"only NUL bytes", std::string(1000, '\0'), {"  main @2 NONAME", "  b1 @3 NONAME"}},
    };
    for (const auto& c : cases) {
        WriteText(m_dir / "ref.def", c.file);
        const CliRun run = Go({"/B", "/Rref.def", "/Oout.def", "a.obj"});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        const std::string text = ReadWrittenText(m_dir / "out.def");
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << c.what << ": " << line;
    }
}

// Under /M the previous output is the reference and gives the header lines
// above its block; a line of 100,000 characters is one of them, kept whole.
TEST_F(Hostile, AKeptHeaderWithNulBytesAndALongLine) {
    const std::string block = "; ORDSMITH_BEGIN:\n  main @5 NONAME\n  b1 @6 NONAME\n";
    WriteText(m_dir / "out.def", std::string("LIBRARY KEPT\0junk\nEXPORTS\n", 26) + block);
    CliRun run = Go({"/B", "/M", "/Oout.def", "a.obj"});
    EXPECT_EQ(run.exitCode, 0);
    std::string text = ReadWrittenText(m_dir / "out.def");
    EXPECT_EQ(text.rfind("LIBRARY KEPT\nEXPORTS\n; ORDSMITH_BEGIN:\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n  main @5 NONAME\n"), std::string::npos) << text;

    const std::string kept = "LIBRARY KEPT\n" + std::string(100000, 'k') + "\n";
    WriteText(m_dir / "out.def", kept + block);
    run = Go({"/B", "/M", "/Oout.def", "a.obj"});
    EXPECT_EQ(run.exitCode, 0);
    text = ReadWrittenText(m_dir / "out.def");
    EXPECT_EQ(text.rfind(kept + "; ORDSMITH_BEGIN:\n", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("\n  main @5 NONAME\n"), std::string::npos);
    EXPECT_NE(text.find("\n  b1 @6 NONAME\n"), std::string::npos);
}

// Command and module files: words end at a NUL, a long line is one word,
// and a last line needs no line feed.
TEST_F(Hostile, CommandAndModuleFilesWithNulBytesLongLinesAndNoLineFeed) {
    WriteText(m_dir / "cmd.rsp", std::string("/B\0/V\n/Imods.lst\n/Oout.def", 26));
    WriteText(m_dir / "mods.lst",
              std::string("a.obj\0ignored.obj\n", 18) + std::string(1100, 'm') + "\n");
    const CliRun run = Go({"@cmd.rsp"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string missing = "Warning w4097: Could not open source file '";
    EXPECT_EQ(run.out, Banner() + missing + std::string(1100, 'm') + "'\n\n");
    const std::string text = ReadWrittenText(m_dir / "out.def");
    EXPECT_NE(text.find("\n  main @2 NONAME\n"), std::string::npos) << text;
}

} // namespace
