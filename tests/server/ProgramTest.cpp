#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Served.h"
#include "support/BuildTree.h"

namespace servertest {

namespace {

/// rpg-server as a child, with its standard output and error on one pipe.
class Child {
public:
    explicit Child(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), support::programPath("rpg-server"));
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipe[1], 1);
            dup2(pipe[1], 2);
            close(pipe[0]);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipe[1]);
        output_ = pipe[0];
    }

    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    /// The next line it writes, without its line feed; "" once it has closed its output.
    std::string line() {
        std::string text;
        char c;
        while (read(output_, &c, 1) == 1 && c != '\n') text += c;
        return text;
    }

    int exitStatus() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
};

}  // namespace

TEST(Program, PrintsItsAddressWhenReadyAndServesIt) {
    const std::string tables = writeTables();
    Child server({"--resources", tables, "--host", "127.0.0.1", "--port", "0", "--seed", "5"});
    const std::string address = server.line();
    ASSERT_THAT(address, testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+"));

    httplib::Client client(address);
    const auto answer = client.Post("/php/game/index.php", "type=LoginService.checkUser&value=phone-1,947",
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_THAT(answer->body, testing::HasSubstr("\"has\":0"));

    // A second server on the same port says so and ends.
    Child second({"--resources", tables, "--port", address.substr(address.rfind(':') + 1)});
    EXPECT_THAT(second.line(), testing::HasSubstr("cannot serve on 127.0.0.1:"));
    EXPECT_NE(second.exitStatus(), 0);
}

TEST(Program, ABadStartIsOneClearLine) {
    const std::vector<std::string> cases[] = {
        {"--resources", "/nonexistent/resources"},
        {"--port", "0"},
        {"--resources", writeTables(), "--port", "70000"},
        {"--resources", "/tmp"},  // a folder without tables
    };
    for (const auto& arguments : cases) {
        Child server(arguments);
        const std::string line = server.line();
        EXPECT_THAT(line, testing::StartsWith("rpg-server: ")) << arguments[0];
        EXPECT_EQ(server.line(), "") << line;
        EXPECT_NE(server.exitStatus(), 0) << line;
    }
    Child help({"--help"});
    EXPECT_THAT(help.line(), testing::StartsWith("usage: rpg-server --resources DIR"));
}

}  // namespace servertest
