// Unions, funds and remittance journals written straight to their files, for the tests of the
// fund controller, the payment history and the remittance lines.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_tables.h"
#include "tables/system/company.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

// Fills the tables through the base fixture's db_, so that a test states just the fields it cares
// about. D gives dates in the packed form the journal fields take. A Journal holds its Lines, and
// PostJournal writes it as one head and then its lines, tied together by the head's record id; the
// template arguments choose the tables, the posted ones by default. The helpers do not themselves
// check that a union, fund or member exists, so a test may name codes outside the registers.
inline int32_t D(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

class ORJournalFixture : public test::InstallationTest {
protected:
  void AddUnion(const std::string& number, int laborUnionNumber, const std::string& mainCompany = "") {
    _TTableMembershipCompany t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Description->SetAsString("Félag " + number);
    t.Obj().LaborUnionNumber->SetAsString(std::to_string(laborUnionNumber));
    t.Obj().MainCompanyId->SetAsString(mainCompany);
    t.Post();
  }
  void AddFund(const std::string& code, int32_t kind, const std::string& unions = "",
               const std::function<void(DoFundObject&)>& edit = {}) {
    _TTableOrFund t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().FundCode->SetAsString(code);
    t.Obj().Name->SetAsString("Sjóður " + code);
    t.Obj().XMLFundID->SetAsInteger(kind);
    t.Obj().MembershipNumber->SetAsString(unions);
    // Runs last before Post, so a test can add rules or override what was set above.
    if (edit) edit(t.Obj());
    t.Post();
  }
  struct Line {
    std::string Member;
    std::vector<double> Amounts;  // per fund column
    int32_t From = 0, To = 0;     // 0: the journal's period
    std::string Union{};
    double JobRatio = 100;
  };
  struct Journal {
    std::string Customer;
    std::string Union{};
    int32_t From = 0, To = 0;
    std::vector<std::string> Funds;
    std::vector<Line> Lines;
    std::string Workplace{};
    double Total = -1;  // -1: the sum of the lines
  };
  // The journal's record id.
  template <class THead = _TTableORPostedJournalHead, class TLine = _TTableORPostedJournalLine>
  int32_t PostJournal(const Journal& j) {
    THead h(db_.get());
    h.DoSkipLookupAndCalcFields = true;
    h.Open();
    h.Insert();
    auto& o = h.Obj();
    o.Customer->SetAsString(j.Customer);
    o.WorkplaceId->SetAsString(j.Workplace);
    o.MembershipCompany->SetAsString(j.Union);
    o.DateFrom->SetAsInteger(j.From);
    o.DateTo->SetAsInteger(j.To);
    o.JournalDate->SetAsInteger(j.From);
    // All ten columns are written: two funds fill columns 1 and 2, and 3 to 10 are emptied.
    for (int n = 1; n <= 10; ++n) h.GetFundId(n).SetAsString(n <= static_cast<int>(j.Funds.size()) ? j.Funds[n - 1] : "");
    double total = 0;
    for (const Line& l : j.Lines)
      for (double a : l.Amounts) total += a;
    // Any negative Total means the sum, so a negative total cannot be asked for outright.
    o.TotalAmount->SetAsFloat(j.Total < 0 ? total : j.Total);
    h.Post();
    // Read after Post and before the lines, which need it as HeadId.
    const int32_t id = o.RecordId->AsInteger();
    TLine lines(db_.get());
    lines.DoSkipLookupAndCalcFields = true;
    lines.InFixMode = true;
    lines.Open();
    int seq = 0;
    for (const Line& l : j.Lines) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(id);
      lines.Obj().SequenceNumber->SetAsInteger(++seq);
      lines.Obj().Supporter->SetAsString(l.Member);
      // A zero falls back to the journal's date; if that is zero too, the line has no date.
      lines.Obj().DateFrom->SetAsInteger(l.From ? l.From : j.From);
      lines.Obj().DateTo->SetAsInteger(l.To ? l.To : j.To);
      lines.Obj().DovuzuMembershipCompany->SetAsString(l.Union);
      lines.Obj().JobRatio->SetAsFloat(l.JobRatio);
      // Amounts[0] belongs to column 1, the column of Funds[0].
      for (size_t n = 0; n < l.Amounts.size(); ++n) lines.GetFunds(static_cast<int>(n) + 1).SetAsFloat(l.Amounts[n]);
      lines.Post();
    }
    return id;
  }
};

}  // namespace zv::testing
