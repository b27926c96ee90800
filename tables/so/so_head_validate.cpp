// The sales head's rules before it is stored or deleted, and the customer's credit test that the
// head and its lines share.
#include <cmath>
#include <cstdlib>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/identity_numbers.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_balance_queries.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/in/in_items.h"
#include "tables/so/so_head.h"
#include "tables/so/so_document_closed.h"
#include "tables/so/so_line.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_rule_messages.h"
#include "tables/so/so_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Number keys handed to GetGeCtrlNumber, which answers with the company's setting; the trailing
// texts give the same settings by name.
constexpr int32_t kSettingInvoiceType = 32;                 // "SO-INVOICETYPE"
constexpr int32_t kInvoiceTypeClaimSlip = 2;
constexpr int32_t kSettingAllowOverCreditLimit = 24789;     // "SO-ALLOWONCUSTOMERSOVERCRLIMIT"
constexpr int32_t kSettingRetailChangeSalesDate = 25957;    // "SO-RETAILALLOWTOCHANGESALESDATE"
// The warning in SoHeadCheckSaleTerms has the figure 10 written into its text, so a change here
// must be made there as well.
constexpr int kMostDaysFromMachineDate = 10;

// Decides which rules bite: sales person, closed period, date distance, and debit or credit
// against the total are checked just for these five types. A quotation or a back order answers
// false and skips them.
bool InvoiceLike(int32_t salesType) {
  return salesType == _cbSOSalesOrder || salesType == _cbSOProject || salesType == _cbSOzvPosInvoice ||
         salesType == _cbSOUndispatchedSalesOrder || salesType == _cbSOPrescription;
}

// Takes no code: it reads the record the shared ledger-code table stands on. Call it straight
// after CustomerLedgerCodeExists for the code in question, as both chains in
// SoHeadCheckLedgerCodes do, or the department may belong to another code.
std::string LedgerDim1Of(TzvDefaultDatabase& db) {
  return db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("LedgerDim1")->AsString();
}

bool OnRegisterComputer(TzvDefaultDatabase& db) { return !ComputerRegisterName(db, {}).empty(); }

// One validation of a sales head: what its rules share, and its failures and warnings so far.
struct SoHeadCheck {
  // The references borrow from the head being validated and from locals of Validate, so a check
  // must not outlive that call.
  _TTableSoHead& Head;
  TzvDefaultDatabase& Db;
  SOHeadObject& O;
  TSoRuleMessages& M;
  ARCustomerObject& Customer;
  // Null when the caller wants no warnings; Warn then drops the text, while failures still go to
  // M.
  std::vector<std::string>* Warnings;
  int32_t Origin, SalesType;
  bool InvoiceLike;
  // The head's TotalAmount, with its sign. The line sums are compared with the currency totals
  // instead, read from the head directly.
  double Total;
  // A packed date, 0 when the head has none.
  uint32_t InvoiceDate;

  // The first warning names the customer.
  void Warn(const std::string& text) const {
    if (!Warnings) return;
    // The heading is an entry of its own: the first warning in an empty list leaves two entries,
    // the second makes three.
    if (Warnings->empty()) Warnings->push_back(O.Customer->GetDisplayText() + " " + O.CName->GetDisplayText());
    Warnings->push_back(text);
  }
};

// A customer blocked for postings or for sales, outside the point of sale.
void SoHeadCheckCustomerBlocked(SoHeadCheck& k) {
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  ARCustomerObject& c = k.Customer;
  const int32_t origin = k.Origin;
  // A customer with both blocks gets the posting text alone, as the sales block is the else
  // branch.
  if (origin != _cbOriginzvPosInvoice && c.Blocked->AsBoolean())
    m.Fail(o.Customer, zvFormatString("Skuldunautur er lokaður og því má ekki bóka á hann", {}, 3001007));
  else if (origin != _cbOriginzvPosInvoice && c.BlockedForSalesInvoice->AsBoolean())
    m.Fail(o.Customer, zvFormatString("Lokað er fyrir sölu á skuldunaut", {}, 3001009));
}

// The customer's ledger code and its department, or the head's own ledger code where a
// municipality keeps several.
void SoHeadCheckLedgerCodes(SoHeadCheck& k) {
  TzvDefaultDatabase& db = k.Db;
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  ARCustomerObject& c = k.Customer;
  // Picks whose code is judged. With several codes it is the head's own, whether or not
  // departments are in use; otherwise it is the customer's, and then only where departments are in
  // use.
  const bool multiCodes = GLSveitMultiCustLedgerCodes(db);
  if (Dim1Visible(db) && !multiCodes) {
    const std::string code = c.LedgerCode->AsString();
    // The order of this chain matters: the code must be found before its department is read, and
    // the department must be filled before it is looked up. One failure at most comes out of it.
    if (code.empty())
      m.Fail(o.Customer, zvFormatString("Vantar að tilgreina bókunarflokk fyrir skuldunaut", {}, 3000808));
    else if (!CustomerLedgerCodeExists(db, code, false))
      m.Fail(o.Customer, zvFormatString("Bókunarflokkur skuldunautar er ekki til", {}, 3000810));
    else if (const std::string dim = LedgerDim1Of(db); dim.empty())
      m.Fail(o.Customer, zvFormatString("Deild vantar á bókunarflokk skuldunautar", {}, 3012391));
    else if (!Dim1Exists(db, dim, false))
      m.Fail(o.Customer, zvFormatString("Deild á bókunarflokki skuldunautar er ekki til", {}, 3012392));
  }
  if (multiCodes) {
    const std::string code = o.CustLedgerCode->AsString();
    if (code.empty())
      m.Fail(o.CustLedgerCode, zvFormatString("Í sveitarfélaga útgáfu er nauðsynlegt að tilgreina bókunarflokk í söluhaus.", {}, 3042526));
    else if (!CustomerLedgerCodeExists(db, code, false))
      m.Fail(o.CustLedgerCode, zvFormatString("Bókunarflokkur %s sem tilgreindur er í sölhausnum er ekki til", {code}, 3042527));
    else if (const std::string dim = LedgerDim1Of(db); dim.empty())
      m.Fail(o.CustLedgerCode, zvFormatString("Deild vantar á bókunarflokk %s sem tilgreidur er í söluhausnum", {code}, 3042528));
    else if (!Dim1Exists(db, dim, false))
      m.Fail(o.CustLedgerCode, zvFormatString("Deild á bókunarflokki %s sem tilgreindur er í söluhausnum er ekki til", {code}, 3042529));
  }
}

// Outside the point of sale: request, item receiver, sales date, sales person, discount, debit or
// credit, and the personal id of a claim slip.
void SoHeadCheckSaleTerms(SoHeadCheck& k) {
  TzvDefaultDatabase& db = k.Db;
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  ARCustomerObject& c = k.Customer;
  const bool invoiceLike = k.InvoiceLike;
  const double total = k.Total;
  const uint32_t invoiceDate = k.InvoiceDate;
  // This rule and the item receiver's do not ask for an invoice-like type, so they hold for a
  // quotation too.
  if (c.SalesOrderRequest->AsBoolean() && o.Reference->AsString().empty())
    m.Fail(o.Reference, zvFormatString("Nauðsynlegt að skrá inn beiðni (tilvísun) fyrir úttekt", {}, 3000994));
  if (c.UseItemReceiver->AsBoolean()) {
    const std::string receiver = o.ItemReceiver->AsString();
    if (receiver.empty()) m.Fail(o.ItemReceiver, zvFormatString("Vantar að tilgreina vörumóttanda", {}, 3001002));
    if (!ARItemReceiverExists(db, o.Customer->AsString(), receiver, false))
      m.Fail(o.ItemReceiver, zvFormatString("Valin vörumóttkandi er ekki til fyrir valin skuldunaut", {}, 3001003));
  }
  const int32_t kind = o.TypeOfSalesOrder->AsInteger();
  // All the conditions must hold together: a head with a register id, an invoice-like type, a
  // register computer and the setting at 0. Then any date but the machine's fails, except for
  // kinds 3 and 4.
  if (SORetailUnitVisible(db) && !o.RURegisterId->AsString().empty() && invoiceLike && OnRegisterComputer(db) &&
      db.GetGeCtrlNumber(kSettingRetailChangeSalesDate) == 0 && invoiceDate != MachineDate() && kind != 3 &&
      kind != 4)
    m.Fail(o.InvoiceDate, zvFormatString("Reikningur verður að vera dagsettur í dag", {}, 3000842));
  // Counts days in both directions: an invoice 10 days before or after the machine date passes
  // quietly, one 11 days off warns. It never stops the invoice.
  if (invoiceLike && std::abs(NumberOfDays(MachineDate(), invoiceDate)) > kMostDaysFromMachineDate)
    k.Warn(zvFormatString("Dagsetning reiknings er meira en 10 dögum frá vélardagsetningu", {}, 3001108));
  if (invoiceLike && !SalesPersonExists(db, o.SalesPerson->AsString(), false))
    m.Fail(o.SalesPerson, zvFormatString("Sölumaður er ekki til", {}, 3000826));
  const double discount = o.DiscountPercent->AsFloat();
  if (LeZero(discount))
    m.Fail(o.DiscountPercent, zvFormatString("Afsláttarprósenta má ekki vera negatíf", {}, 3000828));
  // Exactly 100 is allowed, so a line of goods can be given away in full.
  if (discount > 100)
    m.Fail(o.DiscountPercent, zvFormatString("Afsláttarprósenta má ekki fara yfir 100%%.", {}, 3000829));
  // Kind 0 with a total of -500 fails, and so does kind 1 with +500. A zero total has no sign to
  // compare and is let through, as is a head whose SkipTypeOfSalesOrderValidation is set.
  if (!o.TotalAmount->IsZero() && !k.Head.SkipTypeOfSalesOrderValidation && invoiceLike &&
      ((kind == 0 && LeZero(total)) || (kind == 1 && GeZero(total))))
    m.Fail(o.TypeOfSalesOrder, zvFormatString("Upphæð reiknings er ekki í samræmi við tegund debet/kredit", {}, 3011899));
  // The personal id is demanded only when there is something to claim: a credit or zero total, or
  // an invoice in a foreign currency, passes without it.
  if (db.GetGeCtrlNumber(kSettingInvoiceType) == kInvoiceTypeClaimSlip && total > 0 &&
      IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    const std::string id = o.CSSNumber->AsString();
    if (!LegalPersonalIdNumber(id) || id == "0000000000")
      m.Fail(o.CSSNumber, zvFormatString("Kennitala er röng eða hana vantar þar sem gerð sölureiknings er Kröfuseðill.", {}, 3000993));
  }
}

// Warehouse, invoice date and its period, and the credit limit.
void SoHeadCheckWarehouseDateAndCredit(SoHeadCheck& k) {
  TzvDefaultDatabase& db = k.Db;
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  const int32_t salesType = k.SalesType;
  const bool invoiceLike = k.InvoiceLike;
  const double total = k.Total;
  const uint32_t invoiceDate = k.InvoiceDate;
  const std::string warehouse = o.Warehouse->AsString();
  // An empty warehouse passes here; only a filled one is looked up.
  if (InWarehouseVisible(db) && !warehouse.empty() && !WarehouseExists(db, warehouse, false))
    m.Fail(o.Warehouse, zvFormatString("Birgðageymsla er ekki til", {}, 3000818));
  if (invoiceDate == 0) m.Fail(o.InvoiceDate, zvFormatString("Vantar dagsetningu á reikning", {}, 3000827));
  // A missing period fails for each sales type, a closed one only for the invoice-like. A
  // quotation may therefore be dated in a closed period, but not in one that does not exist.
  if (AccountPeriodIdForDate(db, invoiceDate, false) == 0)
    m.Fail(o.InvoiceDate, zvFormatString("Bókhaldstímabil sem passar fyrir dagsetningu reiknings er ekki til", {}, 3000822));
  else if (invoiceLike && AccountPeriodClosed(db, invoiceDate))
    m.Fail(o.InvoiceDate, zvFormatString("Bókhaldstímabil er lokað", {}, 3000823) + zvFormatString(" eða ", {}, 3030967) +
                              zvFormatString("Mánuður er lokaður samkvæmt bókhaldstímabili", {}, 3000824));
  // Credit is tested for kinds below 3 and never for a negative total. Quotations are left out,
  // and back orders too when the setting is 1.
  if (o.TypeOfSalesOrder->AsInteger() < 3 && GeZero(total) && salesType != _cbSOQuotation &&
      !(salesType == _cbSOBackOrder && db.GetGeCtrlNumber(kSettingAllowOverCreditLimit) == 1)) {
    // OverCreditLimit answers with the text of the failure; an empty text means that the customer
    // is within the limits or is not tested.
    if (const std::string over = k.Head.OverCreditLimit(); !over.empty()) m.Fail(o.Customer, over);
  }
}

// The currency, where the company uses currencies: existing, with a rate, and the customer's
// fixed one.
void SoHeadCheckCurrency(SoHeadCheck& k) {
  TzvDefaultDatabase& db = k.Db;
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  const double total = k.Total;
  const std::string currency = o.CurrencyCode->AsString();
  if (!currency.empty() && !CurrencyExists(db, currency, false))
    m.Fail(o.CurrencyCode, zvFormatString("Gjaldmiðillinn %s er ekki til", {currency}, 3045172));
  if (IsZero(total) && IsZero(o.Exchange->AsFloat()) && !currency.empty())
    k.Warn(zvFormatString("Reikningur í erl. mynt en gengi 0 (sjá F5 valmynd)", {}, 3001127));
  ARCustomerObject& cc = k.Head.GetCustomerObj();
  const std::string fixed = cc.CurrencyCode->AsString();
  // StringMin serves as a comparison here, 0 meaning the same currency. A head with no currency
  // code passes even for a customer fixed to one: with USD fixed, an empty code is accepted and
  // EUR fails.
  if (!k.Head.SkipValidateCustomerCurrency && cc.CurrencyFixed->AsBoolean() && !fixed.empty() && !currency.empty() &&
      StringMin(fixed, currency) != 0)
    m.Fail(o.CurrencyCode,
           zvFormatString("Skuldunautur %s er með fastan gjaldmiðil %s.  Reikningur má því ekki vera í gjaldmiðlinum %s",
                          {o.Customer->GetDisplayText(), fixed, currency}, 3045149));
}

// The dimensions the company uses: existing and open; a missing department may warn.
void SoHeadCheckDimensions(SoHeadCheck& k) {
  TzvDefaultDatabase& db = k.Db;
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  // One row per dimension, so that the loop below can treat them alike. Exists points at the
  // dimension's own lookup, and each text is paired with its message number.
  struct TDimRule {
    bool InUse;
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    int32_t Dimension;
    const char* Missing;
    int32_t MissingNumber;
    const char* IsClosed;
    int32_t ClosedNumber;
  };
  const TDimRule dims[] = {
      {Dim1Visible(db), o.Dim1, Dim1Exists, 1, "Deild er ekki til", 3000987,
       "Deild er lokuð og því má ekki bóka á deildina", 3000990},
      {Dim2Visible(db), o.Dim2, Dim2Exists, 2, "Verkefni er ekki til", 3000796,
       "Verkefni er lokað og því má ekki bóka á verkefnið", 3000806},
      {Dim3Visible(db), o.Dim3, Dim3Exists, 3, "Viðfangsefni er ekki til", 3000989,
       "Viðfangsefni er lokað og því má ekki bóka á viðfangsefnið", 3000992},
  };
  for (const TDimRule& d : dims) {
    const std::string value = d.Field->AsString();
    if (!d.InUse) continue;
    if (value.empty()) {
      const int32_t posting = db.GetGeCtrlNumber(setting::kSoSalesOrdersPosting);
      // An empty dimension never fails. Only the department can warn, and which setting decides
      // that depends on the posting mode: one for mode 1, another for mode 2, and no warning for
      // other modes.
      if (d.Field == o.Dim1 && ((posting == 1 && db.GetGeCtrlNumber(kInSoWarningIfDimMissingInInvoiceHead) == 1) ||
                                (posting == 2 && db.GetGeCtrlNumber(setting::kInSoOnlineWarningIfDimMissing) == 1)))
        k.Warn(zvFormatString("Vantar að skrá deild í haus á reikningi", {}, 3030167));
    } else if (!d.Exists(db, value, false)) {
      // The closed test comes after this one, so it is asked only about a dimension that exists.
      m.Fail(d.Field, zvFormatString(d.Missing, {}, d.MissingNumber));
    } else if (DocumentDimensionClosed(db, d.Dimension, value)) {
      m.Fail(d.Field, zvFormatString(d.IsClosed, {}, d.ClosedNumber));
    }
  }
}

// The lines: variations, items of a sale, and their sums against the head's totals.
void SoHeadCheckLines(SoHeadCheck& k, _TTableSoLine* lines) {
  TzvDefaultDatabase& db = k.Db;
  SOHeadObject& o = k.O;
  TSoRuleMessages& m = k.M;
  const int32_t origin = k.Origin;
  const int32_t decimals = CurrencyDecimals(db, o.CurrencyCode->AsString());
  // The smallest amount of the head's currency, used as the tolerance below: 0.01 with two
  // decimals, 1 with none.
  const double unit = PowerOfTen(static_cast<int16_t>(-decimals));
  double sumNet = 0;
  double sumTax = 0;
  std::string variationMessages;
  {
    // The loop moves the lines table off its current row. The state object is held for this block
    // alone and is gone before the sums are compared.
    TzvTableState state(*lines);
    state.Controls();
    int count = 0;
    for (lines->First(); !lines->Eof(); lines->Next()) {
      // Counted ahead of both continue statements, so the number in a message is the line's place
      // in the table, starting from 1.
      ++count;
      SOLineObject& l = lines->Obj();
      // Summed before the skips below, because lines from the point of sale and lines without an
      // item count in the head's totals too.
      sumNet += l.NetCurAmount->AsFloat();
      sumTax += l.CurTaxAmount->AsFloat();
      const std::string item = l.ItemCode->AsString();
      // The second argument tells whether the line is a back order. The texts are gathered over
      // all the lines and become a single failure after the loop.
      const std::string variation =
          lines->VariationValidateMessage(nullptr, l.SalesType->AsInteger() == _cbSOBackOrder, false, false);
      if (!variation.empty()) {
        if (!variationMessages.empty()) variationMessages += "\n";
        variationMessages += zvFormatString("Vörunúmer: \"%s\" ", {item + " " + l.ItemDescription->AsString()}, 3031150) +
                             "\n" + variation;
      }
      if (origin == _cbOriginzvPosInvoice) continue;
      const std::string where = zvFormatString("í línu %s, vörunúmer %s", {std::to_string(count), item}, 3041463);
      InItemObject& it = lines->GetInitemsobj();
      // A line whose item record has no code has nothing to test, so its item rules are skipped.
      if (it.ItemCode->AsString().empty()) continue;
      const int32_t itemClass = it.ItemClass->AsInteger();
      // Zero quantity is refused only for stock and BOM items kept by serial number or batch;
      // other lines may have it.
      if ((itemClass == _cbStockItem || itemClass == _cbBOMItem) && l.Quantity->IsZero() &&
          (it.UseSerialNumbers->AsBoolean() || it.UseBatchStock->AsBoolean()))
        m.Fail(nullptr, zvFormatString("Magn má ekki vera 0", {}, 3030999) + " " + where);
      if (it.Inactive->AsBoolean()) m.Fail(nullptr, zvFormatString("Vörunúmer er óvirkt", {}, 3047621) + " " + where);
    }
  }
  if (!variationMessages.empty()) m.Fail(nullptr, variationMessages);
  const double roundOff = o.CurTaxRoundOff->AsFloat();
  // Follows how RefresHeadFields builds the totals. Without decimals the whole rounding is added:
  // net 101.25 and tax 24.30 give a total of 126 and a rounding of 0.45, so 24.75 + 101.25 meets
  // 126, and the tax is 0.45 off, under the unit of 1.
  if (SoCalcAmountWithoutDecimals(db)) {
    sumTax += roundOff;
  } else if (const double r = RoundNumber(roundOff, static_cast<int16_t>(decimals)); std::fabs(r) >= unit) {
    sumTax += r;
  }
  if (!k.Head.SkipValidateTotalLineSum) {
    const double difference = o.TotalCurAmount->AsFloat() - (sumTax + sumNet);
    // Tax, net and total must each be less than one unit off. Opposite errors in tax and net would
    // cancel out in the total, so the total alone is not enough.
    const bool agree = std::fabs(o.TotalCurTaxAmount->AsFloat() - sumTax) < unit &&
                       std::fabs(o.NetCurAmount->AsFloat() - sumNet) < unit && std::fabs(difference) < unit;
    if (!agree) {
      const std::string text =
          zvFormatString("Summa lína á reikningi stemmir ekki við summu í haus reiknings.%sMismunur á samtalstölum er : %s",
                         {std::string("\n"), FormatNumber(difference, 6, true)}, 3001310);
      // A head that refers to a credited invoice is only warned. From the point of sale the total
      // may be up to 10 units off, 0.10 with two decimals, before it fails; any other origin fails
      // at once.
      if (o.RefCreditInvoiceNumber->AsInteger() != 0)
        k.Warn(text);
      else if (origin != _cbOriginzvPosInvoice || std::fabs(difference) > 10 * unit)
        m.Fail(o.TotalCurAmount, text);
    }
  }
}

}  // namespace

// Gathers failures in m and warnings in the caller's list, and raises only at the end, so the
// warnings are already in the list when the exception leaves.
void _TTableSoHead::Validate(std::vector<std::string>* warningMessage) {
  _BaseHeadTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SOHeadObject& o = Obj();
  TSoRuleMessages m(*this);
  const int32_t salesType = o.SalesType->AsInteger();
  // The customer as it stands now, not as the head last read it.
  fForceGetCustomerObj = true;
  // Filled by position, so the values must keep the order of SoHeadCheck's members. GetCustomerObj
  // runs here, which is why the force flag is set first.
  SoHeadCheck k{*this,
                db,
                o,
                m,
                GetCustomerObj(),
                warningMessage,
                o.Origin->AsInteger(),
                salesType,
                InvoiceLike(salesType),
                o.TotalAmount->AsFloat(),
                static_cast<uint32_t>(o.InvoiceDate->AsInteger())};
  // An empty number means that no customer was read. The rules of the else branch are then
  // skipped, but the lines are still checked.
  if (k.Customer.Number->AsString().empty()) {
    m.Fail(o.Customer, zvFormatString("Skuldunaut má ekki vanta", {}, 3000820));
  } else {
    SoHeadCheckCustomerBlocked(k);
    SoHeadCheckLedgerCodes(k);
    if (k.Origin != _cbOriginzvPosInvoice) SoHeadCheckSaleTerms(k);
    SoHeadCheckWarehouseDateAndCredit(k);
    if (CurrencyVisible(db)) SoHeadCheckCurrency(k);
    SoHeadCheckDimensions(k);
  }
  // With no detail table, or one of another type, the cast gives null and the sums are not
  // compared.
  if (auto* lines = dynamic_cast<_TTableSoLine*>(DetailTable())) SoHeadCheckLines(k, lines);
  m.Raise();
}

// Returns the text of the limit that is broken, or an empty text. Point-of-sale heads are not
// tested, nor are payment modes that IsStadgreidsluGreidslumati accepts on a register computer.
std::string _TTableSoHead::OverCreditLimit() {
  SOHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (o.Origin->AsInteger() == _cbOriginzvPosInvoice) return {};
  if (IsStadgreidsluGreidslumati(o.PaymentMode->AsString()) && OnRegisterComputer(db)) return {};
  fForceGetCustomerObj = true;
  ARCustomerObject& c = GetCustomerObj();
  const double total = o.TotalAmount->AsFloat();
  std::string result;
  const double limit = c.CreditLimit->AsFloat();
  // The limit covers the balance and this invoice together: with a limit of 100,000 and a balance
  // of 80,000, an invoice of 25,000 is over and one of 20,000 just passes.
  if (GeZero(limit) && total + ArCustomerBalanceToDate(db, o.Customer->AsString(), 0) > limit)
    result = zvFormatString("Skuldunautur er kominn yfir skuldamark", {}, 3001005);
  const double most = c.CreditMax->AsFloat();
  // This ceiling looks at the invoice alone, whatever the balance. When both are broken its text
  // replaces the one above.
  if (GeZero(most) && total > most)
    result = zvFormatString("Upphæð reiknings er hærri en leyfilegt úttektarhámark", {}, 3001006);
  return result;
}

// The same exemptions and comparisons as in OverCreditLimit, answered as yes or no. The two must
// be changed together, or a head could be reported over the limit by one and not by the other.
bool _TTableSoHead::IsOverCreditLimit() {
  SOHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (o.Origin->AsInteger() == _cbOriginzvPosInvoice) return false;
  if (IsStadgreidsluGreidslumati(o.PaymentMode->AsString()) && OnRegisterComputer(db)) return false;
  fForceGetCustomerObj = true;
  ARCustomerObject& c = GetCustomerObj();
  const double total = o.TotalAmount->AsFloat();
  const double limit = c.CreditLimit->AsFloat();
  const double most = c.CreditMax->AsFloat();
  return (GeZero(limit) && total + ArCustomerBalanceToDate(db, o.Customer->AsString(), 0) > limit) ||
         (GeZero(most) && total > most);
}

bool _TTableSoHead::CanDelete(std::string& errorText) {
  errorText.clear();
  if (!_BaseHeadTable::CanDelete(errorText)) return false;
  // A posted head is refused with no text of its own; errorText stays as the base check left it.
  if (IsPostedTable) return false;
  SOHeadObject& o = Obj();
  // Only sales orders are guarded by number and print; other types may be deleted from here on.
  if (o.SalesType->AsInteger() != _cbSOSalesOrder) return true;
  // Either mark is enough to refuse: an order that has a number but is not printed stays, and so
  // does a printed one without a number.
  if (o.InvoiceNumber->AsInteger() == 0 && !o.Printed->AsBoolean()) return true;
  errorText = zvFormatString(
      "Sölureikningur hefur verið prentaður og hann hefur fengið reikningsnúmer.%sPrentaða sölureikninga má ekki fella!%s%sVinsamlegast uppfærið þennan reikning!",
      {std::string("\n"), std::string("\n"), std::string("\n")}, 3020432);
  return false;
}

}  // namespace zv
