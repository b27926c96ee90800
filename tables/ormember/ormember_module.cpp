// The member register's registration: the member table is a class over the customer file, so it
// declares no file of its own; its start-up makes it the register the person columns read
// members from.
#include "tables/table_module.h"

#include "tables/ormember/or_member.h"

namespace zv {

extern const TzvTableModule kORMemberModule{"ORMember", {}, InstallMemberRegisterHooks};

}  // namespace zv
