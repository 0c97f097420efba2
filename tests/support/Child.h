#pragma once

// A program of the project run as a child process, with its standard output and error read by the test.

#include <string>
#include <vector>

namespace support {

class Child {
public:
    /// Starts `program` (a name under the build's bin/) with `arguments`. Standard error goes to `errorFile` when one
    /// is given, and to the same pipe as standard output otherwise.
    Child(const std::string& program, std::vector<std::string> arguments, const std::string& errorFile = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The next line it writes, without its line feed; "" once it has closed its output.
    std::string line();
    /// Waits for it to end: its exit status, or -1 when a signal ended it.
    int exitStatus();

private:
    int pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
};

/// A loopback address of this test process's own, so that tests running side by side can each have the chat port.
std::string ownLoopback(int second);

}  // namespace support
