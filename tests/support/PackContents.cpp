/*
 * Loads a tab-separated manifest into sets and maps, which the lookups then search without reading
 * the disk again. The first field of a line picks the container, and generated() parses the
 * build's own manifest once per process.
 */
#include "support/PackContents.h"

#include <fstream>
#include <vector>

#include "support/BuildTree.h"

namespace support {

const PackContents& PackContents::generated() {
    static const PackContents pack(resourceFolder());
    return pack;
}

PackContents::PackContents(const std::string& root) : root_(root) {
    std::ifstream in(root + "/manifest.txt");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        // What follows the last tab is a field too, so even a blank line yields one and fields[0]
        // exists.
        fields.push_back(line.substr(start));
        if (fields[0] == "file" && fields.size() == 2) files_.insert(fields[1]);
        // A frame listed on two sheets keeps both entries, whereas a repeated animation keeps its
        // first description.
        if (fields[0] == "frame" && fields.size() == 3) frames_.emplace(fields[1], fields[2]);
        if (fields[0] == "animation" && fields.size() == 3) animations_.emplace(fields[1], fields[2]);
        if (fields[0] == "text" && fields.size() == 2) texts_.insert(fields[1]);
    }
}

std::string PackContents::sheetOf(const std::string& frame) const {
    const auto found = frames_.find(frame);
    return found == frames_.end() ? "" : found->second;
}

std::string PackContents::descriptionOf(const std::string& animation) const {
    const auto found = animations_.find(animation);
    return found == animations_.end() ? "" : found->second;
}

}  // namespace support
