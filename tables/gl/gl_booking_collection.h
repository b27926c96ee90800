// The booking collection: an in-memory list of bookings a program builds before anything is
// written. A booking that matches one already in the list on every key is merged into it by
// adding the amounts, so many small bookings become one journal line per account, dimension and
// text; the list stays sorted by a caller-given sort key. The journal booking writes a collection
// into a ledger journal and into receivables transactions. Not thread-safe; one owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvDatabase;

// Settings carried for the callers that book to receivables; nothing here reads them.
struct TBookToArtrans {
  bool fMakeArtrans = false;
  int32_t fOrigin = 0;
  int32_t fHeadId = 0;
  std::string fSkipSortId;
  void Clear() { *this = TBookToArtrans(); }
};

// One booking's values, for the AddBookingItem overload that also carries due date, currency,
// exchange rate and sales ledger code.
struct TBookingItemValue {
  std::string fAccount;
  int32_t fJournalDate = 0;
  int32_t fDueDate = 0;
  std::string fVoucher, fText, fDim1, fDim2, fDim3;
  double fAmount = 0;
  std::string fSubAccount, fReference;
  int32_t fJournalType = 0;
  int32_t fBatchId = 0;
  std::string fTaxCode, fCustLedgerCode, fSalesLedgerCode, fSortid;
  int32_t fInvoiceNumber = 0, fClaimNumber = 0;
  int32_t fID = 0, fSeqID = 0, fOrigin = 0;
  bool fUseCurrency = false;
  std::string fCurrencyCode;
  double fExchange = 0;
  // Empties every text and zeroes every number; the due date and the currency switch stay.
  void Clear();
};

// One booking of a collection. Amounts are signed, debit positive; fSubAccount is the customer
// number of a customer booking and defaults to the account.
class TBookingItem {
public:
  std::string fAccount;
  int32_t fJournalDate = 0;
  int32_t fDueDate = 0;
  std::string fVoucher, fText, fDim1, fDim2, fDim3;
  double fAmount = 0;
  std::string fSubAccount, fReference;
  int32_t fJournalType = 0;  // 0 ledger account, 1 customer
  int32_t fBatchId = 0;
  std::string fSortid;
  int32_t fInvoiceNumber = 0, fClaimNumber = 0;
  bool fInternalDelete = false;
  std::string fSumText;
  int32_t fID = 0, fSeqID = 0, fOrigin = 0;
  std::string fCampaignId, fPaymentMode;
  int32_t fMiscTransRecordId = 0;
  int32_t fJournalLineOriginCode = 0;
  std::string fTaxCode, fCustLedgerCode, fCurrencyCode;
  bool fUseCurrency = false;
  double fExchange = 0;
  std::string fSalesLedgerCode;

  void AddItemLink(int32_t linkId) { fItemLinkList.push_back(linkId); }
  int GetLinksCount() const { return static_cast<int>(fItemLinkList.size()); }
  // The link id at the index; another index throws std::out_of_range.
  int32_t GetItemLinks(int index) const { return fItemLinkList.at(static_cast<size_t>(index)); }
  void SetItemLinks(int index, int32_t value) { fItemLinkList.at(static_cast<size_t>(index)) = value; }

private:
  std::vector<int32_t> fItemLinkList;
};

// The collection: owns its items, sorted by fSortid in plain character-code order (equal keys in
// the order added). Matching compares texts case-insensitively in Icelandic order and, while
// fUseDebetKreditDifference holds, never merges bookings of opposite sign.
class TBookingCollection {
public:
  TBookingCollection();
  ~TBookingCollection();
  TBookingCollection(const TBookingCollection&) = delete;
  TBookingCollection& operator=(const TBookingCollection&) = delete;

  bool fUseDebetKreditDifference = true;
  std::string fCode;
  std::string fDescription;
  int32_t fAccountPeriod = 0;
  int32_t fHeadType = 0;
  int32_t fJournalType = 0;
  std::unique_ptr<TBookToArtrans> fBookToArtrans;
  std::string fVoucher;
  bool fSumSubAccountAmounts = false;
  int32_t fGlJournalHeadId = 0;
  int32_t fPostedGlJournalHeadId = 0;
  TzvDatabase* fDatabase = nullptr;
  // 0: the whole sort key takes part in matching; n > 0: only its characters from position n
  // (counted from 1, at most 255).
  int32_t fSortIdCompareIndex = 0;
  std::string fCurrencyCode;
  double fExchange = 0;

  // Merges the booking into a matching item, or adds it as a new item; answers the item.
  TBookingItem& AddBookingItem(const std::string& sortid, const std::string& account, const std::string& subAccount,
                               int32_t journalDate, const std::string& voucher, const std::string& text,
                               const std::string& dim1, const std::string& dim2, const std::string& dim3,
                               double amount, const std::string& reference, int32_t journalType, int32_t batchId,
                               int32_t invoiceNumber, int32_t claimNumber, int32_t id, int32_t seqId, int32_t origin,
                               const std::string& taxCode, const std::string& custLedgerCode);
  // As above; a match must also agree on due date, currency, exchange rate and sales ledger
  // code, which the item answered then takes from the value.
  TBookingItem& AddBookingItem(const TBookingItemValue& value);
  // An empty item at its sorted place (after the items of an equal key).
  TBookingItem& AddBookingItem(const std::string& sortid);
  // A new item at its sorted place, filled from the booking (an empty sub-account becomes the
  // account).
  TBookingItem& NewInstance(const TBookingItemValue& value);
  // The first item, in list order, that matches the booking; null when none does.
  TBookingItem* GetBookingItem(const TBookingItemValue& value);
  // Indexed access (0-based); another index throws std::out_of_range.
  TBookingItem& GetBookingItem(int index) { return *fItems.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(fItems.size()); }

private:
  bool Matches(const TBookingItem& item, const TBookingItemValue& value) const;
  std::vector<std::unique_ptr<TBookingItem>> fItems;
};

}  // namespace zv
