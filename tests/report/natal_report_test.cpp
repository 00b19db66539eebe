// The individual and natal sections of reports computed on the shipped data.
#include <gtest/gtest.h>

#include <regex>

#include "report/report.h"
#include "tests/report/test_util.h"

namespace {

struct Birth {
  const char* Name;
  TBirthData Data;
};

TChartRec Person(const Birth& b) {
  const TBirthData& d = b.Data;
  return TypedBirthChart(b.Name, d.TownName.str(), d.Year, d.Month, d.Day, d.Time, d.Zone, d.Latitude, d.Longitude);
}

// Everything a person's sections ask of the natal macros and the name and pronoun pass is filled;
// what is left in brackets there belongs to the scales, which these sections may still show raw.
TEST(NatalReport, PersonSectionsLeaveNoNatalMacroOnShippedData) {
  const Birth pairs[][2] = {
      {{"John", {1975, 6, 12, 14.30, 1.0, "London", 51.3000, -0.0730}},
       {"Mary", {1978, 11, 3, 7.15, 1.0, "Paris", 48.5200, 2.2000}}},
      {{"Anna", {1990, 2, 28, 23.45, -5.0, "New York", 40.4251, -74.0023}},
       {"Boris", {1988, 8, 8, 5.05, 3.0, "Moscow", 55.4500, 37.3700}}},
  };
  const std::regex leftover(R"(\[(INTERP_|INSERT|HE/|HIS/|HIM|NAME|OTHER))");
  for (const auto& pair : pairs) {
    ReportOnData run(ShippedDataFolder());
    run.Page.Charts[0] = Person(pair[0]);
    run.Page.Charts[1] = Person(pair[1]);
    const std::string file = run.Report(EngineChartComputer());
    const std::string persons = file.substr(0, file.find("Part Three"));
    ASSERT_LT(persons.size(), file.size()) << pair[0].Name;
    std::smatch m;
    EXPECT_FALSE(std::regex_search(persons, m, leftover))
        << pair[0].Name << ": " << persons.substr(static_cast<std::size_t>(m.position(0)), 80);
    // Both persons get the Sun's sign in the portrait and in love, with their own names.
    auto count = [&](const std::string& text) {
      int n = 0;
      for (auto pos = persons.find(text); pos != std::string::npos; pos = persons.find(text, pos + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(" is at heart "), 2);
    EXPECT_EQ(count("In love and partnership, the Sun in "), 2);
    // The rising-sign text belongs to the ascendant alone, not to the other cusps a section shows.
    EXPECT_EQ(count(" rising, "), 2);
    for (const char* name : {pair[0].Name, pair[1].Name}) EXPECT_GT(count(std::string(name) + "'s "), 5) << name;
  }
}

}  // namespace
