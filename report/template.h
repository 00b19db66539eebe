// Template macro processor: runs one report template for one chart against the knowledge file.
//
// A template line is either a condition line ("{$...}", evaluated against the run's state), the
// "{$ENDIF}" that closes a skipped block, or a text line whose macros are expanded in passes: each
// pass runs every macro family once, in the fixed order of ProcessTemplate; a line stops being
// expanded when it holds no "[", after a pass in which no family found its macro (every family
// acts only where its macro occurs, so the passes after it would change nothing), or after 20
// passes, and what is left of a macro stays as written. The line is scanned for macros once
// (macros.h), and a pass calls only the families whose macros it may hold.
//
// Two levels of state: TReportRun belongs to one report (charts, sexes, orbs, the names and
// pronouns the macros insert, the values the synastry bars leave for later conditions) and lives
// across its five template runs; TTemplateRun belongs to one ProcessTemplate call (current line,
// knowledge reader, told-sets and pair flags) and is dropped when it ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart_record.h"
#include "engine/orb_table.h"
#include "engine/settings.h"
#include "report/knowledge.h"
#include "report/macros.h"

// Person sexes as the page keeps them.
inline constexpr std::uint8_t SexFemale = 0;
inline constexpr std::uint8_t SexMale = 1;

// Pronoun values that the pronoun macros insert: the section person's, and the other person's.
struct TPronouns {
  std::string Him, Himself, His, He;                      // [HIM/HER] [HIMSELF/HERSELF] [HIS/HER] [HE/SHE]
  std::string HimCapital, HisCapital, HeCapital;          // ..._CAPITAL
  std::string HimCaps, HisCaps, HeCaps;                   // ..._CAPITAL_CAPITAL
  std::string HimOther, HimselfOther, HisOther, HeOther;  // ..._OTHER
};

// The person's pronouns by sex.
void SetPersonPronouns(TPronouns& p, std::uint8_t sex);
// The other person's pronouns: always those of the sex opposite to the section's person.
void SetOtherPronouns(TPronouns& p, std::uint8_t personSex);

// State of one report run, shared by its template runs.
struct TReportRun {
  std::array<TChartRec*, 3> Charts{};       // [1] person 1, [2] person 2; [0] unused
  std::array<std::uint8_t, 3> PersonSex{};  // [1], [2]: 0 female, 1 male
  TOrbTable OrbTable = BuildOrbTable();

  std::int32_t CurrentHousePlanet = 0;  // planet of the last house test, -1 for none
  std::int32_t HarmonicScore = 0;       // left by the harmonic bar
  double DensityTotal = 0;              // left by the density bar
  std::int32_t DensityClass = 0;        // 1..5, left by the density bar

  // Visitor text as typed (names cut to 100 characters, a town's name to 50); inserted only through
  // VisitorText.
  std::string ReportName1, ReportName2, ReportNameOther, ReportOther, ReportBirthPlace;
  TPronouns ReportPronouns;

  TReportRun();
  // Chart n (1 or 2).
  const TChartRec& Chart(int n) const { return *Charts[n == 2 ? 2 : 1]; }
};

inline constexpr std::size_t ReportNameLength = 100;
inline constexpr std::size_t ReportPlaceLength = 50;

// A person's name as the report inserts it: the chart's name cut to 100 characters, a posted
// character reference counting as one.
std::string ReportPersonName(const TChartRec& chart);

// Visitor-typed text made safe to insert into a template line: it shows as typed and can never act
// as HTML, as a report markup tag or as a macro in a later pass. HTML specials and the characters
// that open tags, macros and conditions become numeric character references; a decimal reference
// posted by a browser for a character outside code page 1251 stays as it is.
std::string VisitorText(std::string_view text);

// The houses of a chart's objects (HouseOfPoint of their longitudes), each worked out on first
// use: a template run asks for the same few again and again. The chart must not change meanwhile.
class TChartHouses {
 public:
  explicit TChartHouses(const TChartRec& chart) : FChart(&chart) { FHouses.fill(Unknown); }
  const TChartRec& Chart() const { return *FChart; }
  int Of(int object) const;

 private:
  static constexpr std::int16_t Unknown = -1;
  const TChartRec* FChart;
  mutable std::array<std::int16_t, ObjectCount> FHouses;
};

// State of one template run (one ProcessTemplate call).
struct TTemplateRun {
  TReportRun& Report;
  std::uint8_t ChartIndex;  // the person the section is about
  std::uint8_t OtherIndex;  // the second person
  std::string Line;         // the line being expanded; changed only through the operations below
  TTxtMemo Knowledge;
  TObjectSet PlanetInSignInterpreted;
  TObjectSet PlanetInHouseInterpreted;
  TObjectSet NatMatPlanetInHouseInterpreted;
  std::array<std::array<std::uint8_t, ObjectCount>, ObjectCount> ConjunctionPairsTold{};
  std::array<std::array<std::uint8_t, ObjectCount>, ObjectCount> SynastryPairsTold{};

  // While ProcessTemplate expands a line, Present holds every macro the line holds (and maybe some
  // it held before), kept so by the operations below: a family looks in the line only for a macro
  // that may be there. Without tracking (a line set from outside) every look searches the line.
  bool Tracking = false;
  TMacroSet Present;
  bool Matched = false;  // a family found its macro since this was last cleared

  TTemplateRun(TReportRun& report, std::uint8_t chart, std::uint8_t other)
      : Report(report), ChartIndex(chart), OtherIndex(other) {}

  const TChartRec& Chart() const { return Report.Chart(ChartIndex); }
  const TChartRec& Other() const { return Report.Chart(OtherIndex); }
  // The houses of the two charts' objects, for the length of the run.
  const TChartHouses& ChartHouses() const;
  const TChartHouses& OtherHouses() const;

  // Scans the current line and tracks its macros from now on.
  void TrackLine();
  // Whether the current line holds the macro (numbered as in macros.h).
  bool LineHas(int macroId) { return (!Tracking || Present.Has(macroId)) && LineHolds(macroId); }
  // Replaces the first occurrence of the macro in the current line.
  void ReplaceMacroText(int macroId, std::string_view text);
  void ClearLine();
  void AppendToLine(std::string_view text);
  // The lines of a knowledge section joined with CR LF (none after the last); empty when the key
  // is missing or the section has no lines. found tells which.
  std::string_view SectionText(std::string_view key, bool* found = nullptr) const;
  // VisitorText of a value, made once for each of the few values a run inserts again and again.
  std::string_view EscapedVisitorText(const std::string& raw);

 private:
  bool LineHolds(int macroId);
  mutable std::optional<TChartHouses> FChartHouses, FOtherHouses;
  struct TEscaped {
    std::string Raw, Text;
  };
  std::array<TEscaped, 5> FEscaped;
  std::size_t FNextEscaped = 0;
};

// Replaces the first occurrence of macro in line by text; nothing when macro does not occur.
void ReplaceFirstIn(std::string& line, std::string_view macro, std::string_view text);

// "[" + every member 0..100 in ascending order, each followed by "," + "]": {0, 3} gives "[0,3,]".
std::string ObjectSetToText(const TObjectSet& set);

// Evaluates one condition line against the run's state.
bool EvalTemplateCondition(TTemplateRun& run, const std::string& line);

// Runs template lines first..last for chart (with other as the second person) and appends the
// finished lines to output. 0 when done; 1 when the knowledge file cannot be loaded (nothing is
// appended then). Errors raised by a family pass to the caller.
int ProcessTemplate(TReportRun& report, std::uint8_t chart, std::uint8_t other,
                    const std::vector<std::string>& templ, std::vector<std::string>& output, int first, int last,
                    const std::string& knowledgeFile);
// The same against a knowledge text already loaded (null: none, result 1).
int ProcessTemplate(TReportRun& report, std::uint8_t chart, std::uint8_t other,
                    const std::vector<std::string>& templ, std::vector<std::string>& output, int first, int last,
                    std::shared_ptr<const TKnowledgeText> knowledge);

// The lines of a template file as it is now, read once per process and again when the file
// changes; null when it cannot be read.
std::shared_ptr<const std::vector<std::string>> SharedTemplateLines(const std::string& fileName);

inline constexpr int MaxExpansionPasses = 20;

// One pass over the current line: every macro family once, in order.
void ExpandLineOnce(TTemplateRun& run);

// [TEST] and the name, pronoun and birthplace macros (the last two families of a pass).
void ExpandTestMacro(TTemplateRun& run);
void ExpandNameMacros(TTemplateRun& run);
// The macro of a row of the name, pronoun and birthplace table, in the order they run.
std::string_view NameMacroText(int row);
