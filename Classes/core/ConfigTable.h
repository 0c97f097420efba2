#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rpg {

/// One row of a configuration table. A row that does not exist, like a column that it lacks, reads as empty and as 0.
/// It keeps its file alive, so it stays valid when a later load replaces it.
class Row {
public:
    Row() = default;

    explicit operator bool() const { return file_ != nullptr; }

    std::string text(std::string_view column) const { return std::string(cell(column)); }
    double number(std::string_view column) const;
    /// The number truncated toward zero.
    int integer(std::string_view column) const;

private:
    friend class ConfigTable;
    struct File;

    std::string_view cell(std::string_view column) const;

    std::shared_ptr<const File> file_;
    std::size_t firstCell_ = 0;
    std::size_t cellCount_ = 0;
};

/// The rows of one or more table files, by their "id" column.
///
/// A file has one row a line and "^" between fields. Its first line names the columns, its first column is a comment,
/// and a run of separators counts as one, so an empty field moves the rest of its row to the left.
class ConfigTable {
public:
    /// Adds the rows of a file; each replaces an earlier row of the same id.
    void addRows(std::string content);

    Row find(std::string_view id) const;

    /// Every id, in the order in which the files first gave them.
    const std::vector<std::string_view>& ids() const { return ids_; }

private:
    std::vector<std::shared_ptr<const Row::File>> files_;
    std::unordered_map<std::string_view, Row> rows_;
    std::vector<std::string_view> ids_;
};

}  // namespace rpg
