#pragma once

// The art lists: one line a picture, read from every file of the art folder.
//
//   # a comment
//   sheet ui/ui.plist                   the pictures below are frames of this sheet
//   files                               the pictures below are files of their own, named by their path
//   btn_look_{normal,over}.png 96x44 button Look
//                                       a picture: name, size, painter and its words (a caption or an emblem);
//                                       braces give the normal, pressed and disabled looks of one button
//   model 40001 robe=indigo hat=topknot a figure with its animations, portraits and town picture
//   mount 3101 coat=wood                a mount with its animations and icons
//   effect ui/pk_load.xml pk_eff pk_load 6 512x288 versus
//                                       a flip-book effect: description, animation, frame prefix, frames, size, painter
//   area 1 spring                       the three tiling layers of a town area's sheet
//   music home.mp3 calm                 a short synthesised tune or sound
//
// Each line keeps where it came from, so that an error names the file and the line.

#include <map>
#include <string>
#include <vector>

namespace pack {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::string kind;
    /// "" for the normal look, "over" when pressed, "off" when disabled.
    std::string state;
    std::vector<std::string> words;
    std::string where;

    std::string text() const;
    /// The word at `index`, or `fallback`.
    std::string word(std::size_t index, const std::string& fallback = "") const;
};

/// `key=value` words of a model or mount line.
struct Look {
    std::string id;
    std::map<std::string, std::string> values;
    std::string where;

    std::string get(const std::string& key, const std::string& fallback) const;
};

struct Effect {
    std::string description;
    std::string animation;
    std::string prefix;
    int frames = 0;
    int width = 0;
    int height = 0;
    std::string kind;
    std::vector<std::string> words;
    std::string where;
};

struct Area {
    std::string icon;
    std::string style;
    std::string where;
};

struct Sound {
    std::string file;
    std::string style;
    bool music = false;
    std::string where;
};

struct Art {
    std::map<std::string, std::vector<Picture>> sheets;
    std::vector<Picture> files;
    std::vector<Look> models;
    std::vector<Look> mounts;
    std::vector<Effect> effects;
    std::vector<Area> areas;
    std::vector<Sound> sounds;
};

/// Reads every "*.txt" of the folder, in name order. False with `error` set at the first bad line.
bool readArt(const std::string& folder, Art& art, std::string& error);

}  // namespace pack
