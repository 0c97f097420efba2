#pragma once

// Folders that a test makes under the system's temporary folder, each removed with what it holds once it is no longer
// needed, so that a run of the tests leaves nothing there.

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

/// A fresh, empty folder named after `name` and this process, removed when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// Without a trailing "/".
    std::string path() const { return path_.string(); }
    /// The path of `name` inside it.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// The same for a folder that must last as long as the program: removed when it exits, by the process that made it
/// and not by a child forked from it.
std::string scratchFolderUntilExit(std::string_view name);

}  // namespace support
