// Fixed report cases and their SHA-256 digests, for checking that a change to the report code
// leaves every report byte for byte as it was.
//
// The cases: the two golden pairs, the hostile-name and absurd-input pairs of the report tests,
// and 240 pairs drawn from a fixed seed over the years 1600-2100, every latitude from pole to pole
// (about a quarter of them beyond the polar circles, where the report's charts change house
// system) and every longitude, with the four sex orders (man and woman either way, two men, two
// women). A case is built on whatever data folder it is given; its digest is that of the whole
// report file. A report that ends with an error has the digest of "error: " and the message.
//
// The draws use the generator's raw numbers only, so the cases are the same with any standard
// library.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "report/report.h"

namespace report_cases {

struct TCase {
  std::string Name;
  TChartRec Charts[2];
  std::uint8_t Sex[2] = {SexMale, SexFemale};
  bool Computed = true;  // false: the charts are used as they stand
};

// SHA-256 of the bytes, in lower-case hex.
inline std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return LowerHex(digest, length);
}

// A person as "Calculate!" hands it to the report: birth data as typed and the selection it gives
// both charts.
inline TChartRec TypedBirthChart(const std::string& name, const std::string& town, int y, int m, int d, double time,
                                 double zone, double lat, double lon) {
  TChartRec c;
  c.PersonName = name;
  c.Birth = {y, m, d, time, zone, town, lat, lon};
  for (int obj = 0; obj < ObjectCount; ++obj)
    c.ObjectFlags[obj] = (obj <= ocPluto || (obj >= ocAsc && obj <= ocNorthNode)) ? FlagAllAspects : 0;
  return c;
}

// A chart with equal houses from the ascendant and the given planets; nothing else computed.
inline TChartRec EqualHouseChart(const char* name, double asc,
                                 std::initializer_list<std::pair<int, double>> planets) {
  TChartRec chart;
  chart.PersonName = name;
  chart.Lon.fill(NotComputed);
  chart.Decl.fill(NotComputed);
  for (int house = 1; house <= 12; ++house) {
    double cusp = asc + 30.0 * (house - 1);
    chart.Lon[CuspObject(house)] = cusp >= 360.0 ? cusp - 360.0 : cusp;
    chart.ObjectFlags[CuspObject(house)] = FlagAllAspects;
  }
  for (auto [obj, lon] : planets) {
    chart.Lon[obj] = lon;
    chart.ObjectFlags[obj] = FlagAllAspects;
  }
  return chart;
}

inline TCase Pair(std::string name, TChartRec a, TChartRec b, std::uint8_t sexA, std::uint8_t sexB,
                  bool computed = true) {
  TCase c;
  c.Name = std::move(name);
  c.Charts[0] = a;
  c.Charts[1] = b;
  c.Sex[0] = sexA;
  c.Sex[1] = sexB;
  c.Computed = computed;
  return c;
}

// Packed D.MM (or H.MM) of whole units and minutes, with a sign.
inline double Packed(int sign, int units, int minutes) { return sign * (units + minutes / 100.0); }

inline std::vector<TCase> DrawnPairs() {
  static const char* const Names[] = {"John Smith",
                                      "Mary Jones",
                                      "Anna",
                                      "Oliver O'Neill",
                                      "Li Wei",
                                      "Ivan",
                                      "Olga",
                                      "Jose Garcia",
                                      "Fatima",
                                      "Ken",
                                      "Marie-Claire Dubois",
                                      "Aleksandr Pushkin-Zadunaiskii"};
  static const char* const Towns[] = {"Leeds",     "Moscow",  "Tromso (Troms)", "Quito",    "Hobart",
                                      "Reykjavik", "Ushuaia", "Longyearbyen",   "Honolulu", "Tokyo"};
  std::mt19937 rng(17011600u);
  auto below = [&](std::uint32_t n) { return static_cast<int>(rng() % n); };
  auto sign = [&] { return below(2) ? 1 : -1; };
  auto person = [&] {
    const int year = 1600 + below(501), month = 1 + below(12), day = 1 + below(28);
    // Every draw in a statement of its own: the order of a call's arguments differs between
    // compilers, and the cases must not.
    const int minute = below(60);
    const double time = Packed(1, below(24), minute);
    const int halfHours = below(49) - 24;  // zones -12..+12 in half hours
    const double zone = Packed(halfHours < 0 ? -1 : 1, std::abs(halfHours) / 2, std::abs(halfHours) % 2 ? 30 : 0);
    const int latDeg = below(91), lonDeg = below(181);
    const int latMinutes = latDeg == 90 ? 0 : below(60);
    const double lat = Packed(sign(), latDeg, latMinutes);
    const int lonMinutes = lonDeg == 180 ? 0 : below(60);
    const double lon = Packed(sign(), lonDeg, lonMinutes);
    const char* name = Names[below(std::size(Names))];
    const char* town = Towns[below(std::size(Towns))];
    return TypedBirthChart(name, town, year, month, day, time, zone, lat, lon);
  };
  static constexpr std::uint8_t Sexes[4][2] = {
      {SexMale, SexFemale}, {SexFemale, SexMale}, {SexMale, SexMale}, {SexFemale, SexFemale}};
  std::vector<TCase> cases;
  for (int i = 0; i < 240; ++i) {
    TChartRec a = person(), b = person();
    char name[16];
    std::snprintf(name, sizeof name, "pair-%03d", i);
    cases.push_back(Pair(name, a, b, Sexes[i % 4][0], Sexes[i % 4][1]));
  }
  return cases;
}

// The pairs of the golden and the hostile report tests.
inline std::vector<TCase> FixedPairs() {
  std::vector<TCase> cases;
  TChartRec maria = EqualHouseChart("Maria <i>& Co</i>", 200.0, {{ocSun, 10.5}, {ocMoon, 300.0}, {ocVenus, 40.0}});
  maria.Birth.TownName = "Tromso (Troms)";
  TChartRec john = EqualHouseChart("John [OTHER] Smith", 100.0,
                                   {{ocSun, 250.0}, {ocMoon, 257.0}, {ocMars, 110.0}, {ocSaturn, 30.0}});
  john.Birth.TownName = "Leeds";
  cases.push_back(Pair("golden-fixed-charts", maria, john, SexFemale, SexMale, false));
  cases.push_back(Pair("golden-shipped",
                       TypedBirthChart("Anna", "Moscow", 1984, 3, 21, 8.40, 3.00, 55.4500, 37.3700),
                       TypedBirthChart("Oliver O'Neill", "London", 1981, 9, 2, 23.15, 1.00, 51.3000, -0.0730),
                       SexFemale, SexMale));
  cases.push_back(Pair(
      "hostile-visitor-text",
      TypedBirthChart(
          "[INSERT NAME 2]{SYNASTRY_ASPECTS_INTERP(1)}[FONT10]@[SUS.AR][TEST<script>alert('x')</script>",
          "[INSERT PLACE OF BIRTH][CRD_SCALE]\"><b>", 1975, 6, 12, 14.30, 1.0, 51.30, -0.0730),
      TypedBirthChart("{$ENDIF}{$1_SPACE}(HE/SHE){HIS/HER}[OTHER]&amp;[LEFT][CALCULATE_SYNASTRY_HARMONIC_SCALE]",
                      "{$IN_HOUSE}", 1978, 11, 3, 7.15, 1.0, 48.52, 2.20),
      SexMale, SexFemale));
  cases.push_back(
      Pair("hostile-cut-names",
           TypedBirthChart(std::string(99, 'a') + "[INSERT NAME 2]", std::string(49, 't') + "[INSERT NAME]", 1975,
                           6, 12, 14.30, 1.0, 51.30, -0.0730),
           TypedBirthChart(std::string(99, 'b') + "\xFF\xFE", "Paris", 1978, 11, 3, 7.15, 1.0, 48.52, 2.20),
           SexMale, SexFemale));
  cases.push_back(Pair("hostile-references",
                       TypedBirthChart("&#1488;&#x41;&#12345678;&#;&", "&#960;", 1990, 1, 1, 0, 0, 0, 0),
                       TypedBirthChart("\xC0\xFF\r\nCOM@]", " ", 1990, 1, 1, 12, 0, 0, 0), SexFemale, SexFemale));
  struct Polar {
    double Lat1, Lon1, Lat2, Lon2;
    std::uint8_t Sex1, Sex2;
  };
  const Polar polar[] = {
      {90, 0, -90, 0, SexFemale, SexMale},
      {89.5959, 180, 89.5959, 180, SexMale, SexMale},
      {-66.0001, -180, -66.0001, -180, SexFemale, SexFemale},
      {66.0, 37.37, 0, 0, SexMale, SexFemale},
  };
  int n = 0;
  for (const Polar& k : polar)
    cases.push_back(Pair("hostile-polar-" + std::to_string(++n),
                         TypedBirthChart("Al", "North", 1975, 6, 12, 14.30, 1.0, k.Lat1, k.Lon1),
                         TypedBirthChart("Bo", "South", 1975, 6, 12, 14.30, 1.0, k.Lat2, k.Lon2), k.Sex1, k.Sex2));
  struct Person {
    std::int32_t Year, Month, Day;
    double Time, Zone, Lat, Lon;
  };
  const Person absurd[][2] = {
      {{INT32_MIN, 13, INT32_MAX, 99.99, 14, 55.45, 37.37}, {0, 0, 0, 0, -99, -90, 0}},
      {{99999999, 12, -5, 23.59, 0, 1e305, 37.37}, {1978, 11, 3, 7.15, 1.0, 4043, 7400}},
      {{1975, 6, 12, 14.30, 1.0, 55.45, 1e305}, {1978, 11, 3, 7.15, 1.0, -90, 1e305}},
      {{1975, 6, 12, 14.30, 1.0, -1.7e308, 1.7e308}, {INT32_MAX, 1, 1, 0, 0, 90, 180}},
  };
  n = 0;
  for (const auto& k : absurd) {
    auto typed = [](const char* name, const Person& p) {
      return TypedBirthChart(name, "X", p.Year, p.Month, p.Day, p.Time, p.Zone, p.Lat, p.Lon);
    };
    cases.push_back(
        Pair("hostile-absurd-" + std::to_string(++n), typed("Al", k[0]), typed("Bo", k[1]), SexMale, SexFemale));
  }
  return cases;
}

inline std::vector<TCase> AllCases() {
  std::vector<TCase> cases = FixedPairs();
  for (TCase& c : DrawnPairs()) cases.push_back(std::move(c));
  return cases;
}

class TCasePage : public TReportPage {
 public:
  explicit TCasePage(const TCase& c) : FCase(c) {}
  TChartRec& ReportChart(int n) override { return FCase.Charts[n == 2]; }
  std::uint8_t& ReportPersonSex(int n) override { return FCase.Sex[n == 2]; }
  void ShowReportLink(const std::string&) override {}
  void ShowReportMessage(const std::vector<std::string>&) override {}

 private:
  TCase FCase;
};

// The bytes of the case's report file on the data folder, or "error: " and the message of a report
// that ends with an error; the report is written into reportFolder (ending in "/") and removed
// again.
inline std::string ReportFile(const TCase& c, const std::string& dataFolder, const std::string& reportFolder) {
  TServiceConfig settings;
  settings.DataFolder = dataFolder;
  settings.ReportFolder = reportFolder;
  settings.ReportBaseUrl = "/exe/Brellin/";
  TCasePage page(c);
  const TChartComputer asTheyStand = [](TChartRec&) {};
  std::string name;
  try {
    name = BuildReport(page, ReportAllSections, settings, c.Computed ? EngineChartComputer() : asTheyStand);
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  const std::filesystem::path file = std::filesystem::path(reportFolder) / name;
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(file);
  return bytes;
}

inline std::string ReportDigest(const TCase& c, const std::string& dataFolder, const std::string& reportFolder) {
  return Sha256Hex(ReportFile(c, dataFolder, reportFolder));
}

// "digest name" lines as the tool writes them; '#' lines are comments.
inline std::map<std::string, std::string> ReadDigests(std::istream& in) {
  std::map<std::string, std::string> digests;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string digest, name;
    if (fields >> digest >> name) digests[name] = digest;
  }
  return digests;
}

}  // namespace report_cases
