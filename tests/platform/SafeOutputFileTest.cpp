/*
 * Runs CSafeOutputFile through Create, writes to its Stream and Commit, and then judges it by what
 * is on disk. Each test works in a TempFolder of its own, reads the target back with ReadText and
 * mostly lists the folder with FileNames, so that a leftover file fails the test as surely as
 * wrong text. Several tests put the file in an inner block, because its destructor has to run
 * before the final checks.
 */
#include "platform/SafeOutputFile.h"

#include "platform/TextWriter.h"
#include "support/FailingAllocations.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The count from fwrite is dropped, so a short write shows only in the checks that follow.
void Write(CSafeOutputFile& file, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file.Stream());
}

TEST(SafeOutputFile, ReplacesOnlyOnCommitAndKeepsPermissions) {
    TempFolder dir;
    const fs::path target = dir.Path() / "out.def";
    WriteText(target, "previous");
#if !defined(_WIN32) // Windows files have no POSIX permissions to keep
    ::chmod(target.c_str(), 0640);
#endif
    {
        CSafeOutputFile file(target.string());
        ASSERT_TRUE(file.Create());
        Write(file, "new text");
        EXPECT_EQ(ReadText(target), "previous") << "untouched until committed";
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadText(target), "new text");
#if !defined(_WIN32)
    struct stat info {};
    ::stat(target.c_str(), &info);
    // The mask drops the file type bits and leaves the nine permission bits. 0640 differs from the
    // usual defaults of a new file, such as 0644 or 0600.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"out.def"});
}

TEST(SafeOutputFile, DiscardLeavesPreviousOutputAndNoOtherFile) {
    TempFolder dir;
    const fs::path target = dir.Path() / "out.def";
    WriteText(target, "previous");
    {
        CSafeOutputFile file(target.string());
        ASSERT_TRUE(file.Create());
        // The block ends without a Commit, so the destructor alone has to discard the text.
        Write(file, "half");
    }
    EXPECT_EQ(ReadText(target), "previous");
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"out.def"});
}

// Memory that runs out anywhere from the making of the new file to its
// move, and the exception unwinding through the file, leave the previous
// output and no other file: every allocation in turn is the first to fail.
TEST(SafeOutputFile, MemoryRunningOutLeavesThePreviousOutputAndNoOtherFile) {
    TempFolder dir;
    const fs::path target = dir.Path() / "out.def";
    // One and a half capacities cannot wait in the writer's buffer whole, so the stream is also
    // written to before Flush.
    const std::string text(3 * CTextWriter::Capacity / 2, 'x');
    bool failed = true;
    // With `after` 0 the first allocation fails, with 1 the second, and so on; the first run that
    // gets through without std::bad_alloc is the last.
    for (std::size_t after = 0; failed; ++after) {
        WriteText(target, "previous");
        bool committed = false;
        try {
            CSafeOutputFile file(target.string());
            // Declared after `file`, so it is destroyed first: allocations succeed again by the
            // time the file's destructor cleans up. The file's constructor is not counted either.
            const CFailingAllocations failing(after);
            if (file.Create()) {
                CTextWriter out(file.Stream());
                out.Write("head");
                out.Write(text);
                // Flush comes first because the writer may still hold text; if it fails, Commit is
                // not called and the target stays as it was.
                committed = out.Flush() && file.Commit();
            }
            // Also reached when Create returns false; `committed` is then still false and the
            // check below fails.
            failed = false;
        } catch (const std::bad_alloc&) {
        }
        if (failed) {
            EXPECT_EQ(ReadText(target), "previous") << "allocation " << after;
            EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"out.def"})
                << "allocation " << after;
        } else {
            EXPECT_TRUE(committed);
            EXPECT_EQ(ReadText(target), "head" + text);
            EXPECT_GT(after, 0u) << "the run makes allocations that can fail";
        }
    }
}

// The new file gets a short name of its own in the output's folder, so that
// an output name up to the system's limit (255 bytes) is written.
TEST(SafeOutputFile, OutputNamesUpToTheLimitOfANameAreWritten) {
    for (const std::size_t length : {1, 200, 255}) {
        TempFolder dir;
        const std::string name(length, 'n');
        CSafeOutputFile file((dir.Path() / name).string());
        ASSERT_TRUE(file.Create()) << length;
        Write(file, "text");
        // The target does not exist before Commit, so the one name found is that of the new file.
        EXPECT_EQ(FileNames(dir.Path()).size(), 1u) << "the new file, in the same folder";
        ASSERT_TRUE(file.Commit()) << length;
        EXPECT_EQ(ReadText(dir.Path() / name), "text");
        EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{name});
    }
}

TEST(SafeOutputFile, RefusesFoldersAndMissingFolders) {
    TempFolder dir;
    fs::create_directory(dir.Path() / "sub");
    EXPECT_FALSE(CSafeOutputFile((dir.Path() / "sub").string()).Create());
    EXPECT_FALSE(CSafeOutputFile((dir.Path() / "missing" / "x.def").string()).Create());
    EXPECT_FALSE(CSafeOutputFile("").Create());
}

} // namespace

#if !defined(_WIN32)
namespace {

TEST(SafeOutputFile, DevicesAreWrittenDirectlyAndLinksStay) {
    TempFolder dir;
    {
        // Moving a new file over the path would replace the device with a plain file, hence the
        // check of its type afterwards.
        CSafeOutputFile device("/dev/null");
        ASSERT_TRUE(device.Create());
        Write(device, "text");
        EXPECT_TRUE(device.Commit());
    }
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device is still a device";

    const fs::path real = dir.Path() / "real.def";
    const fs::path link = dir.Path() / "link.def";
    WriteText(real, "previous");
    fs::create_symlink(real, link);
    {
        CSafeOutputFile file(link.string());
        ASSERT_TRUE(file.Create());
        Write(file, "new");
        ASSERT_TRUE(file.Commit());
    }
    // Both halves matter: a move onto the link's own path would put a plain file there and leave
    // real.def with its previous text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"link.def", "real.def"}));
}

} // namespace
#endif
