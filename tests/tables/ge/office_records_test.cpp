// The EDI log names the machine that sent a document; rule values are numbered within their rule.
#include "tables/ge/office_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/machine_identity.h"
#include "tables/ge/group_tables.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Inserts rows through the table objects and reads back columns that the test code never set: the
// machine's names and hardware address on a log row, the sequence number on a rule value. Each
// value is read after Post from the object that wrote the row.
class OfficeRecords : public CompanyTest {};

TEST_F(OfficeRecords, ANewEDILogRowNamesTheSendingMachine) {
  _TTableGeEDILogOut t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().RecordNumber->SetAsString("42");
  t.Post();
  EXPECT_EQ(t.Obj().ComputerName->AsString(), GetComputerName());
  EXPECT_EQ(t.Obj().TerminalName->AsString(), GetTerminalName());
  const std::string mac = t.Obj().MACAddress->AsString();
  // An empty address passes too; any other must be twelve lowercase hex digits, so one written
  // with colons would fail.
  const bool hex = mac.size() == 12 && mac.find_first_not_of("0123456789abcdef") == std::string::npos;
  EXPECT_TRUE(mac.empty() || hex) << mac;
  EXPECT_EQ(t.Obj().RecordNumber->AsString(), "          42");  // right-justified in 12
}

TEST_F(OfficeRecords, RuleValuesAreNumberedWithinTheirRule) {
  _TTableGERuleValue v(db_.get());
  v.Open();
  std::vector<int32_t> numbers;
  for (int head : {1, 1, 2}) {
    v.Insert();
    v.Obj().HeadId->SetAsInteger(head);
    v.Obj().UpdateFieldName->SetAsString("Rate");
    v.Post();
    numbers.push_back(v.Obj().SequenceNumber->AsInteger());
  }
  // Only the relations are fixed, not the first number or the step: 1, 2, 1 passes and so does 10,
  // 20, 10.
  EXPECT_GT(numbers[0], 0);
  EXPECT_GT(numbers[1], numbers[0]);
  EXPECT_EQ(numbers[2], numbers[0]);  // rule 2 starts afresh
}

}  // namespace
}  // namespace zv::testing
