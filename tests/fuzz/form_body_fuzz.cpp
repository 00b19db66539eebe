// The form-body reader on hostile posted bodies.
//
// Input: the body of a page's post. It is read with the toolkit's limits (the server controller's
// own) and with tight ones, the toolkit's own fields are looked up, and every value is escaped as a
// page renders it back into its fields.
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "web/toolkit/form.h"
#include "web/toolkit/html.h"

namespace {

void Read(std::string_view body, const TFormLimits& limits) {
  TFormFields fields;
  if (!ParseFormFields(body, limits, fields)) return;
  FUZZ_CHECK(fields.size() <= limits.MaxFields);
  for (const auto& [name, value] : fields) {
    FUZZ_CHECK(name.size() <= limits.MaxNameLength);
    FUZZ_CHECK(value.size() <= limits.MaxFieldLength);
    // Nothing posted can open markup or leave an attribute value.
    const std::string shown = HtmlEscape(value);
    FUZZ_CHECK(shown.find_first_of("<>\"'") == std::string::npos);
  }
  for (const char* name : {IWFieldFormName, IWFieldTrackId, IWFieldAction}) FindField(fields, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  Read(body, TFormLimits{});
  Read(body, TFormLimits{.MaxFields = 3, .MaxFieldLength = 5, .MaxNameLength = 4});
  return 0;
}
