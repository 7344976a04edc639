#include "platform/SafeOutputFile.h"

#include "platform/InputFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <utility>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The new file's name within the output's folder: short and fixed, so that it
// fits wherever the output's name does (the output's name plus a suffix
// would pass the system's limit on a name from 245 bytes on).
constexpr std::string_view TemporaryPrefix = ".ordsmith-";

// The folder part of `name`, up to and with its last separator (a drive on
// Windows), so that the new file and the output share one folder and the
// move stays a rename; empty for a name in the current folder.
std::string FolderOf(const std::string& name) {
#if defined(_WIN32)
    const std::size_t cut = name.find_last_of("\\/:");
#else
    const std::size_t cut = name.rfind('/');
#endif
    return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

#if defined(_WIN32)
int MakeUniqueFile(std::string& name) {
    const std::string stem = FolderOf(name) + std::string(TemporaryPrefix);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        std::string candidate =
            stem + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp";
        int fd = _open(candidate.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            name = std::move(candidate); // no allocation once the file exists
            return fd;
        }
    }
    return -1;
}

// No new file to move: a device, written in place.
bool MoveOver(const std::string& from, const std::string& to) {
    return from.empty() || MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// True when `name` opens as a character device (NUL, CON, COM1, ...), which
// has no file to replace, so that the output is written to it directly.
// Opening an existing name changes nothing, and a missing one is not made.
bool IsDevice(const std::string& name) {
    const HANDLE handle =
        CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool device = GetFileType(handle) == FILE_TYPE_CHAR;
    CloseHandle(handle);
    return device;
}
#else
int MakeUniqueFile(std::string& name) {
    std::string pattern = FolderOf(name) + std::string(TemporaryPrefix) + "XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd >= 0)
        name = std::move(pattern); // no allocation once the file exists
    return fd;
}

// No new file to move: a device, written in place.
bool MoveOver(const std::string& from, const std::string& to) {
    return from.empty() || std::rename(from.c_str(), to.c_str()) == 0;
}

// True when `name` exists and is neither a regular file nor a folder (a
// device such as /dev/null, a FIFO), which has no file to replace, so that
// the output is written to it directly.
bool IsDevice(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// The file a symbolic link leads to, so that the new file replaces that
// file and the link stays; the name itself when it is no link.
std::string Resolved(const std::string& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return name;
    char* real = realpath(name.c_str(), nullptr);
    if (real == nullptr)
        return name;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The mode a newly created file gets from the process's file-creation mask.
unsigned NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}
#endif

} // namespace

bool CSafeOutputFile::Create() {
    if (m_strTarget.empty() || IsFolder(m_strTarget))
        return false;
    if (IsDevice(m_strTarget)) {
        m_pStream = std::fopen(m_strTarget.c_str(), "wb");
        return m_pStream != nullptr;
    }
#if !defined(_WIN32)
    m_strTarget = Resolved(m_strTarget);
#endif
    struct stat info {};
    m_bHadTarget = ::stat(m_strTarget.c_str(), &info) == 0;
    if (m_bHadTarget) {
        m_nTargetMode = static_cast<unsigned>(info.st_mode) & 07777u;
#if defined(_WIN32)
        // A read-only output is refused before anything is written, as on
        // other hosts; the move over it would fail only at the end.
        if (_access(m_strTarget.c_str(), 2) != 0)
            return false;
#else
        if (access(m_strTarget.c_str(), W_OK) != 0)
            return false;
#endif
    }
    std::string name = m_strTarget;
    const int fd = MakeUniqueFile(name);
    if (fd < 0)
        return false;
    // Moved, not copied: from here on the file is removed on every path.
    m_strTemporary = std::move(name);
#if defined(_WIN32)
    m_pStream = _fdopen(fd, "wb");
#else
    fchmod(fd,
           m_bHadTarget ? static_cast<mode_t>(m_nTargetMode) : static_cast<mode_t>(NewFileMode()));
    m_pStream = fdopen(fd, "wb");
#endif
    if (m_pStream == nullptr) {
#if defined(_WIN32)
        _close(fd);
#else
        close(fd);
#endif
        Discard();
        return false;
    }
    return true;
}

bool CSafeOutputFile::Commit() {
    if (m_pStream == nullptr)
        return false;
    // Flushed and closed, not forced to the disk: a forced write costs more
    // than the whole run on a large library, and it guards against a power
    // loss only, not against any failure of the run.
    bool ok = std::fflush(m_pStream) == 0;
    ok = std::fclose(m_pStream) == 0 && ok;
    m_pStream = nullptr;
    if (ok && MoveOver(m_strTemporary, m_strTarget)) {
        m_strTemporary.clear();
        return true;
    }
    Discard();
    return false;
}

void CSafeOutputFile::Discard() {
    if (m_pStream != nullptr) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_strTemporary.empty()) {
        std::remove(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}
