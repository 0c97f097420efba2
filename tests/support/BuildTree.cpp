/*
 * Derives its paths from the /proc link to the running program: for /b/bin/test, two parents up
 * give /b.
 */
#include "support/BuildTree.h"

#include <filesystem>

namespace support {

std::string buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string resourceFolder() {
    return buildFolder() + "/resources";
}

std::string programPath(const std::string& name) {
    return buildFolder() + "/bin/" + name;
}

}  // namespace support
