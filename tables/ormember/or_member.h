// The member register: a member is a row of the customer file of record kind "member". The
// member table works on that kind and adds to the customer file's columns the workplace columns
// of each member's current career. The membership module's calculated member columns, rules and
// posting come with its own work.
#pragma once

#include <memory>
#include <string>

#include "tables/ar/ar_customer.h"

namespace zv {

class TMemberWorkplace;

extern const TzvTableClassInfo k_TTableORMemberClass;

// The customer file ("ARCUST.DAT", its layout and keys) with new records of kind 2
// (_cbCRTMember) and member wording in the customer rules; the workplace columns V_Customer ..
// V_WorkplaceGroup are off until MemberWorkplace().SetActive(true). Raises what the customer file
// raises. Used on the thread of its database.
class _TTableORMember : public _TTableARCustomer {
public:
  explicit _TTableORMember(TzvDatabase* database = nullptr);
  ~_TTableORMember() override;

  TMemberWorkplace& MemberWorkplace() { return *fMemberWorkplace; }
  // The employer whose career the workplace columns show; empty (any employer) unless a caller
  // sets it.
  std::string MemberWorkplaceCompany;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<TMemberWorkplace> fMemberWorkplace;
};

// Installs the member table as the register the person columns read members from (opened with
// its workplace columns on).
void InstallMemberRegisterHooks();

}  // namespace zv
