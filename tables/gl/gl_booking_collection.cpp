/*
 * Builds a list of bookings in memory, held in sort-key order, and folds a new booking into an
 * equal one instead of adding a row. The two merging overloads of AddBookingItem search through
 * Matches and fall back on NewInstance, which takes its place in the list from the overload given
 * a sort key alone. The collection's two matching settings are read at the moment of the search,
 * so a change to them affects later bookings and leaves earlier merges as they are.
 */
#include "tables/gl/gl_booking_collection.h"

#include "foundation/text_helpers.h"
#include "foundation/utf8.h"

namespace zv {

namespace {

// Equality here is StringMin's, while the list is sorted by plain std::string comparison, so two
// keys can match and still sort apart.
bool SameText(const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }

}  // namespace

// The fresh value overwrites the whole struct, so the two fields that must survive are put aside
// first and restored afterwards.
void TBookingItemValue::Clear() {
  const int32_t dueDate = fDueDate;
  const bool useCurrency = fUseCurrency;
  *this = TBookingItemValue();
  fDueDate = dueDate;
  fUseCurrency = useCurrency;
}

TBookingCollection::TBookingCollection() : fBookToArtrans(std::make_unique<TBookToArtrans>()) {}

TBookingCollection::~TBookingCollection() = default;

// Walks past keys that are not greater: with A, B, B, C in the list a new B lands before C. The
// item comes back with fSortid still empty, and NewInstance fills it, since later insertions
// compare against it. References stay valid as the list grows, because the vector holds pointers.
TBookingItem& TBookingCollection::AddBookingItem(const std::string& sortid) {
  auto at = fItems.begin();
  while (at != fItems.end() && !((*at)->fSortid > sortid)) ++at;
  return **fItems.insert(at, std::make_unique<TBookingItem>());
}

TBookingItem& TBookingCollection::NewInstance(const TBookingItemValue& v) {
  TBookingItem& item = AddBookingItem(v.fSortid);
  item.fAccount = v.fAccount;
  item.fSubAccount = _BOff(v.fSubAccount).empty() ? v.fAccount : v.fSubAccount;
  item.fJournalDate = v.fJournalDate;
  item.fVoucher = v.fVoucher;
  item.fText = v.fText;
  item.fDim1 = v.fDim1;
  item.fDim2 = v.fDim2;
  item.fDim3 = v.fDim3;
  item.fReference = v.fReference;
  item.fJournalType = v.fJournalType;
  item.fSortid = v.fSortid;
  item.fInvoiceNumber = v.fInvoiceNumber;
  item.fClaimNumber = v.fClaimNumber;
  item.fBatchId = v.fBatchId;
  item.fID = v.fID;
  item.fSeqID = v.fSeqID;
  item.fOrigin = v.fOrigin;
  item.fCampaignId.clear();
  item.fPaymentMode.clear();
  item.fTaxCode = v.fTaxCode;
  item.fCustLedgerCode = v.fCustLedgerCode;
  item.fAmount = v.fAmount;
  return item;
}

// The ids fID, fSeqID and fOrigin take no part, so a merged item keeps those of its first booking.
bool TBookingCollection::Matches(const TBookingItem& item, const TBookingItemValue& v) const {
  if (fSortIdCompareIndex > 0) {
    // With index 3, "01AB" and "02AB" are both compared as "AB" and match, though the list still
    // sorts them by the full key.
    if (!SameText(Utf8Copy(item.fSortid, fSortIdCompareIndex, 255), Utf8Copy(v.fSortid, fSortIdCompareIndex, 255)))
      return false;
  } else if (!SameText(item.fSortid, v.fSortid)) {
    return false;
  }
  if (!SameText(item.fAccount, v.fAccount)) return false;
  // An item made from a booking without a sub-account carries the account there.
  if (!SameText(item.fSubAccount, v.fSubAccount) && !(v.fSubAccount.empty() && SameText(item.fSubAccount, v.fAccount)))
    return false;
  if (item.fJournalDate != v.fJournalDate || item.fJournalType != v.fJournalType || item.fBatchId != v.fBatchId ||
      item.fInvoiceNumber != v.fInvoiceNumber || item.fClaimNumber != v.fClaimNumber)
    return false;
  for (auto [a, b] : {std::pair{&item.fVoucher, &v.fVoucher}, std::pair{&item.fText, &v.fText},
                      std::pair{&item.fDim1, &v.fDim1}, std::pair{&item.fDim2, &v.fDim2},
                      std::pair{&item.fDim3, &v.fDim3}, std::pair{&item.fReference, &v.fReference},
                      std::pair{&item.fTaxCode, &v.fTaxCode}, std::pair{&item.fCustLedgerCode, &v.fCustLedgerCode}})
    if (!SameText(*a, *b)) return false;
  // 100 against -40 gives a negative product and no match; a zero amount matches either sign.
  return !fUseDebetKreditDifference || v.fAmount * item.fAmount >= 0;
}

TBookingItem* TBookingCollection::GetBookingItem(const TBookingItemValue& value) {
  for (auto& item : fItems)
    if (Matches(*item, value)) return item.get();
  return nullptr;
}

// Due date, currency, exchange rate and sales ledger code are neither compared nor set on this
// path; an item that is found keeps its own.
TBookingItem& TBookingCollection::AddBookingItem(const std::string& sortid, const std::string& account,
                                                 const std::string& subAccount, int32_t journalDate,
                                                 const std::string& voucher, const std::string& text,
                                                 const std::string& dim1, const std::string& dim2,
                                                 const std::string& dim3, double amount, const std::string& reference,
                                                 int32_t journalType, int32_t batchId, int32_t invoiceNumber,
                                                 int32_t claimNumber, int32_t id, int32_t seqId, int32_t origin,
                                                 const std::string& taxCode, const std::string& custLedgerCode) {
  TBookingItemValue v;
  v.fSortid = sortid;
  v.fAccount = account;
  v.fSubAccount = subAccount;
  v.fJournalDate = journalDate;
  v.fVoucher = voucher;
  v.fText = text;
  v.fDim1 = dim1;
  v.fDim2 = dim2;
  v.fDim3 = dim3;
  v.fAmount = amount;
  v.fReference = reference;
  v.fJournalType = journalType;
  v.fBatchId = batchId;
  v.fInvoiceNumber = invoiceNumber;
  v.fClaimNumber = claimNumber;
  v.fID = id;
  v.fSeqID = seqId;
  v.fOrigin = origin;
  v.fTaxCode = taxCode;
  v.fCustLedgerCode = custLedgerCode;
  if (TBookingItem* item = GetBookingItem(v)) {
    item->fAmount += amount;
    return *item;
  }
  return NewInstance(v);
}

TBookingItem& TBookingCollection::AddBookingItem(const TBookingItemValue& value) {
  TBookingItem* found = nullptr;
  for (auto& item : fItems) {
    if (!Matches(*item, value)) continue;
    // The first match decides: one that differs in these counts as no match at all.
    if (item->fDueDate == value.fDueDate && SameText(item->fCurrencyCode, value.fCurrencyCode) &&
        item->fExchange == value.fExchange && SameText(item->fSalesLedgerCode, value.fSalesLedgerCode))
      found = item.get();
    break;
  }
  TBookingItem& item = found != nullptr ? *found : NewInstance(value);
  // NewInstance has already stored the amount, so adding it for a new item too would turn 100 into
  // 200.
  if (found != nullptr) item.fAmount += value.fAmount;
  // For a new item these are the values NewInstance leaves at their defaults.
  item.fDueDate = value.fDueDate;
  item.fCurrencyCode = value.fCurrencyCode;
  item.fExchange = value.fExchange;
  item.fSalesLedgerCode = value.fSalesLedgerCode;
  return item;
}

}  // namespace zv
