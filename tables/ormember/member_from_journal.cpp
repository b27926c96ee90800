#include "tables/ormember/member_from_journal.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/ormember/or_member.h"
#include "tables/system/public_lists.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {


// The text as far as the field holds it.
void Put(TzvField* field, const std::string& text) {
  field->SetAsString(Utf8Cut(text, static_cast<size_t>(field->DataSize() - 1)));
}

// The register's street, house and floor as one address line of at most 16 characters.
std::string RegisterAddress2(NationObject& n) {
  std::string s = Utf8Cut(_BOff_(n.Street->AsString()) + " ", 6);
  s = Utf8Cut(s + _BOff_(n.House->AsString()), 11);
  s = Utf8Cut(s + " ", 12);
  return Utf8Cut(s + _BOff_(n.Floor->AsString()), 16);
}

// The register keeps the gender as a code text; one that is no number is no gender.
int32_t RegisterGender(const std::string& text) {
  const std::string code = _BOff_(text);
  if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) return _cbNoGender;
  return std::stoi(code);
}

}  // namespace

void ORCreateMemberFromJournal(TzvDefaultDatabase& db, const std::string& number) {
  RunInTransaction(&db, [&] {
    // Two journals naming one new member at once: the second looks for him after the first made
    // him, and finds him. A lock of its own, not the member's: the journal's post goes on to link
    // him into groups, which take a subgroup's lock before his.
    const TKeyValueHold making(db.SharedTable(IDTABLEARCUSTOMERS), "made " + _BOff_(number));
    _TTableORMember members(&db);
    members.Open();
    members.SetIndexNumber(_TTableARCustomer::kByNumber);
    if (members.Findkey({Variant(number)})) {
      const int32_t kind = members.Obj().RecType->AsInteger();
      if (kind == _cbCRTCustomAndMember || kind == _cbCRTMember) return;
      members.Edit();
      members.Obj().RecType->SetAsInteger(_cbCRTCustomAndMember);
      members.Post();
      return;
    }
    const bool blocked = db.GetGeCtrlNumber(setting::kOrCreateMembersFromJournalInactive) != 0;
    _TTableNation nation(&db);
    nation.Open();
    nation.SetIndexNumber(_TTableNation::kByPersIdNumber);
    const std::string key = _BOff(number);
    const bool inRegister = !key.empty() && nation.Findkey({Variant(key)});
    members.Insert();
    ARCustomerObject& m = members.Obj();
    m.RecType->SetAsInteger(_cbCRTMember);
    m.Blocked->SetAsBoolean(blocked);
    if (inRegister) {
      NationObject& n = nation.Obj();
      Put(m.Number, n.PersIdNumber->AsString());
      Put(m.Name, n.Name->AsString());
      Put(m.Address1, n.Address->AsString());
      Put(m.ZipCode, n.Zipcode->AsString());
      Put(m.Address2, RegisterAddress2(n));
      m.Gender->SetAsInteger(RegisterGender(n.Gender->AsString()));
      Put(m.CountryCode, n.Citizenship->AsString());
      Put(m.VATNumber, n.VATNumber->AsString());
    } else {
      // The journal's number is the member's key: cut, it would name another member, and the next
      // call would not find this one and make one more. Too long, the field refuses it in words.
      m.Number->SetAsString(number);
      m.Gender->SetAsInteger(_cbNoGender);
      Put(m.Name, zvFormatString("Finnst ekki í þjóðskrá", {}, 3023307));
    }
    members.Post();
  });
}

}  // namespace zv
