/*
 * Keeps event records sparsely in a map keyed by entry number, and grid cells as raw pointers in a
 * vector of rows. Indices go through one check that throws before the storage is touched. The
 * table only refers to its cells; the grid around it owns them and takes them down in its
 * destructor.
 */
#include "engine/idle_holders.h"

#include <stdexcept>
#include <string>

namespace {

void CheckIndex(std::int32_t i, std::int32_t count, const char* what) {
  if (i < 0 || i >= count)
    throw std::out_of_range(std::string(what) + " index out of bounds (" + std::to_string(i) + ")");
}

}  // namespace

TSingleEvent* TSingleEventsList::Entry(std::int32_t i) const {
  CheckIndex(i, EntryCount, "Event list");
  // A lookup by find adds no node, so reading an empty entry leaves FilledCount unchanged.
  const auto it = FFilled.find(i);
  return it == FFilled.end() ? nullptr : it->second.get();
}

void TSingleEventsList::SetEntry(std::int32_t i, std::unique_ptr<TSingleEvent> record) {
  CheckIndex(i, EntryCount, "Event list");
  if (record)
    FFilled[i] = std::move(record);
  else
    FFilled.erase(i);
}

// Negative counts become 0. FColCount is declared before FRows and so already holds its value when
// the rows are sized by it.
TObjectTable::TObjectTable(std::int32_t rowCount, std::int32_t colCount)
    : FColCount(colCount < 0 ? 0 : colCount),
      FRows(static_cast<std::size_t>(rowCount < 0 ? 0 : rowCount),
            std::vector<TGridCell*>(static_cast<std::size_t>(FColCount), nullptr)) {}

TGridCell*& TObjectTable::GetCell(std::int32_t row, std::int32_t col) {
  CheckIndex(row, RowCount(), "Grid row");
  CheckIndex(col, ColCount(), "Grid column");
  return FRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TObjectTable::Clear() {
  for (auto& row : FRows) row.clear();
  FRows.clear();
}

void TObjectGrid::ForEachCell(const std::function<void(TGridCell&)>& op) {
  for (std::int32_t r = 0; r < Table.RowCount(); ++r)
    for (std::int32_t c = 0; c < Table.ColCount(); ++c)
      if (TGridCell* cell = Table.GetCell(r, c)) op(*cell);
}

TObjectGrid::~TObjectGrid() {
  // A separate pass before the first delete: a cell's Release can still reach its neighbours.
  ForEachCell([](TGridCell& cell) { cell.Release(); });
  for (std::int32_t r = 0; r < Table.RowCount(); ++r)
    for (std::int32_t c = 0; c < Table.ColCount(); ++c) {
      delete Table.GetCell(r, c);
      Table.GetCell(r, c) = nullptr;
    }
  Table.Clear();
}
