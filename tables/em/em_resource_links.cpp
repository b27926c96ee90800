// Resource links: which resources of a group and owner a resource stands for.
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_least_tables.h"

namespace zv {

// DoOnLookupfields finds these two fields by name, so a renamed field must be changed in both
// places.
void _TTableEMResourceLink::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("GroupDescription", zvFormatString("Nafn flokks", {}, 3030964), ftString, 61, nullptr, false, 0, 0);
  AddLookupField("ResourceDescription", zvFormatString("Nafn forða", {}, 3030965), ftString, 61, nullptr, false, 0, 0);
}

void _TTableEMResourceLink::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t owner = FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  // The Active test spares the lookup when the field is not in use. Group and resource are both
  // resolved under the link's owner, because their codes identify them only together with an
  // owner.
  if (TzvField* f = FieldByNameZv("GroupDescription"); f->Active())
    f->SetAsString(EMResourceGroupDescription(db, FieldByNameZv("ResourceGroupId")->AsString(), owner));
  if (TzvField* f = FieldByNameZv("ResourceDescription"); f->Active())
    f->SetAsString(EMResourceDescription(db, FieldByNameZv("ResourceCode")->AsString(), owner));
}

void _TTableEMResourceLink::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  // A new link stands for one resource until another number is entered.
  FieldByNameZv("ResourceCount")->SetAsInteger(1);
}

void _TTableEMResourceLink::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* last = nullptr;
  // Each failure overwrites the field kept here, so when both the group and the resource code
  // fail, the closing call gets the code field.
  auto fail = [&](TzvField* field, const std::string& message) {
    last = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const int32_t owner = FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  TzvField* groupField = FieldByNameZv("ResourceGroupId");
  const std::string group = groupField->AsString();
  // A blank group gets only the message that it is required; the existence test, made within the
  // owner, runs for a filled one.
  if (BOff(group).empty())
    fail(groupField, zvFormatString("Skrá þarf flokk forða.", {}, 3030981));
  else if (!EMResourceGroupExists(db, group, owner, false))
    fail(groupField, zvFormatString("Forðaflokkur %s er ekki til.", {group}, 3030982));
  // The resource code is optional, so a link may carry just its group.
  TzvField* codeField = FieldByNameZv("ResourceCode");
  const std::string code = _BOff_(codeField->AsString());
  if (!code.empty() && !EMResourceExists(db, code, owner, false))
    fail(codeField, zvFormatString("Forði %s er ekki til.", {code}, 3030983));
  ThrowValidateMessageIfNeeded(messages, last);
}

}  // namespace zv
