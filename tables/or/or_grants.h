// The grants a fund pays its members: accounts, amount rules and the captions and mandatory flags
// of an application's fields. The record and its keys; the grants' own rules come with the grant
// applications.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_ORGRANT_FIELDS(F)                        \
  ZV_SIMPLE_RECORD_HEADER(F)                        \
  F(FundCode, idtZString, 11)                       \
  F(Grant, idtZString, 11)                          \
  F(Description, idtZString, 51)                    \
  F(Account, idtZString, 21)                        \
  F(BankAccount, idtZString, 11)                    \
  F(Dim1, idtZString, 11)                           \
  F(Dim2, idtZString, 11)                           \
  F(CostAccount, idtZString, 21)                    \
  F(Inactive, idtBoolean, 1)                        \
  F(DeleteApplicationNotAllowed, idtBoolean, 1)     \
  F(Purpose1, idtZString, 51)                       \
  F(Purpose2, idtZString, 51)                       \
  F(Purpose3, idtZString, 51)                       \
  F(Purpose4, idtZString, 51)                       \
  F(Purpose5, idtZString, 51)                       \
  F(Purpose6, idtZString, 51)                       \
  F(Purpose7, idtZString, 51)                       \
  F(Purpose8, idtZString, 51)                       \
  F(Attachment1, idtZString, 51)                    \
  F(Attachment2, idtZString, 51)                    \
  F(Attachment3, idtZString, 51)                    \
  F(Attachment4, idtZString, 51)                    \
  F(CalcTax, idtBoolean, 1)                         \
  F(AmountRequired, idtBoolean, 1)                  \
  F(AmountLabel, idtZString, 41)                    \
  F(NOT_USED2, idtZString, 11)                      \
  F(UsePeriod, idtBoolean, 1)                       \
  F(RSK201Field, idtZString, 11)                    \
  F(PaidinadvanceAccount, idtZString, 21)           \
  F(CalcMembershipFee, idtBoolean, 1)               \
  F(MemberIsActive, idtBoolean, 1)                  \
  F(ShowOnWeb, idtBoolean, 1)                       \
  F(ConstantAmount, idtDouble, 8)                   \
  F(BreakDownConstantAmountLines, idtBoolean, 1)    \
  F(UnitCountRequired, idtBoolean, 1)               \
  F(UnitCountLabel, idtZString, 41)                 \
  F(LocationRequired, idtBoolean, 1)                \
  F(LocationLabel, idtZString, 41)                  \
  F(OrganizerRequired, idtBoolean, 1)               \
  F(OrganizerLabel, idtZString, 41)                 \
  F(PeriodRequired, idtBoolean, 1)                  \
  F(PeriodLabel, idtZString, 41)                    \
  F(CommentRequired, idtBoolean, 1)                 \
  F(CommentLabel, idtZString, 41)                   \
  F(Text1Required, idtBoolean, 1)                   \
  F(Text1Label, idtZString, 41)                     \
  F(Group, idtZString, 11)                          \
  F(CountRequired, idtBoolean, 1)                   \
  F(CountLabel, idtZString, 41)                     \
  F(PurposeRequired, idtBoolean, 1)                 \
  F(PurposeLabel, idtZString, 41)                   \
  F(UseSkattThrepFyrirStyrk, idtBoolean, 1)         \
  F(SkattThrepFyrirStyrk, idtLongInt, 4)            \
  F(ReferenceRequired, idtBoolean, 1)               \
  F(GrantAmountRestrictions, idtLongInt, 4)         \
  F(GrantAmountRestrictionRatio, idtDouble, 8)      \
  F(GrantAmountRestrictionMin, idtDouble, 8)        \
  F(GrantMaxAmount, idtDouble, 8)                   \
  F(SortIndex, idtLongInt, 4)                       \
  F(AttachmentsRequired, idtBoolean, 1)             \
  F(WorkplaceRequired, idtBoolean, 1)               \
  F(JobTitleRequired, idtBoolean, 1)                \
  F(JobRatioRequired, idtBoolean, 1)                \
  F(WPHistoryRequired, idtBoolean, 1)               \
  F(WPHistoryJobRatioRequired, idtBoolean, 1)       \
  F(DescriptionRequired, idtBoolean, 1)             \
  F(PeriodToRequired, idtBoolean, 1)                \
  F(DescriptionLabel, idtZString, 41)               \
  F(Text2Required, idtBoolean, 1)                   \
  F(Text2Label, idtZString, 41)                     \
  F(AllAttachmentsRequrited, idtBoolean, 1)         \
  F(PurposeSelectionRequired, idtBoolean, 1)        \
  F(AttachmentsRequiredFromWeb, idtBoolean, 1)      \
  F(AllowsTravelCost, idtBoolean, 1)                \
  F(AmountPerUnitOfTravel, idtDouble, 8)            \
  F(StaticTravelAmount, idtDouble, 8)

extern const TzvTableLayout kORGrantLayout;  // ORGRANT, table id 10587

ZV_LAYOUT_OBJECT(ORGrantObject, kORGrantLayout, ZV_ORGRANT_FIELDS)

extern const TzvTableClassInfo k_TTableORGrantClass;

// A fund's grants: index 1 (FundCode, Grant).
//
// A new grant takes the default captions of the application's fields. Its accounts are checked on
// the database of the company keeping the fund's accounts (else its own); the amount rules keep
// the ratio within 0..100 and a fixed amount within the cap. The twelve explanations of the
// application's fields are memos (301..312) written with the grant and deleted with it. A grant
// that applications name cannot be deleted, nor its code changed while applications or grant-rule
// lines name it.
class _TTableORGrant : public TzvRecordTable<ORGrantObject> {
public:
  static constexpr int kByFundGrant = 1;
  explicit _TTableORGrant(TzvDatabase* database = nullptr);

  // The purpose text 1..8; another index leaves `purpose` as it is.
  void GetPurpose(int index, std::string& purpose);
  // The highest index of a purpose given, 0 when none is.
  int GetPurposeCount();
  // The memo misc id of one of the twelve explanation fields, 0 for any other field.
  int32_t GetFieldMiscId(const TzvField& field);
  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Whether the edit changes the fund or grant code that applications or grant-rule lines name.
  bool GrantKeyChangeOrphans();
  // The validation's words when the fund has a grant of this new grant's code, else empty.
  std::string TakenCodeRefusal();
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

// Whether the grant may go: not while an application names it.
bool ORGrant_CanDelete(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& grant,
                       std::string& errorText);

}  // namespace zv
