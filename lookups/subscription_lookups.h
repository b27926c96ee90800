// The dates of subscription issues, which the person register's subscription fields read as well
// as the subscription tables.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The issue's date (packed) of the head, by the head's record id or number; 0 when the head or
// the issue is missing. Leaves the shared head and issue tables on what they found.
int32_t OrSubscriptionDateFromIssue(TzvDefaultDatabase& db, int32_t feeHeadRecordId, const std::string& issue);
int32_t OrSubscriptionDateFromIssue(TzvDefaultDatabase& db, const std::string& feeHeadNumber, const std::string& issue);

}  // namespace zv
