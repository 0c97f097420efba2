/*
 * Runs the built host and benchmark programs as a user would, through the shell, and checks their
 * exit status and output. Help must succeed and name the options; a bad argument must fail with a
 * single line that names the culprit. Both tests go through run(), which gathers everything a
 * program prints before reporting its status.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/BuildTree.h"

namespace {

struct Outcome {
    // Stays -1 when the pipe could not be opened, and is -1 too when the command did not exit
    // normally.
    int status = -1;
    std::string output;
};

// Runs a command line with standard error joined to standard output.
Outcome run(const std::string& command) {
    Outcome outcome;
    // Input comes from /dev/null, so a program that reads it gets end of file at once instead of
    // waiting on a terminal.
    FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, got);
    // Only after reading to the end of the output: pclose waits for the command, which could
    // otherwise be stuck writing to a full pipe.
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

int lines(const std::string& text) {
    int count = 0;
    // Counts line ends, so a last line without one is not counted: "a\nb" gives 1.
    for (const char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

TEST(Programs, HelpAndBadArgumentsOfBothHosts) {
    const std::string folder = testing::TempDir();
    for (const std::string program : {"rpg", "rpg-drive"}) {
        SCOPED_TRACE(program);
        const std::string path = support::programPath(program);
        const std::string values = " --server http://127.0.0.1:1 --chat 127.0.0.1 --user 7";

        const Outcome help = run(path + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.output.find("--resources DIR"), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("--size WxH"), std::string::npos);

        struct Case {
            std::string arguments;
            std::string says;
        };
        // Each row has one thing wrong and is otherwise complete, so the message can be tied to
        // that cause. The second row leaves out --resources altogether, and the message must name
        // the missing option.
        const Case cases[] = {
            {" --resources /no/such/folder" + values, "/no/such/folder"},
            {values, "--resources"},
            {" --resources " + folder + values + " --size 10x10", "10x10"},
            {" --resources " + folder + values + " --size wide", "wide"},
            {" --resources " + folder + values + " --frobnicate", "--frobnicate"},
        };
        for (const Case& each : cases) {
            const Outcome outcome = run(path + each.arguments);
            EXPECT_NE(outcome.status, 0) << each.arguments;
            EXPECT_EQ(lines(outcome.output), 1) << outcome.output;
            EXPECT_NE(outcome.output.find(each.says), std::string::npos) << outcome.output;
        }
    }
}

TEST(Programs, TheBenchHelpsAndRefusesABadArgumentInOneLine) {
    const std::string path = support::programPath("rpg-bench");
    const Outcome help = run(path + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: rpg-bench"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--benchmark_filter"), std::string::npos) << help.output;

    const Outcome bad = run(path + " --frobnicate");
    EXPECT_NE(bad.status, 0);
    EXPECT_EQ(lines(bad.output), 1) << bad.output;
    EXPECT_NE(bad.output.find("--frobnicate"), std::string::npos) << bad.output;
}

}  // namespace
