// GL journal lines: filling a project transaction from a line moved into the ledgers. It belongs
// to the journal line, but lives with the project tables, which rank above the ledger.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_journal_line_copy.h"
#include "tables/pj/pj_employee_tables.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

using namespace journal_copy;

// Only the fields of t are set; nothing here posts it. CommonStart runs first, so the assignments
// below win over whatever it fills in. The job is settled early because the customer and the
// currency come from it, and the exchange step near the end compares that currency with the
// line's.
void _TTableGLJournalLine::AssignTo(PJTransObject& t) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CommonStart(o, t);
  Copy(t.JournalDate, o.JournalDate);
  Copy(t.EmployeeNumber, o.PjEmployer);
  // A line of the projects journal type carries its job in SubAccount; other types carry it in
  // PjProjectNumber.
  t.JobNumber->SetAsString(o.JournalType->AsInteger() == _cbJLineProjects ? o.SubAccount->AsString()
                                                                          : o.PjProjectNumber->AsString());
  // The lookup must come straight before the read: the customer is taken from the row it leaves
  // current in the shared jobs table. The customer and item lookups below work the same way.
  if (PjJobExists(db, t.JobNumber->AsString(), false)) {
    const std::string customer = db.SharedTable(IDTABLEPJJOB).FieldByNameZv("CustomerToBill")->AsString();
    t.CustomerNumber->SetAsString(customer);
    if (CustomerExists(db, customer, false)) {
      const std::string currency = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("CurrencyCode")->AsString();
      // A customer with a blank currency is billed in the local one. If the job or customer is not
      // found, CurrencyCode is not set here.
      t.CurrencyCode->SetAsString(BOff(currency).empty() ? LocalCurrency(db) : currency);
    }
  }
  t.JobType->SetAsInteger(5);
  t.JobCode->SetAsInteger(1);
  Copy(t.Dim1, o.Dim1);
  Copy(t.Dim2, o.Dim2);
  Copy(t.Dim3, o.Dim3);
  Copy(t.ItemNumber, o.PjItemCode);
  if (ItemCodeExists(db, o.PjItemCode->AsString(), false))
    t.UnitCode->SetAsString(db.SharedTable(IDTABLEINITEMS).FieldByNameZv("UnitCode")->AsString());
  t.ShouldBeBilled->SetAsBoolean(true);
  Copy(t.Text, o.Text);
  const bool foreign = IsForeignCurrency(db, o.CurrencyCode->AsString());
  const int16_t companyDecimals = static_cast<int16_t>(CompanyDecimals(db));
  // Uses the line's own rate: 100 at a rate of 1.5 becomes 150, rounded to the company's decimals.
  auto converted = [&](double value) { return RoundNumber(value * o.Exchange->AsFloat(), companyDecimals); };
  const double pjAmount = o.PjAmount->AsFloat();
  const double amount = o.Amount->AsFloat();
  const double quantity = o.Quantity->AsFloat();
  if (quantity == 0) {
    // Without a quantity the line is one unit; a negative sales amount is a unit taken back.
    const double sign = pjAmount < 0 ? -1 : 1;
    // For a local line with sales -500 and cost -300, the quantity is -1, the unit price 500 and
    // the unit cost 300, while the totals stay -500 and -300.
    t.Quantity->SetAsFloat(sign);
    t.SaleQuantity->SetAsFloat(sign);
    t.UnitAmount->SetAsFloat(sign * (foreign ? converted(pjAmount) : pjAmount));
    t.UnitCost->SetAsFloat(sign * amount);
    // The total follows the sign as the cost and the margin do: a unit taken back lowers the
    // job's sales as it lowers its cost.
    t.TotalAmount->SetAsFloat(sign * t.UnitAmount->AsFloat());
    t.TotalCost->SetAsFloat(amount);
  } else {
    t.Quantity->SetAsFloat(quantity);
    t.SaleQuantity->SetAsFloat(quantity);
    const double unit = o.NumberOfQuantity->AsFloat();
    t.UnitAmount->SetAsFloat(foreign ? converted(unit) : unit);
    t.TotalAmount->SetAsFloat(foreign ? converted(pjAmount) : pjAmount);
    // The branch rules out a zero divisor. The unit cost is not rounded, so quantity times unit
    // cost still gives the total.
    t.UnitCost->SetAsFloat(amount / quantity);
    t.TotalCost->SetAsFloat(amount);
  }
  const std::string lineCurrency = o.CurrencyCode->AsString();
  const std::string rowCurrency = t.CurrencyCode->AsString();
  if (StringMin(rowCurrency, lineCurrency) != 0) {
    double exchange = CurrencyRateSell(db, rowCurrency, o.JournalDate->AsDate());
    // A rate of zero would make the division below fail, so it counts as 1.
    if (exchange == 0) exchange = 1;
    t.Exchange->SetAsFloat(exchange);
    const double inLine = RoundNumber(pjAmount * o.Exchange->AsFloat(),
                                      static_cast<int16_t>(CurrencyDecimals(db, lineCurrency)));
    // The amount goes through the line's rate and then the row's: 100 at 140 is 14000, and at a
    // row rate of 125 that is 112.
    t.CurAmount->SetAsFloat(RoundNumber(inLine / exchange, static_cast<int16_t>(CurrencyDecimals(db, rowCurrency))));
  } else {
    Copy(t.Exchange, o.Exchange);
    t.CurAmount->SetAsFloat(pjAmount);
  }
  t.PjOrgUnitPrice->SetAsFloat(t.UnitAmount->AsFloat());
  t.MarginRatio->SetAsFloat(pjAmount - amount);
  const double total = t.TotalAmount->AsFloat();
  // Dividing by the absolute total keeps the margin's sign: a margin of -200 on a total of -500
  // gives -40, not 40. With a zero total the percentage is not set here.
  if (NotZero(total)) t.MarginRatioPercent->SetAsFloat(RoundNumber(t.MarginRatio->AsFloat() * 100 / std::fabs(total), 2));
  t.NoReCalcAllowed->SetAsBoolean(true);
  Copy(t.PhaseId, o.PjPhaseId);
  Copy(t.TaskId, o.PjTaskId);
  // The handler is optional, and calling an unset one would fail.
  if (db.OnGetDefaultWarehouse) t.Warehouse->SetAsString(db.OnGetDefaultWarehouse());
  Copy(t.Reference, o.Reference);
  Copy(t.GlAccount, o.Account);
  Copy(t.GlVoucher, o.Voucher);
}

}  // namespace zv
