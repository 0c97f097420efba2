#pragma once

// Whole-file access, and the folder under which bare font and sound names are found.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The file's bytes, or nothing when it is not a readable regular file.
std::optional<std::string> readFile(const std::string& path);

bool writeFile(const std::string& path, std::string_view bytes);

/// Whether `path` names a regular file that can be read right now.
bool isReadableFile(const std::string& path);

/// `name` in the folder that holds the file `path`.
std::string siblingPath(std::string_view path, std::string_view name);

/// `root` ends in "/".
void setResourceRoot(std::string root);

/// `name` under the resource root.
std::string resourcePath(std::string_view name);

}  // namespace engine
