#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The options of one program: declares them, reads them and writes the `--help` text from the same list.
class CommandLine {
public:
    /// Takes an option's value; false when the value is not acceptable.
    using Reader = std::function<bool(std::string_view value)>;

    CommandLine(std::string program, std::string summary);

    /// `usage` is as the help shows it: "--port N" takes a value, "--mute" takes none, "OUT" is positional.
    void option(std::string usage, std::string help, Reader reader);
    void required(std::string usage, std::string help, Reader reader);

    static Reader into(std::string& value);
    static Reader into(int& value, int min, int max);
    static Reader flag(bool& value);
    /// Accepts only the path of an existing folder.
    static Reader folder(std::string& value);

    /// Nothing when the program should go on; otherwise its exit status, with the help or one error line printed.
    std::optional<int> parse(int argc, const char* const* argv);

    /// Prints "program: message" and returns the exit status of a failure.
    int fail(std::string_view message) const;

private:
    struct Option {
        std::string usage;
        std::string help;
        Reader reader;
        bool required = false;
        bool seen = false;

        std::string_view name() const { return std::string_view(usage).substr(0, usage.find(' ')); }
        bool positional() const { return !usage.starts_with('-'); }
        bool takesValue() const { return usage.find(' ') != std::string::npos; }
    };

    void printHelp() const;

    std::string program_;
    std::string summary_;
    std::vector<Option> options_;
};

}  // namespace engine
