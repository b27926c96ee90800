// Attribute links of the CRM: one party's value of one attribute. The party is named by its
// register (a CRM link kind: prospects, customers, members, beneficiaries, ...) and its number,
// so the customer file's delete removes a customer's links by kind and number.
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CRATTRIBUTELINK_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CRMLinkType, idtLongInt, 4)              \
  F(CRMNumber, idtZString, 21)               \
  F(HeadId, idtLongInt, 4)                   \
  F(LineId, idtLongInt, 4)                   \
  F(Description, idtZString, 61)             \
  F(LookupNumber, idtZString, 21)            \
  F(Filler, idtByte, 29)

extern const TzvTableLayout kCRAttributeLinkLayout;  // CRATLNK, table id 11267, 246 bytes

ZV_LAYOUT_OBJECT(CRAttributelinkObject, kCRAttributeLinkLayout, ZV_CRATTRIBUTELINK_FIELDS)

extern const TzvTableClassInfo k_TTableCRAttributeLinkClass;

class TCRMPerson;
class _TTableCRAttributeHead;
class _TTableCRAttributeLine;

// "CRATLNK.DAT": index 1 (HeadId, CRMNumber, CRMLinkType), 2 and 3 begin with (CRMLinkType,
// CRMNumber), 4 CRMNumber, 5 (LineId, CRMLinkType, CRMNumber). CRMNumber is right-justified.
// Shows the attribute's and the value's columns (empty when either is gone); a post runs in one
// transaction of its own. Carries the person columns (no prefix) of the linked party.
class _TTableCRAttributeLink : public TzvRecordTable<CRAttributelinkObject> {
public:
  static constexpr int kByHeadIdCRMNumberCRMLinkType = 1;
  static constexpr int kByCRMLinkTypeCRMNumberHeadId = 3;
  static constexpr int kByCRMLinkTypeCRMNumber = 2;
  static constexpr int kByLineIdCRMLinkTypeCRMNumber = 5;

  explicit _TTableCRAttributeLink(TzvDatabase* database = nullptr);
  ~_TTableCRAttributeLink() override;

  // Ties the table to a head: while tied it shows the head's links (index 1) and new rows take
  // its RecordId. Null unties.
  void LinkMaster(_TTableCRAttributeHead* master);
  // The linked head, else a head table of its own on this row's HeadId.
  _TTableCRAttributeHead& GetMasterTable();
  // Open the value and head tables of its own (made on first use, freed with the table).
  _TTableCRAttributeLine& CreateCRAttributeLine();
  _TTableCRAttributeHead& CreateCRAttributeHead();
  TCRMPerson& CRMPerson() { return *fCRMPerson; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;

private:
  void AfterMasterScroll(TzvTable& master);

  _TTableCRAttributeHead* fMaster = nullptr;
  TzvTableEvent fMasterAfterScroll;
  std::unique_ptr<_TTableCRAttributeHead> fOwnHead;
  std::unique_ptr<_TTableCRAttributeLine> fOwnLine;
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

}  // namespace zv
