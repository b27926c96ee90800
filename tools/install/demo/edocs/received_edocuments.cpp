/*
 * Prepares the first company for importing e-documents and then records the sample documents as
 * received messages. The tax codes and the vendor are written first, then the mappings that tie
 * the vendor's item numbers to ledger accounts. Each sample is then read once for its reference
 * number and attachment flag before it goes into the message ledger. Transaction identifiers and
 * the user group's notification subscriptions come last.
 */
#include "tools/install/demo/edocs/received_edocuments.h"

#include <string>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/tax_codes.h"
#include "tables/system/user_groups.h"
#include "tools/install/demo/edocs/edocument_samples.h"
#include "tools/install/demo_steps.h"
#include "tools/install/demo/ge/users_and_staff.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

constexpr int32_t kTaxTypeIn = 0;
constexpr const char* kApproverEmployee = "1";  // the user "gudrun"

// Input VAT codes of the import's tax type, valid from the start of the year.
void AddInputVat(TzvDefaultDatabase& db) {
  // One tax code to insert, with the ledger account it posts to.
  struct Code {
    const char* Number;
    const char* Description;
    double Percent;
    const char* Account;
  };
  // The two percentages are those on the lines of the sample invoices, 24 and 11.
  for (const Code& c : {Code{"RI24", "Innskattur 24% rafræn skjöl", 24, "7210"},
                        Code{"RI11", "Innskattur 11% rafræn skjöl", 11, "7220"}}) {
    _TTableGETaxCodes t(&db);
    t.Open();
    t.Insert();
    GETaxObject& o = t.Obj();
    o.Number->SetAsString(c.Number);
    o.Description->SetAsString(c.Description);
    o.TaxType->SetAsInteger(kTaxTypeIn);
    o.Percent->SetAsFloat(c.Percent);
    o.AccountNumber->SetAsString(c.Account);
    o.InUse->SetAsBoolean(true);
    // The field is set as an integer, so the packed date is cast. PackDate takes the year first,
    // unlike PackDayMounthYear.
    o.ValidFromDate->SetAsInteger(static_cast<int32_t>(PackDate(DateYear(MachineDate()), 1, 1)));
    t.Post();
  }
}

void AddVendor(TzvDefaultDatabase& db) {
  // A vendor that is already there is left as it is, its approver and accounts included.
  if (VendorExists(db, kDemoEdocVendor, false)) return;
  _TTableAPVendor vendors(&db);
  vendors.Open();
  vendors.Insert();
  APVendorObject& o = vendors.Obj();
  o.Number->SetAsString(kDemoEdocVendor);
  o.Name->SetAsString("Pappír og penni ehf.");
  // The identity number equals the vendor number and lacks the hyphen that the documents write.
  o.SSNumber->SetAsString(kDemoEdocVendor);
  o.LedgerCode->SetAsString("0001");
  o.PaymentTerm->SetAsString("");
  o.PaymentMode->SetAsString("");
  o.ExpenceAccount->SetAsString(kDemoEdocOfficeAccount);
  // Approval is switched on together with its approver, so the vendor's invoices have someone to
  // go to.
  o.Approve->SetAsBoolean(true);
  o.Approverer->SetAsString(kApproverEmployee);
  vendors.Post();
}

void AddNotifications(TzvDefaultDatabase& db) {
  _TTableUserGroupHead groups(&db);
  groups.Open();
  groups.SetIndexNumber(1);
  // The index is chosen before the search because Findkey looks up by the current index. A missing
  // group gives 0, which below means that notifications are still made but nobody is subscribed.
  const int32_t group = groups.Findkey({Variant(kDemoUserGroup)}) ? groups.Obj().RecordId->AsInteger() : 0;
  _TTableGeUserNotification notifications(&db);
  notifications.Open();
  _TTableGeUserNotifySubscribe subscriptions(&db);
  subscriptions.Open();
  for (auto [type, text] : {std::pair{1, "Rafræn skjöl"}, std::pair{2, "Samþykkt reikninga"}}) {
    // One notification per type: the general demo may have made the first.
    notifications.SetIndexNumber(2);
    if (!notifications.Findkey({Variant(type)})) {
      notifications.Insert();
      notifications.Obj().NotifyType->SetAsInteger(type);
      notifications.Obj().ShortDesc->SetAsString(text);
      notifications.Post();
    }
    // Without a group there is nothing to link, but the loop goes on so that the other
    // notification is still made.
    if (group == 0) continue;
    subscriptions.Insert();
    // Whether the notification was found or has just been posted, the table stands on it here, so
    // its RecordId is the right link in both cases.
    subscriptions.Obj().NotifyRecId->SetAsInteger(notifications.Obj().RecordId->AsInteger());
    subscriptions.Obj().LinkType->SetAsInteger(1);
    subscriptions.Obj().LinkRecId->SetAsInteger(group);
    subscriptions.Post();
  }
}

}  // namespace

void FillEdocumentsCompany(TzvDemoContext& context) {
  // Companies after the first get no e-document records.
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  AddInputVat(db);
  AddVendor(db);
  TBDOCzvDataService service(db);
  struct Mapping {
    const char* Item;
    const char* Description;
    const char* Account;
    const char* Text;
  };
  // The first three item numbers are the seller's item numbers on the sample lines; a change in
  // the samples needs the same change here. The last row has neither account nor text.
  for (const Mapping& m : {Mapping{"PAP-A4", "Ljósritunarpappír A4", kDemoEdocOfficeAccount, "Skrifstofuvörur"},
                           Mapping{"INK-1", "Blekhylki", kDemoEdocOfficeAccount, "Skrifstofuvörur"},
                           Mapping{"KAF-1", "Kaffi", kDemoEdocCoffeeAccount, "Kaffistofa"},
                           Mapping{"<NO ITEM>", "Allar vörur", "", ""}})
    service.InsertInvoiceLineMapping(_cbUBLDeAPAccountsPayable, kDemoEdocVendor, m.Item, m.Description, m.Account,
                                     m.Text, "", "", "", "", "");
  struct Message {
    std::string Xml;
    const char* Action;
  };
  // The position in this list picks the message id from kDemoEdocMessageIds, so the two must keep
  // the same order, and that array needs at least as many entries as there are messages.
  const Message messages[] = {{DemoUblInvoice(), "SubmitInvoice"},
                              {DemoUblInvoiceWithAttachments(), "SubmitInvoice"},
                              {DemoUblCreditNote(), "CorrectWithCredit"},
                              {DemoUblOrder(), "SubmitOrder"}};
  TBDocsService reader;
  for (size_t i = 0; i < std::size(messages); ++i) {
    // A new model for each message, so that no field carries over from the one before.
    TUBLMessageLedgerModel m;
    m.FXmlStr = messages[i].Xml;
    m.SetMessageAction(messages[i].Action);
    m.SetMessageStatus("Delivered");
    m.FMessageId = kDemoEdocMessageIds[i];
    m.FSourcePartyInfo = std::string("KT:") + kDemoEdocSupplierId;
    m.FDestinationPartyInfo = "KT:6901012980";
    m.FService = "Skeytamiðlun";
    // The reference number and the attachment flag are read from the XML itself, so they stay in
    // step with the samples.
    m.FDocumentReferenceNumber = reader.GetDocumentReferenceNumber(m.FXmlStr);
    m.FHasAttachment = reader.HasAttachmentsInBDOC(m.FXmlStr);
    service.AddToMessageLedger(m);
  }
  // The first number gets an identifier for each of two actions, invoice and credit. The second
  // gets one for invoices only, and it differs from the first number's, so the action alone does
  // not determine the identifier.
  service.InsertTransactionIdentifier("6403892069", "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0##bii04:ver1.0",
                                      "SubmitInvoice");
  service.InsertTransactionIdentifier("6403892069", "urn:www.cenbii.eu:profile:bii05:ver1.0", "CorrectWithCredit");
  service.InsertTransactionIdentifier("2107772029", "urn:www.nesubl.eu:profiles:profile5:ver2.0", "SubmitInvoice");
  AddNotifications(db);
}

}  // namespace zv
