// The person links of a company: each row joins two persons of the persons register (a payer and
// a subscriber, two related persons) and carries the terms of a subscription. A relation is kept
// as two mirror rows, one in each direction. The facade's person-link services write and delete
// them; the persons module adds the lookups, validation and subscription upkeep.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEPERSONLINK_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(FromPersonType, idtCombo, 1, 401)      \
  F(FromNumber, idtZString, 13)            \
  F(ToPersonType, idtCombo, 1, 401)        \
  F(ToNumber, idtZString, 13)              \
  F(ExtraLinkNumber, idtZString, 13)       \
  F(Quantity, idtDouble, 8)                \
  F(Inactive, idtBoolean, 1)               \
  F(ORMemFeeRecordId, idtLongInt, 4)       \
  F(DateFrom, idtDate, 4)                  \
  F(DateTo, idtDate, 4)                    \
  F(SkipInDistribution, idtBoolean, 1)     \
  F(DateNextInvoiced, idtDate, 4)          \
  F(SalesPerson, idtZString, 13)           \
  F(ReasonCodeId, idtZString, 5)           \
  F(ContactInfo, idtZString, 41)           \
  F(CheckSelection1, idtBoolean, 1)        \
  F(RelationRecordId, idtLongInt, 4)       \
  F(RelationLinkType, idtZString, 13)      \
  F(IssueFrom, idtZString, 9)              \
  F(IssueTo, idtZString, 9)                \
  F(IssueTrialFrom, idtZString, 9)         \
  F(IssueTrialTo, idtZString, 9)           \
  F(IssueNextInvoice, idtZString, 9)       \
  F(IssueLast, idtZString, 9)              \
  F(IssueTrialDiscountPercent, idtDouble, 8) \
  F(InvoiceSeparately, idtBoolean, 1)      \
  F(Percentagepart, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGePersonLinkLayout;  // GEPERLNK, table id 10329

// A person link.
class GePersonLinkObject : public TFieldsBaseObject {
public:
  GePersonLinkObject() : TFieldsBaseObject(kGePersonLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_GEPERSONLINK_FIELDS)
};

extern const TzvTableClassInfo k_TTableGePersonLinkClass;

// "GEPERLNK.DAT", table id 10329, company table. Index 0 is RecordId, index 5 (FromPersonType,
// FromNumber, ToPersonType, ToNumber), index 6 (ToPersonType, ToNumber, FromPersonType,
// FromNumber). The two numbers are right-justified, so keys match however the caller pads them.
// A new link has quantity 1 and starts today. Used on the thread of its database.
class _TTableGePersonLink : public TzvRecordTable<GePersonLinkObject> {
public:
  explicit _TTableGePersonLink(TzvDatabase* database = nullptr);

  // Set while a member fee writes its subscriptions: their posts then leave the fee alone.
  bool UpdatingFromORMemberFee() const { return fUpdatingFromORMemberFee; }
  void SetUpdatingFromORMemberFee(bool value) { fUpdatingFromORMemberFee = value; }

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;

private:
  bool fUpdatingFromORMemberFee = false;
};

}  // namespace zv
