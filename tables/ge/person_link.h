// The person links of a company: each row joins two persons of the persons register (a payer and
// a subscriber, two related persons) and carries the terms of a subscription. A relation is kept
// as two mirror rows, one in each direction. The facade's person-link services write and delete
// them; the persons module adds the lookups, validation and subscription upkeep.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TCRMPerson;
class _TTableGePerson;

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
// FromNumber), index 12 (ExtraLinkNumber, ToPersonType, ToNumber), index 15 ORMemFeeRecordId.
// The two numbers are right-justified, so keys match however the caller pads them.
// A new link has quantity 1 and starts today. Used on the thread of its database.
class _TTableGePersonLink : public TzvRecordTable<GePersonLinkObject> {
public:
  // FromPersonType, FromNumber, ToPersonType, ToNumber
  static constexpr int kByFromPersonTypeFromNumberToPersonType = 5;
  static constexpr int kByRecordId = 0;
  static constexpr int kByExtraLinkNumberToPersonTypeToNumber = 12;
  static constexpr int kByORMemFeeRecordId = 15;

  explicit _TTableGePersonLink(TzvDatabase* database = nullptr);
  ~_TTableGePersonLink() override;

  // Set while a member fee writes its subscriptions: their posts then leave the fee alone.
  bool UpdatingFromORMemberFee() const { return fUpdatingFromORMemberFee; }
  void SetUpdatingFromORMemberFee(bool value) { fUpdatingFromORMemberFee = value; }
  // The person columns: the CRM person view's (prefix "_") when UseCRMPerson is set before the
  // table opens, else a copy of each person field (its name plus "_"), filled while
  // GePersonObjActive. They show the from party when LookupFrom, else the to party.
  bool UseCRMPerson = false;
  bool LookupFrom = false;
  bool GePersonObjActive = false;
  // Rows of relations: ExtraLinkNumber is then labelled as the row's own relation.
  bool UsedForRelations = false;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  // The relation groups' names and colours (type 19) of a relation row; the fee head's name.
  TzvField* SubscrDesc() const { return fSubscrDesc; }
  TzvField* RelationDesc() const { return fRelationDesc; }
  TzvField* RelationToDesc() const { return fRelationToDesc; }
  TzvField* RelationColor() const { return fRelationColor; }
  TzvField* RelationToColor() const { return fRelationToColor; }

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void InternalClose() override;
  // A subscription of a member fee (not written from the fee itself) keeps the fee's IsDisabled
  // equal to "every subscription of the fee is inactive", in the link's transaction.
  void InternalPost() override;

private:
  _TTableGePerson& PersonLookup();
  void UpdateMemberFeeState();

  bool fUpdatingFromORMemberFee = false;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<_TTableGePerson> fTableGePersonLookup;
  std::unique_ptr<_TTableGePersonLink> fTableGePersonLink;
  std::unique_ptr<TzvTable> fTableORMemberFee;
  // The person fields with a copy here, and their copies, in the same order.
  std::vector<std::string> fPersonFieldNames;
  std::vector<TzvField*> fPersonCopies;
  TzvField* fSubscrDesc = nullptr;
  TzvField* fRelationDesc = nullptr;
  TzvField* fRelationToDesc = nullptr;
  TzvField* fRelationColor = nullptr;
  TzvField* fRelationToColor = nullptr;
};

}  // namespace zv
