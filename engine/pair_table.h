// The body-pair table: "Metrics.dat" beside the host program, read whole when the service starts and
// kept, uninterpreted, for the life of the process. The file is a sequence of records of 960,008
// bytes without a header; each begins with two 32-bit little-endian integers naming a pair of bodies
// 0..9, followed by 960,000 bytes of the pair's data.
//
// A record naming a body outside 0..9, and bytes at the end that do not fill a record, are skipped
// and said so in Skipped; nothing is ever written outside PairIndex.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/chart_record.h"

inline constexpr std::size_t PairRecordSize = 960008;

class TPlanetary_T {
 public:
  // An absent file gives an empty table. A file that cannot be opened or read throws
  // std::runtime_error "I/O error N" (N the system's error number).
  explicit TPlanetary_T(const std::string& fileName);

  // Position in Records of the pair's record, -1 when the file holds none; symmetric. A later
  // record of the same pair takes the place of an earlier one here (both stay in Records).
  std::array<std::array<std::int32_t, BodyCount>, BodyCount> PairIndex;
  // The records in file order, each as read.
  std::vector<std::vector<unsigned char>> Records;
  // One line per part of the file passed over.
  std::vector<std::string> Skipped;
};
