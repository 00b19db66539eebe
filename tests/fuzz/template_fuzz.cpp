// The template macro processor on hostile templates, knowledge texts and visitor text.
//
// Input, cut at NUL bytes: the template, the knowledge file, person 1's name, person 2's name,
// person 1's birthplace and a byte that picks one of a few pairs of charts, computed once from fixed
// birth data, for the persons (a man and a woman). One template run for person 1 gets the values a
// report section gets, and every output line goes through the markup conversion, as the report file
// is written. A second run of a line of names and birthplace checks that the visitor's text stays
// text.
#include <algorithm>
#include <string>
#include <vector>

#include "report/markup.h"
#include "report/report.h"
#include "report/template.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/calculate.h"

namespace {

struct TBirth {
  std::int32_t Year, Month, Day;
  double Time, Zone, Latitude, Longitude;
};

struct TPersonPair {
  TChartRec Person1, Person2;
};

TChartRec Computed(const TBirth& b, bool first) {
  TChartRec chart;
  chart.Birth = {b.Year, b.Month, b.Day, b.Time, b.Zone, "Moscow", b.Latitude, b.Longitude};
  SetCalculateObjectFlags(chart);
  if (first) SetReportObjectFlags(chart);
  EngineChartComputer()(chart);
  return chart;
}

// Pairs of persons as the report computes them: an ordinary pair, one born beyond the polar circle
// with the other at the pole, the same birth twice, and birth data no calendar or map has.
const std::vector<TPersonPair>& ChartPairs() {
  static const std::vector<TPersonPair> pairs = [] {
    const TBirth pairs[][2] = {
        {{1975, 6, 14, 7.30, 3.00, 55.4500, 37.3500}, {1979, 11, 2, 22.15, -5.00, 40.4300, -74.0000}},
        {{1975, 6, 12, 14.30, 1.0, 78.1300, 15.3300}, {1975, 6, 12, 14.30, 1.0, -90, 0}},
        {{1980, 1, 1, 0, 0, 0, 0}, {1980, 1, 1, 0, 0, 0, 0}},
        {{99999999, 12, -5, 23.59, 0, 1e305, 37.37}, {1978, 11, 3, 7.15, 1.0, 4043, 7400}},
    };
    std::vector<TPersonPair> charts;
    for (const auto& pair : pairs) charts.push_back({Computed(pair[0], true), Computed(pair[1], false)});
    return charts;
  }();
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ChartPairs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = SplitInput(data, size, 6);
  const std::string knowledge = WriteScratchFile("Full.txt", parts[1]);

  const auto& pairs = ChartPairs();
  const std::size_t pick = parts[5].empty() ? 0 : static_cast<unsigned char>(parts[5][0]) % pairs.size();
  const TPersonPair& pair = pairs[pick];
  TChartRec chart1 = pair.Person1, chart2 = pair.Person2;
  chart1.PersonName = parts[2];
  chart2.PersonName = parts[3];
  chart1.Birth.TownName = parts[4];

  TReportRun run;
  run.Charts = {nullptr, &chart1, &chart2};
  run.PersonSex = {0, SexMale, SexFemale};
  run.ReportName1 = ReportPersonName(chart1);
  run.ReportName2 = run.ReportNameOther = run.ReportOther = ReportPersonName(chart2);
  run.ReportBirthPlace = std::string(chart1.Birth.TownName.view().substr(0, ReportPlaceLength));
  SetPersonPronouns(run.ReportPronouns, SexMale);
  SetOtherPronouns(run.ReportPronouns, SexMale);

  const std::vector<std::string> templ = SplitTextLines(std::string(parts[0]));
  std::vector<std::string> output;
  const int last = static_cast<int>(templ.size()) - 1;
  FUZZ_CHECK(ProcessTemplate(run, 1, 2, templ, output, 0, last, knowledge) == 0);
  // At most one line per template line (an empty template still gives one).
  FUZZ_CHECK(output.size() <= std::max<std::size_t>(templ.size(), 1));
  for (const std::string& line : output) MarkupToHtml(line);

  // Visitor text shows as typed: it opens no HTML, markup tag, macro or condition of its own.
  static const std::vector<std::string> visitorLine{"[INSERT NAME 1] [INSERT NAME 2] [INSERT PLACE OF BIRTH]"};
  output.clear();
  FUZZ_CHECK(ProcessTemplate(run, 1, 2, visitorLine, output, 0, 0, knowledge) == 0 && output.size() == 1);
  const std::string html = MarkupToHtml(output[0]);
  FUZZ_CHECK(html.starts_with("<BR>") && html.find_first_of("<>\"'[{(", 4) == std::string::npos);
  return 0;
}
