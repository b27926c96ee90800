// The general-ledger journals of municipal property fees, built as booking collections and
// written by the journal booking as one new, unposted journal each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// One revenue booking line: a fee type's revenue, the discount or the interim offset. ErrorMsg is
// empty when the line can be booked.
struct TBookingSumItem {
  std::string GroupId, Description, Dim1, GLAccount;
  double Amount = 0;
  std::string ErrorMsg;
};

// Builds the property-fee journals on one database.
class TFastegjGLJournalBuilder {
public:
  explicit TFastegjGLJournalBuilder(TzvDefaultDatabase& db);

  // The revenue journal of an assessment: one ledger line per booking line, in list order, dated
  // aDate with voucher aVoucher. Nothing is written for an empty list. True once written (or when
  // there was nothing to write); the writer's errors pass to the caller, nothing of the journal
  // stays.
  bool BuildRevenueGLJournal(const std::vector<TBookingSumItem>& aBookingList, uint32_t aDate,
                             const std::string& aVoucher);

private:
  TzvDefaultDatabase& fDb;
};

}  // namespace zv
