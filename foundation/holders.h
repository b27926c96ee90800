#pragma once
// Small holders the business modules pass between them: the down payments of an invoice and the
// blobs (files) that go with a record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// One down payment taken against an invoice.
struct TDownPaymentItem {
  std::string InvoiceNumber;
  std::int32_t ArtransRecordid = 0;  // the receivables transaction of the payment
  double Amount = 0;
};

// Down payments, owned by the list.
using TDownPaymentList = std::vector<std::unique_ptr<TDownPaymentItem>>;

// A record id with the down payments found for it (owned; may be absent).
struct TDownPaymentRecord {
  std::int32_t RecordId = 0;
  std::unique_ptr<TDownPaymentList> DownPaymentList;

  // Starts the record afresh: id 0 and no list (a list it held is freed, never left behind).
  void Init();
  // Id 0; frees the items and the list.
  void Clear();
};

// A file or picture held in memory with the keys of the record it belongs to.
struct TBlobItem {
  std::int32_t HeadID = 0;
  std::string Name;
  std::string Blob;  // the bytes, as they are
  std::int32_t TableRecordId = 0;
  std::int32_t MiscID = 0;
  std::string FileType;
};

// Blob items, owned by the list.
using TBlobList = std::vector<std::unique_ptr<TBlobItem>>;

}  // namespace zv
