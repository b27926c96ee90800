#include "tables/gl/gl_property_fee_journals.h"

#include <memory>

#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/gl/gl_booking_collection.h"
#include "tables/gl/gl_journal_booking.h"
#include "tables/gl/gl_periods.h"

namespace zv {

TFastegjGLJournalBuilder::TFastegjGLJournalBuilder(TzvDefaultDatabase& db) : fDb(db) {}

bool TFastegjGLJournalBuilder::BuildRevenueGLJournal(const std::vector<TBookingSumItem>& aBookingList, uint32_t aDate,
                                                     const std::string& aVoucher) {
  auto collection = std::make_unique<TBookingCollection>();
  collection->fDescription = zvFormatString("Fasteignagjöld tekjufærð", {}, 3042733);
  collection->fAccountPeriod = AccountPeriodIdForDate(fDb, aDate, false);
  collection->fHeadType = 0;
  collection->fJournalType = 0;
  for (size_t i = 0; i < aBookingList.size(); ++i) {
    const TBookingSumItem& line = aBookingList[i];
    collection->AddBookingItem(ZeroFilled(static_cast<int64_t>(i), 10), line.GLAccount, "",
                               static_cast<int32_t>(aDate), aVoucher, line.Description, line.Dim1, "", "", line.Amount,
                               "", 0, 0, 0, 0, 0, 0, 0, "", "");
  }
  if (collection->Count() == 0) return true;
  TGLJournalBooking writer;
  writer.Init(fDb, std::move(collection));
  writer.CreateGLJournal(nullptr, false, 0);
  return true;
}

}  // namespace zv
