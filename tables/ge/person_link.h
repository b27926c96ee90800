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
  F(FromPersonType, 1029, 1, 401)          \
  F(FromNumber, 1018, 13)                  \
  F(ToPersonType, 1029, 1, 401)            \
  F(ToNumber, 1018, 13)                    \
  F(ExtraLinkNumber, 1018, 13)             \
  F(Quantity, 1011, 8)                     \
  F(Inactive, 1023, 1)                     \
  F(ORMemFeeRecordId, 1004, 4)             \
  F(DateFrom, 1022, 4)                     \
  F(DateTo, 1022, 4)                       \
  F(SkipInDistribution, 1023, 1)           \
  F(DateNextInvoiced, 1022, 4)             \
  F(SalesPerson, 1018, 13)                 \
  F(ReasonCodeId, 1018, 5)                 \
  F(ContactInfo, 1018, 41)                 \
  F(CheckSelection1, 1023, 1)              \
  F(RelationRecordId, 1004, 4)             \
  F(RelationLinkType, 1018, 13)            \
  F(IssueFrom, 1018, 9)                    \
  F(IssueTo, 1018, 9)                      \
  F(IssueTrialFrom, 1018, 9)               \
  F(IssueTrialTo, 1018, 9)                 \
  F(IssueNextInvoice, 1018, 9)             \
  F(IssueLast, 1018, 9)                    \
  F(IssueTrialDiscountPercent, 1011, 8)    \
  F(InvoiceSeparately, 1023, 1)            \
  F(Percentagepart, 1011, 8)               \
  F(DoNotUseEndField, 1006, 1)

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

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

}  // namespace zv
