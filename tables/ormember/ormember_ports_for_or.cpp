// The member journals make and unblock members through the member register's own table, so that
// the changes are logged as any other.
#include "tables/ormember/ormember_ports_for_or.h"

#include "dataset/variant.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "tables/or/or_ports.h"
#include "tables/ormember/member_from_journal.h"
#include "tables/ormember/or_member.h"

namespace zv {

namespace {

// A blocked member a remittance line reactivates, through the member table so that the change of
// Blocked is logged as any other.
void UnblockMemberFromJournal(TzvDefaultDatabase& db, const std::string& number) {
  _TTableORMember members(&db);
  members.BlockChangeDesc = zvFormatString("Uppfærsla skilagreina", {}, 3027040);
  members.Open();
  members.SetIndexNumber(_TTableARCustomer::kByNumber);
  if (!members.Findkey({Variant(number)}) || !members.Obj().Blocked->AsBoolean()) return;
  members.Edit();
  members.Obj().Blocked->SetAsBoolean(false);
  members.Post();
}

}  // namespace

void InstallMemberRegisterPortsForMembership() {
  gORCreateMemberFromJournal.Fill(ORCreateMemberFromJournal);
  gORUnblockMember.Fill(UnblockMemberFromJournal);
}

}  // namespace zv
