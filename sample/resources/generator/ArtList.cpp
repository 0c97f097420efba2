/*
 * Turns the text lines of the art folder into the records of Art. readArt() sorts the files and
 * feeds their lines to a single Reader, which splits each at white space and picks a parser by the
 * first word. The Reader remembers the current sheet between lines, so the order of lines and
 * files decides where a picture is stored. The first bad line stops the reading, and what earlier
 * lines added stays in Art.
 */
#include "ArtList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pack {

std::string Picture::text() const {
    std::string out;
    for (const auto& word : words) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

// An index past the end is an ordinary case: painters can ask for optional words without checking
// the count first.
std::string Picture::word(std::size_t index, const std::string& fallback) const {
    return index < words.size() ? words[index] : fallback;
}

std::string Look::get(const std::string& key, const std::string& fallback) const {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

namespace {

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Accepts exactly two whole numbers around an 'x', each from 1 to 4096. On false, width and height
// may already have been overwritten.
bool readSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first foreign character, so the count it used must match the
        // whole part. For "96x44", x is 2 and both parts use 2 characters; "96x44x2" fails because
        // only 2 of the 4 characters in "44x2" are used.
        if (used != x) return false;
        height = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (...) {
        // stoi throws when a part has no leading number, as in "x44", or does not fit an int.
        return false;
    }
    return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

/// "a_{normal,over}.png" gives "a_normal.png" and "a_over.png"; a name without braces stands for itself.
std::vector<std::string> expandBraces(const std::string& name) {
    // Only the first pair of braces is expanded; text before and after it is repeated in each
    // name.
    const auto open = name.find('{');
    const auto close = name.find('}', open);
    if (open == std::string::npos || close == std::string::npos) return {name};
    std::vector<std::string> names;
    std::istringstream choices(name.substr(open + 1, close - open - 1));
    for (std::string choice; std::getline(choices, choice, ',');) {
        names.push_back(name.substr(0, open) + choice + name.substr(close + 1));
    }
    return names;
}

// Holds references to the caller's Art and error string, so both must outlive it.
class Reader {
public:
    Reader(Art& art, std::string& error) : art_(art), error_(error) {}

    bool line(const std::string& text, const std::string& where) {
        // Set before anything is parsed, because both fail() and the stored records take their
        // origin from it.
        where_ = where;
        const auto words = wordsOf(text);
        if (words.empty() || words[0].starts_with('#')) return true;
        const auto& head = words[0];
        // The comma expression stores the path and then yields true as the result of the line.
        if (head == "sheet") return words.size() == 2 ? (sheet_ = words[1], true) : fail("sheet takes one path");
        if (head == "files") return words.size() == 1 ? (sheet_.clear(), true) : fail("files takes nothing");
        if (head == "model" || head == "mount") return look(words, head == "model" ? art_.models : art_.mounts);
        if (head == "effect") return effect(words);
        if (head == "area") {
            if (words.size() != 3) return fail("area takes an icon and a style");
            art_.areas.push_back({words[1], words[2], where_});
            return true;
        }
        if (head == "music" || head == "sound") {
            if (words.size() != 3) return fail(head + " takes a file and a style");
            art_.sounds.push_back({words[1], words[2], head == "music", where_});
            return true;
        }
        // Whatever is not a keyword is taken as a picture's name, so a misspelt keyword is
        // reported as a bad picture.
        return picture(words);
    }

private:
    bool fail(const std::string& message) {
        error_ = where_ + ": " + message;
        return false;
    }

    bool look(const std::vector<std::string>& words, std::vector<Look>& into) {
        if (words.size() < 2) return fail(words[0] + " needs an id");
        Look look{words[1], {}, where_};
        for (std::size_t i = 2; i < words.size(); ++i) {
            // The split is at the first '=', so a value may contain more of them. A key given
            // twice keeps its last value.
            const auto equals = words[i].find('=');
            if (equals == std::string::npos) return fail("expected key=value, not " + words[i]);
            look.values[words[i].substr(0, equals)] = words[i].substr(equals + 1);
        }
        into.push_back(std::move(look));
        return true;
    }

    bool effect(const std::vector<std::string>& words) {
        if (words.size() < 7) return fail("effect takes a description, animation, prefix, frames, size and painter");
        Effect effect{words[1], words[2], words[3], 0, 0, 0, words[6], {}, where_};
        try {
            effect.frames = std::stoi(words[4]);
        } catch (...) {
            return fail("bad frame count " + words[4]);
        }
        // stoi has already turned the text into a number here; this check limits it to 1 to 40
        // frames.
        if (effect.frames < 1 || effect.frames > 40) return fail("bad frame count " + words[4]);
        if (!readSize(words[5], effect.width, effect.height)) return fail("bad size " + words[5]);
        effect.words.assign(words.begin() + 7, words.end());
        art_.effects.push_back(std::move(effect));
        return true;
    }

    bool picture(const std::vector<std::string>& words) {
        if (words.size() < 3) return fail("a picture needs a name, a size and a painter");
        Picture picture;
        if (!readSize(words[1], picture.width, picture.height)) return fail("bad size " + words[1]);
        picture.kind = words[2];
        // A painter word may carry the look itself: "button-over" becomes kind "button" with state
        // "over".
        for (const char* state : {"over", "off"}) {
            const std::string suffix = std::string("-") + state;
            if (picture.kind.ends_with(suffix)) {
                picture.kind.resize(picture.kind.size() - suffix.size());
                picture.state = state;
            }
        }
        picture.words.assign(words.begin() + 3, words.end());
        picture.where = where_;
        const auto names = expandBraces(words[0]);
        // This limit also keeps the index into kStates below within its three entries.
        if (names.size() > 3) return fail("a button has at most three looks");
        static const char* const kStates[] = {"", "over", "off"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            picture.name = names[i];
            // With several names the position decides the state, not the text in the braces, and
            // it replaces a state taken from the suffix. "btn_look_{normal,over}.png" gives the
            // first name state "" and the second "over".
            if (names.size() > 1) picture.state = kStates[i];
            (sheet_.empty() ? art_.files : art_.sheets[sheet_]).push_back(picture);
        }
        return true;
    }

    Art& art_;
    std::string& error_;
    std::string where_;
    // Empty means that pictures go to Art::files. A sheet enters the map with its first picture,
    // so a sheet line alone leaves no entry.
    std::string sheet_;
};

}  // namespace

bool readArt(const std::string& folder, Art& art, std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    // When the folder cannot be opened the loop above runs zero times, so the error is looked at
    // only afterwards.
    if (failure) {
        error = "cannot read the art folder " + folder;
        return false;
    }
    // Directory order is unspecified; sorting makes the order of records, and which error comes
    // first, repeatable.
    std::sort(files.begin(), files.end());
    Reader reader(art, error);
    for (const auto& path : files) {
        std::ifstream in(path);
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            ++number;
            if (!reader.line(text, "art/" + path.filename().string() + ":" + std::to_string(number))) return false;
        }
    }
    return true;
}

}  // namespace pack
