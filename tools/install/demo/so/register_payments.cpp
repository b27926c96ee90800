/*
 * Writes one register sale from its payment modes to its payment plan, in a single pass where each
 * step hands ids to the next. The mode ids go to the payments, the invoice's record id to the
 * payments and the authorisation, and its number to the plan. The steps therefore can't change
 * places, apart from the printer, which needs none of these ids.
 */
#include "tools/install/demo/so/register_payments.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/machine_identity.h"
#include "foundation/packed_dates.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_plan.h"
#include "tables/so/so_payment_services.h"
#include "tables/so/so_payments.h"
#include "tables/system/system_printers.h"
#include "tools/install/demo/so/registers.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kRegisterPaymentsSalesInvoice = 0;

struct DemoMode {
  const char* Description;
  int32_t Kind;
  int32_t CardIssuer;
  bool OpenDrawer;
};
// The caller takes entry 0 as cash and entry 2 as change, so a new mode belongs at the end. The id
// arrays have room for four and must grow with this list.
constexpr DemoMode kModes[] = {
    {"Peningar", _cbSORUCash, 0, true},
    {"Kreditkort", _cbSORUCreditCard, 1, false},
    {"Til baka", _cbSORUExchange, 0, true},
    {"Í reikning", _cbSORUInvoiced, 0, false},
};

// The modes in the order above, on the payment form; answers the id of each.
void AddModes(TzvDefaultDatabase& db, int32_t (&ids)[4]) {
  _TTableSORUPaymentMode modes(&db);
  modes.Open();
  for (size_t i = 0; i < std::size(kModes); ++i) {
    modes.Insert();
    SORUPaymentModeObject& o = modes.Obj();
    o.Description->SetAsString(kModes[i].Description);
    o.PaymentType->SetAsInteger(kModes[i].Kind);
    o.CardIssuerType->SetAsInteger(kModes[i].CardIssuer);
    o.OpenDrawer->SetAsBoolean(kModes[i].OpenDrawer);
    o.ShowOnPaymentForm->SetAsBoolean(true);
    modes.Validate(nullptr);
    modes.Post();
    // Read after the post; nothing here sets the id.
    ids[i] = o.PaymentTypeId->AsInteger();
  }
  InitSORUPaymentModes(db);
}

// An invoice of one line priced at the total with tax; answers the head's record id and number.
int32_t AddRegisterInvoice(TzvDefaultDatabase& db, int32_t& invoiceNumber) {
  _TTableSoHead heads(&db);
  _TTableSoLine lines(&db);
  // Sales type and register are given to the table before it opens, not to the record.
  heads.SetWorkingSalesType(kRegisterPaymentsSalesInvoice);
  heads.SetRURegisterId("1");
  heads.Open();
  lines.Open();
  // With the lines attached as detail, the line gets no head id by hand. The head is posted before
  // the line is inserted, and the detail is detached once the line is posted.
  heads.ActiveDetail(&lines);
  heads.Insert();
  SOHeadObject& h = heads.Obj();
  h.Customer->SetAsString(kDemoQualityCustomer);
  h.CName->SetAsString("Kaffibrennslan ehf.");
  h.Reference->SetAsString(kDemoRegisterInvoiceReference);
  h.Warehouse->SetAsString("BG1");
  heads.Post();
  SOLineObject& o = lines.Obj();
  lines.Insert();
  o.ItemCode->SetAsString(kDemoSalesLineItem2);
  // The line is calculated after each field, with the changed field passed in, as if it were keyed
  // in: item, quantity, price. The price with tax comes last so that the earlier calculations
  // can't replace it.
  CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
  o.Quantity->SetAsFloat(1);
  CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.Quantity, false, _cltBasic, true);
  o.UnitPriceWithTax->SetAsFloat(kDemoRegisterInvoiceTotal);
  CalculateSalesLine(db, h, o, lines.GetInitemsobj(), o.UnitPriceWithTax, false, _cltBasic, true);
  lines.Post();
  heads.ActiveDetail(nullptr);
  invoiceNumber = h.InvoiceNumber->AsInteger();
  return h.RecordId->AsInteger();
}

// The payments tendered at register 1; answers the first payment's id.
int32_t AddPayments(TzvDefaultDatabase& db, int32_t headId, int32_t cash, int32_t change) {
  _TTableSORUPayment payments(&db);
  // The invoice and the register are set once on the table, before it opens, and not on each
  // payment.
  payments.LinkToHeadId = headId;
  payments.LinkToRegisterId = "1";
  payments.Open();
  int32_t first = 0;
  // Both amounts are positive: the mode, not the sign, tells money taken from money given back.
  // 1200 - 200 must equal kDemoRegisterInvoiceTotal, which isn't used here.
  for (auto [mode, amount] : {std::pair{cash, 1200.0}, std::pair{change, 200.0}}) {
    payments.Insert();
    payments.Obj().PaymentTypeId->SetAsInteger(mode);
    payments.Obj().Amount->SetAsFloat(amount);
    payments.Validate(nullptr);
    payments.Post();
    // Zero means no id kept yet, so the cash payment's id stays and the change payment's is passed
    // over.
    if (first == 0) first = payments.Obj().RecordId->AsInteger();
  }
  return first;
}

// What the card terminal answers; its receipt fills two memo pages.
TPOSReturnParameters TerminalResult(TzvDemoContext& context) {
  TPOSReturnParameters r;
  // Gives four digits, 1000 to 9999; the code below gets five in the same way. Each draw has its
  // own statement, so their order, and with it the result for a seed, is fixed.
  r.TransactionNumber = 1000 + static_cast<int32_t>(context.Draw(9000));
  r.AuthCode = "A" + std::to_string(10000 + context.Draw(90000));
  r.Amount = kDemoRegisterInvoiceTotal;
  r.CardNumber = kDemoRegisterCardNumber;
  r.Expire = "12/30";
  r.CardName = "VISA";
  r.DateTime = PervasiveDateToDate(MachineDate());
  r.PaymentType = 1;
  r.CardIssuerType = 1;
  r.MerchantID = "5550001";
  r.TerminalID = "T0001";
  r.TerminalNumber = "01";
  r.CardDataInputMode = 4;
  std::string receipt = "<receipt>";
  while (receipt.size() < 2600) receipt += "<line>Kaffi og meðlæti 1.000 kr.</line>";
  r.ReceiptXML = receipt + "</receipt>";
  return r;
}

void AddPaymentPlan(TzvDefaultDatabase& db, int32_t invoiceNumber) {
  _TTableSOPaymentPlanHead plans(&db);
  plans.Open();
  plans.Insert();
  SOPaymentPlanHeadObject& p = plans.Obj();
  p.Invoice->SetAsInteger(invoiceNumber);
  p.Description->SetAsString("Raðgreiðslur, 2 afborganir");
  // The plan's field holds no cipher text: only the masked number.
  p.CardNumber->SetAsString(MaskedCardNumber(kDemoRegisterCardNumber));
  p.TotalInvoiceAmount->SetAsFloat(kDemoRegisterInvoiceTotal);
  p.NettoInvoiceAmountNow->SetAsFloat(kDemoRegisterInvoiceTotal);
  p.Payer->SetAsString(kDemoQualityCustomer);
  plans.Post();
  _TTableSOPaymentPlanLine lines(&db);
  lines.Open();
  // Read once, so that both instalments count from the same day: they fall 30 and 60 days later.
  // Each is half the total, 500, so another number of instalments needs another divisor too.
  const double today = PervasiveDateToDate(MachineDate());
  for (int32_t i = 1; i <= 2; ++i) {
    lines.Insert();
    SOPaymentPlanLineObject& l = lines.Obj();
    l.HeadId->SetAsInteger(p.RecordId->AsInteger());
    l.SequenceNumber->SetAsInteger(i);
    l.PaymentDate->SetAsDateTime(today + 30 * i);
    l.Amount->SetAsFloat(kDemoRegisterInvoiceTotal / 2);
    lines.Post();
  }
}

// The register printer saved from a remote session: the printer's name carries its user's.
void AddRegisterPrinter(TzvDefaultDatabase& db) {
  _TTableSystemPrinters printers(&db);
  printers.Open();
  printers.Insert();
  SystemPrintersObject& o = printers.Obj();
  o.Key->SetAsString(MapFixedPrinterTypeToString(_fptSORetailPrinter, 0, false));
  o.TheTerminalName->SetAsString(kDemoRegisterComputer);
  o.CompanyId->SetAsString(db.Company());
  // The name depends on who runs the install: for a Windows user "anna" it is "Kassaprentari#anna
  // (lota 1)".
  o.PrinterDriverName->SetAsString(std::string(kDemoRegisterPrinter) + "#" + GetWindowsUserName() + " (lota 1)");
  o.Copies->SetAsInteger(1);
  printers.Post();
}

}  // namespace

void FillRegisterPaymentsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  int32_t modes[4] = {};
  AddModes(db, modes);
  int32_t headId = 0, invoiceNumber = 0;
  // Only the invoice is written inside WithoutCashRegisters; the payments follow outside it and
  // name register "1" themselves.
  WithoutCashRegisters(db, [&] { headId = AddRegisterInvoice(db, invoiceNumber); });
  const int32_t cashPayment = AddPayments(db, headId, modes[0], modes[2]);
  // Needs the payments written first, because it takes the first payment's id along with the
  // invoice's.
  InsertUpdateSOPaymentAuthorisation(db, _cbzvPosCTSOPostedInvoice, -1, headId, cashPayment, "", "", "1",
                                     TerminalResult(context));
  AddPaymentPlan(db, invoiceNumber);
  AddRegisterPrinter(db);
}

}  // namespace zv
