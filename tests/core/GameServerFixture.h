#pragma once

// A game server on loopback that answers each method with what the test gives it, and a folder of resources made on
// the spot: the tables the login needs, and sheets whose frames are plain squares.

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "core/Request.h"
#include "engine/base/Files.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace rpg::fake {

class GameServer {
public:
    GameServer() {
        server_.Post("/php/game/index.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard guard(lock_);
            bodies_.push_back(request.body);
            const auto found = answers_.find(std::string(Request::methodOf(request.body)));
            if (found == answers_.end() || found->second.empty()) {
                response.status = 500;
                return;
            }
            response.set_content(found->second.front(), "application/json");
            if (found->second.size() > 1) found->second.erase(found->second.begin());
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~GameServer() {
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// Answers `method` with these, one a request; the last one stays. No answer at all gives status 500.
    void answer(const std::string& method, std::vector<std::string> answers) {
        std::lock_guard guard(lock_);
        answers_[method] = std::move(answers);
    }
    /// Forgets what was asked and every answer set.
    void reset() {
        std::lock_guard guard(lock_);
        answers_.clear();
        bodies_.clear();
    }
    std::vector<std::string> bodies() const {
        std::lock_guard guard(lock_);
        return bodies_;
    }
    std::vector<std::string> bodiesOf(std::string_view method) const {
        std::vector<std::string> out;
        for (auto& body : bodies())
            if (Request::methodOf(body) == method) out.push_back(body);
        return out;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex lock_;
    std::map<std::string, std::vector<std::string>> answers_;
    std::vector<std::string> bodies_;
};

/// A resource root under the system's temporary folder, removed afterwards.
class Resources {
public:
    Resources() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("core-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "ui");
    }
    ~Resources() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    /// Without a trailing "/".
    std::string root() const { return root_.string(); }

    void write(const std::string& name, std::string_view bytes) const {
        std::filesystem::create_directories((root_ / name).parent_path());
        engine::writeFile((root_ / name).string(), bytes);
    }

    /// A picture of `width` x `height` white pixels.
    void picture(const std::string& name, int width, int height) const {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
        image.opaque = true;
        write(name, engine::encodePng(image).value());
    }

    /// A sheet whose frames each cover its whole `width` x `height` picture.
    void sheet(const std::string& name, const std::vector<std::string>& frames, int width = 100,
               int height = 100) const {
        const std::string texture = std::filesystem::path(name).stem().string() + ".png";
        picture((std::filesystem::path(name).parent_path() / texture).string(), width, height);
        const std::string size = "{" + std::to_string(width) + "," + std::to_string(height) + "}";
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        for (const auto& frame : frames) {
            xml += "<key>" + frame + "</key>\n<dict>\n<key>frame</key><string>{{0,0}," + size +
                   "}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
                   "<key>sourceSize</key><string>" +
                   size + "</string>\n</dict>\n";
        }
        xml += "</dict>\n<key>metadata</key>\n<dict>\n<key>textureFileName</key><string>" + texture +
               "</string>\n<key>size</key><string>" + size + "</string>\n</dict>\n</dict>\n</plist>\n";
        write(name, xml);
    }

private:
    std::filesystem::path root_;
};

/// Frames of 1/30 s with the answers of `http` delivered between them, until `done` or five seconds of waiting.
template <class Done>
bool runUntil(engine::HttpClient& http, Done done) {
    auto& director = engine::Director::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        http.dispatch([&](const engine::HttpResponse& response) { director.deliverResponse(response); });
        director.step(1.f / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Game time stepped with no answers delivered.
inline void frames(float seconds) {
    for (float t = 0; t < seconds; t += 1.f / 30) engine::Director::instance().step(1.f / 30);
}

/// A finger down and up at a point of the logical screen.
inline void tap(engine::Point at) {
    const engine::WindowTouch touch{1, at.x, at.y};
    engine::handleLogicalTouches(engine::TouchPhase::Began, {&touch, 1});
    engine::handleLogicalTouches(engine::TouchPhase::Ended, {&touch, 1});
}

/// The sheets and pictures of the opening and the role creation; the tables are each test's own.
inline void writeOpeningResources(const Resources& resources) {
    resources.sheet("ui/ui.plist", {"npc_bg.png", "grid_china.png", "btn_close_normal.png", "btn_close_over.png"});
    resources.sheet("ui/newui.plist", {"blank.png"});
    std::vector<std::string> frames = {"CR_npc_shadow.png",       "CR_dn_mask.png",        "CR_name_input_bg.jpg",
                                       "CR_btn_enter_normal.png", "CR_btn_enter_over.png", "CR_btn_change_normal.png",
                                       "CR_btn_change_over.png",  "CR_name_normal.png",    "CR_name_over.png"};
    resources.sheet("ui/createa.plist", frames);
    frames.clear();
    // Portraits are tall and narrow, as the slide leaves 118 between them.
    for (int n = 1; n <= 6; ++n) {
        frames.push_back("CR_npc_" + std::to_string(n) + ".png");
        frames.push_back("CR_npc_s_" + std::to_string(n) + ".png");
    }
    resources.sheet("ui/createb.plist", frames, 110, 300);
    resources.picture("ui/CR_bg.png", 16, 16);
    resources.picture("ui/loading.png", 8, 8);
}

}  // namespace rpg::fake
