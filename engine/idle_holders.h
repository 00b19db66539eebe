// Holders that every main page keeps and nothing fills: the list of single events and the object
// grids. They keep the interface the rest of the system was built around; the event list costs a
// page nothing until an entry holds a record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// One event record of the list.
struct TSingleEvent {
  std::array<unsigned char, 186> Data{};
};

// 180,002 entries, each empty or holding one record that the list owns.
class TSingleEventsList {
 public:
  static constexpr std::int32_t EntryCount = 180002;

  // The record of entry i, nullptr when empty. i outside 0..EntryCount - 1 throws std::out_of_range.
  TSingleEvent* Entry(std::int32_t i) const;
  // Puts the record into entry i (nullptr empties it), freeing what the entry held.
  void SetEntry(std::int32_t i, std::unique_ptr<TSingleEvent> record);
  // Entries that hold a record.
  std::size_t FilledCount() const { return FFilled.size(); }

 private:
  // Only the filled entries take memory.
  std::map<std::int32_t, std::unique_ptr<TSingleEvent>> FFilled;
};

// A cell object of a grid.
class TGridCell {
 public:
  virtual ~TGridCell() = default;
  // Called once for every cell before its grid frees it.
  virtual void Release() {}
};

// Rows of ColCount cell references; the table does not own the cells.
class TObjectTable {
 public:
  TObjectTable(std::int32_t rowCount, std::int32_t colCount);
  std::int32_t RowCount() const { return static_cast<std::int32_t>(FRows.size()); }
  std::int32_t ColCount() const { return FColCount; }
  // The cell at row and column (from 0); outside the table throws std::out_of_range.
  TGridCell*& GetCell(std::int32_t row, std::int32_t col);
  // Empties every row, then the list of rows.
  void Clear();

 private:
  std::int32_t FColCount;
  std::vector<std::vector<TGridCell*>> FRows;
};

// A table that owns its cells: destroying the grid releases every cell, row by row, then frees them.
class TObjectGrid {
 public:
  TObjectGrid(std::int32_t rowCount, std::int32_t colCount) : Table(rowCount, colCount) {}
  ~TObjectGrid();
  TObjectGrid(const TObjectGrid&) = delete;
  TObjectGrid& operator=(const TObjectGrid&) = delete;

  // Calls op on every cell that holds an object, row by row and column by column.
  void ForEachCell(const std::function<void(TGridCell&)>& op);

  TObjectTable Table;
};
