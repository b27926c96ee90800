#include "tables/ormember/or_member.h"

#include "engine/table_class.h"
#include "engine/zv_field.h"
#include "tables/ge/crm_person.h"
#include "tables/ormember/member_workplace.h"

namespace zv {

ZV_TABLE_CLASS(_TTableORMember, k_TTableARCustomerClass);

_TTableORMember::_TTableORMember(TzvDatabase* database)
    : _TTableARCustomer(database), fMemberWorkplace(std::make_unique<TMemberWorkplace>(*this)) {
  fWorkingWithType = _cbCRTMember;
}

_TTableORMember::~_TTableORMember() = default;

void _TTableORMember::DoCreateCalcFields() {
  _TTableARCustomer::DoCreateCalcFields();
  fMemberWorkplace->DoCreateCalcFields();
}

void _TTableORMember::DoCreateFields() {
  _TTableARCustomer::DoCreateFields();
  fMemberWorkplace->DoCreateFields();
  // Off until asked for: each member costs a walk of its careers.
  fMemberWorkplace->SetActive(false);
}

void _TTableORMember::DoOnLookupfields() {
  _TTableARCustomer::DoOnLookupfields();
  fMemberWorkplace->DoOnLookupfields(Obj().Number->AsString(), MemberWorkplaceCompany, "");
}

void InstallMemberRegisterHooks() {
  SetCRMPersonMemberTableFactory([](TzvDatabase* database) -> std::unique_ptr<TzvTable> {
    auto members = std::make_unique<_TTableORMember>(database);
    members->Open();
    members->MemberWorkplace().SetActive(true);
    return members;
  });
}

}  // namespace zv
