/*
 * Pins down who owns what in a sparse list of event records and in a grid of polymorphic cells,
 * and how both treat bad indexes. The list takes records by unique_ptr and is probed through its
 * entries and filled count. The grid takes raw pointers written into its table, so a logging cell
 * records the order of teardown.
 */
#include "engine/idle_holders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(SingleEventsList, EmptyUntilFilledAndOwnsItsRecords) {
  TSingleEventsList list;
  EXPECT_EQ(list.FilledCount(), 0u);
  for (std::int32_t i : {0, 1, 90000, TSingleEventsList::EntryCount - 1}) EXPECT_EQ(list.Entry(i), nullptr) << i;
  for (std::int32_t i : {-1, TSingleEventsList::EntryCount, 2147483647})
    EXPECT_THROW(list.Entry(i), std::out_of_range) << i;

  auto record = std::make_unique<TSingleEvent>();
  record->Data[185] = 7;
  TSingleEvent* kept = record.get();
  // The move empties `record`, so `kept` is taken beforehand; it dangles once this slot is
  // overwritten below.
  list.SetEntry(180001, std::move(record));
  EXPECT_EQ(list.Entry(180001), kept);
  EXPECT_EQ(list.Entry(180001)->Data[185], 7);
  EXPECT_EQ(list.FilledCount(), 1u);
  list.SetEntry(180001, std::make_unique<TSingleEvent>());  // the old record is freed
  EXPECT_EQ(list.FilledCount(), 1u);
  list.SetEntry(180001, nullptr);
  EXPECT_EQ(list.Entry(180001), nullptr);
  EXPECT_EQ(list.FilledCount(), 0u);
  list.SetEntry(5, std::make_unique<TSingleEvent>());  // freed with the list (the leak check sees it)
}

// A cell that notes what the grid does with it.
class TCountingCell : public TGridCell {
 public:
  // The log is held by reference and written from the destructor, so it must outlive the grid that
  // owns the cell.
  TCountingCell(std::vector<std::string>& log, std::string name) : FLog(log), FName(std::move(name)) {}
  ~TCountingCell() override { FLog.push_back("free " + FName); }
  void Release() override { FLog.push_back("release " + FName); }

 private:
  std::vector<std::string>& FLog;
  std::string FName;
};

TEST(ObjectGrid, ReleasesEveryCellRowByRowThenFreesThem) {
  std::vector<std::string> log;
  {
    TObjectGrid grid(2, 3);
    EXPECT_EQ(grid.Table.RowCount(), 2);
    EXPECT_EQ(grid.Table.ColCount(), 3);
    // Cells go in against row order, so the expected log can't come from insertion order.
    grid.Table.GetCell(1, 2) = new TCountingCell(log, "1,2");
    grid.Table.GetCell(0, 1) = new TCountingCell(log, "0,1");
    EXPECT_EQ(grid.Table.GetCell(0, 0), nullptr);
    EXPECT_THROW(grid.Table.GetCell(2, 0), std::out_of_range);
    EXPECT_THROW(grid.Table.GetCell(0, -1), std::out_of_range);
    int visited = 0;
    grid.ForEachCell([&](TGridCell&) { ++visited; });
    EXPECT_EQ(visited, 2);
  }
  // Releases form a complete pass before the first free: 0,1 is not freed until 1,2 has been
  // released.
  EXPECT_EQ(log, (std::vector<std::string>{"release 0,1", "release 1,2", "free 0,1", "free 1,2"}));
}

TEST(ObjectTable, ClearEmptiesTheRows) {
  TObjectTable table(4, 2);
  table.Clear();
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_THROW(table.GetCell(0, 0), std::out_of_range);
  const TObjectGrid empty(0, 0);  // a grid without cells frees nothing
  EXPECT_EQ(empty.Table.RowCount(), 0);
}

}  // namespace
