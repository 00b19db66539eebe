// The payments record is the operator's: the host never serves it, not even when the report
// folder is set to the folder that holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/web/test_files.h"
#include "web/credit_card.h"
#include "web/report_files.h"
#include "web/toolkit/session.h"

namespace {

// A card payment made through the forms writes the record into the same folder that reports are
// then read from, and ReadReportFile is asked for it under several names.
TEST(PaymentsServed, RecordOfARealPaymentIsRefusedUnderEverySpelling) {
  const std::filesystem::path dir = FreshFolder("payments_served");
  const std::string folder = dir.string() + "/";
  {
    TIWSession session("test");
    TIWAppForm& caller = session.CreateForm<TIWAppForm>("Caller");
    TCreditCardPayment& page = session.CreateForm<TCreditCardPayment>(folder);
    page.ShowPayment("Hallard Synastry Report", &caller, 5900, 5900, nullptr, nullptr, nullptr, nullptr);
    page.IWEdit1->Text = "4111111111111111";
    page.IWEdit2->Text = "123";
    page.IWEdit4->Text = "Jo";
    page.IWButton1Click(*page.IWButton1);
  }
  // Without the record on disk, the refusals below would pass merely because the file is missing.
  ASSERT_TRUE(std::filesystem::exists(dir / PaymentsFileName));
  std::ofstream(dir / "5_1_brellin_synastry_42.htm") << "<HTML>report</HTML>";

  std::string content;
  // An ordinary report beside the record is served, so the refusals come from the name asked for,
  // not from the folder.
  EXPECT_TRUE(ReadReportFile(folder, "5_1_brellin_synastry_42.htm", content));
  const std::string name = PaymentsFileName;
  // The last name is built as a std::string of length one because a plain literal would lose the
  // trailing NUL.
  for (const std::string& asked : {name, std::string("PAYMENTS.HTM"), std::string("payments.Htm"), "./" + name,
                                   name + "/", "x/../" + name, name + std::string(1, '\0')}) {
    EXPECT_FALSE(ReadReportFile(folder, asked, content)) << asked;
    // Returning false is not enough: a refused call must not leave the record's text in content
    // either.
    EXPECT_EQ(content.find("XXXX"), std::string::npos) << asked;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
