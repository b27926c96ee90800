/*
 * Checks the look-ups that turn a numeric constant into a series key and into that series'
 * comment. One test scans a whole span of constants and counts the answers that are not empty, the
 * other compares sampled constants with their exact texts. A row added or lost shows in the
 * counts, a changed wording only where it is sampled.
 */
#include "vocabulary/number_series.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(NumberSeriesTest, EightySeriesFortyFiveWithComment) {
  int series = 0, comments = 0;
  // The span starts below zero and runs past 20515, the highest constant sampled below, so gaps
  // and negative input are asked too.
  for (int32_t c = -10; c < 30000; ++c) {
    if (!GetNumberKey(c).empty()) ++series;
    if (!GetNumberComment(c).empty()) ++comments;
  }
  EXPECT_EQ(series, 80);
  EXPECT_EQ(comments, 45);
}

TEST(NumberSeriesTest, SampledSeries) {
  struct Case {
    int32_t constant;
    const char* key;
    const char* comment;
  };
  const Case cases[] = {
      {1, "SO-INVOICENUMBER", "Current Sales Orders Invoicenumber"},
      {17, "GL-FIRSTRECORDIDNUMBER", "If other than 0 then this number will become the first recordid number"},
      {19, "IN-FIRSTRECORDIDNUMBER", "If other than 0 then this number will become the first recordid number"},
      {24, "ME-SKILAGREINNUMBER", "current skilagrein number"},
      {36, "GLBANKTRANSUNIQUENUMBER", ""},
      {45, "GE-CRMLTProspects", ""},
      {65, "APAR-SettlementId", "Current APAR Settlement Id"},
      {84, "RUZADER-DATABASELOCK", ""},
      {20515, "HANDLE-CURRENT-CHECK-SEQ", ""},
      // constants without a series
      {0, "", ""},
      {41, "", ""},
      {58, "", ""},
      {63, "", ""},
      {85, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNumberKey(c.constant), c.key) << c.constant;
    EXPECT_EQ(GetNumberComment(c.constant), c.comment) << c.constant;
  }
}

}  // namespace
}  // namespace zv
