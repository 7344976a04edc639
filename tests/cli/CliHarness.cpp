#include "CliHarness.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

// Reads both pipes to their end without letting either fill up.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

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

CliRun RunProgram(Program program, const std::vector<std::string>& args, const fs::path& cwd) {
    const char* replacement = Environment("ORDSMITH_TEST_ORDSMT32");
    const std::string path = program == Program::Ordsmith ? ORDSMITH_PATH
                             : replacement != nullptr     ? replacement
                                                          : ORDSMT32_PATH;
    const char* runner = Environment("ORDSMITH_TEST_RUNNER");
    if (program == Program::Ordsmith && runner != nullptr) {
        ADD_FAILURE() << "ordsmith runs on the host only: begin the test with HOST_BUILD_ONLY()";
        return {};
    }
    std::vector<std::string> argv;
    if (runner != nullptr)
        argv.emplace_back(runner);
    argv.push_back(path);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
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
        dup2(null, 0);
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        execvp(cargv[0], cargv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    CliRun run;
    Drain(outPipe[0], errPipe[0], run.out, run.err);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.rawOut = run.out;
    if (runner != nullptr) {
        run.out = FoldLineEnds(std::move(run.out));
        run.err = FoldLineEnds(std::move(run.err));
    }
    return run;
}

fs::path TestDataDir() {
    return ORDSMITH_TEST_DATA;
}

std::string Banner() {
    return "\nOrdsmith version 3.08.01 - module definition file generator\n"
           "Copyright (C) 2026 The Ordsmith developers\n\n";
}
