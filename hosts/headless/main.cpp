// rpg-drive: the game without a display, driven by a script of commands.

#include <fstream>
#include <iostream>
#include <string>

#include "engine/base/CommandLine.h"
#include "hosts/headless/Driver.h"

// The exit status is the command line's own value when parsing, opening the script or starting the
// game ends the run early; otherwise it is 1 if the driver recorded a failure and 0 if not.
int main(int argc, char** argv) {
    host::DriveOptions options;
    std::string size;
    std::string script;
    int seed = 1;
    engine::CommandLine line("rpg-drive",
                             "Runs the game with no display and no sound on game time in steps of 1/30 s. Reads one "
                             "command a line from the script or standard input and answers each with a line of JSON.");
    line.required("--resources DIR", "the resource folder", engine::CommandLine::folder(options.values.resources));
    line.required("--server URL", "the game server's base address", engine::CommandLine::into(options.values.server));
    line.required("--chat IPV4", "the chat server's address", engine::CommandLine::into(options.values.chat));
    line.required("--user ID", "the platform user id", engine::CommandLine::into(options.values.userId));
    line.option("--size WxH", "the surface in pixels, 1024x576 unless given",
                [&](std::string_view text) { return host::parseSize(text, options.width, options.height); });
    line.option("--mute", "no music or effects", engine::CommandLine::flag(options.mute));
    // The lower bound of 0 keeps the later cast to an unsigned type from wrapping a negative seed
    // to a huge one.
    line.option("--seed N", "seeds the game's random choices", engine::CommandLine::into(seed, 0, 2147483647));
    line.option("--script FILE", "reads the commands from FILE instead of standard input",
                engine::CommandLine::into(script));
    if (const auto status = line.parse(argc, argv)) return *status;

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) return line.fail("cannot read the script " + script);
    }
    std::istream& input = script.empty() ? std::cin : file;

    options.seed = static_cast<std::uint64_t>(seed);
    int status = 0;
    {
        // The inner block destroys the driver before stopServices() runs below.
        host::Driver driver(engine::createApplication());
        if (const std::string why = driver.start(options); !why.empty()) {
            status = line.fail(why);
        } else {
            std::string command;
            // gameOver() is tested first, so once the game has ended no further line is taken from
            // the input and the loop cannot block in getline.
            while (!driver.gameOver() && std::getline(input, command)) {
                if (command.empty() || command.starts_with('#')) continue;
                // endl flushes each answer, which a program driving this one through pipes needs
                // before it can choose its next command.
                std::cout << driver.execute(command) << std::endl;
            }
            status = driver.anyFailed() ? 1 : 0;
        }
    }
    host::stopServices();
    return status;
}
