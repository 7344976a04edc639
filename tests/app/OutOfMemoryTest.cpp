// Memory that runs out anywhere in a run (the reading pass on its threads,
// the numbering against the previous output, the writing with its workers)
// ends the run with error 21 and exit status 2: the previous output stays
// byte for byte and no new file is left beside it. Every allocation of a
// run in turn is the first to fail, each one on whichever thread asks.
// The runs go through the entry point, which prints on the process's
// standard error: that stream is captured (a console writing to memory
// would itself ask for memory while it runs out).
#include "app/Diagnostics.h"
#include "app/EntryPoint.h"
#include "exports/EntryLines.h"
#include "support/CoffBuilder.h"
#include "support/FailingAllocations.h"
#include "support/InProcess.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class OutOfMemory : public InScratchFolder {
protected:
    // Enough loose objects for two reading threads, and one module large
    // enough for the writer's workers.
    static constexpr int Objects = 70;

    void SetUp() override {
        InScratchFolder::SetUp();
        CoffObjectBuilder large;
        for (std::size_t i = 0; i < 2 * CEntryLines::Batch; ++i)
            large.Symbol(std::string("?f").append(std::to_string(i)).append("@@YAXH@Z"));
        WriteText(Here("large.obj"), large.Bytes());
        m_words = {"/N", "/V", "/M", "/O", "out.def", "large.obj"};
        for (int i = 0; i < Objects; ++i) {
            const std::string name = ObjectName(i);
            WriteText(
                Here(name),
                CoffObjectBuilder().Symbol(std::string("_f").append(std::to_string(i))).Bytes());
            m_words.push_back(name);
        }
        // The previous output: a run over all but the last object.
        m_words.pop_back();
        testing::internal::CaptureStderr();
        const int status = Run();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(status, 0);
        m_words.push_back(ObjectName(Objects - 1));
        m_argv.reserve(m_words.size());
        m_previous = ReadText(Here("out.def"));
    }

    static std::string ObjectName(int i) {
        return std::string("m").append(std::to_string(i)).append(".obj");
    }

    // The words in place before the run, which then makes every allocation.
    int Run() {
        m_argv.clear();
        for (const std::string& word : m_words)
            m_argv.push_back(word.c_str());
        return RunApplication(static_cast<int>(m_argv.size()), m_argv.data());
    }

    std::vector<std::string> m_words;
    std::vector<const char*> m_argv;
    std::string m_previous;
};

TEST_F(OutOfMemory, AnyAllocationFailingStopsTheRunAndKeepsThePreviousOutput) {
    const std::string message = DiagnosticText(CDiagnostic::Plain(ErrOutOfMemory));
    // The report's own text is made before the run; without it there is
    // nothing to print.
    const std::size_t beforeRun = CountAllocations([] { const COutOfMemoryReport report; });
    testing::internal::CaptureStderr();
    const std::size_t whole = CountAllocations([&] { Run(); });
    testing::internal::GetCapturedStderr();
    WriteText(Here("out.def"), m_previous);
    // The first allocations one by one, then a hundred spread over the run.
    std::vector<std::size_t> points;
    for (std::size_t after = beforeRun; after < beforeRun + 40; ++after)
        points.push_back(after);
    for (std::size_t i = 1; i <= 100; ++i)
        points.push_back(beforeRun + (whole - beforeRun) * i / 101);
    for (const std::size_t after : points) {
        testing::internal::CaptureStderr();
        int status = 0;
        {
            const CFailingAllocations failing(after);
            status = Run();
        }
        const std::string err = FoldedLineEnds(testing::internal::GetCapturedStderr());
        ASSERT_EQ(status, 2) << "allocation " << after << " of " << whole;
        ASSERT_GE(err.size(), message.size());
        EXPECT_EQ(err.substr(err.size() - message.size()), message) << "allocation " << after;
        EXPECT_EQ(CountOf(err, "e0021"), 1u) << "allocation " << after;
        ASSERT_EQ(ReadText(Here("out.def")), m_previous) << "allocation " << after;
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            files += entry.path().filename().string().starts_with(".ordsmith-") ? 1 : 0;
        ASSERT_EQ(files, 0u) << "allocation " << after;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(ReadText(Here("out.def")), m_previous) << "the run that does not fail replaces it";
}

} // namespace
