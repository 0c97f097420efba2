/*
 * Sends one block of bytes through the parsers for its kind of input and drops the results: what
 * counts is that the calls return. Chat, reports and tables are parsed from memory alone, while
 * sheets and animations are parsed from memory and then loaded again from a scratch file. The
 * static tables, the scratch folder and the sprite frame cache outlive a call.
 */
#include "fuzz/Readers.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/ConfigTable.h"
#include "core/DuelReport.h"
#include "core/FubenReport.h"
#include "core/JsonReader.h"
#include "core/Tables.h"
#include "core/VPKData.h"
#include "core/VPKStep.h"
#include "core/VUser.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/AnimatePacker.h"
#include "ui/ChatFramer.h"
#include "ui/ChatMessage.h"

namespace fuzz {

namespace {

// The remainder is by size + 1, so the cut falls anywhere from 0 to the full size and either piece
// may be empty: "1^x" starts with byte 49, 49 % 4 = 1, and the pieces are "1" and "^x". The
// unsigned cast keeps bytes from 0x80 up from turning negative.
void readChat(std::string_view bytes) {
    // The stream arrives in pieces of any size: the first byte says where the first cut falls.
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
    rpg::ChatFramer framer;
    std::size_t messages = 0;
    const rpg::ChatFramer::Sink sink = [&messages](std::string_view message) {
        const rpg::ChatMessage parsed = rpg::ChatMessage::parse(message);
        messages += parsed.kind >= 0 ? 1 : 0;
    };
    framer.feed(bytes.substr(0, cut), sink);
    framer.feed(bytes.substr(cut), sink);
    framer.flushRest(sink);
}

void readReport(std::string_view bytes) {
    static const rpg::Tables tables;
    rpg::VUser player;
    const rpg::JsonReader answer = rpg::JsonReader::parse(bytes);
    // Every report is built on the same player, so each starts from whatever the one before left
    // there.
    for (const rpg::DuelOptions& options : {rpg::duels::kRanking, rpg::duels::kTower, rpg::duels::kHuashan})
        rpg::buildDuelReport(answer, options, tables, &player);
    rpg::buildFubenReport(answer, &player);
    rpg::VPKStep::create(bytes);
}

void readTable(std::string_view bytes) {
    rpg::ConfigTable table;
    table.addRows(std::string(bytes));
    table.addRows(std::string(bytes));  // a second file replaces the rows of the first
    for (std::string_view id : table.ids()) {
        const rpg::Row row = table.find(id);
        row.text("id");
        row.integer("param_1");
        row.number("name");
    }
}

// The folder of the files that the readers read, removed when the program ends.
struct ScratchFiles {
    ScratchFiles() {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    ~ScratchFiles() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // A copy would delete the folder on its own destruction while the other object still relied on
    // it.
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rpg-fuzz-" + std::to_string(getpid()));
};

// Sheets and animations are read from files, as the game reads them.
std::string scratchFile(std::string_view name, std::string_view bytes) {
    static const ScratchFiles files;
    const std::string path = (files.folder / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

void readSheet(std::string_view bytes) {
    std::string error;
    engine::parsePlist(bytes, &error);
    auto& frames = engine::SpriteFrameCache::instance();
    const std::string path = scratchFile("sheet.plist", bytes);
    frames.addSpriteFramesWithFile(path);
    // The cache is shared and each sheet comes under this same path, so its frames are taken out
    // before the next input.
    frames.removeSpriteFramesFromFile(path);
}

void readAnimation(std::string_view bytes) {
    rpg::AnimateFile::parse(bytes);
    const std::string path = scratchFile("animation.xml", bytes);
    rpg::animatePacker().loadAnimations(path);
    rpg::animatePacker().unloadAnimations(path);
}

}  // namespace

void read(Input input, std::string_view bytes) {
    switch (input) {
        case Input::Chat: return readChat(bytes);
        case Input::Report: return readReport(bytes);
        case Input::Table: return readTable(bytes);
        case Input::Sheet: return readSheet(bytes);
        case Input::Animation: return readAnimation(bytes);
    }
}

}  // namespace fuzz
