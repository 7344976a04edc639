// The reading pass on several threads gives the output of reading the
// sources one after the other: standard output (every diagnostic in its
// order) and the DEF file, byte for byte.
#include "app/Application.h"
#include "support/CoffBuilder.h"
#include "support/InProcess.h"
#include "support/MemoryConsole.h"
#include "support/OmfBuilder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class ReadingPass : public InScratchFolder {
protected:
    static constexpr int Sources = 96;

    static std::string ObjectName(int i) {
        return std::string("m").append(std::to_string(i)) + ".obj";
    }

    // A public name of 131 characters: longer than a name may be.
    static std::string LongName(char letter) {
        std::string name(131, letter);
        name.front() = '_';
        return name;
    }

    // Objects of every kind of outcome: whole ones, cut ones (error 10), one
    // with a name too long (error 4096), OMF objects against /Win32 (warning
    // 4101), one with a wrong checksum (error 5), a library, and files that
    // change after they were named.
    void WriteSources() {
        for (int i = 0; i < Sources; ++i) {
            const std::string name = std::string("_f").append(std::to_string(i));
            std::string bytes = CoffObjectBuilder().Symbol(name).Symbol(name + "_data", 2).Bytes();
            if (i % 7 == 3)
                bytes = bytes.substr(0, 30);
            else if (i % 11 == 5)
                bytes = CoffObjectBuilder().Symbol(LongName('x')).Bytes();
            else if (i % 13 == 6)
                bytes = OmfObjectBuilder().Theadr("t").Pubdef({name}).Modend().Bytes();
            else if (i == 40)
                bytes = CoffArchiveBuilder()
                            .LinkerMember()
                            .Member("a.obj/", CoffObjectBuilder().Symbol("_lib").Bytes())
                            .Bytes();
            else if (i == 50)
                bytes = WrongChecksum();
            WriteText(Here(ObjectName(i)), bytes);
        }
    }

    static std::string WrongChecksum() {
        OmfPubdef wrong{{{"_wrong"}}};
        wrong.m_checksum = OmfChecksum::Wrong;
        return OmfObjectBuilder().Theadr("t").Pubdef({"_ok"}).Pubdef(wrong).Modend().Bytes();
    }

    // Changes made after the sources were named and before they are read.
    void ChangeSources() {
        std::filesystem::remove(Here(ObjectName(20)));
        std::filesystem::remove(Here(ObjectName(61)));
        WriteText(Here(ObjectName(30)), "no longer an object");
        WriteText(Here(ObjectName(71)),
                  OmfObjectBuilder().Theadr("u").Pubdef({"_u"}).Modend().Bytes());
    }

    // Standard output and the DEF file of a run reading with `threads`.
    std::string RunWith(std::size_t threads) {
        WriteSources();
        std::vector<std::string> words = {"/B", "/Win32", "/O", "out.def"};
        for (int i = 0; i < Sources; ++i)
            words.push_back(ObjectName(i));
        std::vector<const char*> argv;
        for (const std::string& word : words)
            argv.push_back(word.c_str());
        CMemoryConsole console;
        CApplication app(static_cast<int>(argv.size()), argv.data(), console.Console());
        ChangeSources();
        app.SetReadingThreads(threads);
        app.Run();
        return console.Out() + "----\n" + ReadText(Here("out.def"));
    }
};

TEST_F(ReadingPass, ThreadsGiveTheOutputOfOneSourceAfterTheOther) {
    const std::string oneByOne = RunWith(1);
    for (const char* part :
         {"Error e0010", "Error e4096", "Error e0005", "Warning w4101", "lib", "f95"})
        EXPECT_NE(oneByOne.find(part), std::string::npos) << part;
    for (std::size_t threads : {2, 4, 8, 0})
        EXPECT_EQ(RunWith(threads), oneByOne) << threads << " threads";
}

TEST_F(ReadingPass, MoreThreadsThanSourcesReadEachOnce) {
    WriteText(Here("a.obj"), CoffObjectBuilder().Symbol("_a").Bytes());
    WriteText(Here("b.obj"), CoffObjectBuilder().Symbol(LongName('b')).Bytes());
    const char* words[] = {"/B", "a.obj", "b.obj"};
    std::string outputs[2];
    for (std::size_t threads : {1, 6}) {
        CMemoryConsole console;
        CApplication app(3, words, console.Console());
        app.SetReadingThreads(threads);
        app.Run();
        outputs[threads == 1 ? 0 : 1] = console.Out();
        ASSERT_EQ(app.GetReaders().size(), 2u);
    }
    EXPECT_EQ(outputs[1], outputs[0]);
}

} // namespace
