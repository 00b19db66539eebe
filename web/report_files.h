// What the host program may serve of the report folder: plain file names inside it, regular files
// only, never the payments record, each with its content type in code page 1251.
#pragma once

#include <string>

// Whether a requested name may be served at all (before looking at the folder).
bool IsServableReportName(const std::string& name);
// Content type for a served file, by its name's ending.
const char* ReportContentType(const std::string& name);
// Reads folder + name when it is servable and a regular file (no link is followed); false otherwise.
bool ReadReportFile(const std::string& folder, const std::string& name, std::string& content);
