// Payables demo records, written through the payables tables so that line totals, VAT lines,
// invoice ids and memos come out as the tables make them.
#include "tools/install/demo/ap/vendor_invoices.h"

#include <cmath>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_contacts.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_tables.h"
#include "tables/po/po_journal_costs.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

struct DemoVendor {
  const char* Number;
  const char* Name;
  const char* SSNumber;
  bool Approve;
};
// The fields of DemoInvoice and the Draw(10) calls below index this table, so its length and those
// calls must change together.
constexpr DemoVendor kVendors[] = {
    {"100", "Heildverslun Hafnar hf.", "5501692399", false},
    {"110", "Orkuveitan ehf.", "4403922209", false},
    {"120", "Prentsmiðjan Stafur ehf.", "6905012140", false},
    {"130", "Flutningar og fragt hf.", "5012893469", true},
    {"140", "Skrifstofuvörur ehf.", "6211042790", false},
    {"150", "Fasteignafélagið Bryggja", "4107061180", true},
    {"160", "Hótel Norðurljós", "5808901370", false},
    {"170", "Verkfræðistofan Brú", "6601952250", false},
    {"180", "Tölvuþjónustan ehf.", "4709034460", false},
    {"190", "Bílaleigan Vegur", "5310982330", false},
};

// Expense accounts of the demo ledger that carry a VAT code (2000, 4000, 6100 at 24 %, 4100 at 11 %).
constexpr const char* kExpenseAccounts[] = {"2000", "4000", "4100", "6100"};
// The employee whose user approves invoices (employee 1 is the user "gudrun").
constexpr const char* kApprover = "1";
constexpr int32_t kOriginMessage = 1;
constexpr int32_t kStatusProcessed = 1, kDestinationPayables = 1;

// Stores a message head already marked as processed for payables and returns its record id, which
// an invoice keeps as its origin.
int32_t AddMessage(TzvDefaultDatabase& db, const std::string& id) {
  _TTableGeUBLHead heads(&db);
  heads.Open();
  heads.Insert();
  GEUBLHeadObject& o = heads.Obj();
  o.MessageId->SetAsString(id);
  o.SourcePartyInfo->SetAsString("KT:5501692399");
  o.MessageProcessStatus->SetAsInteger(kStatusProcessed);
  o.MessageDestination->SetAsInteger(kDestinationPayables);
  heads.Post();
  return o.RecordId->AsInteger();
}

// What one demo invoice is made of.
struct DemoInvoice {
  TDateTime Created;
  int Vendor;
  // Gives the invoice a message, the message origin and a breakdown row for each line.
  bool FromMessage;
  // Gives the invoice a message id too, but the origin stays 0 and no breakdown is written.
  bool ManualWithOrigin;
  bool Extras;  // memo, file link and order-journal link
};

// Writes one invoice with one to three lines and whatever its flags call for. Both tables must be
// open, and record stamping must be off on heads for the creation time given here to stand. The
// number must be unique within the company's demo, as the invoice number is made from it: 7 gives
// R-4007.
void AddInvoice(TzvDemoContext& c, _TTableAPInvoiceHead& heads, _TTableAPInvoiceLine& lines, const DemoInvoice& d,
                int number) {
  TzvDefaultDatabase& db = c.Database;
  const DemoVendor& vendor = kVendors[d.Vendor];
  const std::string invoiceNumber = "R-" + std::to_string(4000 + number);
  int32_t message = 0;
  // Made before the invoice, because the head stores the message's id.
  if (d.FromMessage || d.ManualWithOrigin) message = AddMessage(db, "INV-" + invoiceNumber);
  const int lineCount = 1 + static_cast<int>(c.Draw(3));
  double amounts[3] = {};
  double total = 0;
  // The amounts are drawn before the head is written, since the head carries their total. Each is
  // a whole thousand from 5000 to 204000; draws of 0 and 10 give 5000 and 15000, and a total of
  // 20000.
  for (int i = 0; i < lineCount; ++i) total += amounts[i] = 1000.0 * (5 + c.Draw(200));

  heads.Insert();
  APInvoiceHeadObject& h = heads.Obj();
  h.RecordCreator->SetAsString("admin");
  h.RecordCreated->SetAsDateTime(d.Created);
  h.RecordModifier->SetAsString("admin");
  h.RecordModified->SetAsDateTime(d.Created);
  h.Vendor->SetAsString(vendor.Number);
  h.InvoiceNumber->SetAsString(invoiceNumber);
  // Only the day is kept here; the time of day lives in the creation stamps above.
  const uint32_t invoiceDate = DateToPervasiveDate(d.Created);
  h.InvoiceDate->SetAsInteger(static_cast<int32_t>(invoiceDate));
  h.DueDate->SetAsInteger(static_cast<int32_t>(IncDay(invoiceDate, 30)));
  h.ReceivedDate->SetAsInteger(static_cast<int32_t>(invoiceDate));
  h.CurAmount->SetAsFloat(total);
  h.Amount->SetAsFloat(total);
  if (d.FromMessage || d.ManualWithOrigin) {
    // The origin tells the two cases apart, while the record id below is filled in for both.
    h.InvoiceOrigin->SetAsInteger(d.FromMessage ? kOriginMessage : 0);
    h.OriginRecordId->SetAsInteger(message);
  }
  if (d.Extras) heads.FieldByNameZv("DescText")->SetAsString("Athugið afslátt á næsta reikningi.");
  heads.Post();
  // Kept for the file link and the order link, which point to the invoice by this id.
  const int32_t headId = h.RecordId->AsInteger();

  lines.ActiveMaster(&heads);
  for (int i = 0; i < lineCount; ++i) {
    lines.Insert();
    APInvoiceLineObject& l = lines.Obj();
    l.InvoiceLineType->SetAsInteger(0);
    // Draw(4) must match the number of accounts in kExpenseAccounts.
    l.Account->SetAsString(kExpenseAccounts[c.Draw(4)]);
    l.Text->SetAsString(vendor.Name);
    l.CurAmount->SetAsFloat(amounts[i]);
    lines.Post();
    if (!d.FromMessage) continue;
    _TTableAPInvoiceLineBreakdown breakdown(&db);
    breakdown.Open();
    breakdown.Insert();
    APInvoiceLineBreakdownObject& b = breakdown.Obj();
    b.VendorNumber->SetAsString(vendor.Number);
    b.InvoiceNumber->SetAsString(invoiceNumber);
    // Read from the line after it is posted, so that the breakdown row names the number the line
    // ended up with.
    b.InvoiceLineSequenceNumber->SetAsInteger(l.SequenceNumber->AsInteger());
    b.VendorItemCode->SetAsString("V-" + std::to_string(10 + i));
    b.InvoiceDate->SetAsInteger(static_cast<int32_t>(invoiceDate));
    b.Quantity->SetAsFloat(1);
    b.NetAmountWithTax->SetAsFloat(amounts[i]);
    breakdown.Post();
  }
  // Released before the caller inserts the next head.
  lines.ActiveMaster(nullptr);
  if (!d.Extras) return;
  _TTableGeFileLink files(&db);
  files.Open();
  files.Insert();
  // A file link finds its owner by table id and record id together.
  files.Obj().TableId->SetAsInteger(IDTABLEAPINVOICEHEAD);
  files.Obj().TableRecordId->SetAsInteger(headId);
  files.Obj().Filename->SetAsString(invoiceNumber + ".pdf");
  files.Post();
  _TTableGeLinks links(&db);
  links.Open();
  links.Insert();
  links.Obj().SystemUnit->SetAsInteger(kLinkPojLineToInvoice);
  // The link's keys are texts: invoice 5 is linked from POJ-5 to its head's record id.
  links.Obj().KeyFrom->SetAsString("POJ-" + std::to_string(number));
  links.Obj().KeyTo->SetAsString(std::to_string(headId));
  links.Post();
}

}  // namespace

// The order follows the references: groups first, then the vendors that name group 0001, then the
// invoices that name the vendors. The invoices are numbered from 1 to 30 across the three loops,
// and the draws come from the shared context, so a draw added or moved changes the data that
// follow.
void FillPayablesCompany(TzvDemoContext& c) {
  TzvDefaultDatabase& db = c.Database;
  {
    _TTableAPLedgerCodes groups(&db);
    groups.Open();
    for (const char* code : {"0001", "0002"}) {
      // The journals' demo may have made the first group for its own vendor already.
      if (VendorLedgerCodeExists(db, code, false)) continue;
      groups.Insert();
      groups.Obj().VendorLedgerCode->SetAsString(code);
      // The fourth character tells the two codes apart, so a new code would also get the second
      // description.
      groups.Obj().Description->SetAsString(code[3] == '1' ? "Innlendir birgjar" : "Erlendir birgjar");
      groups.Obj().LedgerAccount->SetAsString("8000");
      groups.Obj().InterestAccount->SetAsString("5000");
      groups.Obj().BankAccount->SetAsString("7000");
      groups.Post();
    }
  }
  {
    _TTableAPVendor vendors(&db);
    vendors.Open();
    _TTableAPContact contacts(&db);
    contacts.Open();
    for (const DemoVendor& v : kVendors) {
      vendors.Insert();
      APVendorObject& o = vendors.Obj();
      o.Number->SetAsString(v.Number);
      o.Name->SetAsString(v.Name);
      o.SSNumber->SetAsString(v.SSNumber);
      o.LedgerCode->SetAsString("0001");
      o.PaymentTerm->SetAsString("");
      o.PaymentMode->SetAsString("");
      o.ExpenceAccount->SetAsString("2000");
      o.Approve->SetAsBoolean(v.Approve);
      // An approver is set only on the vendors flagged for approval, 130 and 150.
      if (v.Approve) o.Approverer->SetAsString(kApprover);
      vendors.Post();
      contacts.Insert();
      contacts.Obj().Vendor->SetAsString(v.Number);
      contacts.Obj().Number->SetAsString("1");
      contacts.Obj().Name->SetAsString("Bókhald");
      contacts.Post();
    }
  }
  _TTableAPInvoiceHead heads(&db);
  heads.Open();
  // The creation times are the demo's own, not the moment it is made.
  heads.TakeStampRecordsOff();
  _TTableAPInvoiceLine lines(&db);
  lines.Open();
  const TDateTime day = EncodeDate(kDemoInvoiceYear, kDemoInvoiceMonth, kDemoInvoiceDayOfMonth);
  int number = 0;
  // On the fixed day: messages at 14:00 and 18:01, a hand-entered invoice naming a message at
  // 16:30, extras at 15:15 and 18:00.
  for (size_t i = 0; i < std::size(kDemoInvoiceTimes); ++i) {
    // Dividing by the 1440 minutes of a day turns the time into a fraction of it: 14:00 is 840
    // minutes, or 0.5833. The flags below compare whole minutes, so 13:59 gets none of them.
    const int minutes = kDemoInvoiceTimes[i];
    AddInvoice(c, heads, lines,
               {day + minutes / 1440.0, static_cast<int>(i % std::size(kVendors)),
                minutes == 14 * 60 || minutes == 18 * 60 + 1, minutes == 16 * 60 + 30,
                minutes == 15 * 60 + 15 || minutes == 18 * 60},
               ++number);
  }
  // Today, between midnight and now, so a run without a window finds them.
  const TDateTime now = LocalNow(), today = std::floor(now);
  // Placed by share of the time passed since midnight. Made at 12:00, the invoices fall at 03:00
  // with extras, 06:00 from a message and 09:00 with neither.
  for (double share : {0.25, 0.5, 0.75})
    AddInvoice(c, heads, lines, {today + (now - today) * share, static_cast<int>(c.Draw(10)), share == 0.5, false, share == 0.25},
               ++number);
  // The rest on the days around, none inside the fixed day's window.
  while (number < 30) {
    // Gives the 1st to the 19th of December, so even the latest minute falls before the fixed day.
    const int day = 1 + static_cast<int>(c.Draw(19));
    const TDateTime created = EncodeDate(2018, 12, day) + c.Draw(1440) / 1440.0;
    // The invoice's number first: its flags follow from it.
    ++number;
    // Numbers 10 to 30 are made here: 14, 21 and 28 come from messages, and 10, 15, 20, 25 and 30
    // carry extras. No number in that range is both.
    AddInvoice(c, heads, lines, {created, static_cast<int>(c.Draw(10)), number % 7 == 0, false, number % 5 == 0},
               number);
  }
}

}  // namespace zv
