#pragma once

// Where a test finds what was built with it.

#include <string>

namespace support {

/// The build folder, found from the running program's own path.
std::string buildFolder();

/// The generated sample pack.
std::string resourceFolder();

/// The full path of one of the project's programs, such as "rpg-drive".
std::string programPath(const std::string& name);

}  // namespace support
