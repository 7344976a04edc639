// An output file that replaces its previous version only when it is
// complete: the text is written to a new file in the same folder, which is
// moved over the output once it was written, flushed and closed without an
// error. Until then, and after any failure, the previous output is untouched.
// A device (such as /dev/null or NUL) is written directly, and a symbolic
// link keeps leading to the output.
#pragma once

#include <cstdio>
#include <string>

class CSafeOutputFile {
public:
    explicit CSafeOutputFile(std::string target) : m_strTarget(std::move(target)) {}
    CSafeOutputFile(const CSafeOutputFile&) = delete;
    CSafeOutputFile& operator=(const CSafeOutputFile&) = delete;
    ~CSafeOutputFile() { Discard(); }

    // Creates the new file beside the target; false when the target is a
    // folder, exists without write permission, or the file cannot be made.
    bool Create();
    std::FILE* Stream() const { return m_pStream; }
    // Flushes and closes the new file and moves it over the target, which
    // keeps the permissions of an existing output.
    bool Commit();
    // Closes and removes the new file if it was not committed.
    void Discard();

private:
    std::string m_strTarget;
    std::string m_strTemporary; // empty for a device, which is written directly
    std::FILE* m_pStream = nullptr;
    bool m_bHadTarget = false;
    unsigned m_nTargetMode = 0;
};
