/*
 * Reads and writes whole files and builds paths by plain text joining. The resource root is one
 * unguarded string shared by its setter and the path lookup, so it should be set before other
 * threads look up names.
 */
#include "engine/base/Files.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/base/Immortal.h"
#include "engine/base/Strings.h"

namespace engine {

namespace {

std::string& resourceRoot() {
    static Immortal<std::string> root;
    return *root;
}

}  // namespace

bool isReadableFile(const std::string& path) {
    std::error_code error;
    // The system call would stop at an embedded NUL and test a different, shorter path.
    return path.find('\0') == std::string::npos && std::filesystem::is_regular_file(path, error) &&
           access(path.c_str(), R_OK) == 0;
}

std::optional<std::string> readFile(const std::string& path) {
    if (!isReadableFile(path)) return std::nullopt;
    // Opening at the end makes the position equal the size; a failed open gives -1.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!file.seekg(0).read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

bool writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    // Flushing first lets a failed disk write show in the result.
    return file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush().good();
}

std::string siblingPath(std::string_view path, std::string_view name) {
    // Without a slash, npos + 1 wraps to 0 and the folder part is empty. "ui/a.fnt" with "b.png"
    // gives "ui/b.png".
    return concat(path.substr(0, path.rfind('/') + 1), name);
}

void setResourceRoot(std::string root) {
    resourceRoot() = std::move(root);
}

std::string resourcePath(std::string_view name) {
    return concat(resourceRoot(), name);
}

}  // namespace engine
