// Demo records of municipal property fees: the municipal company made ready for the processing
// of an assessment, with two sets of sample lists as the property register delivers them.
#pragma once

#include <cstdint>

namespace zv {

struct TzvDemoContext;

// The demo's initial assessment and its change assessment (a sale: one payer out, one in).
inline constexpr const char* kDemoInitialAssessment = "2025001";
inline constexpr const char* kDemoChangeAssessment = "2025002";
// The payers' posting group and the interim account the allocation journals credit.
inline constexpr const char* kDemoPropertyFeeGroup = "FG";
inline constexpr const char* kDemoPropertyFeeInterim = "7250";
inline constexpr int kDemoPropertyCount = 20;

// On the municipal company (the second): settings 16402 to 16406, list storage as blobs (16410 =
// 2), fee types of group type 37 with department and revenue account, the posting group, and the
// two assessment records with their five lists each.
void FillPropertyFeesCompany(TzvDemoContext& context);

}  // namespace zv
