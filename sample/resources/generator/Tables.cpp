/*
 * Builds the pack's config folder from text sources. joinTables goes through the source entries in
 * sorted order: a folder goes to joinOne, which checks its parts, joins them into one text and
 * fills that table's TableRows, while a plain text file is only copied and gets no entry in
 * `tables`. Each file is added to the manifest once it has been written. The first failure ends
 * the run with a message in `error`, and files written before it stay.
 */
#include "Tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace pack {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '^')) out.push_back(field);
    // getline yields nothing after a final separator, so "a^b^" would give two fields; the third,
    // empty one is added here for the empty cell check in joinOne to see.
    if (!line.empty() && line.back() == '^') out.emplace_back();
    return out;
}

// Keeps each line with its number in the file, counting the skipped lines too, so that messages
// point at the right place.
bool readLines(const fs::path& path, std::vector<std::pair<int, std::string>>& lines) {
    std::ifstream in(path);
    if (!in) return false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Done before the blank test, or an empty line with a Windows ending would count as a row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.starts_with('#')) continue;
        lines.emplace_back(number, line);
    }
    return true;
}

bool joinOne(const fs::path& folder, const std::string& out, TableRows& table, Manifest& manifest, std::string& error) {
    const std::string name = folder.filename().string();
    std::vector<std::pair<int, std::string>> header;
    if (!readLines(folder / "columns.txt", header) || header.size() != 1) {
        error = "tables/" + name + "/columns.txt: expected one header line";
        return false;
    }
    const auto columns = fields(header[0].second);
    const auto idColumn = std::find(columns.begin(), columns.end(), "id");
    // The row maps filled below leave out column 0, so an id standing there would be missing from
    // them.
    if (idColumn == columns.end() || idColumn == columns.begin()) {
        error = "tables/" + name + "/columns.txt: the header needs an id column after the first";
        return false;
    }
    std::vector<fs::path> parts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt" && entry.path().filename() != "columns.txt")
            parts.push_back(entry.path());
    }
    // Folder iteration has no defined order, and this one decides the order of the joined rows:
    // arena.txt, core.txt, zoo.txt become core, arena, zoo.
    std::sort(parts.begin(), parts.end(), [](const fs::path& a, const fs::path& b) {
        const bool coreA = a.filename() == "core.txt";
        const bool coreB = b.filename() == "core.txt";
        return coreA != coreB ? coreA : a.filename() < b.filename();
    });
    std::string text = header[0].second + "\n";
    for (const auto& part : parts) {
        std::vector<std::pair<int, std::string>> lines;
        if (!readLines(part, lines)) {
            error = "cannot read " + part.string();
            return false;
        }
        for (const auto& [number, line] : lines) {
            const std::string where = "tables/" + name + "/" + part.filename().string() + ":" + std::to_string(number);
            const auto cells = fields(line);
            // Checked before the count, so that a row with a stray "^" at its end is reported as
            // having an empty cell and not as one cell too many.
            if (std::any_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); })) {
                error = where + ": an empty cell (write 0)";
                return false;
            }
            if (cells.size() != columns.size()) {
                error = where + ": " + std::to_string(cells.size()) + " cells for " + std::to_string(columns.size()) +
                        " columns";
                return false;
            }
            // Safe to index only because the cell count was just matched with the header.
            const std::string& id = cells[idColumn - columns.begin()];
            // `table.rows` spans all parts of the folder, so a clash between two files is found as
            // well. The test must come before the operator[] below, which would create the row.
            if (table.rows.contains(id)) {
                error = where + ": the id " + id + " is there twice";
                return false;
            }
            auto& row = table.rows[id];
            for (std::size_t i = 1; i < columns.size(); ++i) row[columns[i]] = cells[i];
            // The map sorts by id; this list keeps the order of the source rows.
            table.ids.push_back(id);
            text += line + "\n";
        }
    }
    const std::string path = "config/" + name + ".txt";
    // Opened only after every part has passed, so a faulty row leaves the table's output file
    // untouched.
    std::ofstream file(out + "/" + path);
    file << text;
    // The flush brings out write errors still hidden by the buffer, and a failed open shows up
    // here too.
    if (!file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    manifest.file(path);
    return true;
}

}  // namespace

bool joinTables(const std::string& sources, const std::string& out, std::map<std::string, TableRows>& tables,
                Manifest& manifest, std::string& error) {
    std::error_code failure;
    fs::create_directories(out + "/config", failure);
    if (failure) {
        error = "cannot create " + out + "/config";
        return false;
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(sources + "/tables", failure)) entries.push_back(entry.path());
    // A folder that cannot be opened gives an empty loop, so the error code is what tells it from
    // an empty folder.
    if (failure) {
        error = "cannot read " + sources + "/tables";
        return false;
    }
    // Fixes the order of the manifest entries and which of several faults is reported first.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        if (fs::is_directory(entry)) {
            if (!joinOne(entry, out, tables[entry.filename().string()], manifest, error)) return false;
        } else if (entry.extension() == ".txt") {
            const std::string path = "config/" + entry.filename().string();
            // Overwriting lets the generator run again into a folder that already holds a pack.
            fs::copy_file(entry, out + "/" + path, fs::copy_options::overwrite_existing, failure);
            if (failure) {
                error = "cannot copy " + entry.string();
                return false;
            }
            manifest.file(path);
        }
    }
    return true;
}

}  // namespace pack
