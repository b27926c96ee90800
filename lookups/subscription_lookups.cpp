/*
 * Finds a packed issue date in at most two seeks: a record id is first turned into the head's
 * number, and the overload by number then seeks the issue for both.
 */
#include "lookups/subscription_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"

namespace zv {

namespace {

// Index numbers of two different tables; the index is set before Findkey because the key values
// follow its fields.
constexpr int kHeadsById = 0, kIssuesByHead = 1;

}  // namespace

int32_t OrSubscriptionDateFromIssue(TzvDefaultDatabase& db, int32_t feeHeadRecordId, const std::string& issue) {
  TzvTable& heads = db.SharedTable(IDTABLEORFEEHEAD);
  heads.SetIndexNumber(kHeadsById);
  if (!heads.Findkey({Variant(feeHeadRecordId)})) return 0;
  return OrSubscriptionDateFromIssue(db, heads.FieldByNameZv("Number")->AsString(), issue);
}

int32_t OrSubscriptionDateFromIssue(TzvDefaultDatabase& db, const std::string& feeHeadNumber, const std::string& issue) {
  TzvTable& issues = db.SharedTable(IDTABLEORFEEHEADISSUE);
  issues.SetIndexNumber(kIssuesByHead);
  if (!issues.Findkey({Variant(feeHeadNumber), Variant(issue)})) return 0;
  return issues.FieldByNameZv("IssueDate")->AsInteger();
}

}  // namespace zv
