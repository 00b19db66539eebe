#include "report/report.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "report/markup.h"
#include "tests/report/test_util.h"

namespace {

// Each template says which file it is and what the section's text values are.
const char* kProbe =
    "[INSERT NAME 1]|[INSERT NAME 2]|[INSERT NAME OTHER]|[OTHER]|[INSERT PLACE OF BIRTH]|"
    "[HE/SHE]|[HIM/HER_CAPITAL]|[HIM/HER_CAPITAL_CAPITAL]|[HE/SHE_OTHER]|[HIMSELF/HERSELF_OTHER]";

// The fixture's birthplaces as the probe shows them: the town, then its coordinates.
const std::string OsloPlace =
    "Oslo, 59\xB0"
    "55&#39; N, 10\xB0"
    "45&#39; E";
const std::string RomePlace =
    "Rome, 41\xB0"
    "54&#39; N, 12\xB0"
    "29&#39; E";
const std::string AdamAndEve =
    "<HTML LANG=en><HEAD><META CHARSET=windows-1251><TITLE>Synastry report: Adam and Eve"
    "</TITLE></HEAD><BODY>\r\n";

class ReportTest : public testing::Test, protected ReportOnData {
 protected:
  ReportTest() : ReportOnData({}) {
    Settings.DataFolder = Data.prefix();
    Settings.ReportBaseUrl = "http://example.org/exe/Brellin/";
    Data.write("Full.txt", "@[A]\r\nalpha\r\n");
    for (const char* name : {"Indiv1.txt", "NatMat1.txt", "Indiv2.txt", "NatMat2.txt", "Synastry.txt"})
      Data.write(name, std::string(name) + "\r\n" + kProbe + "\r\n");
    Page.Charts[0] = EqualHouseChart("Adam", 0.0, {{ocSun, 10.0}});
    Page.Charts[0].Birth = {0, 0, 0, 0, 0, "Oslo", 59.55, 10.45};
    Page.Charts[1] = EqualHouseChart("Eve", 90.0, {{ocSun, 200.0}});
    Page.Charts[1].Birth = {0, 0, 0, 0, 0, "Rome", 41.54, 12.29};
  }

  // Computes nothing: the fixture charts stand as they are; counts the calls.
  TChartComputer Fixed() {
    return [this](TChartRec& c) { Computed.push_back(c.PersonName.str()); };
  }

  std::string Build(unsigned sections = ReportAllSections) { return Report(Fixed(), sections); }

  // The section lines of a report file, as the templates wrote them (each begins with "<BR>").
  static std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    auto body = file.substr(file.find("\r\n") + 2);
    std::size_t pos = 0;
    while ((pos = body.find("<BR>", pos)) != std::string::npos) {
      auto next = body.find("<BR>", pos + 4);
      auto end = next == std::string::npos ? body.find("</BODY>") : next;
      lines.push_back(body.substr(pos + 4, end - pos - 4));
      pos = end;
    }
    return lines;
  }

  ScratchFolder Data;
  std::vector<std::string> Computed;
};

TEST_F(ReportTest, FileHasTwoLinesAndNoFinalLineEnd) {
  std::string file = Build();
  const std::size_t head = AdamAndEve.size();
  EXPECT_EQ(file.substr(0, head), AdamAndEve);
  EXPECT_EQ(file.find('\n', head), std::string::npos);
  EXPECT_EQ(file.find('\r', head), std::string::npos);
  ASSERT_GE(file.size(), head + 14);
  EXPECT_EQ(file.substr(file.size() - 14), "</BODY></HTML>");
  EXPECT_EQ(file.substr(head, 4), "<BR>");
}

// The title names both persons in the masthead's order (the man first), escaped as the names are.
TEST_F(ReportTest, TitleNamesBothPersonsInTheMastheadsOrder) {
  const struct {
    std::string Name1, Name2;  // persons 1 and 2 on the page
    std::uint8_t Sex1, Sex2;
    std::string First, Second;  // as the title and the masthead show them
  } cases[] = {
      {"Eve", "Adam", SexFemale, SexMale, "Adam", "Eve"},
      {"Eve", "Ann", SexFemale, SexFemale, "Eve", "Ann"},
      {"<i>Zo&#235;</i>", "[OTHER] & \"Bo\"", SexFemale, SexMale, "&#91;OTHER] &#38; &#34;Bo&#34;",
       "&#60;i&#62;Zo&#235;&#60;/i&#62;"},
      {std::string(120, 'w'), "Al", SexMale, SexMale, std::string(100, 'w'), "Al"},
  };
  for (const auto& c : cases) {
    Page.Charts[0].PersonName = c.Name1;
    Page.Charts[1].PersonName = c.Name2;
    Page.Sex[0] = c.Sex1;
    Page.Sex[1] = c.Sex2;
    const std::string file = Build();
    EXPECT_EQ(file.substr(0, file.find("\r\n")),
              "<HTML LANG=en><HEAD><META CHARSET=windows-1251><TITLE>Synastry report: " + c.First + " and " +
                  c.Second + "</TITLE></HEAD><BODY>");
    // Person 1's section opens with the masthead: [INSERT NAME 1], [INSERT NAME 2].
    EXPECT_TRUE(Lines(file)[1].starts_with(c.First + "|" + c.Second + "|")) << Lines(file)[1];
  }
}

TEST_F(ReportTest, ManAndWomanSectionsInOrder) {
  auto lines = Lines(Build());
  std::vector<std::string> expected = {
      "Indiv1.txt",   "Adam|Eve|Eve|Eve|" + OsloPlace + "|he|Him|HIM|he|himself",
      "NatMat1.txt",  "Adam|Eve|Eve|Eve|" + OsloPlace + "|he|Him|HIM|she|herself",
      "Indiv2.txt",   "Eve|Adam|Adam|Adam|" + RomePlace + "|she|Her|HER|she|herself",
      "NatMat2.txt",  "Eve|Adam|Adam|Adam|" + RomePlace + "|she|Her|HER|he|himself",
      "Synastry.txt", "Eve|Adam|Adam|Adam|" + RomePlace + "|she|Her|HER|he|himself"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Computed, (std::vector<std::string>{"Adam", "Eve"}));
}

TEST_F(ReportTest, WomanFirstIsExchangedSoTheManComesFirst) {
  std::swap(Page.Charts[0], Page.Charts[1]);
  Page.Sex[0] = SexFemale;
  Page.Sex[1] = SexMale;
  auto lines = Lines(Build());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Adam|Eve|Eve|Eve|" + OsloPlace + "|he|Him|HIM|he|himself");
  EXPECT_EQ(lines[5], "Eve|Adam|Adam|Adam|" + RomePlace + "|she|Her|HER|she|herself");
  // The page keeps the exchanged records and sexes; the charts were computed before the exchange.
  EXPECT_EQ(Page.Charts[0].PersonName, "Adam");
  EXPECT_EQ(Page.Charts[0].Birth.TownName, "Oslo");
  EXPECT_EQ(Page.Sex[0], SexMale);
  EXPECT_EQ(Page.Sex[1], SexFemale);
  EXPECT_EQ(Computed, (std::vector<std::string>{"Eve", "Adam"}));
  // A second report on the same page starts from the exchanged records and keeps them.
  Computed.clear();
  lines = Lines(Build());
  EXPECT_EQ(lines[1], "Adam|Eve|Eve|Eve|" + OsloPlace + "|he|Him|HIM|he|himself");
  EXPECT_EQ(Computed, (std::vector<std::string>{"Adam", "Eve"}));
}

TEST_F(ReportTest, SameSexKeepsTheOrder) {
  Page.Sex[0] = Page.Sex[1] = SexFemale;
  auto lines = Lines(Build());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Indiv1.txt");
  EXPECT_EQ(lines[1], "Adam|Eve|Eve|Eve|" + OsloPlace + "|she|Her|HER|he|himself");
  // The other person's pronouns are those of the opposite sex, whatever the other's sex.
  EXPECT_EQ(lines[3], "Adam|Eve|Eve|Eve|" + OsloPlace + "|she|Her|HER|he|himself");
  EXPECT_EQ(lines[5], "Eve|Adam|Adam|Adam|" + RomePlace + "|she|Her|HER|he|himself");
  EXPECT_EQ(Page.Charts[0].PersonName, "Adam");

  Page.Sex[0] = Page.Sex[1] = SexMale;
  lines = Lines(Build());
  EXPECT_EQ(lines[1], "Adam|Eve|Eve|Eve|" + OsloPlace + "|he|Him|HIM|he|himself");  // start of run: "he"
  EXPECT_EQ(lines[3], "Adam|Eve|Eve|Eve|" + OsloPlace + "|he|Him|HIM|she|herself");
  EXPECT_EQ(lines[5], "Eve|Adam|Adam|Adam|" + RomePlace + "|he|Him|HIM|she|herself");
}

TEST_F(ReportTest, SectionSetChoosesWhatIsWritten) {
  struct Case {
    unsigned Sections;
    std::vector<std::string> Titles;
  };
  for (const auto& c :
       {Case{ReportPerson1, {"Indiv1.txt", "NatMat1.txt"}}, Case{ReportPerson2, {"Indiv2.txt", "NatMat2.txt"}},
        Case{ReportSynastry, {"Synastry.txt"}}, Case{0, {}}}) {
    auto lines = Lines(Build(c.Sections));
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < lines.size(); i += 2) titles.push_back(lines[i]);
    EXPECT_EQ(titles, c.Titles) << c.Sections;
  }
}

TEST_F(ReportTest, NamesCutAtHundredAndTownsAtFifty) {
  std::string longName(120, 'n'), longTown(60, 't');
  Page.Charts[0].PersonName = longName;
  Page.Charts[0].Birth.TownName = longTown;
  auto lines = Lines(Build(ReportPerson1));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, lines[1].find('|')), std::string(100, 'n'));
  // The town's name is cut, never its coordinates.
  EXPECT_NE(lines[1].find("|" + std::string(50, 't') + OsloPlace.substr(4) + "|"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].find(std::string(51, 't')), std::string::npos);
}

// A letter outside the code page arrives as a character reference: one character of the name,
// never split by the cut at 100.
TEST_F(ReportTest, NamesCutAtHundredWholeCharacters) {
  auto repeat = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const std::string li = "&#26446;";
  struct {
    std::string Name, Inserted;
    const char* Why;
  } cases[] = {
      {repeat(li, 30), repeat(li, 30), "a 30-letter Chinese name shows whole"},
      {repeat(li, 120), repeat(li, 100), "100 of its letters, whatever their bytes"},
      {std::string(99, 'n') + li + "x", std::string(99, 'n') + li, "a reference as the 100th character"},
      {std::string(100, 'n') + li, std::string(100, 'n'), "a reference as the 101st character"},
  };
  for (const auto& c : cases) {
    Page.Charts[0].PersonName = c.Name;
    auto lines = Lines(Build(ReportPerson1));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].substr(0, lines[1].find('|')), c.Inserted) << c.Why;
  }
}

// A place typed as coordinates has no town: the report names the coordinates instead.
TEST(ReportBirthPlace, TownOrTheTypedCoordinates) {
  struct Case {
    const char* Town;
    double Lat, Lon;
    const char* Text;
  };
  const Case cases[] = {
      {"London", 51.3030, -0.0731,
       "London, 51\xB0"
       "30'30\" N, 0\xB0"
       "07'31\" W"},
      {"", 48.52, 2.20,
       "48\xB0"
       "52' N, 2\xB0"
       "20' E"},
      {"   ", -33.5230, -70.40,
       "33\xB0"
       "52'30\" S, 70\xB0"
       "40' W"},
      {"", 0.0, -0.0,
       "0\xB0"
       "00' N, 0\xB0"
       "00' E"},
      {"", 48.75, 179.5959,
       "49\xB0"
       "15' N, 179\xB0"
       "59'59\" E"},                                          // 75 minutes typed: 1 degree 15
      {"", 1e305, -1.7e308, "1e+305\xB0 N, 1.7e+308\xB0 W"},  // no place on a map, still no "inf"
  };
  for (const Case& c : cases) {
    TBirthData birth{};
    birth.TownName = c.Town;
    birth.Latitude = c.Lat;
    birth.Longitude = c.Lon;
    EXPECT_EQ(ReportBirthPlaceText(birth), c.Text) << c.Town << " " << c.Lat << " " << c.Lon;
  }
}

TEST_F(ReportTest, TypedCoordinatesAreTheBirthplace) {
  Page.Charts[0].Birth.TownName = "";
  Page.Charts[0].Birth.Latitude = 48.52;
  Page.Charts[0].Birth.Longitude = 2.20;
  auto lines = Lines(Build(ReportPerson1));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("|48\xB0"
                          "52&#39; N, 2\xB0"
                          "20&#39; E|"),
            std::string::npos)
      << lines[1];
}

TEST_F(ReportTest, VisitorTextShowsAsTypedInTheFile) {
  Page.Charts[0].PersonName = "<b>Bo</b> [OTHER] & Co";
  auto lines = Lines(Build(ReportPerson1));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, lines[1].find('|')), "&#60;b&#62;Bo&#60;/b&#62; &#91;OTHER] &#38; Co");
}

TEST_F(ReportTest, ReportChartGetsItsSelectionAndChartTwoKeepsItsOwn) {
  Page.Charts[0].ObjectFlags.fill(1);
  Page.Charts[1].ObjectFlags.fill(0);
  Page.Charts[1].ObjectFlags[ocMC] = 1;
  Build();
  const auto& f = Page.Charts[0].ObjectFlags;
  for (int obj = 0; obj < ObjectCount; ++obj) {
    int expected = (obj <= ocPluto || obj == ocAsc || obj == ocMC) ? 1 : (obj >= ocAsc && obj <= ocCusp12) ? 9 : 0;
    EXPECT_EQ(f[obj], expected) << obj;
  }
  for (int obj = 0; obj < ObjectCount; ++obj) EXPECT_EQ(Page.Charts[1].ObjectFlags[obj], obj == ocMC) << obj;
}

TEST_F(ReportTest, PageGetsLinkAndThreeLines) {
  std::string name = BuildReport(Page, ReportAllSections, Settings, Fixed());
  EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]{1,2}_[0-9]{1,2}_brellin_synastry_[1-9][0-9]{28,38}\\.htm")));
  EXPECT_EQ(Page.Link, "http://example.org/exe/Brellin/" + name);
  EXPECT_EQ(Page.Memo, (std::vector<std::string>{
                           "Your report is ready. You can get it by clicking the link above.",
                           "Also you can get it by using this link http://example.org/exe/Brellin/" + name,
                           "It will be available on our website for one month."}));
}

TEST_F(ReportTest, MissingKnowledgeLeavesTheFrameAlone) {
  std::filesystem::remove(Data.path() / "Full.txt");
  EXPECT_EQ(Build(), AdamAndEve + "</BODY></HTML>");
}

// The error names the missing file and nothing of the server's folders; the full path goes to the
// host's log.
TEST_F(ReportTest, MissingTemplateEndsTheReportWithItsName) {
  std::filesystem::remove(Data.path() / "Indiv2.txt");
  testing::internal::CaptureStderr();
  EXPECT_THROW(
      {
        try {
          BuildReport(Page, ReportAllSections, Settings, Fixed());
        } catch (const std::exception& e) {
          EXPECT_EQ(std::string(e.what()), "Cannot open file \"Indiv2.txt\"");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("\"" + Data.prefix() + "Indiv2.txt\""), std::string::npos);
  EXPECT_TRUE(Page.Link.empty());
  EXPECT_TRUE(Page.Memo.empty());
}

// A run that fails once its file is made, at any point, takes the file away with it: the folder
// holds what it held before, and the page shows no link.
TEST_F(ReportTest, AFailedRunLeavesNoFileBehind) {
  Reports.write("1_1_brellin_synastry_7.htm", "an earlier report");
  struct TCase {
    const char* Why;
    const char* Missing;  // a template removed
    bool ComputeFails;
  };
  const TCase cases[] = {
      {"no first template", "Indiv1.txt", false},
      {"no template after person 1's sections were written", "Indiv2.txt", false},
      {"no synastry template, all but the last section written", "Synastry.txt", false},
      {"the chart computation fails", nullptr, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    ScratchFolder data;
    for (const char* name : {"Full.txt", "Indiv1.txt", "NatMat1.txt", "Indiv2.txt", "NatMat2.txt", "Synastry.txt"})
      if (c.Missing == nullptr || std::string(name) != c.Missing)
        std::filesystem::copy_file(Data.path() / name, data.path() / name);
    TServiceConfig settings = Settings;
    settings.DataFolder = data.prefix();
    const TChartComputer failing = [](TChartRec&) { throw std::runtime_error("no chart"); };
    Page.Link.clear();
    testing::internal::CaptureStderr();
    EXPECT_THROW(BuildReport(Page, ReportAllSections, settings, c.ComputeFails ? failing : Fixed()),
                 std::runtime_error);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Page.Link.empty());
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(Reports.path())) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"1_1_brellin_synastry_7.htm"});
  }
}

// A write the file system refuses (here the file size limit, its signal ignored) fails the run,
// and the part written so far goes too.
TEST_F(ReportTest, AFailedWriteLeavesNoFileBehind) {
  Data.write("Synastry.txt", std::string(20000, 'x') + "\r\n");
  // In a child process: 0 when the run failed on the write and the folder is empty.
  auto underTheLimit = [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      BuildReport(Page, ReportAllSections, Settings, Fixed());
      return 1;
    } catch (const std::exception& e) {
      const bool empty =
          std::filesystem::directory_iterator(Reports.path()) == std::filesystem::directory_iterator();
      return std::string(e.what()) == "I/O error 27" && empty ? 0 : 2;
    }
  };
  EXPECT_EXIT(std::_Exit(underTheLimit()), testing::ExitedWithCode(0), "");
}

// The knowledge text and the templates as they were when a report started serve all of it, however
// they are replaced while it runs; the next report reads them as they are then.
TEST_F(ReportTest, FilesReplacedDuringAReportServeTheNextReport) {
  auto knowledge = [](const std::string& version) {
    return "@[SUS.AR]\r\n" + version + " Aries\r\n@[SUS.LI]\r\n" + version + " Libra\r\n";
  };
  auto templ = [](const std::string& version, const char* name) {
    return version + " " + name + ": [INTERP_NATAL_PLANET_IN_SIGN(SUN)]\r\n";
  };
  const char* names[] = {"Indiv1.txt", "NatMat1.txt", "Indiv2.txt", "NatMat2.txt", "Synastry.txt"};
  auto writeAll = [&](const std::string& version) {
    // As an operator does it safely: the finished file renamed over the old one.
    auto replace = [&](const char* name, const std::string& bytes) {
      std::filesystem::rename(Data.write(std::string(name) + ".new", bytes), Data.path() / name);
    };
    replace("Full.txt", knowledge(version));
    for (const char* name : names) replace(name, templ(version, name));
  };
  writeAll("old");
  bool replaced = false;
  const TChartComputer replacing = [&](TChartRec&) {
    if (!replaced) writeAll("new");
    replaced = true;
  };
  const auto during = Lines(Report(replacing));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(during, (std::vector<std::string>{"old Indiv1.txt: old Aries", "old NatMat1.txt: old Aries",
                                              "old Indiv2.txt: old Libra", "old NatMat2.txt: old Libra",
                                              "old Synastry.txt: old Aries"}));
  EXPECT_EQ(Lines(Build()), (std::vector<std::string>{"new Indiv1.txt: new Aries", "new NatMat1.txt: new Aries",
                                                      "new Indiv2.txt: new Libra", "new NatMat2.txt: new Libra",
                                                      "new Synastry.txt: new Aries"}));
}

TEST_F(ReportTest, ChartComputationErrorEndsTheReport) {
  auto failing = [](TChartRec&) { throw std::runtime_error("Invalid floating point operation"); };
  EXPECT_THROW(BuildReport(Page, ReportAllSections, Settings, failing), std::runtime_error);
  EXPECT_TRUE(Page.Link.empty());
}

TEST_F(ReportTest, ReportFolderThatCannotBeWrittenIsAClearError) {
  Reports.write("plain_file", "x");
  for (const std::string& folder : {Reports.prefix() + "absent/", Reports.prefix() + "plain_file/"}) {
    Settings.ReportFolder = folder;
    try {
      BuildReport(Page, ReportAllSections, Settings, Fixed());
      FAIL() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(
          std::regex_match(e.what(), std::regex("The report folder cannot be written \\(I/O error (2|20)\\)")))
          << e.what();
    }
    EXPECT_TRUE(Page.Link.empty());
  }
}

TEST(ReportFileName, FormOfTheNameAndItsNumber) {
  EXPECT_EQ(ReportFileName(7, 4, "brellin_synastry_", "815", ".htm"), "7_4_brellin_synastry_815.htm");
  EXPECT_EQ(ReportFileName(12, 31, "p_", "0", ".x"), "12_31_p_0.x");
  // Decimal digits without a leading zero, of a number below 2^128 (39 digits at most); among many
  // draws some reach 38 digits, as numbers of 128 bits do, and no two are alike.
  const std::regex form("([1-9]|1[0-2])_([1-9]|[12][0-9]|3[01])_pre([1-9][0-9]{0,38})\\.suf");
  std::set<std::string> seen;
  std::size_t longest = 0;
  for (int i = 0; i < 500; ++i) {
    std::smatch m;
    const std::string name = MakeReportFileName("pre", ".suf");
    ASSERT_TRUE(std::regex_match(name, m, form)) << name;
    const std::string n = m[3];
    if (n.size() == 39) {
      EXPECT_LE(n, "340282366920938463463374607431768211455") << n;
    }
    longest = std::max(longest, n.size());
    EXPECT_TRUE(seen.insert(n).second) << n;
  }
  EXPECT_GE(longest, 38u);
}

class ReportFileTest : public testing::Test {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchFolder Folder;
};

TEST_F(ReportFileTest, WrittenUnderAnUnfinishedNameThenPublishedWithoutReplacingAnything) {
  std::string unfinished;
  const int fd = CreateUnfinishedReport(Folder.prefix(), unfinished);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_TRUE(std::regex_match(unfinished, std::regex("\\.brellin_synastry_unfinished_[0-9a-f]{32}\\.part")))
      << unfinished;

  // A name already taken (by chance, or a file of an earlier year) is drawn again for the same day.
  Folder.write("3_3_brellin_synastry_4711.htm", "old");
  const std::string name = PublishReport(Folder.prefix(), unfinished, "3_3_brellin_synastry_4711.htm");
  EXPECT_TRUE(std::regex_match(name, std::regex("3_3_brellin_synastry_[1-9][0-9]*\\.htm"))) << name;
  EXPECT_NE(name, "3_3_brellin_synastry_4711.htm");
  EXPECT_EQ(ReadWholeFile(Folder.path() / "3_3_brellin_synastry_4711.htm"), "old");
  EXPECT_EQ(ReadWholeFile(Folder.path() / name), "new");
  std::vector<std::string> expected{"3_3_brellin_synastry_4711.htm", name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

TEST_F(ReportFileTest, LeftoversOfUnfinishedRunsAreRemovedAndNothingElse) {
  std::string a, b;
  ::close(CreateUnfinishedReport(Folder.prefix(), a));
  ::close(CreateUnfinishedReport(Folder.prefix(), b));
  EXPECT_NE(a, b);
  Folder.write("5_5_brellin_synastry_1.htm", "report");
  Folder.write(".brellin_synastry_unfinished_.htm", "not ours");
  Folder.write("notes.part", "operator's");
  RemoveUnfinishedReports(Folder.prefix());
  EXPECT_EQ(Names(), (std::vector<std::string>{".brellin_synastry_unfinished_.htm", "5_5_brellin_synastry_1.htm",
                                               "notes.part"}));
}

TEST_F(ReportTest, FinishedReportIsTheOnlyFileAndBearsItsPublicName) {
  const std::string name = Build().empty() ? "" : Page.Link.substr(Page.Link.rfind('/') + 1);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(Reports.path())) files.push_back(e.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{name});
}

}  // namespace
