/*
 * Forks and executes a program from the build, with a pipe carrying its output to the test. The
 * constructor keeps the read end, line() takes it a byte at a time, and exitStatus() reaps the
 * child, after which the destructor sends no signal.
 */
#include "support/Child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Strings.h"
#include "support/BuildTree.h"

namespace support {

Child::Child(const std::string& program, std::vector<std::string> arguments, const std::string& errorFile) {
    arguments.insert(arguments.begin(), programPath(program));
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipe[1], 1);
        const int error = errorFile.empty() ? pipe[1] : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(error, 2);
        close(pipe[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers copied from the test.
        _exit(127);
    }
    // While the parent held this write end, line() could never see end of file.
    close(pipe[1]);
    output_ = pipe[0];
}

Child::~Child() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

std::string Child::line() {
    std::string text;
    char c;
    while (output_ >= 0 && read(output_, &c, 1) == 1 && c != '\n') text += c;
    return text;
}

int Child::exitStatus() {
    int status = 0;
    if (pid_ <= 0) return -1;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ownLoopback(int second) {
    const int pid = static_cast<int>(getpid());
    return engine::concat("127.", second, '.', pid / 250 % 250 + 1, '.', pid % 250 + 1);
}

}  // namespace support
