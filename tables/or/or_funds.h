// The fund register shared by donations and the unions' funds: the third posting dimension of the
// ledger is its fund code. The file's record and keys are declared once; the unions' class over
// it adds the funds' rules, and the fund categories sit beside it.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include <string>
#include <vector>

#include "tables/record_table.h"

namespace zv {

#define ZV_DOFUNDS_FIELDS(F)                         \
  ZV_SIMPLE_RECORD_HEADER(F)                         \
  F(FundCode, idtZString, 11)                        \
  F(Name, idtZString, 51)                            \
  F(SpecificPurpose, idtZString, 256)                \
  F(OtherPurPose, idtZString, 256)                   \
  F(Conditions, idtZString, 256)                     \
  F(ParentFundCode, idtZString, 11)                  \
  F(FundGroup, idtZString, 11)                       \
  F(FundType, idtInteger, 4)                         \
  F(FundSubType, idtInteger, 4)                      \
  F(FundStatus, idtInteger, 4)                       \
  F(Dim1, idtZString, 11)                            \
  F(Dim2, idtZString, 11)                            \
  F(DimzvCompany, idtZString, 11)                    \
  F(GLIncomeAccount, idtZString, 21)                 \
  F(GLContraAccount, idtZString, 21)                 \
  F(GLBankAccount, idtZString, 11)                   \
  F(FundNameForLetters, idtZString, 81)              \
  F(XMLFundID, idtInteger, 4)                        \
  F(MembershipNumber, idtZString, 256)               \
  F(FundzvCompany, idtZString, 9)                    \
  F(SoFAClassCodeIncoming, idtZString, 11)           \
  F(IncomeAcczvCompany, idtZString, 21)              \
  F(TaxAccountzvCompany, idtZString, 21)             \
  F(BankAcczvCompany, idtZString, 11)                \
  F(TempBookingAccount, idtZString, 21)              \
  F(DovuzuFund, idtZString, 21)                      \
  F(ColumnText, idtZString, 31)                      \
  F(SALCode, idtZString, 11)                         \
  F(HeadCompanyServiceAccount, idtZString, 21)       \
  F(PrepaidFund, idtBoolean, 1)                      \
  F(FundPercent, idtDouble, 8)                       \
  F(CalculateCondition, idtInteger, 4)               \
  F(CalculateOtherFromThisFund, idtBoolean, 1)       \
  F(GLBankAccountIncoming, idtZString, 11)           \
  F(BankAccIncomingzvCompany, idtZString, 11)        \
  F(Closed, idtBoolean, 1)                           \
  F(UnpaidAccountzvCompany, idtZString, 21)          \
  F(UnpaidAccountToFund, idtZString, 21)             \
  F(SoFAClassCodeExpended, idtZString, 11)           \
  F(ShortDescription, idtZString, 31)                \
  F(BreakBookingDownzvCompany, idtBoolean, 1)        \
  F(ShowOnWeb, idtBoolean, 1)                        \
  F(SubGroup, idtZString, 21)                        \
  F(JointFund, idtBoolean, 1)                        \
  F(MembershipMonthPayedInSequence, idtInteger, 4)   \
  F(MembershipMonthPayedTotal, idtInteger, 4)        \
  F(MembershipVariation, idtInteger, 4)              \
  F(InActive, idtBoolean, 1)                         \
  F(AliasFundCodes, idtZString, 81)                  \
  F(ShowCompliesFundRulesOnMember, idtBoolean, 1)    \
  F(AllMembersAreActiveInGroup, idtZString, 21)      \
  F(AllMembersAreActiveCustomer, idtZString, 256)    \
  F(AllMembersAreActiveWorkplace, idtZString, 13)    \
  F(AllMembersAreActiveMembComp, idtZString, 21)     \
  F(MembershipMinAmountPerMonth, idtDouble, 8)       \
  F(GrantPeriodFrom, idtInteger, 4)                  \
  F(GrantPeriodTo, idtInteger, 4)                    \
  F(HasAllDocumentsReport, idtInteger, 4)            \
  F(NeedsDocumentsReport, idtInteger, 4)             \
  F(FundSecondaryName, idtZString, 51)               \
  F(MembersGroupHead, idtZString, 21)                \
  F(MembersGroupLine, idtZString, 21)                \
  F(ShortFundName, idtZString, 21)                   \
  F(AllowApplicationsIfRulesBroken, idtBoolean, 1)   \
  F(CustomerLineGroup, idtZString, 21)               \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kDoFundLayout;  // DOFUNDS, table id 10244 (the third dimension)

class DoFundObject : public TFieldsBaseObject {
public:
  DoFundObject() : TFieldsBaseObject(kDoFundLayout) {}
  ZV_RECORD_SLOTS(ZV_DOFUNDS_FIELDS)
};

extern const TzvTableClassInfo k_TTableDoFundClass;

// "DOFUNDS.DAT" in the company folder, table id 10244, the id its file stem names (the unions'
// funds, id 11012, share the file); index 1 is FundCode. The accounts and bank accounts ending in
// zvCompany are kept in the fund's company (FundzvCompany), the GL* ones in this company.
// ShowCompliesFundRulesOnMember gives the fund a column on the member register.
class _TTableDoFund : public TzvRecordTable<DoFundObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByCode = 1;
  explicit _TTableDoFund(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The unions' funds (table id 11012) over the same file. A fund keeps either this company's
// accounts or those of its financial company (FundzvCompany), never both: the post clears the
// other set. Validation checks the code, the parent fund, the category, the accounts here and in
// the financial company, the groups, the employers and the grant period. A fund that fund
// transactions name cannot be deleted, nor its code changed while transactions or grants name it.
class _TTableOrFund : public _TTableDoFund {
public:
  explicit _TTableOrFund(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void InternalOpen() override;
  // A new fund is written under its code's lock, its code looked for again when validated for this
  // post (WriteOnceUnderCodeLock).
  void InternalPost() override;

private:
  bool FundCodeChangeOrphans();
  // The validation's words when another fund has this new fund's code, else empty.
  std::string TakenCodeRefusal();
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

#define ZV_DOFUNDGROUP_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(GroupId, idtZString, 11)     \
  F(Description, idtZString, 51) \
  F(Filler, idtZString, 31)

extern const TzvTableLayout kDoFundGroupLayout;  // DOFUNDGR, table id 11019

class DoFundGroupObject : public TFieldsBaseObject {
public:
  DoFundGroupObject() : TFieldsBaseObject(kDoFundGroupLayout) {}
  ZV_RECORD_SLOTS(ZV_DOFUNDGROUP_FIELDS)
};

extern const TzvTableClassInfo k_TTableOrFundGroupClass;

// The fund categories, index 1 GroupId: an id must be given and be new.
class _TTableOrFundGroup : public TzvRecordTable<DoFundGroupObject> {
public:
  static constexpr int kById = 1;
  explicit _TTableOrFundGroup(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // A new category is written under its id's lock, as a new fund is.
  void InternalPost() override;

private:
  std::string TakenIdRefusal();
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

}  // namespace zv
