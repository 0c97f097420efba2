#pragma once

// What the generated sample pack holds, read from its manifest, so that a test can ask for a picture, a sprite
// frame or an animation by the name that the game uses:
//
//   const auto& pack = support::PackContents::generated();
//   EXPECT_TRUE(pack.hasFrame("npc_shadow.png"));
//   EXPECT_TRUE(pack.hasFile("ui/pk.plist"));
//   EXPECT_TRUE(pack.hasAnimation("pk_eff"));
//   EXPECT_TRUE(pack.hasText(40014));
//
// Other table rows are in the pack's config/ files; read them with the game's own table reader.

#include <map>
#include <set>
#include <string>

namespace support {

class PackContents {
public:
    /// The pack that the build generated (the build folder's resources/).
    static const PackContents& generated();

    /// Reads `root`/manifest.txt; an unreadable manifest gives an empty pack.
    explicit PackContents(const std::string& root);

    const std::string& root() const { return root_; }
    bool empty() const { return files_.empty(); }

    bool hasFile(const std::string& path) const { return files_.contains(path); }
    bool hasFrame(const std::string& name) const { return frames_.contains(name); }
    bool hasAnimation(const std::string& name) const { return animations_.contains(name); }
    /// A row of the text table.
    bool hasText(int id) const { return texts_.contains(std::to_string(id)); }

    /// The sheet (".plist" path) that holds a frame, or "" when none does.
    std::string sheetOf(const std::string& frame) const;
    /// The description (".xml" path) that defines an animation, or "".
    std::string descriptionOf(const std::string& animation) const;

    const std::set<std::string>& files() const { return files_; }
    const std::multimap<std::string, std::string>& frames() const { return frames_; }
    const std::map<std::string, std::string>& animations() const { return animations_; }

private:
    std::string root_;
    std::set<std::string> files_;
    std::multimap<std::string, std::string> frames_;  // frame name to sheet
    std::map<std::string, std::string> animations_;   // animation name to description
    std::set<std::string> texts_;
};

}  // namespace support
