// The values of a table at one moment, sub-tables included, and their
// restoration: what the project's undo history keeps of the soil layers.
//
// A snapshot holds values only (row count, unit system, every cell); the
// columns themselves, captions and limits belong to the table's definition and
// never change while a program runs. Restoring a snapshot into a table of the
// same definition gives every cell the exact value it had (80-bit reals
// compared and copied as they are, never through text), so an undone edit
// leaves the table as it was before the edit.
//
//   TTableSnapshot before = CaptureTable(layers);
//   ... the user edits ...
//   RestoreTable(layers, before);   // every value, the row count and the units back
#pragma once

#include "components/grid_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dravik {

struct TTableSnapshot;

// The values of one column, by the kind of value its cells hold.
struct TColumnValues {
    enum class Kind { Integer, Float, Text, Tables, Other };
    Kind ValueKind = Kind::Other;
    std::vector<std::int32_t> Integers;  // enumeration (item number) and integer columns
    std::vector<long double> Floats;
    std::vector<std::string> Texts;
    std::vector<TTableSnapshot> Tables;  // flex columns: one per row
};

struct TTableSnapshot {
    bool Present = false;  // a flex row without a sub-table captures as not present
    std::int32_t Units = 1;
    std::int32_t RowCount = 0;
    std::vector<TColumnValues> Columns;
};

// Equal values in every cell; two NaNs count as equal (a value is the same
// value, whatever it holds).
bool SameValues(const TTableSnapshot& a, const TTableSnapshot& b);
bool SameReal(long double a, long double b);

TTableSnapshot CaptureTable(const TGridTable& table);

// Gives `table` the snapshot's unit system, row count and values. Rows of an
// enumeration column in front of a flex column take their items first, so a
// row whose soil type changes back gets a fresh sub-table of that type, which
// then takes the snapshot's values. An open editor is refreshed. Raises
// EGridTableError when the snapshot was taken of a table with other columns.
void RestoreTable(TGridTable& table, const TTableSnapshot& snapshot);

}  // namespace dravik
