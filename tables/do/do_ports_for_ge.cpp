/*
 * Tells the general module how to find and show a supporter as a person.
 * InstallDonationPortsForGeneral adds three constant arrays to that module's global lists, and
 * control comes back later through the function pointers in the last of them. FindSupporter places
 * a table on the supporter's row and ShowSupporter copies the row the table stands on into the
 * person view, so a successful find has to come before the show.
 */
#include "tables/do/do_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "tables/do/do_supporters.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/ge_ports.h"

namespace zv {

namespace {

constexpr TGeActivityLinkRegister kDonationLinks[] = {
    {.Type = 7, .TableId = IDTABLEDOSUPPORTERS, .NumberKey = _TTableDoSupporter::kByIdNumber,
     .Missing = "Supporter %s er ekki til.", .MissingText = 3021246},
};

// The 2 is repeated in kDonationRegisters and, as kSupporterPersonType, in do_supporters.cpp; the
// three must stay equal.
constexpr TGePersonKindRegister kDonationKinds[] = {
    {.Kind = 2, .TableId = IDTABLEDOSUPPORTERS},
};

// Without refresh a table that stands on the number already counts as found.
bool FindSupporter(TzvTable& t, int32_t, const std::string& number, const std::string&, bool refresh) {
  t.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
  // IsEmpty is asked before the field is read. Any other number, or a refresh, goes to Findkey,
  // which searches the index set above.
  return (!refresh && !t.IsEmpty() && PersonFieldStored(t, "IdNumber") == number) || t.Findkey({Variant(number)});
}

void ShowSupporter(TzvTable& p, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(p.FieldByNameZv("RecordId")->AsInteger());
  view.Set(kName, DisplayName("", PersonFieldStored(p, "FirstName"), PersonFieldStored(p, "MiddleName"),
                              PersonFieldStored(p, "SurName"), _ndSurNameOrder));
  view.Set(kGender, p.FieldByNameZv("Gender")->AsInteger());
  // The first pair spells out its type so that the rest can be plain braces. Several columns
  // differ in name from their field, such as kPhone from HomePhone and kPhone2 from WorkPhone.
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kEMail, "Email"}, {kUrl, "URL"},
                               {kPhone, "HomePhone"}, {kPhoneMobile, "MobilePhone"},
                               {kPhone2, "WorkPhone"}, {kGroup, "Group"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccountNumber"},
                               {kTag, "Tag"}})
    view.Set(column, PersonFieldText(p, field));
  // Set to empty rather than skipped, so that a view used before cannot keep an earlier number.
  view.Set(kPhoneMobile2, std::string());
  const bool active = p.FieldByNameZv("IsActive")->AsBoolean();
  view.SetFlag(kIsactive, active);
  view.SetFlag(kIsBlocked, !active);
  // A supporter shows its bank owner's id even when it is the supporter's own.
  view.Set(kBankAccIdNumber, PersonFieldStored(p, "BankAccountIdNumber"));
  view.Set(kCountry, PersonFieldStored(p, "CountryCode"));
  view.Set(kOriginCountry, PersonFieldStored(p, "CountryCode"));
  // Supporters keep a birth date, not an identity number: no age.
  view.SetBirthDate(p.FieldByNameZv("BirthDate")->AsDate());
}

constexpr TGePersonRegister kDonationRegisters[] = {
    {.Kind = 2, .TableId = IDTABLEDOSUPPORTERS, .Find = &FindSupporter, .Show = &ShowSupporter},
};

}  // namespace

// The arrays have static storage, so they outlive this call.
void InstallDonationPortsForGeneral() {
  gGeActivityLinkRegisters.Add(kDonationLinks);
  gGePersonKindRegisters.Add(kDonationKinds);
  gGePersonRegisters.Add(kDonationRegisters);
}

}  // namespace zv
