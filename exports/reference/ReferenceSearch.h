// The reference file read as a ring: each entry's search starts where the
// previous one ended, runs to the end of the file and, when it found
// nothing, wraps around from the beginning up to where it started.
#pragma once

#include "platform/LineReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CNameDef;

// What the numbering asks of a reference: one entry's whole search around
// the ring, setting the entry's ordinal when its line has one.
class CReferenceLookup {
public:
    virtual ~CReferenceLookup() = default;
    virtual bool FindAround(CNameDef& entry) = 0;
};

// The ring search as a plain scan of the file's lines.
class CReferenceSearch : public CReferenceLookup {
public:
    explicit CReferenceSearch(FilePtr file) : m_reader(std::move(file)) {}

    // Searches from the current position, up to `limit` when one is given,
    // for the first line that holds the entry's key; sets the entry's
    // ordinal from the number after the first "@" behind the key.
    bool FindInReference(CNameDef& entry, std::optional<std::uint64_t> limit);
    // One entry's whole search: to the end, then around from the start.
    bool FindAround(CNameDef& entry) override;

    // The position where the next search begins (the end of the file once
    // a search has met it).
    std::uint64_t Tell() const { return m_reader.Tell(); }
    void Rewind() { m_reader.Seek(0); }
    // Gives back the memory that a long line took.
    void ReleaseLine() {
        std::string().swap(m_strLine);
        std::string().swap(m_strScratch);
    }
    void Seek(std::uint64_t position) { m_reader.Seek(position); }
    bool AtEnd() const { return m_reader.AtEnd(); }

    // Reads the next line into `line` as the search sees it: a blank, then
    // the whole line, cut at the first ";". False when the end of the file
    // came first.
    bool ReadLine(std::string& line);
    // The same line without the blank in front and not yet cut at its ";",
    // as a view that lasts until the next read.
    bool ReadLineView(std::string_view& line);

    // The ordinal that one line (already cut at its ";") gives for the two
    // keys: nothing when neither key occurs, else the number after the first
    // "@" behind the first key found (0 when there is none).
    static std::optional<std::uint32_t> MatchLine(std::string_view line, std::string_view key,
                                                  std::string_view win32Key);
    // MatchLine(" " + line cut at its ";", Key(name), Win32Key(name))
    // without making the keys or the line: `win32Name` is the name's Win32
    // form when that has a key of its own, else empty.
    static std::optional<std::uint32_t> MatchName(std::string_view piece, std::string_view name,
                                                  std::string_view win32Name);
    // The search keys of a name: " name " and, for a name whose Win32 form
    // drops its leading "_", " written-name " (else empty).
    static std::string Key(std::string_view name);
    static std::string Win32Key(std::string_view name);

private:
    CLineReader m_reader;
    std::string m_strLine;
    std::string m_strScratch;
};
