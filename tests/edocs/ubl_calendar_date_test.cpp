// A UBL date must be a day of the calendar: 31 February is refused, not read as 3 March.
#include "edocs/ubl_reader.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tools/install/demo/edocs/edocument_samples.h"

namespace zv {
namespace {

TEST(UblCalendarDate, ReadsOnlyDaysOfTheCalendar) {
  const struct {
    const char* Date;
    const char* Seconds;  // nullptr: refused
  } cases[] = {
      {"2026-12-01", "1796083200"},
      {"2024-02-29", "1709164800"},
      {"2026-02-31", nullptr},
      {"2026-04-31", nullptr},
      {"2026-02-29", nullptr},
  };
  for (const auto& c : cases) {
    const std::string xml = ReplaceString(DemoUblInvoice(), "<cbc:IssueDate>2026-12-01",
                                          std::string("<cbc:IssueDate>") + c.Date);
    if (c.Seconds != nullptr) {
      EXPECT_EQ(ReadUblDocument(xml, TzvUblScope::Invoice)->Values.at("GetIssueDate"), c.Seconds) << c.Date;
    } else {
      EXPECT_THROW(ReadUblDocument(xml, TzvUblScope::Invoice), Exception) << c.Date;
    }
  }
}

}  // namespace
}  // namespace zv
