// The pictures of the generated pack: every file that the manifest lists is there, every sheet's frames lie inside
// its texture without overlapping, and every animation shows frames of the sheets that its description names.

#include <algorithm>
#include <filesystem>
#include <regex>

#include <gmock/gmock.h>

#include "engine/base/Files.h"
#include "support/PackContents.h"

namespace {

using support::PackContents;

struct Size {
    int width = 0;
    int height = 0;
};

/// The size written in a PNG's header, or nothing for a file that is not a PNG.
std::optional<Size> pngSize(const std::string& path) {
    const auto bytes = engine::readFile(path);
    // The 24 bytes are the 8-byte signature, the length and type of the first chunk (4 each), then
    // width and height (4 each). The comparison starts at 1 because the signature's first byte is
    // not a letter.
    if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0) return std::nullopt;
    // Reads four bytes, highest first, as PNG stores them: 0, 0, 1, 2 gives 1 * 256 + 2 = 258.
    // Without the cast, bytes from 128 up would count as negative where char is signed.
    auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>((*bytes)[at + i]);
        return value;
    };
    return Size{word(16), word(20)};
}

// A rectangle in texture pixels; x + width and y + height are the first column and row past it.
struct SheetFrame {
    std::string name;
    int x, y, width, height;
};

struct Sheet {
    std::string texture;
    std::vector<SheetFrame> frames;
};

/// The frames and texture of a sheet in the property-list form that the game reads.
Sheet readSheet(const std::string& text) {
    Sheet sheet;
    // The pattern needs the rectangle as the first entry of a frame's dict, with no blanks between
    // the numbers: {{2,4},{30,16}} becomes x 2, y 4, width 30, height 16. The enclosing "frames"
    // key doesn't match, since another name follows its dict. Minus signs are accepted so that a
    // negative value is collected and fails the bounds check rather than being passed over.
    static const std::regex kFrame(
        R"(<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(-?\d+),(-?\d+)\},\{(-?\d+),(-?\d+)\}\}</string>)");
    for (std::sregex_iterator it(text.begin(), text.end(), kFrame), end; it != end; ++it) {
        const auto& m = *it;
        sheet.frames.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    static const std::regex kTexture(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
    std::smatch texture;
    // The texture name stays empty when the sheet names none.
    if (std::regex_search(text, texture, kTexture)) sheet.texture = texture[1];
    return sheet;
}

std::vector<std::string> filesEndingIn(const PackContents& pack, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& file : pack.files()) {
        if (file.ends_with(suffix)) out.push_back(file);
    }
    return out;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/b.plist" gives "ui/",
// and a name without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

TEST(PackSheets, EveryListedFileIsThereAndEveryPictureIsAPng) {
    const auto& pack = PackContents::generated();
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(pack.empty()) << "no manifest in " << pack.root();
    for (const auto& file : pack.files()) {
        EXPECT_TRUE(engine::isReadableFile(pack.root() + "/" + file)) << file;
        if (file.ends_with(".png")) {
            EXPECT_TRUE(pngSize(pack.root() + "/" + file)) << file;
        }
        if (file.ends_with(".jpg")) {
            const auto bytes = engine::readFile(pack.root() + "/" + file);
            // A JPEG begins with these three bytes, so a picture in another format under this
            // ending is caught.
            EXPECT_TRUE(bytes && bytes->starts_with("\xFF\xD8\xFF")) << file << " is not a JPEG";
        }
    }
}

TEST(PackSheets, FramesLieInsideTheirTextureAndApart) {
    const auto& pack = PackContents::generated();
    const auto plists = filesEndingIn(pack, ".plist");
    ASSERT_FALSE(plists.empty());
    for (const auto& plist : plists) {
        const auto text = engine::readFile(pack.root() + "/" + plist);
        ASSERT_TRUE(text) << plist;
        const Sheet sheet = readSheet(*text);
        // A sheet names its texture relative to its own folder, while the manifest's paths start
        // at the pack's root.
        const std::string texture = folderOf(plist) + sheet.texture;
        const auto size = pngSize(pack.root() + "/" + texture);
        ASSERT_TRUE(size) << plist << " names the texture " << texture;
        ASSERT_FALSE(sheet.frames.empty()) << plist;
        for (const auto& f : sheet.frames) {
            // A frame may end exactly at the texture's edge: x 34 with width 30 fits a texture 64
            // wide, x 35 does not.
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.width > 0 && f.height > 0 && f.x + f.width <= size->width &&
                        f.y + f.height <= size->height)
                << plist << ": " << f.name;
            EXPECT_EQ(pack.sheetOf(f.name).empty(), false) << f.name << " is missing from the manifest";
        }
        for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a frame with itself.
            for (std::size_t j = i + 1; j < sheet.frames.size(); ++j) {
                const auto& a = sheet.frames[i];
                const auto& b = sheet.frames[j];
                // Two frames are apart when one ends at or before the other's start in either
                // direction, so touching is allowed: x 0 with width 30 and x 30 don't overlap.
                const bool apart =
                    a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << plist << ": " << a.name << " overlaps " << b.name;
            }
        }
    }
}

TEST(PackSheets, AnimationsShowFramesOfTheSheetsTheyName) {
    const auto& pack = PackContents::generated();
    const auto descriptions = filesEndingIn(pack, ".xml");
    ASSERT_FALSE(descriptions.empty());
    // The back reference makes the closing tag match the opening one. An empty element matches
    // too, and its empty value goes through the checks below.
    static const std::regex kElement(R"(<(plist|name|spriteFrame)>([^<]*)</\1>)");
    for (const auto& xml : descriptions) {
        const auto text = engine::readFile(pack.root() + "/" + xml);
        ASSERT_TRUE(text) << xml;
        // Filled as the elements are met, so a description has to name a sheet before the first
        // frame taken from it.
        std::set<std::string> sheets;
        int animations = 0;
        for (std::sregex_iterator it(text->begin(), text->end(), kElement), end; it != end; ++it) {
            const std::string kind = (*it)[1];
            const std::string value = (*it)[2];
            // The loader takes element text exactly as it stands, so no blank may surround a name.
            EXPECT_FALSE(value.starts_with(' ') || value.ends_with(' ') || value.find('\n') != std::string::npos)
                << xml << ": '" << value << "'";
            if (kind == "plist") {
                const std::string sheet = folderOf(xml) + value;
                EXPECT_TRUE(pack.hasFile(sheet)) << xml << " names the missing sheet " << sheet;
                sheets.insert(sheet);
            } else if (kind == "name") {
                ++animations;
                // The manifest must lead from the animation's name back to this very description;
                // a name used in two descriptions could match only one of them.
                EXPECT_EQ(pack.descriptionOf(value), xml) << value;
            } else {
                EXPECT_TRUE(sheets.contains(pack.sheetOf(value)))
                    << xml << ": the frame " << value << " is in none of its sheets";
            }
        }
        // A description in which no name was found would otherwise pass without its animations
        // being checked.
        EXPECT_GT(animations, 0) << xml;
    }
}

}  // namespace
