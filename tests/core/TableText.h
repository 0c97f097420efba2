#pragma once

// Tables for the model tests, written the way the files are: "^" between fields, the first column a comment.

#include <initializer_list>
#include <string>
#include <utility>

#include "core/Tables.h"

namespace rpg::testing {

inline Tables tablesOf(std::initializer_list<std::pair<Table, std::string>> files) {
    Tables tables;
    for (const auto& [number, content] : files) tables.loadText(number, content);
    return tables;
}

}  // namespace rpg::testing
