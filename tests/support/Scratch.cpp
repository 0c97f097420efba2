/*
 * Makes folders under the system's temporary folder and removes them by one of two routes: the
 * destructor of a ScratchFolder, or a static list worked through at program exit. Both routes
 * ignore removal errors.
 */
#include "support/Scratch.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace support {

namespace {

std::filesystem::path freshFolder(std::string_view name) {
    static std::atomic<int> made{0};
    // For "db" in process 812 the first call gives db-812-1; the counter separates calls, the pid
    // processes.
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string(name) + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    std::error_code error;
    // An earlier process with the same pid may have left this path behind.
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(path, error);
    return path;
}

void removeFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The folders that last until the program exits.
class LeftAtExit {
public:
    ~LeftAtExit() {
        const std::lock_guard lock(mutex_);
        if (getpid() != owner_) return;
        for (const auto& path : paths_) removeFolder(path);
    }
    void add(std::filesystem::path path) {
        const std::lock_guard lock(mutex_);
        paths_.push_back(std::move(path));
    }

private:
    std::mutex mutex_;
    std::vector<std::filesystem::path> paths_;
    // Taken when the first scratchFolderUntilExit call builds the list; a forked child inherits
    // the value, so its getpid() differs.
    pid_t owner_ = getpid();
};

}  // namespace

ScratchFolder::ScratchFolder(std::string_view name) : path_(freshFolder(name)) {}

ScratchFolder::~ScratchFolder() {
    removeFolder(path_);
}

std::string scratchFolderUntilExit(std::string_view name) {
    static LeftAtExit folders;
    auto path = freshFolder(name);
    folders.add(path);
    return path.string();
}

}  // namespace support
