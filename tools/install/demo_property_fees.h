// Demo records of municipal property fees: the municipal company made ready for the processing
// of an assessment, with two sets of sample lists as the property register delivers them.
#pragma once

#include <cstdint>

namespace zv {

struct TzvDemoContext;

// The demo's initial assessment and its change assessment (a sale: one payer out, one in).
inline constexpr const char* kDemoInitialAssessment = "2025001";
inline constexpr const char* kDemoChangeAssessment = "2025002";
// The folder of the sample lists, under the installation's program folder.
inline constexpr const char* kDemoPropertyFeeFolder = "FASTEIGNAGJOLD";
// The payers' posting group and the interim account the allocation journals credit.
inline constexpr const char* kDemoPropertyFeeGroup = "FG";
inline constexpr const char* kDemoPropertyFeeInterim = "7250";
inline constexpr int kDemoPropertyCount = 20;

// On the municipal company (the second): settings 16402 to 16406, list storage as files (16410 =
// 1, folder 20670), fee types of group type 37 with department and revenue account, the posting
// group, the two assessment records, and their five lists each written to the folder.
void FillPropertyFeesCompany(TzvDemoContext& context);

}  // namespace zv
