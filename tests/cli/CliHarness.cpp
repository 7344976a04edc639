/*
 * Runs a program in a child process and turns what it wrote and how it ended into a CliRun.
 * RunProgram puts the command line together from its arguments and the environment, forks, and
 * lets the child set up its descriptors, folder and limits before exec. The parent hands the
 * reading ends to Drain, which closes them itself and returns the wait status. The text readers at
 * the end bring files into the same form as the captured output, so that tests can compare the
 * two.
 */
#include "CliHarness.h"

#include "version/Version.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Drops a CR only when an LF follows it directly: "a\r\r\n" becomes "a\r\n", and a lone CR stays.
std::string FoldLineEnds(std::string text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        folded += text[i];
    }
    return folded;
}

// Reads both pipes without letting either fill up until the program has
// ended, and returns its wait status. A process that a runner leaves behind
// (Wine's server) may hold the pipes open after the program's end, so what
// is left in them then is read without waiting for their end.
int Drain(pid_t pid, int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int status = 0;
    bool ended = false;
    char buffer[65536];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // A successful waitpid reaps the child, so `ended` keeps it from being asked for a second
        // time.
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            for (const pollfd& p : fds) {
                if (p.fd >= 0)
                    fcntl(p.fd, F_SETFL, O_NONBLOCK);
            }
        }
        // While the program runs, look every 20 ms whether it has ended.
        const int ready = poll(fds, 2, ended ? 0 : 20);
        // Nothing ready after the program's end means that the pipes are drained; before it, only
        // that 20 ms have passed.
        if (ready < 0 || (ready == 0 && ended))
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EAGAIN) {
                // Zero is the end of the stream. A pseudo-terminal whose other side is closed
                // reports an error (EIO on Linux) instead, so every error but EAGAIN ends the
                // stream too. poll skips an entry whose descriptor is -1.
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0)
            close(p.fd);
    }
    // A program can close both streams before it exits; without this wait its status would stay 0
    // and pass for success.
    if (!ended)
        waitpid(pid, &status, 0);
    return status;
}

// A pseudo-terminal in raw mode: the reading side (the master) in ends[0],
// the side the program writes to in ends[1], as pipe() gives them.
bool OpenTerminal(int ends[2]) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return false;
    const char* name = ptsname(master);
    const int slave = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
    termios modes{};
    if (slave < 0 || tcgetattr(slave, &modes) != 0)
        return false;
    // Without raw mode the terminal would turn each LF written to it into CR LF.
    cfmakeraw(&modes);
    if (tcsetattr(slave, TCSANOW, &modes) != 0)
        return false;
    ends[0] = master;
    ends[1] = slave;
    return true;
}

// A variable set to an empty text counts as unset.
const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

bool RunningUnderRunner() {
    return Environment("ORDSMITH_TEST_RUNNER") != nullptr;
}

bool TestingWindowsProgram() {
    const char* program = Environment("ORDSMITH_TEST_ORDSMT32");
    return program != nullptr && fs::path(program).extension() == ".exe";
}

CliRun RunProgram(Program program, const std::vector<std::string>& args, const fs::path& cwd,
                  const ChildSettings& settings) {
    // A replacement for Ordsmt32 is the program under test, and the runner is
    // for it; ordsmith then stays the host build, run as it is.
    const char* replacement = Environment("ORDSMITH_TEST_ORDSMT32");
    const bool hostOrdsmith = program == Program::Ordsmith && replacement != nullptr;
    const std::string path = program == Program::Ordsmith ? ORDSMITH_PATH
                             : replacement != nullptr     ? replacement
                                                          : ORDSMT32_PATH;
    const char* runner = hostOrdsmith ? nullptr : Environment("ORDSMITH_TEST_RUNNER");
    std::vector<std::string> argv;
    if (runner != nullptr)
        argv.emplace_back(runner);
    argv.push_back(path);
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of `argv`, which must not grow or change from here
    // until exec.
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 ||
        (settings.m_bStandardErrorTerminal ? !OpenTerminal(errPipe) : pipe(errPipe) != 0))
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        const int null = open("/dev/null", O_RDONLY);
        // A program that reads standard input gets its end at once instead of waiting for the
        // terminal of the test run.
        dup2(null, 0);
        // _exit, unlike exit, does not flush the stdio buffers copied from the parent. Status 126
        // marks a failed setup step, 127 a failed exec.
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        if (settings.m_nFileSizeLimit) {
            // An ignored signal stays ignored across exec, so this reaches the program itself.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*settings.m_nFileSizeLimit, *settings.m_nFileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        }
        if (settings.m_nAddressSpaceLimit) {
            const rlimit limit{*settings.m_nAddressSpaceLimit, *settings.m_nAddressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        // The user changes last: once root is given up, the groups can no longer be set.
        if (settings.m_user &&
            (setgroups(0, nullptr) != 0 || setgid(settings.m_user->second) != 0 ||
             setuid(settings.m_user->first) != 0))
            _exit(126);
        execvp(cargv[0], cargv.data());
        _exit(127);
    }
    // While the parent held a writing end, reading could never come to the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    CliRun run;
    const int status = Drain(pid, outPipe[0], errPipe[0], run.out, run.err);
    // An end by a signal becomes 128 plus its number, so SIGKILL (9) gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.rawOut = run.out;
    if (runner != nullptr) {
        run.out = FoldLineEnds(std::move(run.out));
        run.err = FoldLineEnds(std::move(run.err));
    }
    return run;
}

std::string ReadWrittenText(const fs::path& path) {
    std::string text = ReadText(path);
    return RunningUnderRunner() ? FoldLineEnds(std::move(text)) : text;
}

fs::path TestDataDir() {
    return ORDSMITH_TEST_DATA;
}

std::string Banner() {
    return version::BannerText();
}

std::string ReadExpectedText(const fs::path& path) {
    std::string text = ReadText(path);
    // The search resumes behind the inserted text, which is therefore never searched itself.
    for (std::size_t at = text.find(VersionMark); at != std::string::npos;
         at = text.find(VersionMark, at + version::Text.size()))
        text.replace(at, VersionMark.size(), version::Text);
    return text;
}
