/*
 * Captures and restores the cell values of a TGridTable, recursing into the sub-tables held by
 * table columns. Each column is given a kind by its dynamic type, and its values go into the
 * matching vector of TColumnValues, one entry per row; columns of any other type keep nothing.
 * SameValues compares two snapshots cell by cell. RestoreTable checks that a snapshot's columns
 * match the table's kinds before writing the units, the row count and the values back.
 */
#include "components/table_snapshot.h"

#include "components/column_types.h"

#include <cmath>

namespace dravik {

namespace {

using Kind = TColumnValues::Kind;

Kind kindOf(const TColumn& column)
{
    // Enumeration columns count as integers, so their item numbers are kept.
    if (dynamic_cast<const TEnumColumn*>(&column) || dynamic_cast<const TIntColumn*>(&column))
        return Kind::Integer;
    if (dynamic_cast<const TFloatColumn*>(&column))
        return Kind::Float;
    if (dynamic_cast<const TStringColumn*>(&column))
        return Kind::Text;
    if (dynamic_cast<const TTableColumn*>(&column))
        return Kind::Tables;
    // Columns of kind Other are neither captured nor restored.
    return Kind::Other;
}

TColumnValues captureColumn(const TColumn& column, std::int32_t rows)
{
    TColumnValues values;
    values.ValueKind = kindOf(column);
    for (std::int32_t r = 0; r < rows; ++r) {
        switch (values.ValueKind) {
        case Kind::Integer: values.Integers.push_back(column.GetAsInteger(r)); break;
        case Kind::Float: values.Floats.push_back(column.GetAsFloat(r)); break;
        case Kind::Text: values.Texts.push_back(column.GetAsString(r)); break;
        case Kind::Tables: {
            // A row object that is not a table (an application's own) is not kept.
            const auto* sub = dynamic_cast<const TGridTable*>(column.GetAsObject(r));
            // A row whose object is not a TGridTable keeps a default snapshot with Present false.
            // This keeps Tables aligned with the row numbers, and restoring skips that row.
            values.Tables.push_back(sub ? CaptureTable(*sub) : TTableSnapshot{});
            break;
        }
        case Kind::Other: break;
        }
    }
    return values;
}

bool sameColumn(const TColumnValues& a, const TColumnValues& b)
{
    // Integers and texts are compared exactly; floats go through SameReal and sub-tables are
    // compared recursively.
    if (a.ValueKind != b.ValueKind || a.Integers != b.Integers || a.Texts != b.Texts
        || a.Floats.size() != b.Floats.size() || a.Tables.size() != b.Tables.size())
        return false;
    for (std::size_t i = 0; i < a.Floats.size(); ++i)
        if (!SameReal(a.Floats[i], b.Floats[i]))
            return false;
    for (std::size_t i = 0; i < a.Tables.size(); ++i)
        if (!SameValues(a.Tables[i], b.Tables[i]))
            return false;
    return true;
}

void restoreColumn(TColumn& column, const TColumnValues& values, std::int32_t rows)
{
    for (std::int32_t r = 0; r < rows; ++r) {
        const auto at = static_cast<std::size_t>(r);
        switch (values.ValueKind) {
        case Kind::Integer:
            // Only cells whose value differs are written. at() throws std::out_of_range when the
            // snapshot holds fewer values than rows.
            if (column.GetAsInteger(r) != values.Integers.at(at))
                column.SetAsInteger(r, values.Integers[at]);
            break;
        case Kind::Float:
            if (!SameReal(column.GetAsFloat(r), values.Floats.at(at)))
                column.SetAsFloat(r, values.Floats[at]);
            break;
        case Kind::Text:
            if (column.GetAsString(r) != values.Texts.at(at))
                column.SetAsString(r, values.Texts[at]);
            break;
        case Kind::Tables: {
            const TTableSnapshot& kept = values.Tables.at(at);
            // A sub-table is restored only when the row holds a table now and a table was captured
            // for it.
            if (auto* sub = dynamic_cast<TGridTable*>(column.GetAsObject(r)); sub && kept.Present)
                RestoreTable(*sub, kept);
            break;
        }
        case Kind::Other: break;
        }
    }
}

}  // namespace

// NaN matches NaN here. Plain == also counts +0 and -0 as the same value.
bool SameReal(long double a, long double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameValues(const TTableSnapshot& a, const TTableSnapshot& b)
{
    if (a.Present != b.Present || a.Units != b.Units || a.RowCount != b.RowCount
        || a.Columns.size() != b.Columns.size())
        return false;
    for (std::size_t c = 0; c < a.Columns.size(); ++c)
        if (!sameColumn(a.Columns[c], b.Columns[c]))
            return false;
    return true;
}

TTableSnapshot CaptureTable(const TGridTable& table)
{
    TTableSnapshot snapshot;
    snapshot.Present = true;
    snapshot.Units = table.Units();
    snapshot.RowCount = table.RowCount();
    for (std::int32_t c = 0; c < table.ColumnCount(); ++c)
        snapshot.Columns.push_back(captureColumn(table.GetColumn(c), table.RowCount()));
    return snapshot;
}

void RestoreTable(TGridTable& table, const TTableSnapshot& snapshot)
{
    // The column count and every column's kind are checked before anything changes, so a snapshot
    // that does not fit throws and leaves the table as it was.
    const bool fits = static_cast<std::int32_t>(snapshot.Columns.size()) == table.ColumnCount();
    for (std::int32_t c = 0; fits && c < table.ColumnCount(); ++c)
        if (kindOf(table.GetColumn(c)) != snapshot.Columns[static_cast<std::size_t>(c)].ValueKind)
            throw EGridTableError("The kept values do not fit the columns of " + table.Caption());
    if (!fits)
        throw EGridTableError("The kept values do not fit the columns of " + table.Caption());

    table.SetUnits(snapshot.Units);
    // The row count is set before any value, so every row the passes write exists.
    table.SetRowCount(snapshot.RowCount);
    // Items first (they choose the sub-tables), then plain values, then the
    // values inside the sub-tables.
    for (const Kind pass : {Kind::Integer, Kind::Float, Kind::Text, Kind::Tables})
        for (std::int32_t c = 0; c < table.ColumnCount(); ++c)
            if (const TColumnValues& values = snapshot.Columns[static_cast<std::size_t>(c)]; values.ValueKind == pass)
                restoreColumn(table.GetColumn(c), values, snapshot.RowCount);
    // Listeners are notified once, after all the passes.
    table.NotifyDataChanged();
}

}  // namespace dravik
