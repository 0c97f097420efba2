// game-peer: a second player for tests that need two: the real game under the headless driver, in a process of its
// own (the game keeps one session a process). It logs in through the real opening screens and then reads driver
// commands, one a line, from the file it is given (a pipe, as a rule), answering each on standard output. Beyond the
// driver's commands it knows "strip", which makes the chat strip as the town would, and "open NAME", which pushes a
// screen by its name as the town's buttons would.
//
//     game-peer USER RESOURCES SERVER CHAT COMMANDS

#include <fstream>
#include <iostream>
#include <string>

#include "core/Screens.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "hosts/common/GameRunner.h"
#include "hosts/headless/Driver.h"
#include "ui/MiniChatLayer.h"

namespace {

constexpr const char* kOk = R"({"ok":true})";

std::string peerCommand(host::Driver& driver, const std::string& command) {
    if (command == "strip") {
        auto strip = rpg::MiniChatLayer::create();
        if (!strip) return R"({"ok":false,"error":"no strip"})";
        rpg::MiniChatLayer::setInstance(strip);
        driver.frames(1);
        return kOk;
    }
    if (command.starts_with("open ")) {
        const std::string name = command.substr(5);
        for (int id = 0; id <= static_cast<int>(rpg::ScreenId::Bug); ++id) {
            if (rpg::screenName(static_cast<rpg::ScreenId>(id)) != name) continue;
            if (!rpg::pushScreen(static_cast<rpg::ScreenId>(id))) break;
            driver.frames(2);
            return kOk;
        }
        return R"({"ok":false,"error":"no such screen"})";
    }
    return driver.execute(command);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: game-peer USER RESOURCES SERVER CHAT COMMANDS\n";
        return 2;
    }
    host::DriveOptions options;
    options.values = {argv[1], argv[2], argv[3], argv[4]};
    options.mute = true;
    int status = 0;
    {
        host::Driver driver(engine::createApplication());
        if (const std::string why = driver.start(options); !why.empty()) {
            std::cout << R"({"ok":false,"error":"the game did not start"})" << std::endl;
            status = 1;
        } else {
            std::ifstream commands(argv[5]);
            std::string command;
            while (!driver.gameOver() && std::getline(commands, command))
                std::cout << peerCommand(driver, command) << std::endl;
        }
        rpg::MiniChatLayer::setInstance(nullptr);
    }
    host::stopServices();
    return status;
}
