// Whole reports on the shipped data from hostile and absurd visitor input: names and towns full of
// macro openers, markup and HTML, polar and identical charts, persons of one sex, absurd typed
// numbers. Every report finishes with its frame, shows visitor text as typed, prints no NaN and
// leaves no macro unexpanded where the chart has its houses.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>

#include "base/numbers.h"
#include "report/report.h"
#include "report/template.h"
#include "tests/report/test_util.h"

namespace {

constexpr auto Born = TypedBirthChart;

class HostileReport : public testing::Test {
 protected:
  HostileReport() {
    Settings.DataFolder = std::string(SYN_SOURCE_DIR) + "/data/";
    Settings.ReportFolder = Reports.prefix();
  }
  std::string Build() {
    return ReadWholeFile(Reports.path() / BuildReport(Page, ReportAllSections, Settings, EngineChartComputer()));
  }
  ScratchFolder Reports;
  TServiceConfig Settings;
  TestPage Page;
};

// What is wrong with a finished report file: no frame, a printed NaN or infinity, or (with
// houses) a macro or condition left in the text.
std::string Faults(const std::string& file, bool withHouses = true) {
  std::string faults;
  // The head, with a title that holds no tag of its own, however hostile the names.
  const std::string head = file.substr(0, file.find("\r\n"));
  const std::string start = "<HTML LANG=en><HEAD><META CHARSET=windows-1251><TITLE>", end = "</TITLE></HEAD><BODY>";
  if (!head.starts_with(start) || !head.ends_with(end) ||
      head.find_first_of("<>", start.size()) != head.size() - end.size())
    faults += "no head; ";
  if (file.size() < 14 || file.substr(file.size() - 14) != "</BODY></HTML>") faults += "no tail; ";
  static const std::regex number("[^A-Za-z](-?nan|-?inf)[^A-Za-z]", std::regex::icase);
  static const std::regex macro(
      R"(\[(INSERT|INTERP|SYNASTRY|CALCULATE|TEST|HIM|HIS|HE/|NAME2|OTHER|[A-Z]+_SCALE)|\{SYNASTRY|\{HIS|\(HE/|\{\$)");
  std::smatch m;
  auto near = [&] {
    const auto at = static_cast<std::size_t>(m.position(0));
    return " near \"" + file.substr(at > 60 ? at - 60 : 0, 140) + "\"; ";
  };
  if (std::regex_search(file, m, number)) faults += "number " + m.str(0) + near();
  if (withHouses && std::regex_search(file, m, macro)) faults += "macro " + m.str(0) + near();
  return faults;
}

TEST_F(HostileReport, VisitorTextShowsAsTypedAndNeverActs) {
  const std::string name1 =
      "[INSERT NAME 2]{SYNASTRY_ASPECTS_INTERP(1)}[FONT10]@[SUS.AR][TEST<script>alert('x')</script>";
  const std::string name2 =
      "{$ENDIF}{$1_SPACE}(HE/SHE){HIS/HER}[OTHER]&amp;[LEFT][CALCULATE_SYNASTRY_HARMONIC_SCALE]";
  const std::string town1 = "[INSERT PLACE OF BIRTH][CRD_SCALE]\"><b>";
  Page.Charts[0] = Born(name1, town1, 1975, 6, 12, 14.30, 1.0, 51.30, -0.0730);
  Page.Charts[1] = Born(name2, "{$IN_HOUSE}", 1978, 11, 3, 7.15, 1.0, 48.52, 2.20);
  const std::string file = Build();
  EXPECT_EQ(Faults(file), "");
  EXPECT_EQ(file.find("<script"), std::string::npos);
  EXPECT_EQ(file.find("<b>"), std::string::npos);
  EXPECT_NE(file.find(VisitorText(name1)), std::string::npos);
  EXPECT_NE(file.find(VisitorText(name2)), std::string::npos);
  EXPECT_NE(file.find(VisitorText(town1)), std::string::npos);
}

TEST_F(HostileReport, NamesCutBeforeTheyAreEscaped) {
  // The cut at 100 characters falls inside a macro opener and between two high code page bytes.
  const std::string name1 = std::string(99, 'a') + "[INSERT NAME 2]";
  const std::string name2 = std::string(99, 'b') + "\xFF\xFE";
  Page.Charts[0] = Born(name1, std::string(49, 't') + "[INSERT NAME]", 1975, 6, 12, 14.30, 1.0, 51.30, -0.0730);
  Page.Charts[1] = Born(name2, "Paris", 1978, 11, 3, 7.15, 1.0, 48.52, 2.20);
  const std::string file = Build();
  EXPECT_EQ(Faults(file), "");
  EXPECT_NE(file.find(std::string(99, 'a') + "&#91;"), std::string::npos);
  EXPECT_EQ(file.find(std::string(99, 'a') + "&#91;INSERT"), std::string::npos);
  EXPECT_NE(file.find(std::string(49, 't') + "&#91;"), std::string::npos);
  EXPECT_EQ(file.find(std::string(49, 't') + "&#91;I"), std::string::npos);
  EXPECT_NE(file.find(std::string(99, 'b') + "\xFF"), std::string::npos);
  EXPECT_EQ(file.find("\xFF\xFE"), std::string::npos);
}

TEST_F(HostileReport, PolarIdenticalAndSameSexCharts) {
  struct Case {
    double Lat1, Lon1, Lat2, Lon2;
    std::uint8_t Sex1, Sex2;
  };
  const Case cases[] = {
      {90, 0, -90, 0, SexFemale, SexMale},                     // both poles, the woman first
      {89.5959, 180, 89.5959, 180, SexMale, SexMale},          // two identical men near the pole
      {-66.0001, -180, -66.0001, -180, SexFemale, SexFemale},  // two identical women at the circle
      {66.0, 37.37, 0, 0, SexMale, SexFemale},
  };
  for (const Case& k : cases) {
    Page.Charts[0] = Born("Al", "North", 1975, 6, 12, 14.30, 1.0, k.Lat1, k.Lon1);
    Page.Charts[1] = Born("Bo", "South", 1975, 6, 12, 14.30, 1.0, k.Lat2, k.Lon2);
    Page.Sex[0] = k.Sex1;
    Page.Sex[1] = k.Sex2;
    EXPECT_EQ(Faults(Build()), "") << k.Lat1 << " " << k.Lat2;
    EXPECT_FALSE(Page.Link.empty());
  }
}

// Birth data no calendar or map has: the report still finishes, with numbers only. Beyond some
// 1e18 degrees of longitude the sidereal time has no digits left, the houses collapse into one
// point, and the house texts stay as their macros.
TEST_F(HostileReport, AbsurdBirthDataFinishTheReport) {
  struct Person {
    std::int32_t Year, Month, Day;
    double Time, Zone, Lat, Lon;
  };
  struct Case {
    Person P1, P2;
    bool Houses;
  };
  const Case cases[] = {
      {{INT32_MIN, 13, INT32_MAX, 99.99, 14, 55.45, 37.37}, {0, 0, 0, 0, -99, -90, 0}, true},
      {{99999999, 12, -5, 23.59, 0, 1e305, 37.37}, {1978, 11, 3, 7.15, 1.0, 4043, 7400}, true},
      {{1975, 6, 12, 14.30, 1.0, 55.45, 1e305}, {1978, 11, 3, 7.15, 1.0, -90, 1e305}, false},
      {{1975, 6, 12, 14.30, 1.0, -1.7e308, 1.7e308}, {INT32_MAX, 1, 1, 0, 0, 90, 180}, false},
  };
  for (const Case& k : cases) {
    const Person& a = k.P1;
    const Person& b = k.P2;
    Page.Charts[0] = Born("Al", "X", a.Year, a.Month, a.Day, a.Time, a.Zone, a.Lat, a.Lon);
    Page.Charts[1] = Born("Bo", "Y", b.Year, b.Month, b.Day, b.Time, b.Zone, b.Lat, b.Lon);
    const std::string what = std::to_string(a.Year) + " at " + std::to_string(a.Lat) + " " + std::to_string(a.Lon);
    std::string file;
    ASSERT_NO_THROW(file = Build()) << what;
    EXPECT_EQ(Faults(file, k.Houses), "") << what;
  }
}

// Random typed fields, read with the page's number readers, through the whole report: each run
// finishes with a sound file, or (only for a moment beyond any calendar) ends with an error.
TEST_F(HostileReport, RandomTypedFieldsSweep) {
  static const char* const Numbers[] = {"",           " ",           "0",         "1",     "9",      "12",
                                        "59",         "60",          "99",        "-",     ".",      ",",
                                        ":",          "e",           "e-",        "1e300", "1e308",  "-1e308",
                                        "2147483647", "-2147483648", "$7FFFFFFF", "nan",   "0.5959", "66",
                                        "90",         "-90",         "x",         "\xE0"};
  static const char* const Text[] = {"Ann",
                                     " ",
                                     "[INSERT NAME 2]",
                                     "{SYNASTRY_ASPECTS_INTERP(3)}",
                                     "[FONT1]",
                                     "@[SUS.AR]",
                                     "[TEST",
                                     "<script>",
                                     "{$ENDIF}",
                                     "&",
                                     "\xC0\xFF",
                                     "(HE/SHE)",
                                     "COM@",
                                     "]",
                                     "\r\n"};
  std::mt19937 rng(4711);
  auto pick = [&](const auto& pieces, int most) {
    std::string s;
    for (int n = static_cast<int>(rng() % (most + 1)); n > 0; --n) s += pieces[rng() % std::size(pieces)];
    return s;
  };
  auto number = [&](double def) {
    double v = def;
    ParseRealDef(pick(Numbers, 2), v, def);
    return v;
  };
  auto whole = [&](std::int32_t def) {
    std::int32_t v = 0;
    return ParseInt(pick(Numbers, 2), v) ? v : def;
  };
  for (int run = 0; run < 4; ++run) {
    for (int n = 0; n < 2; ++n) {
      TChartRec& c = Page.Charts[n];
      c = Born(pick(Text, 12), pick(Text, 6), whole(2006), 1 + static_cast<int>(rng() % 12), whole(1), number(12.0),
               number(0.0), number(0.0), number(0.0));
      Page.Sex[n] = static_cast<std::uint8_t>(rng() % 2);
    }
    const TBirthData b1 = Page.Charts[0].Birth, b2 = Page.Charts[1].Birth;
    auto farOff = [](const TBirthData& b) { return std::fabs(b.Time) > 1e20 || std::fabs(b.Zone) > 1e20; };
    auto housesCollapse = [](const TBirthData& b) { return std::fabs(b.Longitude) > 1e12; };
    std::string file;
    try {
      file = Build();
    } catch (const std::exception& e) {
      EXPECT_TRUE(farOff(b1) || farOff(b2)) << "run " << run << ": " << e.what();
      continue;
    }
    EXPECT_EQ(Faults(file, !housesCollapse(b1) && !housesCollapse(b2)), "") << "run " << run;
  }
}

// A knowledge text that brings its own macro back twice: the line grows by one macro a pass and
// stops after the twentieth, with the rest left as written.
TEST(HostileKnowledge, SelfReproducingTextEndsAfterTwentyPasses) {
  ScratchFolder dir;
  const std::string knowledge =
      dir.write("Full.txt", "@[CNJSU.NAP]\r\n<[INTERP_NATAL_CONJ_WITH_SUN][INTERP_NATAL_CONJ_WITH_SUN]>\r\n");
  TChartRec chart = EqualHouseChart("Al", 0.0, {{ocSun, 15.0}});
  TReportRun report;
  report.Charts = {nullptr, &chart, &chart};
  std::vector<std::string> out;
  ASSERT_EQ(ProcessTemplate(report, 1, 2, {"[INTERP_NATAL_CONJ_WITH_SUN]"}, out, 0, 0, knowledge), 0);
  ASSERT_EQ(out.size(), 1u);
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (auto at = out[0].find(what); at != std::string::npos; at = out[0].find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<"), 20u);
  EXPECT_EQ(count("[INTERP_NATAL_CONJ_WITH_SUN]"), 21u);
}

}  // namespace
