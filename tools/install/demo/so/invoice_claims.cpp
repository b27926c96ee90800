/*
 * Picks one posted invoice by scanning the heads for the sales type, divides its total, and
 * inserts the claims in a single transaction. The head table stays on the found record to the end,
 * since every claim reads the record id through it. When the scan finds nothing, no claim is
 * written.
 */
#include "tools/install/demo/so/invoice_claims.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "tables/base/base_transaction.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_claims.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillInvoiceClaimsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableSoPostedHead heads(&db);
  heads.Open();
  for (heads.First(); !heads.Eof() && heads.Obj().SalesType->AsInteger() != 0;) heads.Next();
  if (heads.Eof()) return;
  const SOHeadObject& h = heads.Obj();
  const double total = h.TotalAmount->AsFloat();
  const auto decimals = static_cast<int16_t>(CompanyDecimals(db));
  const double part = RoundNumber(total / kDemoInvoiceClaims, decimals);
  const uint32_t invoiceDate = h.InvoiceDate->AsInteger();
  _TTableSOClaim claims(&db);
  claims.Open();
  RunInTransaction(&db, [&] {
    for (int i = 1; i <= kDemoInvoiceClaims; ++i) {
      // Months are counted from 0 here so that the division carries the year: for a November
      // invoice and i = 2, 11 + 2 - 1 = 12 gives the next year and month 1.
      const int months = DateMonth(invoiceDate) + i - 1;
      const int year = DateYear(invoiceDate) + months / 12, month = months % 12 + 1;
      claims.Insert();
      SOClaimObject& o = claims.Obj();
      o.HeadId->SetAsInteger(h.RecordId->AsInteger());
      o.ClaimDate->SetAsDate(PackDate(year, month, 1));
      o.DateDue->SetAsDate(PackDate(year, month, 15));
      o.Description->SetAsString("Afborgun " + std::to_string(i) + " af " + std::to_string(kDemoInvoiceClaims));
      // For a total of 1000 without decimals the parts are 333, 333 and 1000 - 666 = 334.
      o.Amount->SetAsFloat(i < kDemoInvoiceClaims ? part : RoundNumber(total - part * (kDemoInvoiceClaims - 1), decimals));
      claims.Post();
    }
  });
}

}  // namespace zv
