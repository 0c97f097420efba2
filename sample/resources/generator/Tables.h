#pragma once

// The configuration tables, joined from their committed sources.
//
// tables/<table>/columns.txt holds the header line; every other "*.txt" of the folder holds rows, one a line, for
// one area of the game ("core.txt" first, then by name), so that each area adds its rows in a file of its own.
// Lines starting with "#" and blank lines are skipped. Plain files directly under tables/ are copied as they are.
//
// Every row must give every column, with "0" for an empty cell (an empty field would move the later ones), and
// no two rows of a table may share an id.

#include <map>
#include <string>
#include <vector>

#include "Manifest.h"

namespace pack {

/// A joined table as the generator itself needs it: rows by id, cells by column name.
struct TableRows {
    std::vector<std::string> ids;
    std::map<std::string, std::map<std::string, std::string>> rows;
};

/// Writes `out`/config/<table>.txt for each table folder and fills `tables` by table name.
bool joinTables(const std::string& sources, const std::string& out, std::map<std::string, TableRows>& tables,
                Manifest& manifest, std::string& error);

}  // namespace pack
