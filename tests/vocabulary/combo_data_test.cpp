// The enumeration tables as data: their counts per key range and their internal consistency.

#include "vocabulary/combo_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "foundation/utf8.h"
#include "vocabulary/combo_types.h"

namespace zv::combo_data {
namespace {

const ComboRange* ranges[] = {&kComboRange0001_0099, &kComboRange0100_0199, &kComboRange0200_0299,
                              &kComboRange0300_0399, &kComboRange0400_0499, &kComboRange0500_0579,
                              &kComboRange0990_9999};

TEST(ComboData, CountsPerKeyRange) {
  // Listed values; key 9999 is computed and the values whose texts are chosen here are counted in
  // the local table below.
  struct Case {
    const ComboRange* Range;
    int32_t First, Last;
    size_t Keys, Rows;
  };
  const Case cases[] = {
      {&kComboRange0001_0099, 1, 99, 99, 547},     {&kComboRange0100_0199, 100, 199, 100, 430},
      {&kComboRange0200_0299, 200, 299, 97, 503},  {&kComboRange0300_0399, 300, 399, 94, 632},
      {&kComboRange0400_0499, 400, 499, 99, 553},  {&kComboRange0500_0579, 500, 579, 80, 286},
      {&kComboRange0990_9999, 990, 9999, 97, 357},
  };
  size_t keys = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.First);
    EXPECT_EQ(c.Range->FirstKey, c.First);
    EXPECT_EQ(c.Range->LastKey, c.Last);
    EXPECT_EQ(c.Range->KeyCount, c.Keys);
    EXPECT_EQ(c.Range->RowCount, c.Rows);
    keys += c.Range->KeyCount;
  }
  EXPECT_EQ(keys, 666u);
  EXPECT_EQ(kComboLocalValues.RowCount, 33u);
  EXPECT_EQ(kComboLocalValues.KeyCount, 0u);

  size_t count = 0;
  const ComboRange* const* registered = ComboRanges(count);
  ASSERT_EQ(count, std::size(ranges));
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(registered[i], ranges[i]);
}

// Every value belongs to a key of its own range, lies in the byte a field stores (signed only
// where the key says so), and its texts are well-formed and within the 255-character limit.
TEST(ComboData, RowsAreConsistent) {
  std::set<int32_t> signedKeys;
  for (const ComboRange* range : ranges) {
    for (size_t i = 0; i < range->KeyCount; ++i) {
      const ComboKeyRow& k = range->Keys[i];
      EXPECT_TRUE(k.Key >= range->FirstKey && k.Key <= range->LastKey) << k.Key;
      if (k.SignedValue) signedKeys.insert(k.Key);
    }
  }
  EXPECT_EQ(signedKeys, (std::set<int32_t>{360, 401, 1055}));

  auto check = [&](const ComboValueRow& row, const ComboRange* keysRange) {
    SCOPED_TRACE(testing::Message() << row.Key << "/" << row.Value);
    bool listed = false;
    for (size_t i = 0; i < keysRange->KeyCount; ++i) listed |= keysRange->Keys[i].Key == row.Key;
    EXPECT_TRUE(listed);
    EXPECT_GE(row.Value, signedKeys.count(row.Key) ? -1 : 0);
    EXPECT_LE(row.Value, 255);
    for (const char* text : {row.Long, row.Short}) {
      ASSERT_NE(text, nullptr);
      EXPECT_TRUE(IsValidUtf8(text));
      EXPECT_LE(Utf8Length(text), 255u);
    }
    if (row.TextNumber != 0) {
      EXPECT_TRUE((row.TextNumber >= 3000774 && row.TextNumber <= 3049433) ||
                  row.TextNumber >= 300000000);
    }
    EXPECT_TRUE(!row.LineFeedArgument || row.TextNumber != 0);
  };
  size_t formatted = 0;
  for (const ComboRange* range : ranges)
    for (size_t i = 0; i < range->RowCount; ++i) {
      check(range->Rows[i], range);
      formatted += range->Rows[i].TextNumber != 0;
    }
  // Nineteen formatted long texts plus the three values of key 71.
  EXPECT_EQ(formatted, 22u);
  for (size_t i = 0; i < kComboLocalValues.RowCount; ++i) {
    const ComboValueRow& row = kComboLocalValues.Rows[i];
    const ComboRange* home = nullptr;
    for (const ComboRange* range : ranges)
      if (row.Key >= range->FirstKey && row.Key <= range->LastKey) home = range;
    ASSERT_NE(home, nullptr);
    check(row, home);
    EXPECT_NE(std::string_view(row.Long), "");
  }
}

// The enumerated types name the values; a few members from every range, the odd prefixes and the
// values chosen here.
static_assert(_cbIncomeStatement == 0 && _cbBalanceSheet == 1);
static_assert(_cdStockholdersEquity == 9 && _cbCurrentLiabilities == 11);
static_assert(_cbMandatory == 3);
static_assert(_cbChJournalLineTypeReceived == 2);
static_assert(_invTransTypeNV == 0 && _CbMyOwnPjJournals == 0 && cbInvoiceOriginImportedFromFile >= 0);
static_assert(_cbzvPosGTPersonAll == -1 && _cbzvPosGTItems == 12);
static_assert(_cbCRMLGEPersonAll == -1 && _cbNonSSLTLS == -1 && _cbTLSv1_2 == 5);
static_assert(_cbzvPosAcManualItemSelection == 91);
static_assert(_cbGeUserMurkvaleError == 5);  // value 4 has no member
static_assert(_cbPrCollectorOrganisationA == 2 && _cbPrCollectorOrganisationE == 6);
static_assert(_cbTTSendUpdatedAPInvoices == 9 && _cbTTORUpdateMemberStatus == 20);
static_assert(_cbzvMainSystemC == 3 && _cbSISendingInstitution4 == 4);
static_assert(_cbSOITReInspection == 1 && _cbEileikoMachine == 0);
static_assert(std::is_same_v<decltype(_cbPostable), TComboBox_AccountType>);

}  // namespace
}  // namespace zv::combo_data
