// The member register: a member is a row of the customer file of record kind "member". The
// member table works on that kind and adds to the customer file's columns the workplace columns
// of each member's current career. The membership module's calculated member columns, rules and
// posting come with its own work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"

#include "tables/ar/ar_customer.h"
#include "tables/base/higher_modules.h"

namespace zv {

class TMemberWorkplace;
class TzvDefaultDatabase;

extern const TzvTableClassInfo k_TTableORMemberClass;

// The customer file ("ARCUST.DAT", its layout and keys) with new records of kind 2
// (_cbCRTMember) and the member delete rule; the workplace columns V_Customer .. V_WorkplaceGroup
// are off until MemberWorkplace().SetActive(true). Columns: Age, IsActive, and, through the
// database's member cache, MemberAge and MemberStartYear (memberships), CareerAge and LastJobRatio
// (careers), SubgroupsFromGroup1/2 (settings 24755, 24756), MembershipNumber, HasCommunication,
// HasOrMemberFee, FirstName and LatestEducationDescription. Death blocks; a new number found in the national register fills the person. The post
// mirrors a sub-company's member into its main company, logs changes of Blocked (group log and
// action log 5/8 or 5/7) and of Group (action log 9/16), and with setting 25925 closes the fees
// of a member who became inactive (with 25936 also blocking, as answered, those he pays for). The delete takes the member's action log. Raises what the
// customer file raises. Used on the thread of its database.
class _TTableORMember : public _TTableARCustomer {
public:
  explicit _TTableORMember(TzvDatabase* database = nullptr);
  ~_TTableORMember() override;

  // The fund-activity columns ActiveInFund0 .. (at most 20, one per fund shown on members, labelled
  // with the fund's name) are made only when this is set before the table opens and the fund hook
  // is filled.
  bool LoadGetActiveInFund = false;
  // The fund-activity column at that position and its fund code; outside 0 .. count-1 raises
  // database error 10013.
  TzvField* GetActiveInFund(int index) const;
  std::string GetActiveInFundNumber(int index) const;
  int ActiveInFundCount() const { return fActiveInFoundCount; }
  // Keeps the member cache in step with the columns switched on: a cached column switched on
  // empties the cache (its items lack the value); the memo and a hidden subgroup column stay off.
  void SetFieldActiveStatus(TzvField& field, bool active) override;

  TMemberWorkplace& MemberWorkplace() { return *fMemberWorkplace; }
  // The employer whose career the workplace columns show; empty (any employer) unless a caller
  // sets it.
  std::string MemberWorkplaceCompany;
  // The detail the action-log entry of a change of Blocked carries.
  std::string BlockChangeDesc;
  // The date open periods run to in the year columns; 0: today.
  uint32_t CompareAgeDate = 0;
  // Asked, when settings 25925 and 25936 are 1, before each member whose fee this member pays is
  // blocked along with him: the question is that member's Name, ";" and his number, and yes
  // blocks him. None is set when the table is made, and then nobody else is blocked.
  std::function<bool(const std::string& question)> OnShowQuestionBox;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Copies the member into the main company's customer file, in the main company's open
  // transaction; a copy the record manager finds busy is left as it is and logged.
  void MirrorToMainCompany(TzvDefaultDatabase& mainDb);
  void WriteActionLog(int32_t actionType, int32_t actionSubType, const std::string& detail);
  void CloseFees(const std::string& number);
  // Blocks, each when OnShowQuestionBox says yes, the members whose fees the member pays.
  void DeletePayerTransactions(const std::string& number);

  std::unique_ptr<TMemberWorkplace> fMemberWorkplace;
  std::unique_ptr<_TTableORMember> fTableORMemberExtra;  // the members blocked along with one
  std::string fFromGroup1, fFromGroup2;
  TzvField* fActiveInFund[20] = {};
  std::string fActiveInFundNumber[20];
  int fActiveInFoundCount = 0;
};

// The national register's family-state code as a MaritalStatus.
int32_t ConvertToCombo193(const std::string& code);
// The members whose fees the member pays (fee index 13, the payer's fees that are not his own, not
// disabled and recurring), each with the fee's RecordId; none when he pays no fee at all.
std::vector<std::pair<std::string, int32_t>> ORMemberIsPayerForAnother(TzvDefaultDatabase& db,
                                                                      const std::string& member);

// Installs the member table as the register the person columns read members from (opened with
// its workplace columns on).
void InstallMemberRegisterHooks();

}  // namespace zv
