// Out-processing journal heads: goods sent to a vendor for processing (plating, coating and the
// like), one journal per vendor shipment with the weight totals of its lines. The open journals
// in the company's "INPLATHE.DAT"; posted journals in "INPPLATH.DAT", which has the same layout.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

#define ZV_INPLATHEAD_FIELDS(F)        \
  ZV_HEAD_RECORD_HEADER(F)             \
  F(BulkCode, idtZString, 21)          \
  F(Description, idtZString, 51)       \
  F(Vendor, idtZString, 13)            \
  F(VName, idtZString, 51)             \
  F(ShipAddress1, idtZString, 41)      \
  F(ShipAddress2, idtZString, 41)      \
  F(ShipAddress3, idtZString, 41)      \
  F(ShipAddress4, idtZString, 41)      \
  F(ShipZipCode, idtZString, 11)       \
  F(ShipCountryCode, idtZString, 3)    \
  F(Phone, idtZString, 21)             \
  F(Email, idtZString, 101)            \
  F(CNumber, idtZString, 13)           \
  F(CName, idtZString, 41)             \
  F(WeightOut, idtDouble, 8)           \
  F(WeightIn, idtDouble, 8)            \
  F(WeightDiff, idtDouble, 8)          \
  F(QuantityDiff, idtDouble, 8)        \
  F(TransferStatus, idtInteger, 4)     \
  F(JournalType, idtInteger, 4)        \
  F(WarehouseOut, idtZString, 5)       \
  F(WarehouseIn, idtZString, 5)        \
  F(WOPCost, idtDouble, 8)             \
  F(WOPCostAmount, idtDouble, 8)       \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInPlatingJournalHeadLayout;        // INPLATHE, table id 9267
extern const TzvTableLayout kInPostedPlatingJournalHeadLayout;  // INPPLATH, table id 9273

// An out-processing journal head. Index 0 RecordId, 1 BulkCode, 2 Vendor.
class INPlatingHeadObject : public TFieldsBaseObject {
public:
  INPlatingHeadObject() : TFieldsBaseObject(kInPlatingJournalHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_INPLATHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableInPlatingJournalHeadClass;
extern const TzvTableClassInfo k_TTableInPostedPlatingJournalHeadClass;

// "INPLATHE.DAT" in the company folder, table id 9267; its lines are _TTableInPlatingJournalLine.
// A new open head draws its journal number "WOP-nnnnnn" from series 68; typing the vendor copies
// its name and address; the head keeps the weight totals of its lines (not its line counter);
// its text is the memo 100 of the head, written with the head and deleted with it. Post and
// delete each run in one transaction, rolled back and raised again on any error. Used on the
// thread of its database.
class _TTableInPlatingJournalHead : public TzvRecordTable<INPlatingHeadObject, _BaseHeadTable> {
public:
  explicit _TTableInPlatingJournalHead(TzvDatabase* database = nullptr);

  // The Origin of the stock transactions its lines write; the posted heads answer _cbInWOPPostedJournal.
  virtual int32_t INTransOriginType() const { return _cbInWOPJournal; }
  // The head's memo with that number (100 when negative), page 0; empty when there is none.
  std::string LoadMemoText(int32_t memoId);
  // Weight totals: the line's weights out, in and their difference are taken out of the head
  // (deleted, or the values before an edit) and put in (posted). The base's line counter and
  // next line number are left as they are.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;

  static constexpr int32_t kTextMemoId = 100;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void DoBeforePost() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Copies the vendor's name and address; an unknown vendor changes nothing.
  void VendorChanged();
};

// The posted journals: "INPPLATH.DAT", table id 9273, read with the definition of "INPLATHE".
// They draw no journal number; their lines' stock rows have origin 45.
class _TTableInPostedPlatingJournalHead : public _TTableInPlatingJournalHead {
public:
  explicit _TTableInPostedPlatingJournalHead(TzvDatabase* database = nullptr);
  int32_t INTransOriginType() const override { return _cbInWOPPostedJournal; }
};

}  // namespace zv
