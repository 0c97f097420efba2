/*
 * Reads the file entries of a stored manifest and writes the sorted entries out, where a manifest
 * that cannot be opened reads as an empty list.
 */
#include "Manifest.h"

#include <fstream>

namespace pack {

std::set<std::string> Manifest::filesIn(const std::string& path) {
    std::set<std::string> files;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("file\t")) files.insert(line.substr(5));
    }
    return files;
}

bool Manifest::write(const std::string& path) const {
    std::ofstream out(path);
    for (const auto& line : lines_) out << line << '\n';
    // Flushing first lets the result include errors that buffering would delay.
    return static_cast<bool>(out.flush());
}

}  // namespace pack
