#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace pack {

namespace {

constexpr int kMargin = 2;
constexpr int kMaxWidth = 2048;

struct Place {
    int x = 0;
    int y = 0;
};

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

bool makeParent(const std::string& root, const std::string& path) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path(), failure);
    return !failure;
}

bool writeSheet(const std::string& root, const std::string& plist, std::vector<Frame>& frames, Manifest& manifest,
                std::string& error) {
    if (frames.empty()) {
        error = plist + ": a sheet without frames";
        return false;
    }
    std::set<std::string> names;
    long area = 0;
    int widest = 0;
    for (const auto& frame : frames) {
        if (!names.insert(frame.name).second) {
            error = plist + ": the frame " + frame.name + " is there twice";
            return false;
        }
        area += static_cast<long>(frame.canvas->width() + kMargin * 2) * (frame.canvas->height() + kMargin * 2);
        widest = std::max(widest, frame.canvas->width() + kMargin * 2);
    }
    if (widest > kMaxWidth) {
        error = plist + ": a frame is wider than a texture may be";
        return false;
    }
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ha = frames[a].canvas->height();
        const int hb = frames[b].canvas->height();
        return ha != hb ? ha > hb : frames[a].name < frames[b].name;
    });

    // Shelves: left to right, a new shelf when the row is full.
    const int width =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.15)), widest, kMaxWidth);
    std::vector<Place> places(frames.size());
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const auto i : order) {
        const int w = frames[i].canvas->width() + kMargin * 2;
        const int h = frames[i].canvas->height() + kMargin * 2;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places[i] = {x + kMargin, y + kMargin};
        x += w;
        shelf = std::max(shelf, h);
    }
    const int height = y + shelf;
    if (height > kMaxWidth * 2) {
        error = plist + ": too many frames for one texture; split the sheet";
        return false;
    }

    Canvas atlas(width, height);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        cairo_set_source_surface(atlas.cr(), frames[i].canvas->surface(), places[i].x, places[i].y);
        cairo_paint(atlas.cr());
    }
    std::string texture = plist.substr(0, plist.rfind('.')) + ".png";
    if (!makeParent(root, plist) || !atlas.write(root + "/" + texture)) {
        error = "cannot write " + texture;
        return false;
    }

    std::ofstream out(root + "/" + plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "    <key>frames</key>\n    <dict>\n";
    std::vector<std::size_t> byName(order);
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return frames[a].name < frames[b].name; });
    for (const auto i : byName) {
        const int w = frames[i].canvas->width();
        const int h = frames[i].canvas->height();
        out << "        <key>" << escaped(frames[i].name) << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << places[i].x << ',' << places[i].y << "},{" << w
            << ',' << h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceSize</key>\n            <string>{" << w << ',' << h << "}</string>\n"
            << "        </dict>\n";
        manifest.frame(frames[i].name, plist);
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>{" << width << ',' << height << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << escaped(baseName(texture)) << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    if (!out.flush()) {
        error = "cannot write " + plist;
        return false;
    }
    manifest.file(plist);
    manifest.file(texture);
    return true;
}

}  // namespace pack
