// The reference ephemeris for the comparison suites: its data folder, opened before a suite and
// closed after it.
#pragma once

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cstdlib>

#ifndef SYN_SWE_EPHE_DIR
#define SYN_SWE_EPHE_DIR "/usr/share/libswe/ephe"
#endif

// SYN_SWE_EPHE_DIR from the environment, as the benchmarks read it (SYN_SWE_EPHE too), else the
// folder the package installs.
inline const char* ReferenceEphemerisFolder() {
  for (const char* name : {"SYN_SWE_EPHE_DIR", "SYN_SWE_EPHE"})
    if (const char* env = std::getenv(name); env != nullptr && *env != '\0') return env;
  return SYN_SWE_EPHE_DIR;
}

class ReferenceEphemerisTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(const_cast<char*>(ReferenceEphemerisFolder())); }
  static void TearDownTestSuite() { swe_close(); }
};
