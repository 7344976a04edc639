/*
 * Turns the words of a command line into the application's settings and its list of accepted
 * sources, in two phases. The first walks the words, reading command, module and exclusion files
 * as they are named, and only queues source names in m_named while diagnostics gather in a list.
 * The second runs when the outermost parse is over: it settles the rules, opens the queued files,
 * tests their formats and merges both sets of diagnostics in the order of the words. m_pHeld tells
 * the phases apart, being non-null only while a parse lasts.
 */
#include "app/CommandLine.h"

#include "app/Application.h"
#include "app/Diagnostics.h"
#include "exports/OrdinalNumbering.h"
#include "objfile/FormatProbe.h"
#include "platform/InputFile.h"
#include "platform/LineReader.h"
#include "platform/UpperCase.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <atomic>
#include <iterator>

// Gives an empty name when the file does not open, and reports nothing: /H and /R then leave their
// setting empty.
CFileName ExistingFile(const CFileName& name) {
    if (OpenForReading(name.m_strTyped, false))
        return name;
    return {};
}

namespace {
// `ordsmith` has no today's rules: N stays an unknown letter there.
constexpr std::string_view FlagLetters = settings::Is16Bit ? "BMV" : "BMVN";
// Each letter here needs its case in ApplyOption, whose default does nothing.
constexpr std::string_view ArgumentLetters = "HIOPRSX";

// The part of a word after its first `skip` characters, in both forms.
CFileName Remainder(const CFileName& word, std::size_t skip) {
    // Each form is clamped to its own length, since substr throws when the start lies past the
    // end: "/O" with skip 2 gives an empty argument.
    return {word.m_strTyped.substr(std::min(skip, word.m_strTyped.size())),
            word.m_strShown.substr(std::min(skip, word.m_strShown.size()))};
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
} // namespace

void CApplication::ParseArguments(const std::vector<CFileName>& words) {
    if (m_pHeld != nullptr) {
        ParseWords(words); // a command file's words, within the parse
        return;
    }
    // The outer sink is kept for the merge at the end; until then Report writes to the local list.
    CDiagnosticSink* const outer = m_pSink;
    CDiagnosticList held;
    m_pSink = &held;
    m_pHeld = &held;
    try {
        ParseWords(words);
    } catch (...) {
        // The list dies as the exception leaves, so neither pointer may go on naming it, and the
        // queued names must not leak into a later acceptance.
        m_pSink = outer;
        m_pHeld = nullptr;
        m_named.clear();
        throw;
    }
    m_pSink = outer;
    m_pHeld = nullptr;
    AcceptNamedSources(held, *outer);
}

void CApplication::ParseWords(const std::vector<CFileName>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const CFileName& word = words[i];
        // An empty word has no first character; it falls through to AddSource, which ignores it.
        const char first = word.m_strShown.empty() ? '\0' : word.m_strShown.front();
        if (first == '-' || first == '/')
            ParseOption(word, words, i);
        else if (first == '@')
            ReadCommandFile(Remainder(word, 1));
        else
            AddSource(word);
    }
}

void CApplication::ParseOption(const CFileName& word, const std::vector<CFileName>& words,
                               std::size_t& i) {
    const std::string_view body = std::string_view(word.m_strShown).substr(1);
    if (body.empty())
        return;
    const char letter = body.front();
    if (FlagLetters.find(letter) != std::string_view::npos) {
        // The whole body goes on, so flags can be joined: /BM sets both, and in /BO the O is an
        // unknown flag, not the output option.
        ParseFlags(body);
    } else if (ArgumentLetters.find(letter) != std::string_view::npos) {
        // The argument is what follows the letter, as in /Ofoo.def, else the next word, whatever
        // it starts with. Raising `i` here keeps ParseWords from reading that word again. A
        // command file's last option cannot reach the words outside its file.
        CFileName argument = Remainder(word, 2);
        if (argument.m_strShown.empty() && i + 1 < words.size())
            argument = CFileName::Same(words[++i].m_strTyped);
        ApplyOption(letter, argument);
    } else if (letter == '?') {
        m_bRun = 0;
    } else if (letter == 'W' && EqualsNoCase(body, "Win32")) {
        m_nTarget = TargetWin32;
    } else if (letter == 'W' && EqualsNoCase(body, "Win16")) {
        m_nTarget = TargetWin16;
    } else if (letter == 'W' && !settings::Is16Bit && EqualsNoCase(body, "Win64")) {
        m_nTarget = TargetWin64;
    } else {
        Report(ErrOption, letter);
    }
}

void CApplication::ParseFlags(std::string_view letters) {
    for (const char letter : letters) {
        int* flag = letter == 'B'                         ? &m_bNoBanner
                    : letter == 'M'                       ? &m_bMaintain
                    : letter == 'V'                       ? &m_bVerbose
                    : letter == 'N' && !settings::Is16Bit ? &m_rules.m_bToday
                                                          : nullptr;
        // An unknown letter does not stop the others: /BQM reports Q and still sets B and M.
        if (flag == nullptr)
            Report(ErrOption, letter);
        else if (*flag != 0)
            Report(WarnDuplicateOption, letter);
        else
            *flag = 1;
    }
}

void CApplication::ApplyOption(char letter, const CFileName& argument) {
    switch (letter) {
    case 'H':
        if (!m_strHeaderFile.IsEmpty())
            Report(WarnDuplicateOption, letter);
        else
            m_strHeaderFile = ExistingFile(argument);
        break;
    case 'I':
        ReadModuleFile(argument);
        break;
    case 'O':
        if (!m_strOutputFile.IsEmpty())
            Report(WarnDuplicateOption, letter);
        else
            m_strOutputFile = argument;
        break;
    case 'P':
        // The default 0 stands for "not given yet", as the default 2 does for /S below; a value
        // equal to the default leaves a later option free to set it.
        if (m_nPadding != 0)
            Report(WarnDuplicateOption, letter);
        else
            m_nPadding = ReadPaddingNumber(argument.m_strShown);
        break;
    case 'R':
        // The new name replaces the old one before the duplicate is reported.
        m_strReferenceFile = ExistingFile(argument);
        // /R turns /M on. The duplicate test looks at that flag, so /M followed by /R warns too,
        // yet the new name is kept.
        if (!m_strReferenceFile.IsEmpty()) {
            if (m_bMaintain != 0)
                Report(WarnDuplicateOption, letter);
            m_bMaintain = 1;
        }
        break;
    case 'S':
        if (m_nFirstOrdinal != 2)
            Report(WarnDuplicateOption, letter);
        else
            m_nFirstOrdinal = ReadOrdinalNumber(argument.m_strShown);
        break;
    case 'X':
        ReadExclusionFile(argument);
        break;
    default:
        break;
    }
}

bool CApplication::TakeCommandFileBudget(std::size_t words) {
    ++m_nCommandFileReadings;
    // Subtracting from the limit cannot wrap, since the words taken never exceed it. With
    // 1,048,000 of the 1,048,576 taken, 576 are left and a file of 1,000 is refused.
    if (words > MaxCommandFileWords - m_nCommandFileWords) {
        // Spent: no later file's words are taken either.
        m_nCommandFileWords = MaxCommandFileWords;
        return false;
    }
    m_nCommandFileWords += words;
    return true;
}

void CApplication::ReadCommandFile(const CFileName& name) {
    const std::optional<FileIdentity> identity = GetFileIdentity(name.m_strTyped);
    const bool inChain = identity && std::find(m_commandFiles.begin(), m_commandFiles.end(),
                                               *identity) != m_commandFiles.end();
    std::vector<std::string> lines;
    // The order matters: the tests that need no reading come first, and the budget is charged
    // last, only for a file that was read.
    if (!identity || inChain || m_commandFiles.size() >= MaxCommandFileDepth ||
        m_nCommandFileReadings >= MaxCommandFileReadings || !ReadAllLines(name.m_strTyped, lines) ||
        !TakeCommandFileBudget(lines.size())) {
        Report(ErrOptionsFile, name.m_strShown);
        return;
    }
    std::vector<CFileName> words;
    words.reserve(lines.size());
    for (std::string& line : lines) {
        // The upper-case form is made before the line is moved from. Each line is one word, blanks
        // included.
        std::string upper = ToUpper(line);
        words.push_back({std::move(line), std::move(upper)});
    }
    // The file is in the chain only while its words are parsed, so naming it again later, outside
    // itself, is allowed.
    m_commandFiles.push_back(*identity);
    ParseArguments(words);
    m_commandFiles.pop_back();
}

void CApplication::ReadModuleFile(const CFileName& name) {
    std::vector<std::string> lines;
    // A module file that cannot be read is passed over without a diagnostic. Its lines go straight
    // to AddSource, so '/' and '@' have no special meaning in them.
    if (!ReadAllLines(name.m_strTyped, lines))
        return;
    for (const std::string& line : lines)
        AddSource(CFileName::Same(std::string(TrimBlanks(line))));
}

// Each /X file adds its lines, once however often it is named (under any
// of its names); the default set waits for the whole command line.
void CApplication::ReadExclusionFile(const CFileName& name) {
    const std::optional<FileIdentity> identity = GetFileIdentity(name.m_strTyped);
    if (identity && m_exclusionFiles.contains(*identity))
        return;
    std::vector<std::string> lines;
    if (!identity || !ReadAllLines(name.m_strTyped, lines)) {
        Report(WarnExclusionFile, name.m_strShown);
        return;
    }
    // Recorded only after a successful reading, so a file that fails is reported each time it is
    // named.
    m_exclusionFiles.insert(*identity);
    for (const std::string& line : lines)
        m_exclusions.AddLine(line);
}

// /Win64, when it is the target word that wins, implies /N.
void CApplication::SetRules() {
    // Each target word overwrites the one before, so /Win64 followed by /Win32 gives 0 here.
    m_rules.m_bWin64 = m_nTarget == TargetWin64 ? 1 : 0;
    m_rules.Settle();
    m_exclusions.Follow(m_rules);
    m_exclusions.Finish();
    m_console.Follow(m_rules);
}

void CApplication::AddSource(const CFileName& name) {
    if (name.m_strShown.empty())
        return;
    if (m_pHeld == nullptr) {
        // Named outside a parse: accepted at once.
        m_named.push_back({name, 0});
        AcceptNamedSources(CDiagnosticList(), *m_pSink);
        return;
    }
    // The count of diagnostics so far marks the source's place among them for the merge.
    m_named.push_back({name, m_pHeld->Get().size()});
}

std::size_t CApplication::AcceptingParts() const {
    if (m_nAcceptingThreads != 0)
        return m_nAcceptingThreads;
    return std::min(PartsFor(m_named.size(), SourcesPerAcceptingThread), MostAcceptingThreads);
}

// One open of each named file tells both whether it opens and what its
// format is; the opens of many files run on several threads. Then, in the
// order the files were named, each one's diagnostic is reported after the
// diagnostics of the parse that came before it. The whole command line has
// been read by then, so a source named before /N or /Win64 is tested under
// their rules too.
void CApplication::AcceptNamedSources(const CDiagnosticList& held, CDiagnosticSink& sink) {
    SetRules();
    // Counted before m_named is emptied, since AcceptingParts reads its size. There are no more
    // parts than names, but at least one: 3 names with 8 threads set make 3 parts.
    const std::size_t parts = std::min(AcceptingParts(), std::max<std::size_t>(m_named.size(), 1));
    std::vector<CNamedSource> named = std::move(m_named);
    m_named.clear();
    std::vector<std::optional<std::string>> starts(named.size());
    std::atomic<std::size_t> next{0};
    RunParts(parts, [&](std::size_t) {
        // The counter gives each index to one worker, which writes only that slot of `starts`, so
        // no lock is needed. The sink and m_sources are left to the loop below.
        for (std::size_t i = next++; i < named.size(); i = next++)
            starts[i] = ReadFileStart(named[i].m_name.m_strTyped, LeadingByteCount,
                                      /*rejectFolder=*/true);
    });
    const std::vector<CDiagnostic>& before = held.Get();
    std::size_t reported = 0;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // With two held diagnostics and a source named between them, its count is 1: the first is
        // reported here, then the source's own, and the second by the last loop.
        for (; reported < named[i].m_nDiagnosticsBefore; ++reported)
            sink.Report(before[reported]);
        CFileName& name = named[i].m_name;
        if (!starts[i]) {
            sink.Report(CDiagnostic::WithText(WarnSourceFile, name.m_strShown));
            continue;
        }
        const SourceFormat format = TestFormats(*starts[i], m_rules);
        if (format != SourceFormat::None)
            m_sources.push_back({std::move(name), format});
        else
            sink.Report(CDiagnostic::WithText(ErrFormat, name.m_strShown));
    }
    // Diagnostics that came after the last named source, or all of them when no source was named.
    for (; reported < before.size(); ++reported)
        sink.Report(before[reported]);
}
