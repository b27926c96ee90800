// The purchase-order head: one record per open purchase order ("POHEAD.DAT") and per posted order
// that collects the deliveries of an order ("POPHEAD.DAT", the same record). A head names the
// vendor, deliverer, ship-to customer, currency and rate, and keeps the totals of its lines; its
// free texts live in the memo store and its quality boxes in the sales module's misc rows.
#pragma once

#include <memory>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"

namespace zv {

class CustomHeadObject;
class InJournalHeadObject;
class POrderJournalHeadObject;
class SOHeadObject;

class APVendorObject;
class GePurchasePersonObject;
class _TTableAPVendor;
class _TTableGePurchasePerson;
class _TTableSOMisc;

#define ZV_POHEAD_FIELDS(F)                  \
  ZV_HEAD_RECORD_HEADER(F)                   \
  F(PurchaseOrderNumber, idtLongInt, 4)      \
  F(PurchaseOrderDate, idtDate, 4)           \
  F(PurchaseOrderPerson, idtZString, 13)     \
  F(Vendor, idtZString, 13)                  \
  F(VName, idtZString, 31)                   \
  F(VAddress1, idtZString, 31)               \
  F(VAddress2, idtZString, 31)               \
  F(VZipCode, idtZString, 11)                \
  F(VCountryCode, idtZString, 3)             \
  F(VSSNumber, idtZString, 11)               \
  F(VPhone, idtZString, 21)                  \
  F(VContact, idtZString, 31)                \
  F(VEmail, idtZString, 101)                 \
  F(LanguageCode, idtZString, 4)             \
  F(Deliverer, idtZString, 13)               \
  F(DelivererName, idtZString, 31)           \
  F(DelivererAddress1, idtZString, 31)       \
  F(DelivererAddress2, idtZString, 31)       \
  F(DelivererZipCode, idtZString, 11)        \
  F(DelivererCountryCode, idtZString, 3)     \
  F(DelivererContact, idtZString, 31)        \
  F(RequestedArrivalDate, idtDate, 4)        \
  F(ConfirmedArrivalDate, idtDate, 4)        \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(Warehouse, idtZString, 5)                \
  F(DeliveryMode, idtZString, 5)             \
  F(TermOfDelivery, idtZString, 5)           \
  F(PaymentTerm, idtZString, 5)              \
  F(PaymentMode, idtZString, 5)              \
  F(CurrencyCode, idtZString, 5)             \
  F(TermsDescription, idtLongInt, 4)         \
  F(DepartureDate, idtDate, 4)               \
  F(PaymentDescription, idtLongInt, 4)       \
  F(DeliveryDescription, idtLongInt, 4)      \
  F(FreeDescription1, idtLongInt, 4)         \
  F(FreeDescription2, idtLongInt, 4)         \
  F(HeaderDescription, idtLongInt, 4)        \
  F(FooterDescription, idtLongInt, 4)        \
  F(TotalCostAmount, idtDouble, 8)           \
  F(TotalForeignAmount, idtDouble, 8)        \
  F(Status, idtLongInt, 4)                   \
  F(Reference, idtZString, 15)               \
  F(VATType, idtLongInt, 4)                  \
  F(ShipToNumber, idtZString, 13)            \
  F(ShipToName, idtZString, 31)              \
  F(ShipToAddress1, idtZString, 31)          \
  F(ShipToAddress2, idtZString, 31)          \
  F(ShipToZipCode, idtZString, 11)           \
  F(ShipToCountryCode, idtZString, 3)        \
  F(ShipToContact, idtZString, 13)           \
  F(Documents, idtZString, 151)              \
  F(TotalUnitAmount, idtDouble, 8)           \
  F(LinkId, idtLongInt, 4)                   \
  F(EDIPoNumber, idtLongInt, 4)              \
  F(EDIPoSentDate, idtDate, 4)               \
  F(Goodsmarking, idtZString, 31)            \
  F(VAddress3, idtZString, 31)               \
  F(VAddress4, idtZString, 31)               \
  F(VContactName, idtZString, 31)            \
  F(DelivererAddress3, idtZString, 31)       \
  F(DelivererAddress4, idtZString, 31)       \
  F(ShipToAddress3, idtZString, 31)          \
  F(ShipToAddress4, idtZString, 31)          \
  F(ShipToContactName, idtZString, 31)       \
  F(FinalArrivalDate, idtDate, 4)            \
  F(ReasonCodeId, idtZString, 5)             \
  F(SalesOrderNumber, idtLongInt, 4)         \
  F(InputWithTax, idtBoolean, 1)             \
  F(InvoiceAmountInput, idtDouble, 8)        \
  F(InvoiceCurAmountInput, idtDouble, 8)     \
  F(Exchange, idtDouble, 8)                  \
  F(LineAmount, idtDouble, 8)                \
  F(LineAmountWithTax, idtDouble, 8)         \
  F(LineCostAmount, idtDouble, 8)            \
  F(TotalMiscAmount, idtDouble, 8)           \
  F(LineAmountInCost, idtDouble, 8)          \
  F(WithTax, idtBoolean, 1)                  \
  F(TotalAmountItems, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 117)

extern const TzvTableLayout kPOHeadLayout;   // POHEAD, table id 9472, 1497 bytes
extern const TzvTableLayout kPOPHeadLayout;  // POPHEAD, table id 9496, the posted heads

class PurchaseOrderHeadObject : public TFieldsBaseObject {
public:
  PurchaseOrderHeadObject() : TFieldsBaseObject(kPOHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_POHEAD_FIELDS)
};

// The memo ids of the head's six texts (page 0 under the head table's id and RecordId); the first
// two are Text1 and Text2.
inline constexpr int32_t kPOHeadText1MemoId = 300;
inline constexpr int32_t kPOHeadText2MemoId = 301;
const std::vector<int32_t>& PurchaseOrderHeadMemoIds();

extern const TzvTableClassInfo k_TTablePOHeadClass;
extern const TzvTableClassInfo k_TTablePOPHeadClass;

// "POHEAD.DAT" in the company folder, table id 9472: the open purchase orders. A new head draws
// its number from series 25; choosing a vendor brings his terms, address, currency and the rate
// of the order date. The vendor, purchase-person and (while quality control is on) misc-row
// companions are opened with the table and belong to it. Post and delete run in one transaction
// with the memos, misc rows and lines they touch, rolled back and raised again on any error. Used
// on the thread of its database.
class _TTablePOHead : public _BaseHeadTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByVendorNumber = 1;
  static constexpr int kByNumberVendor = 2;

  explicit _TTablePOHead(TzvDatabase* database = nullptr);
  ~_TTablePOHead() override;

  // The record object of the open table. Raises zv::Exception on a table never opened.
  PurchaseOrderHeadObject& Obj();
  // The order's values copied into the current record of a goods receipt, customs declaration,
  // stock journal or sales order head that the caller has in insert state and posts.
  void AssignTo(POrderJournalHeadObject& target);
  void AssignTo(CustomHeadObject& target);
  void AssignTo(InJournalHeadObject& target);
  void AssignTo(SOHeadObject& target);
  // Copies every field after the record header of another head; with doZeroTotals the totals
  // are cleared after.
  void AssignObjValues(PurchaseOrderHeadObject& fromObj, bool doZeroTotals);
  void ZeroTotals();
  // The quality fields from the head's quality row (all off when it has none, or when quality
  // control is off).
  void RefreshSOMiscQualityFields();
  // Puts the vendor and purchase-person companions on the head's values (only the one of the
  // field given, both with nullptr); a vendor sought for a change of Vendor gives the head the
  // vendor's own spelling of the number.
  void GetObjects(TzvField* field);
  // The companions' records for the head's Vendor and PurchaseOrderPerson (empty records when
  // none exists). Raise zv::Exception on a table never opened.
  APVendorObject& GetVendorObj();
  GePurchasePersonObject& GetPurchasePersonObj();

  bool DetailNeedRefresh() override;
  // Keeps TotalCostAmount, TotalForeignAmount and TotalUnitAmount: an edited line's old amounts
  // off, its new ones on; a delivery line of an open order counts nothing.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;

  // A head may be posted without an existing vendor.
  bool fOKToCreateEmptyRecord = false;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoAfterScroll() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The calculated fields' settings, once they exist.
  void SetUpCalcFields();
  void VendorChanged();
  void CurrencyRule();
  void PurchasePersonChanged();
  void DelivererChanged();
  void ShipToChanged();
  // The quality fields from the quality row of the owner (all off without one); marked modified
  // when they are to be written with the head.
  void LoadQualityFields(int32_t tableId, int32_t recordId, bool modified);

  std::unique_ptr<PurchaseOrderHeadObject> fObj;
  std::unique_ptr<_TTableAPVendor> fApVendorTable;
  std::unique_ptr<_TTableGePurchasePerson> fPurchasePersonTable;
  std::unique_ptr<_TTableSOMisc> fTableSOMisc;
};

// "POPHEAD.DAT", table id 9496: the posted orders, read with the definition of the open heads.
// A new posted head draws no number.
class _TTablePOPHead : public _TTablePOHead {
public:
  explicit _TTablePOPHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
