#pragma once

// The list of what the pack holds, written as OUT/manifest.txt so that tests can ask for a file, frame or animation
// without reading the pictures:
//
//   file<TAB>ui/ui.plist
//   frame<TAB>npc_shadow.png<TAB>ui/ui.plist
//   animation<TAB>pk_eff<TAB>ui/pk_load.xml
//   text<TAB>40014

#include <set>
#include <string>

namespace pack {

class Manifest {
public:
    void file(const std::string& path) { lines_.insert("file\t" + path); }
    void frame(const std::string& name, const std::string& sheet) { lines_.insert("frame\t" + name + "\t" + sheet); }
    void animation(const std::string& name, const std::string& description) {
        lines_.insert("animation\t" + name + "\t" + description);
    }

    /// An id of the text table.
    void text(const std::string& id) { lines_.insert("text\t" + id); }

    /// The files of the manifest at `path`, so that files of an older pack that this one lacks can be removed.
    static std::set<std::string> filesIn(const std::string& path);

    bool write(const std::string& path) const;
    bool hasFile(const std::string& path) const { return lines_.contains("file\t" + path); }
    void merge(const Manifest& other) { lines_.insert(other.lines_.begin(), other.lines_.end()); }

private:
    std::set<std::string> lines_;
};

}  // namespace pack
