// Counts changed by a difference: kept when the field holds the sum, refused in words naming the
// field when it cannot, never wrapped.
#include "engine/field_counts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

using testing::RecordHost;

TEST(FieldCounts, ASumTheFieldCannotKeepIsRefusedAndTheFieldKeepsItsValue) {
  struct Case {
    int Type, Size;
    int64_t Start, Delta;
    bool Kept;
  };
  const Case cases[] = {
      {1004, 4, 2000000000, 2000000000, false},   // 32-bit signed: -294,967,296 before
      {1004, 4, 2147483646, 1, true},
      {1004, 4, -2147483647, -1, true},
      {1004, 4, -2147483648LL, -1, false},
      {1003, 2, 32767, 1, false},                 // a 16-bit integer ends at 32,767
      {1008, 4, 2147483647, 1, true},             // 32-bit unsigned goes on to 4,294,967,295
      {1008, 4, 4294967295LL, 1, false},
      {1008, 4, 0, -1, false},
      {1005, 8, INT64_MAX, 1, false},
      {1005, 8, 4000000000LL, 4000000000LL, true},
  };
  for (const Case& c : cases) {
    RecordHost host(16);
    TzvField& f = host.Add("Count", c.Type, c.Size);
    f.SetAsLargeInt(c.Start);
    const std::string label = std::to_string(c.Type) + "/" + std::to_string(c.Start) + "+" + std::to_string(c.Delta);
    if (c.Kept) {
      AddToCount(f, c.Delta);
      EXPECT_EQ(f.AsLargeInt(), c.Start + c.Delta) << label;
      continue;
    }
    try {
      AddToCount(f, c.Delta);
      ADD_FAILURE() << label << " stored " << f.AsLargeInt();
    } catch (const Exception& e) {
      EXPECT_NE(e.Message.find("Count"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(f.AsLargeInt(), c.Start) << label;
  }
}

}  // namespace
}  // namespace zv
