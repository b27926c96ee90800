// What the receivables' prospects write into the vendor register through their ports.
#include "tables/ap/ap_ports_for_ar.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/cr_conversion.h"
#include "engine/key_value_lock.h"

namespace zv {

namespace {

// Vendor field from prospect field.
constexpr TProspectFieldPair kVendorFromProspect[] = {
    {"Number", "IdNumber"}, {"Name", "FullName"}, {"Address1", "Address1"}, {"Address2", "Address2"},
    {"Address3", "Address3"}, {"Address4", "Address4"}, {"ZipCode", "ZipCode"}, {"City", "City"},
    {"CountryCode", "CountryCode"}, {"SSNumber", "SSNumber"}, {"PhoneLocal", "HomePhone"},
    {"PhoneMobile", "MobilePhone"}, {"Phone", "WorkPhone"}, {"Fax", "Fax"}, {"Email", "Email"}, {"URL", "URL"},
    {"Tag", "Tag"}, {"LanguageCode", "LanguageCode"}, {"UseCurrency", "UseCurrency"},
    {"CurrencyFixed", "CurrencyFixed"}, {"CurrencyCode", "CurrencyCode"}, {"BankCode", "BankCode"},
    {"BankAccType", "BankAccType"}, {"BankAccGroup", "BankAccGroup"}, {"BankAccount", "BankAccountNumber"},
    {"BankAccountName", "BankAccountName"}, {"CountyCode", "CountyCode"},
    {"DisableWebNationUpdate", "DisableWebNationUpdate"},
};

// The shared prospect table must already stand on the prospect to convert: id serves only to name
// the hold, while the vendor's number is copied from the prospect's IdNumber. No transaction is
// started here, so the hold lasts to the end of the caller's.
void MakeVendorOfProspect(TzvDefaultDatabase& db, const std::string& id, const std::function<void()>& askAgain) {
  TzvTable& prospect = db.SharedTable(IDTABLECRMPROSPECTS);
  TzvTable& vendors = db.SharedTable(IDTABLEAPVENDORS);
  // The hold a vendor's post takes on a number new to it, kept to the transaction's end.
  const TKeyValueHold hold(vendors, "number " + _BOff_(id));
  // Runs the caller's check once more now that the number is held. If it throws, nothing has been
  // inserted yet.
  askAgain();
  // Both keys are kept in locals, so the contacts and pages below do not depend on where the
  // shared prospect table stands after the post.
  const int32_t prospectRecordId = prospect.FieldByName("RecordId")->AsInteger();
  const std::string prospectNumber = prospect.FieldByName("IdNumber")->AsString();
  vendors.Insert();
  CopyProspectFields(vendors, prospect, kVendorFromProspect);
  vendors.Post();
  CopyProspectContacts(db, db.SharedTable(IDTABLEAPCONTACTS), "Vendor", prospectNumber, false);
  // Comes after the post because the pages are tied to the new vendor's RecordId, which is read
  // from the stored row.
  MoveProspectPages(db, prospectRecordId, IDTABLEAPVENDORS, vendors.FieldByName("RecordId")->AsInteger());
}

}  // namespace

void InstallPayablesPortsForReceivables() { gMakeVendorOfProspect.Fill(&MakeVendorOfProspect); }

}  // namespace zv
