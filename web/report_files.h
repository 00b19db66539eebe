// What the host program may serve of the report folder: files whose names have the shape of a
// report's name (month_day_brellin_synastry_N.htm, N digits), regular files only, no link followed.
// Nothing else of any folder is served: not the payments record, not the data files, not a report
// still being written (its unfinished name has another shape).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr const char* ReportContentType = "text/html; charset=windows-1251";

// Whether the name has a report name's shape.
bool IsReportFileName(std::string_view name);
// Opens folder + name for reading when it has a report name's shape and is a regular file (no link
// is followed); its size into `size`. -1 when it may not be served.
int OpenReportFile(const std::string& folder, const std::string& name, std::size_t& size);
