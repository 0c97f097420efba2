#include "core/ConfigTable.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace rpg {

/// A file's text, and its names and cells as views into it. The comment column is left out of both.
struct Row::File {
    std::string content;
    std::vector<std::string_view> columns;
    std::vector<std::string_view> cells;
};

std::string_view Row::cell(std::string_view column) const {
    // Searched from the right: of two columns with one name, the later holds.
    for (std::size_t i = cellCount_; i-- > 0;) {
        if (file_->columns[i] == column) return file_->cells[firstCell_ + i];
    }
    return {};
}

double Row::number(std::string_view column) const {
    return engine::toDouble(cell(column));
}

int Row::integer(std::string_view column) const {
    return engine::clampToInt(number(column));
}

void ConfigTable::addRows(std::string content) {
    const auto file = std::make_shared<Row::File>();
    file->content = std::move(content);
    const auto lines = engine::split(file->content, '\n');
    if (lines.empty()) return;
    const auto header = engine::split(lines.front(), '^');
    if (header.empty()) return;
    file->columns.assign(header.begin() + 1, header.end());
    files_.push_back(file);

    for (std::size_t line = 1; line < lines.size(); ++line) {
        const auto fields = engine::split(lines[line], '^');
        if (fields.empty()) continue;
        Row row;
        row.file_ = file;
        row.firstCell_ = file->cells.size();
        row.cellCount_ = std::min(fields.size() - 1, file->columns.size());
        std::copy_n(fields.begin() + 1, row.cellCount_, std::back_inserter(file->cells));

        const std::string_view id = row.cell("id");
        if (!id.empty() && rows_.insert_or_assign(id, std::move(row)).second) ids_.push_back(id);
    }
}

Row ConfigTable::find(std::string_view id) const {
    const auto found = rows_.find(id);
    return found == rows_.end() ? Row() : found->second;
}

}  // namespace rpg
