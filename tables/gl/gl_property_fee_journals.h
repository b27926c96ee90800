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

  // The allocation journal of one due date: each stored instalment of that date debited to its
  // payer (posting group of setting 16406), the interim account credited with TheTotalAmount plus
  // the later assessments' changes less the prepaid instalments. False, after an information box,
  // when the posting group is missing; the writer's errors pass to the caller.
  bool BuildAllocationGLJournal(const std::string& TheALNumber, uint32_t TheDueDate, double TheTotalAmount,
                                const std::string& TheVoucher);
  // The instalments of the year due after MaxDueDate that are not yet prepaid.
  int NumberOfLateAllocationsDetected(const std::string& AlNumber, uint32_t MaxDueDate);
  // Debits those instalments at once in one journal and marks them prepaid, in one transaction
  // with the journal's write: when the write fails, no mark stays. Nothing happens for Cnt 0.
  void BuildLateAllocationsGLJournal(const std::string& AlNumber, uint32_t MaxDueDate, int Cnt,
                                     const std::string& TheVoucher);
  // The amounts the year's later assessments (sequence 002 to 099) put on that due date.
  double SumUpAmountChangesForDueDate(const std::string& AlNumber, uint32_t DueDate);

private:
  TzvDefaultDatabase& fDb;
};

}  // namespace zv
