// The compiled coefficient tables are generated from tools/series/*.tsv; these tests read the files
// again and insist on the same numbers, row for row, so a stale or hand-edited table cannot pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/series_tables.h"

namespace {

// The environment variable takes precedence over the macro of the same name, so a moved source
// tree can be tested without a rebuild. A variable that is set but empty counts as unset.
std::filesystem::path SeriesDir() {
  const char* env = std::getenv("SYN_SOURCE_DIR");
  return std::filesystem::path(env && *env ? env : SYN_SOURCE_DIR) / "tools" / "series";
}

// Rows of numbers, the column line dropped.
std::vector<std::vector<double>> ReadTsv(const std::filesystem::path& path, std::string& columns) {
  // A file that cannot be opened raises no error here and simply yields no rows; the caller's row
  // count check then reports it.
  std::ifstream in(path);
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, columns);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<double> row;
    std::istringstream cells(line);
    // Cells are split at tabs, so an empty cell between two tabs still takes its column and reads
    // as 0, while a tab at the very end of a line adds no cell.
    std::string cell;
    while (std::getline(cells, cell, '\t')) row.push_back(std::strtod(cell.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

// Flattens a table to the shape ReadTsv returns. The comparison goes by position, so the order of
// fields in each case must be the column order of the file.
std::vector<std::vector<double>> Compiled(const TSeriesTableEntry& e) {
  std::vector<std::vector<double>> rows;
  switch (e.Kind) {
    case TSeriesRowKind::Pert:
      for (const auto& r : e.Pert)
        rows.push_back({double(r.I1), double(r.I), double(r.IT), r.DLC, r.DLS, r.DRC, r.DRS, r.DBC, r.DBS});
      break;
    case TSeriesRowKind::PlainPert:
      for (const auto& r : e.PlainPert)
        rows.push_back({double(r.I1), double(r.I), r.DLC, r.DLS, r.DRC, r.DRS, r.DBC, r.DBS});
      break;
    case TSeriesRowKind::MoonSolar:
      for (const auto& r : e.MoonSolar)
        rows.push_back(
            {r.COEFFL, r.COEFFS, r.COEFFG, r.COEFFP, double(r.P), double(r.Q), double(r.R), double(r.S)});
      break;
    case TSeriesRowKind::MoonN:
      for (const auto& r : e.MoonN) rows.push_back({r.COEFFN, double(r.P), double(r.Q), double(r.R), double(r.S)});
      break;
    case TSeriesRowKind::MoonPlanetary:
      for (const auto& r : e.MoonPlanetary) rows.push_back({r.C, r.A, r.N});
      break;
  }
  return rows;
}

TEST(SeriesTables, EveryFileHasATableAndEveryTableAFile) {
  // Sets are compared so that the order of the directory listing does not matter.
  std::set<std::string> files, tables;
  for (const auto& entry : std::filesystem::directory_iterator(SeriesDir()))
    if (entry.path().extension() == ".tsv") files.insert(entry.path().filename().string());
  for (const auto& e : SeriesTableIndex) tables.insert(e.File);
  EXPECT_FALSE(files.empty()) << SeriesDir();
  EXPECT_EQ(files, tables);
}

TEST(SeriesTables, CompiledRowsEqualTheFiles) {
  for (const auto& e : SeriesTableIndex) {
    std::string columns;
    const auto want = ReadTsv(SeriesDir() / e.File, columns);
    const auto got = Compiled(e);
    // The sizes are asserted before indexing, since a shorter table would otherwise be read past
    // its end. The values are then compared exactly, without a tolerance.
    ASSERT_EQ(got.size(), want.size()) << e.File;
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].size(), want[i].size()) << e.File << " row " << i + 1;
      for (size_t j = 0; j < want[i].size(); ++j)
        EXPECT_EQ(got[i][j], want[i][j]) << e.File << " row " << i + 1 << " column " << j + 1;
    }
  }
}

// The evaluator takes a row with IT = k > 0 as the row before it times T, so that row must be the
// same argument with IT = k - 1.
TEST(SeriesTables, PowerOfTRowsFollowTheirArgument) {
  for (const auto& e : SeriesTableIndex) {
    for (size_t i = 0; i < e.Pert.size(); ++i) {
      const TPertRow& r = e.Pert[i];
      if (r.IT == 0) continue;
      // Index i is unsigned, so i - 1 on the first row would wrap round. Checking one step back is
      // enough: IT 2 needs IT 1 before it, which in turn needs IT 0.
      ASSERT_GT(i, 0u) << e.File;
      const TPertRow& before = e.Pert[i - 1];
      EXPECT_EQ(before.I1, r.I1) << e.File << " row " << i + 1;
      EXPECT_EQ(before.I, r.I) << e.File << " row " << i + 1;
      EXPECT_EQ(before.IT, r.IT - 1) << e.File << " row " << i + 1;
    }
  }
}

}  // namespace
