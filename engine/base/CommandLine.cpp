/*
 * Matches program arguments against a declared list of options and hands each value to that
 * option's reader, which stores it in a variable of the caller. Declarations must precede parsing,
 * and the bound variables must outlive it, since the readers hold references. Parsing stops at the
 * first problem with status 2, at a help request with 0, and otherwise returns nothing.
 */
#include "engine/base/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iomanip>
#include <iostream>

#include "engine/base/Strings.h"

namespace engine {

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

void CommandLine::option(std::string usage, std::string help, Reader reader) {
    options_.push_back({std::move(usage), std::move(help), std::move(reader)});
}

void CommandLine::required(std::string usage, std::string help, Reader reader) {
    option(std::move(usage), std::move(help), std::move(reader));
    options_.back().required = true;
}

CommandLine::Reader CommandLine::into(std::string& value) {
    return [&value](std::string_view text) {
        value = text;
        return true;
    };
}

// The whole text must be a number: "80x" fails because parsing stops before the end. The range is
// checked after the store, so with limits 1 to 100 the text "500" is refused yet leaves 500 in the
// variable.
CommandLine::Reader CommandLine::into(int& value, int min, int max) {
    return [&value, min, max](std::string_view text) {
        const char* const end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, value);
        return result.ec == std::errc() && result.ptr == end && value >= min && value <= max;
    };
}

CommandLine::Reader CommandLine::flag(bool& value) {
    // The assignment doubles as the result, so a flag is accepted whatever text it receives.
    return [&value](std::string_view) { return value = true; };
}

CommandLine::Reader CommandLine::folder(std::string& value) {
    return [&value](std::string_view text) {
        value = text;
        // The error code overload reports an unreadable path as false instead of throwing.
        std::error_code error;
        return std::filesystem::is_directory(value, error);
    };
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        if (word == "--help") {
            printHelp();
            return 0;
        }
        // A bare word goes to the first positional not yet filled, so declaration order decides
        // which is which. A named option may come again, and its last value wins.
        const auto option = std::ranges::find_if(options_, [word](const Option& each) {
            return each.positional() ? !each.seen && !word.starts_with('-') : each.name() == word;
        });
        if (option == options_.end()) return fail(concat("unknown argument '", word, "' (see --help)"));
        if (option->takesValue()) {
            // Steps onto the value, which is taken as it stands even if it starts with a dash.
            // Without this step the reader gets the matched word itself, which is what a
            // positional needs.
            if (++i == argc) return fail(concat(word, " needs a value (see --help)"));
            word = argv[i];
        }
        option->seen = true;
        if (!option->reader(word))
            return fail(concat("cannot use '", word, "' for ", option->usage, ": ", option->help));
    }
    // Checked after all arguments are read, so their order does not matter.
    for (const Option& option : options_) {
        if (option.required && !option.seen) return fail(concat(option.usage, " is required (see --help)"));
    }
    return std::nullopt;
}

int CommandLine::fail(std::string_view message) const {
    std::cerr << program_ << ": " << message << '\n';
    return 2;
}

void CommandLine::printHelp() const {
    std::cout << "usage: " << program_;
    for (const Option& option : options_) {
        std::cout << (option.required ? concat(' ', option.usage) : concat(" [", option.usage, ']'));
    }
    std::cout << "\n\n" << summary_ << "\n\n";
    for (const Option& option : options_) {
        std::cout << "  " << std::left << std::setw(18) << option.usage << option.help << '\n';
    }
}

}  // namespace engine
