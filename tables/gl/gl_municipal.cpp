/*
 * Works out closing and opening departments, and the posting group behind a posted bank claim, by
 * chained lookups on the database's shared tables. An Exists lookup moves the shared table to the
 * record found, and the next statement reads its fields, so no other lookup on that table may come
 * between. The department functions answer false on a miss, while the claim search throws. That
 * search goes from head to lines to ledger entries, and turns to the claim owner's id only when
 * the lines give no code.
 */
#include "tables/gl/gl_municipal.h"

#include <functional>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"

namespace zv {

namespace {

std::string Text(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// Counts the rows of the range (up to `limit`), leaving the table on the first.
int CountRange(TzvTable& t, int limit) {
  // Counting stops at the limit, so a caller sees at most that number: 5000 matching rows with a
  // limit of 1000 give 1000. The final First puts the table back on the row the caller reads next.
  int n = 0;
  for (t.First(); !t.Eof() && n < limit; t.Next()) ++n;
  t.First();
  return n;
}

// The posting group from the entries the claim's lines cover; '' when the claim has no lines or
// its first line covers no entry.
std::string FromClaimLines(TzvDefaultDatabase& db, TzvTable& lines, const std::function<void(const std::string&)>& fail) {
  lines.First();
  // Only the first line decides whether the lines are used at all. Once it covers an entry, a
  // later line whose entry cannot be found is a failure and no longer leads to the owner search.
  if (lines.Eof() || lines.FieldByNameZv("ARTransactionRecordId")->AsInteger() == 0) return {};
  TzvTable& trans = db.SharedTable(IDTABLEARTRANSACTIONS);
  trans.SetIndexNumber(_TTableARTrans::kByRecordId);
  std::string code;
  for (; !lines.Eof(); lines.Next()) {
    const int32_t id = lines.FieldByNameZv("ARTransactionRecordId")->AsInteger();
    // The code after each fail call relies on fail not returning; the caller passes a lambda that
    // throws. A callback that returned would let the loop read a record that was not found.
    if (!trans.Findkey({Variant(id)}))
      fail(zvFormatString("ArTrans-færsla númer %s finnst ekki.", {std::to_string(id)}, 3043385));
    const std::string lineCode = Text(trans, "CustLedgerCode");
    if (lineCode.empty())
      fail(zvFormatString("ArTrans-færsla númer %s inniheldur engan bókunarflokk.", {std::to_string(id)}, 3043386));
    // The first line has nothing to compare with, so code is still empty there. After that each
    // line must agree with the one before, which makes all lines agree.
    if (!code.empty() && StringMin(code, lineCode) != 0)
      fail(zvFormatString(
          "Margræðni: Kröfulínur vitna í ArTrans-færslur sem innihalda tvo mismunandi bókunarflokka: %s og %s",
          {code, lineCode}, 3043387));
    code = lineCode;
  }
  // Checked once after the loop, since the lines share one code by then. It cannot be empty here:
  // there was at least one line, and an empty line code has already failed.
  if (!CustomerLedgerCodeExists(db, code, false))
    fail(zvFormatString("Bókunarflokkur %s er ekki til.", {code}, 3043388));
  return code;
}

// The posting group whose bank service id is the claim owner's.
std::string FromClaimOwner(TzvDefaultDatabase& db, const std::string& owner,
                           const std::function<void(const std::string&)>& fail) {
  // Tested before the scan, because a blank owner could otherwise match groups whose BSSID is
  // blank.
  if (owner.empty())
    fail(zvFormatString("Engar kröfulínur. Ekki hægt að finna útfrá auðkenni, þar sem auðkenni "
                        "innheimtukröfunnar er tómt einhverra hluta vegna.",
                        {}, 3045933));
  TzvTable& groups = db.SharedTable(IDTABLEARLEDGERCODES);
  groups.SetIndexNumber(_TTableARLedgerCodes::kByCustLedgerCode);
  std::string found;
  // The scan goes on after a hit so that a second group with the same BSSID is noticed. Stopping
  // at the first would hide the ambiguity.
  for (groups.First(); !groups.Eof(); groups.Next()) {
    if (StringMin(Text(groups, "BSSID"), owner) != 0) continue;
    const std::string code = Text(groups, "CustLedgerCode");
    if (!found.empty() && StringMin(found, code) != 0)
      fail(zvFormatString("Margræðni: Engar kröfulínur, reyndi að finna útfrá auðkenni, en auðkennið \"%s\" er "
                          "bæði tengt bókunarflokki \"%s\" og \"%s\"",
                          {owner, found, code}, 3044976));
    found = code;
  }
  if (found.empty())
    fail(zvFormatString("Krafan inniheldur engar kröfulínur og auðkennið %s er er ekki skráð á neinn bókunarflokk.",
                        {owner}, 3044977));
  return found;
}

}  // namespace

std::string GLSveitInstitutionOfDim(const std::string& dim) {
  // Code "150" gives "00" and "AB12" gives "AB". The empty test must come first, as it guards
  // dim[0]; an empty code falls through to the cut.
  if (!dim.empty() && (dim[0] == '0' || dim[0] == '1' || dim[0] == '2')) return "00";
  return Utf8Cut(dim, 2);  // two letters, whatever bytes they take
}

bool GetDimenisionForGLSveit(TzvDefaultDatabase& db, const std::string& dim, std::string& closingDim) {
  closingDim.clear();
  if (dim.empty() || !Dim1Exists(db, dim, false)) return false;
  // Taken from the department record that Dim1Exists has just found, and kept for the choice of
  // field below.
  const bool ownVatNumber = !Text(db.SharedTable(IDTABLEGEDIMENSION1), "VSKNumber").empty();
  if (!GLStofnunExists(db, GLSveitInstitutionOfDim(dim), false)) return false;
  closingDim = Text(db.SharedTable(IDTABLEGLSTOFNUN), ownVatNumber ? "ClosingDim1" : "ClosingBalDim1");
  return true;
}

bool GetOpeningDimenisionForGLSveit(TzvDefaultDatabase& db, const std::string& dim, std::string& openingDim) {
  openingDim.clear();
  if (dim.empty() || !Dim1Exists(db, dim, false)) return false;
  // The same two-character code is used here as a budget category number, and that category's
  // Stofnun then names the institution.
  if (!GLMalaflokkurExists(db, GLSveitInstitutionOfDim(dim), false)) return false;
  const std::string institution = Text(db.SharedTable(IDTABLEGLMALAFL), "Stofnun");
  if (!GLStofnunExists(db, institution, false)) return false;
  openingDim = Text(db.SharedTable(IDTABLEGLSTOFNUN), "ClosingDim1");
  return true;
}

std::string GLSveitGetArLedgerCodeFromPostedClaim(TzvDefaultDatabase& db, int32_t claimNbr, uint32_t claimDat) {
  const std::string prefix = zvFormatString("Sveit: Mistókst að finna bókunaflokk útfrá kröfu númer: %s gjalddagi: %s %s",
                                            {std::to_string(claimNbr), FormattedDate(claimDat), "\n"}, 3045506);
  auto fail = [&](const std::string& reason) { throw Exception(prefix + reason); };
  TzvTable& heads = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMHEAD);
  TzvTable& lines = db.SharedTable(IDTABLEARPOSTEDBANKSYSTEMLINE);
  // The ranges are set on shared tables, so they must also be lifted when fail throws; otherwise
  // later users of these tables would see only this claim's rows.
  TzvTableState restore;
  restore.OnExit([&] {
    heads.CancelRange();
    lines.CancelRange();
  });
  heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumberClaimDateBankNumber);
  heads.SetRange({Variant(claimNbr), Variant(static_cast<int32_t>(claimDat))},
                 {Variant(claimNbr), Variant(static_cast<int32_t>(claimDat))});
  const int count = CountRange(heads, 1000);
  if (count == 0) fail(zvFormatString("Krafan finnst ekki.", {}, 3043382));
  if (count > 1)
    fail(zvFormatString("Margræðni, það eru %s kröfur með sama númeri og gjalddaga.", {std::to_string(count)},
                        3045507));
  // Both values are copied out of the head now, so the steps below do not depend on where the head
  // table stands.
  const int32_t headId = heads.FieldByNameZv("RecordId")->AsInteger();
  const std::string owner = Text(heads, "ClaimOwnerNewId");
  lines.SetIndexNumber(_TTableARBankServiceLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  std::string code = FromClaimLines(db, lines, fail);
  if (code.empty()) code = FromClaimOwner(db, owner, fail);
  return code;
}

}  // namespace zv
