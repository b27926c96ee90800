// The property-fee controller's review of a change assessment's payer changes, and the
// re-allocation of the stored instalments it leads to: leaving payers lose the instalments not
// yet debited, incoming payers get them by their shares, and changed fees alter the stored ones.
#include <algorithm>
#include <cmath>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/gl/gl_property_fee_lists.h"
#include "tables/gl/gl_property_fee_tables.h"

namespace zv {

namespace {

std::string Whole(double x) { return BOff(FormattedNumber(x, 17, 0, true)); }
std::string Percent(double x) { return BOff(FormattedNumber(x, 11, 2, false)); }

// Deriving the flag from the reason keeps the two in step, so passing _ErrorReasonNone is also the
// way an error is lifted again.
void SetError(TgbrItem& g, TErrorReason reason) {
  g.LineHasError = reason != _ErrorReasonNone;
  g.ErrorReason = reason;
}

// A skipped line stays in gbrList, but the balance check and the builders of AllocList pass over
// it. A later call replaces the reason, and AnnotateRawGbr clears the mark.
void Skip(TgbrItem& g, TSkipReason reason) {
  g.SkipThisSpecialLine = true;
  g.SkipReason = reason;
}

// Blanks are removed inside the text as well as at its ends, so payer numbers compare equal
// however they are padded.
std::string NoBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

}  // namespace

// Besides answering, this leaves the shared FastGD() table ranged on the payer's instalments under
// this property and owner, standing on the first. AnnarGreidandiHefurTekidVidRununni and
// AddLeavingPayersToAllocChanges go on from that range, so a change to the index or range here
// changes what they read.
bool TFastegjController::PayerHasAllocations(const std::string& N, const TgbrItem& line) {
  _TTableGLFastGD& gd = FastGD();
  gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
  gd.SetRange({Variant(N), Variant(line.gbr_fnr), Variant(line.gbr_enr), Variant(line.gbr_kt)},
              {Variant(N), Variant(line.gbr_fnr), Variant(line.gbr_enr), Variant(line.gbr_kt)});
  gd.First();
  return !gd.Eof();
}

// True when the payer's instalments have all run out and another payer of the same property and
// owner carries on. If the payer's last one is due 1 May and debited, and another payer has one
// due 1 June, the answer is true, and AnnotateRawGbr then raises no _InsertWillFail for the
// incoming line.
bool TFastegjController::AnnarGreidandiHefurTekidVidRununni(const std::string& N, const TgbrItem& line) {
  _TTableGLFastGD& gd = FastGD();
  if (!PayerHasAllocations(N, line))
    throw Exception("Programing error in function \"AnnarGreidandiHefurTekidVidRununni\", unexpected BOF encountered");
  // The due date follows the payer number in this index, so the last row of the payer's range has
  // the latest due date.
  gd.Last();
  const uint32_t last = gd.Obj().DueDate->AsDate();
  // An undebited last instalment means the payer still holds the series, so nobody has taken over.
  if (!DueDateIsDebited(last)) return false;
  // Dropping the payer from the range takes in the other payers of the same property and owner.
  // The date needed from the payer's own rows has already been copied to last.
  gd.SetRange({Variant(N), Variant(line.gbr_fnr), Variant(line.gbr_enr)},
              {Variant(N), Variant(line.gbr_fnr), Variant(line.gbr_enr)});
  const std::string payer = NoBlanks(line.gbr_kt);
  for (gd.First(); !gd.Eof(); gd.Next()) {
    const uint32_t due = gd.Obj().DueDate->AsDate();
    if (NoBlanks(gd.Obj().CustomerNumber->AsString()) != payer && (!DueDateIsDebited(due) || due > last)) return true;
  }
  return false;
}

// Reviews the lines First to Last, both included, which must belong to one property. The stages
// depend on their order: pairing lifts errors and skips lines, then payers already in place are
// skipped, then missing instalments are turned into warnings, and the balance is taken over what
// is left.
void TFastegjController::YfirfaraBreytingarFyrirEign(const std::string& N, size_t First, size_t Last) {
  auto position = [](size_t i) { return std::to_string(i); };
  // Pairs of a leaving and an incoming line of the same payer and owner.
  for (size_t o = First; o <= Last; ++o) {
    TgbrItem& out = gbrList[o];
    if (out.gbr_inout != -1) continue;
    bool paired = false;
    for (size_t i = First; i <= Last; ++i) {
      TgbrItem& other = gbrList[i];
      // A line with a zero share changes nothing and cannot be the other half of a pair.
      if (i == o || other.gbr_kt != out.gbr_kt || other.gbr_enr != out.gbr_enr || IsZero(other.gbr_skt)) continue;
      if (other.gbr_inout == -1)
        throw Exception(zvFormatString("Á ekki að geta gerst: Villa í gbr-línu %s, eign %s. Kennitalan %s er með tvær "
                                       "linur með -1 og skattrósentu ekki núll.",
                                       {position(i), other.gbr_fnr, other.gbr_kt}, 3045027));
      if (other.gbr_inout != 1) continue;
      if (paired)
        throw Exception(zvFormatString("Á ekki að geta gerst: Villa í gbr-línu %s, eign %s. Kennitalan %s er með tvær "
                                       "linur með +1 og skattrósentu ekki núll.",
                                       {position(i), other.gbr_fnr, other.gbr_kt}, 3045028));
      // With one incoming line accepted, a second one for the same payer and owner is ambiguous
      // and throws above.
      paired = true;
      out.LineHasPairLine = other.LineHasPairLine = true;
      // The instalments that made the insert look impossible are the payer's own, which the
      // leaving line accounts for.
      if (other.ErrorReason == _InsertWillFail) SetError(other, _ErrorReasonNone);
      // Equal shares cancel out, so 50 out and 50 in leaves the stored instalments alone. With 100
      // out and 50 in both lines stay active: the payer's undebited instalments are deleted and
      // new ones are made at the new share.
      if (IsEqual(out.gbr_skt, other.gbr_skt)) {
        Skip(out, _InOutLineDetected);
        Skip(other, _InOutLineDetected);
      }
    }
  }
  // An incoming payer who already has the instalments only shows a state.
  for (size_t i = First; i <= Last; ++i) {
    TgbrItem& g = gbrList[i];
    // This needs the finished pair loop, because LineHasPairLine tells a payer whose share changes
    // from one who merely holds the instalments already.
    if (g.gbr_inout == 1 && !IsZero(g.gbr_skt) && !g.LineHasPairLine && g.ErrorReason == _InsertWillFail) {
      SetError(g, _ErrorReasonNone);
      Skip(g, _DisplayOnlyLineDetected);
    }
  }
  // The search is made afresh at each call, since the blocks below clear the very errors it looks
  // for.
  auto deleteWillFail = [&]() -> TgbrItem* {
    for (size_t i = First; i <= Last; ++i)
      if (gbrList[i].gbr_inout == -1 && gbrList[i].ErrorReason == _DeleteWillFail) return &gbrList[i];
    return nullptr;
  };
  const std::string asset = gbrList[First].gbr_fnr;
  if (deleteWillFail() != nullptr) {
    _TTableGLFastGD& gd = FastGD();
    gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
    gd.SetRange({Variant(N), Variant(asset)}, {Variant(N), Variant(asset)});
    gd.First();
    // With no stored instalments for the property there is nothing to cancel and so nothing to
    // hand on. Incoming lines are therefore skipped along with the leaving ones, and the errors
    // become warnings that do not stop the save.
    if (gd.Eof()) {
      for (size_t i = First; i <= Last; ++i) {
        TgbrItem& g = gbrList[i];
        SetError(g, _ErrorReasonNone);
        g.LineHasWarning = true;
        g.WarningReason = _AssetHasNoFastGDRecs;
        Skip(g, _SkipLineWithWarning);
      }
    }
  }
  // Once the whole property is debited no instalment is left to move between payers, so its lines
  // are reduced to warnings. The block above has already cleared the errors where the property has
  // no instalments, which keeps this one from running for it too.
  if (deleteWillFail() != nullptr && AssetIsFullyDebited(N, asset)) {
    for (size_t i = First; i <= Last; ++i) {
      TgbrItem& g = gbrList[i];
      g.LineHasWarning = true;
      // The warning is chosen from ErrorReason, so this must come before SetError resets it.
      g.WarningReason = g.gbr_inout == -1 && g.ErrorReason == _DeleteWillFail ? _AssetDebitedThisFastGDRecIsMissing
                                                                               : _AssetDebitedSomeFastGDRecsAreMissing;
      SetError(g, _ErrorReasonNone);
      Skip(g, _SkipLineWithWarning);
    }
  }
  // Skipped lines stay out of both sums. One payer leaving with 100 and two coming in with 60 and
  // 40 gives 100 on each side.
  double minus = 0, plus = 0;
  for (size_t i = First; i <= Last; ++i) {
    const TgbrItem& g = gbrList[i];
    if (IsZero(g.gbr_skt) || g.SkipThisSpecialLine) continue;
    if (g.gbr_inout == -1) minus += g.gbr_skt;
    if (g.gbr_inout == 1) plus += g.gbr_skt;
  }
  // Shares that do not balance put the error on the property's lines, skipped ones included, and
  // that is enough for SaveAllocChangesListToGLFastGD to refuse. 100 out against 99.5 in is such a
  // case.
  if (std::fabs(minus - plus) > 0.01) {
    for (size_t i = First; i <= Last; ++i) SetError(gbrList[i], _ChangesBalanceNotZero);
    InformationBox(zvFormatString("Á ekki að geta gerst: Villa í Gbr-línu %s, eign %s. Mínus breyting er %s prósent en "
                                  "Plús breyting er hins vegar %s prósent. Mismunur %s.",
                                  {position(Last), asset, Percent(minus), Percent(plus), Percent(plus - minus)},
                                  3045030));
  }
  // The incoming total becomes the divisor in ShareAndRoundAllocChangeInserts: a payer with 60 of
  // a total of 100 gets 0.6 of each cancelled amount. Lines passed over here keep the zero set by
  // AnnotateRawGbr.
  for (size_t i = First; i <= Last; ++i) {
    TgbrItem& g = gbrList[i];
    if (!IsZero(g.gbr_skt) && !g.SkipThisSpecialLine) g.HeildarSkattHlutfallBreytingar = plus;
  }
}

// Takes the number of the initial assessment, under which the instalments are stored. Each line is
// first judged by itself against those instalments, then the lines of each property together,
// where many of the first findings may be lifted. If the assessment is not found, the lines keep
// the marks they had.
void TFastegjController::AnnotateRawGbr(const std::string& UpphafsAlagning_Number) {
  const std::string& N = UpphafsAlagning_Number;
  if (!FindAssessment(N)) {
    ErrorBox(zvFormatString("Villa - Mistókst að sækja uphafsálagningu með auðkennið: %s", {N}, 3042973));
    return;
  }
  for (TgbrItem& g : gbrList) {
    // All marks are reset before the lookups, so a repeated run does not build on the findings of
    // an earlier one.
    g.LineIsAnnotated = g.LineHasError = g.LineHasWarning = g.LineHasPairLine = g.SkipThisSpecialLine = false;
    g.ErrorReason = _ErrorReasonNone;
    g.WarningReason = _WarningReasonNone;
    g.SkipReason = _SkipReasonNone;
    g.HeildarSkattHlutfallBreytingar = 0;
  }
  // Initial and monthly assessments are not compared with stored instalments; their lines are just
  // marked as annotated.
  const bool plain = CurrentlyLoadedAlagningIsUpphafsAlagning() || CurrentlyLoadedAlagningIsManadarAlagning();
  for (TgbrItem& g : gbrList) {
    g.LineIsAnnotated = true;
    if (plain || IsZero(g.gbr_skt)) continue;
    // These two errors are provisional. A leaving payer without instalments and an incoming one
    // who already has some may both have a harmless explanation, which YfirfaraBreytingarFyrirEign
    // looks for among the property's other lines.
    if (g.gbr_inout == -1 && !PayerHasAllocations(N, g)) SetError(g, _DeleteWillFail);
    if (g.gbr_inout == 1 && PayerHasAllocations(N, g) && !AnnarGreidandiHefurTekidVidRununni(N, g))
      SetError(g, _InsertWillFail);
  }
  // Groups are runs of neighbouring lines with the same property number, so gbrList must be
  // ordered by property. A property split into two runs would be balanced as two, and each half
  // could fail.
  for (size_t first = 0; first < gbrList.size();) {
    size_t last = first;
    while (last + 1 < gbrList.size() && gbrList[last + 1].gbr_fnr == gbrList[first].gbr_fnr) ++last;
    YfirfaraBreytingarFyrirEign(N, first, last);
    first = last + 1;
  }
  if (!RawGbrIsErrorFree())
    InformationBox(zvFormatString("Villur í gjaldendabreytingum, skoða þarf gbr-listan og útkkýringartexta sem byrja á "
                                  "\"Villa:\"",
                                  {}, 3046015));
  else if (!RawGbrIsWarningFree())
    InformationBox(zvFormatString("Það eru ábendingar í gjaldendabreytingum. Rétt er að yfirfara allar ábendingar til "
                                  "öryggis. %sSjá gbr-lista og dálk \"Útskýringartexti\". Þarf að skoða allar "
                                  "athugasemdir sem byrja á \"Ábending:\"",
                                  {"\n"}, 3046016));
}

// An empty list passes this test, and likewise the two below for errors and warnings.
bool TFastegjController::RawGbrIsAnnotated() const {
  return std::all_of(gbrList.begin(), gbrList.end(), [](const TgbrItem& g) { return g.LineIsAnnotated; });
}
bool TFastegjController::RawGbrIsErrorFree() const {
  return std::none_of(gbrList.begin(), gbrList.end(), [](const TgbrItem& g) { return g.LineHasError; });
}
bool TFastegjController::RawGbrIsWarningFree() const {
  return std::none_of(gbrList.begin(), gbrList.end(), [](const TgbrItem& g) { return g.LineHasWarning; });
}

// Turns due-date lines into _Modify items. The item starts with the change alone and ends with the
// new total: a change of 200 to a stored 1000 gives 1200, which the save writes as it stands. The
// prepaid flag is set here or by AddLeavingPayersToAllocChanges and is not reset by either, so one
// message serves both.
void TFastegjController::AddChangedFeesToAllocChanges(const std::string& N, bool& prepaid) {
  int cut = 0;
  _TTableGLFastGD& gd = FastGD();
  GLFastGDObject& o = gd.Obj();
  for (const TdItem& d : dList) {
    TAllocItem item = AllocItemOfDueDateLine(d, N, cut);
    item.ChangeAction = _Modify;
    gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
    // PayerHasAllocations and the review leave a range on the shared table, which has to go before
    // a search across the assessment.
    gd.CancelRange();
    if (gd.Findkey({Variant(N), Variant(item.AssetId), Variant(item.OwnerNumber), Variant(item.CustomerNumber),
                    Variant(static_cast<int32_t>(item.DueDate))})) {
      // The text is made before the stored amount is added below, while item.Amount is still the
      // change itself.
      item.ChangeComment = zvFormatString("Breytt upphæð - Var áður: %s  Breyting: %s",
                                          {Whole(o.Amount->AsFloat()), Whole(item.Amount)}, 3042977);
      if (o.Prepaid->AsBoolean()) {
        item.ChangeComment = zvFormatString("ÚPS! Flýtigreidd!", {}, 3045456) + " " + item.ChangeComment;
        prepaid = true;
      }
      item.ChangeRecId = o.RecordId->AsInteger();
      item.Amount += o.Amount->AsFloat();
      item.SumAmount += o.SumAmount->AsFloat();
    } else {
      // The payer may be one who is about to get the instalment, so a missing row is no error yet.
      // Record id -1 marks the item for ResolveAllocChangesOfMissingInstalments, and its amounts
      // remain the bare change until then.
      item.ChangeComment = zvFormatString("Breytt upphæð (Frestað)", {}, 3045425);
      item.ChangeRecId = -1;
    }
    AllocList.push_back(std::move(item));
  }
}

void TFastegjController::AddLeavingPayersToAllocChanges(const std::string& N, std::vector<uint32_t>& dueDates,
                                                        bool& prepaid) {
  _TTableGLFastGD& gd = FastGD();
  GLFastGDObject& o = gd.Obj();
  for (size_t i = 0; i < gbrList.size(); ++i) {
    const TgbrItem& g = gbrList[i];
    if (g.gbr_inout != -1 || IsZero(g.gbr_skt) || g.SkipThisSpecialLine) continue;
    // The call also sets the range that the loop below walks. A missing payer throws, and
    // MakeAllocChangesListFromRawData then empties the list.
    if (!PayerHasAllocations(N, g))
      throw Exception(zvFormatString("Villa í Gbr, línu %s. Finn ekki færslu til að fella úr ZV gagnagrunni%s  %s  "
                                     "%s  %s  %s",
                                     {std::to_string(i), "\n", N, g.gbr_fnr, g.gbr_enr, g.gbr_kt}, 3045024));
    const std::string name = ARCustomerName(fDb, g.gbr_kt);
    std::vector<TAllocItem> deletions;
    for (gd.First(); !gd.Eof(); gd.Next()) {
      // Debited instalments stay with the leaving payer. A prepaid one is left in place too, but
      // is reported, and since no deletion is made its amount does not reach the incoming payers.
      if (DueDateIsDebited(o.DueDate->AsDate())) continue;
      if (o.Prepaid->AsBoolean()) {
        prepaid = true;
        continue;
      }
      TAllocItem del;
      del.Number = N;
      del.AssetId = g.gbr_fnr;
      del.OwnerNumber = g.gbr_enr;
      del.CustomerNumber = g.gbr_kt;
      del.SumAmount = o.SumAmount->AsFloat();
      del.RuleId = o.RuleId->AsString();
      del.DueDateCount = o.DueDateCount->AsInteger();
      del.DueDateNumber = o.DueDateNumber->AsInteger();
      del.DueDate = o.DueDate->AsDate();
      del.DeadLineDate = o.DeadLineDate->AsDate();
      del.Amount = o.Amount->AsFloat();
      del.Text = o.Text->AsString();
      del.CustName = name;
      del.ChangeAction = _Delete;
      del.ChangeComment = zvFormatString("Færsla verður felld", {}, 3042979);
      del.ChangeRecId = o.RecordId->AsInteger();
      // A stored instalment can fall due on a date outside the assessment's own slots. Adding that
      // date makes sure the incoming payers get the amount that is cancelled on it.
      if (std::find(dueDates.begin(), dueDates.end(), del.DueDate) == dueDates.end()) dueDates.push_back(del.DueDate);
      deletions.push_back(std::move(del));
    }
    for (TAllocItem& del : deletions) AllocList.push_back(std::move(del));
  }
}

// Makes one insert for each incoming payer and due date with a deletion on the property, whichever
// owner the deletion is under. Deletions of 600 and 400 on one date give each incoming payer 1000
// at first; ShareAndRoundAllocChangeInserts cuts that down to the payer's share.
void TFastegjController::AddIncomingPayersToAllocChanges(const std::string& N, const std::vector<uint32_t>& dueDates) {
  // The scan stops at this size, so it does not run into the inserts appended meanwhile.
  const size_t beforeInserts = AllocList.size();
  for (const TgbrItem& g : gbrList) {
    if (g.gbr_inout != 1 || IsZero(g.gbr_skt) || g.SkipThisSpecialLine) continue;
    for (const uint32_t due : dueDates) {
      // This is the index the insert will get. While it equals the list's size no insert exists;
      // after the push the size is one more, and further deletions are added to the same item.
      size_t made = AllocList.size();  // none made yet
      for (size_t k = 0; k < beforeInserts; ++k) {
        // A copy is needed, because push_back below may move the list's storage and leave a
        // reference dangling.
        const TAllocItem del = AllocList[k];
        if (del.ChangeAction != _Delete || del.Number != N || del.AssetId != g.gbr_fnr || del.DueDate != due) continue;
        if (made == AllocList.size()) {
          TAllocItem ins;
          ins.Number = N;
          ins.AssetId = g.gbr_fnr;
          ins.OwnerNumber = g.gbr_enr;
          ins.CustomerNumber = g.gbr_kt;
          ins.DueDateCount = del.DueDateCount;
          ins.DueDateNumber = del.DueDateNumber;
          ins.DueDate = del.DueDate;
          ins.DeadLineDate = del.DeadLineDate;
          ins.Text = del.Text;
          ins.CustName = ARCustomerName(fDb, g.gbr_kt);
          ins.ChangeAction = _Insert;
          ins.ChangeComment = zvFormatString("Ný færsla", {}, 3042980);
          ins.NewRecSkattHlutfall = g.gbr_skt;
          ins.HeildarSkattHlutfallBreytingar = g.HeildarSkattHlutfallBreytingar;
          AllocList.push_back(std::move(ins));
        }
        AllocList[made].SumAmount += AllocList[k].SumAmount;
        AllocList[made].Amount += AllocList[k].Amount;
      }
    }
  }
}

// Runs after the inserts hold their full sums and before ResolveAllocChangesOfMissingInstalments,
// which turns some changes into inserts that have no deletion to be weighed against.
void TFastegjController::ShareAndRoundAllocChangeInserts() {
  double sumDiff = 0, amountDiff = 0;
  for (TAllocItem& item : AllocList) {
    if (item.ChangeAction == _Insert) {
      // A payer with a share of 100 takes the sums whole, and a zero total is kept away from the
      // division.
      if (!IsEqual(item.NewRecSkattHlutfall, 100) && NotZero(item.HeildarSkattHlutfallBreytingar)) {
        const double share = item.NewRecSkattHlutfall / item.HeildarSkattHlutfallBreytingar;
        item.SumAmount *= share;
        item.Amount *= share;
      }
      item.SumAmount = RoundNumber(item.SumAmount, 0);
      item.Amount = RoundNumber(item.Amount, 0);
      sumDiff += item.SumAmount;
      amountDiff += item.Amount;
    } else if (item.ChangeAction == _Delete) {
      sumDiff -= item.SumAmount;
      amountDiff -= item.Amount;
    }
  }
  // Rounding each share by itself can lose or gain a little. A cancelled SumAmount of 1000 split
  // in three becomes 333 each, a difference of -1, which is past 0.51 and is shown.
  if (std::fabs(sumDiff) > 0.51 || std::fabs(amountDiff) > 10)
    InformationBox(zvFormatString("Afrúningsskekkja: Mismunur á nýjum og felldum færslum er: %s %sÞessi munur mun "
                                  "koma fram í fjárhagsdagbók þegar gjalddagar eru bókaðir.",
                                  {Whole(sumDiff), "\n"}, 3042981));
}

// Settles the changes left with record id -1, and returns false if one of them matches neither a
// new instalment nor a fully debited property.
bool TFastegjController::ResolveAllocChangesOfMissingInstalments(const std::string& N) {
  bool unresolved = false;
  for (size_t m = 0; m < AllocList.size(); ++m) {
    TAllocItem& item = AllocList[m];
    if (item.ChangeAction != _Modify || item.ChangeRecId != -1) continue;
    auto fresh = std::find_if(AllocList.begin(), AllocList.end(), [&](const TAllocItem& x) {
      return x.ChangeAction == _Insert && x.AssetId == item.AssetId && x.OwnerNumber == item.OwnerNumber &&
             x.CustomerNumber == item.CustomerNumber && x.DueDate == item.DueDate;
    });
    if (fresh != AllocList.end()) {
      item.ChangeComment = zvFormatString("Breyting á glænýrri álagn.færslu. Frum upphæð er: %s  Breyting: %s",
                                          {Whole(fresh->Amount), Whole(item.Amount)}, 3042977);
      // The item now holds the total while the insert keeps its own amount. The save makes the
      // insert first and then overwrites the new row with this total, so the record id stays -1
      // until then.
      item.Amount += fresh->Amount;
      item.SumAmount += fresh->SumAmount;
    } else if (AssetIsFullyDebited(N, item.AssetId)) {
      // As an insert the item becomes an instalment of its own, and the save's second pass, which
      // takes _Modify items, leaves it alone.
      item.ChangeAction = _Insert;
      item.ChangeComment = zvFormatString("Viðbótar álagning á fullskuldfærða eign", {}, 3046014);
    } else {
      item.ChangeComment = zvFormatString("Breytt upphæð - VILLA: Engin færsla finnst til að breyta.", {}, 3045426);
      unresolved = true;
    }
  }
  return !unresolved;
}

// Builds AllocList from the loaded lines without writing to the database. The skip marks and share
// totals it relies on come from AnnotateRawGbr. True means that a list was made, even if it holds
// changes that could not be resolved.
bool TFastegjController::MakeAllocChangesListFromRawData() {
  const std::string N = NumerVidkomandiUpphafsAlagningar(CurrentlyLoadedAlagningNr());
  AllocList.clear();
  if (!FindAssessment(N)) {
    ErrorBox(zvFormatString("Villa - Mistókst að sækja uphafsálagningu með auðkennið: %s", {N}, 3042973));
    return false;
  }
  try {
    std::vector<uint32_t> dueDates;
    // The slots are read from the row FindAssessment has just positioned; a zero date is an unused
    // slot.
    for (int n = 1; n <= kFastALDueDateSlots; ++n)
      if (const uint32_t d = FastALLookup().FieldByNameZv("Alloc" + std::to_string(n) + "DueDate")->AsDate(); d != 0)
        dueDates.push_back(d);
    bool prepaid = false;
    // The order matters: deletions must exist before inserts can be made from them, the inserts
    // must be shared and rounded before changes are added to them, and the missing instalments can
    // be judged last.
    AddChangedFeesToAllocChanges(N, prepaid);
    AddLeavingPayersToAllocChanges(N, dueDates, prepaid);
    AddIncomingPayersToAllocChanges(N, dueDates);
    ShareAndRoundAllocChangeInserts();
    if (!ResolveAllocChangesOfMissingInstalments(N))
      InformationBox(zvFormatString("ATH: Það eru breytingafærslur sem ekki tókst að vinna úr, sjá skýringartexta við "
                                    "færslur. Aðgerðin \"Vista úthlutun í ZV\" mun ekki takast. Hafið samband við ZV "
                                    "þjónustudeild.",
                                    {}, 3045427));
    if (prepaid)
      InformationBox(zvFormatString("ÚPS! Það fannst 1 eða fleiri \"flýtigreiddar\" færslur sem á að breyta eða "
                                    "fella. Sjá skýringartexta við færslur. ATH Þessi ábending getur komið af "
                                    "tilefnislausu ef um afbrigðilega gjalddaga er að ræða.",
                                    {}, 3045458));
    return true;
  } catch (const Exception& e) {
    Erm(e.Message);
    // A half-built list must not be left for the save to pick up.
    AllocList.clear();
    return false;
  }
}

void TFastegjController::SaveAllocChangesListToGLFastGD() {
  const std::string N = NumerVidkomandiUpphafsAlagningar(CurrentlyLoadedAlagningNr());
  // Lines the review found in error would re-allocate a property whose shares do not add up.
  if (!RawGbrIsErrorFree()) {
    Erm(zvFormatString("Villur í gjaldendabreytingum, skoða þarf gbr-listan og útkkýringartexta sem byrja á \"Villa:\"",
                       {}, 3046015));
    return;
  }
  try {
    _TTableGLFastGD gd(&fDb);
    gd.Open();
    GLFastGDObject& o = gd.Obj();
    auto findId = [&](int32_t id, int32_t text, const char* message) {
      gd.SetIndexNumber(_TTableGLFastGD::kByRecordId);
      if (!gd.Findkey({Variant(id)})) throw Exception(zvFormatString(message, {std::to_string(id)}, text));
    };
    // Two passes in one transaction. The first inserts, deletes and edits rows with known ids; the
    // second handles changes to instalments that did not exist until the first had run. An
    // exception in either undoes both.
    RunInTransaction(&fDb, [&] {
      for (const TAllocItem& item : AllocList) {
        if (item.ChangeAction == _Insert) {
          InsertAllocation(gd, item);
        } else if (item.ChangeAction == _Delete) {
          findId(item.ChangeRecId, 3042984, "Villa við að fella færslu - Finn ekki færslu með færslunúmeri %s");
          // The list was made before: an instalment debited since may not be cancelled, for its
          // amount goes to the incoming payers, who would be debited for it a second time.
          if (o.Prepaid->AsBoolean())
            throw Exception(zvFormatString("Gjaldendabreytingar voru ekki vistaðar: gjalddagi %s hjá %s hefur verið "
                                           "skuldfærður síðan listinn var gerður. Gera þarf listann aftur.",
                                           {FormattedDate(o.DueDate->AsDate()), _BOff(o.CustomerNumber->AsString())},
                                           0));
          gd.Delete();
        } else if (item.ChangeRecId != -1) {
          findId(item.ChangeRecId, 3042983, "Villa við að breyta upphæð - Finn ekki færslu með færslunúmeri %s");
          gd.Edit();
          // The item already holds the stored amount plus the change, so it is assigned and not
          // added.
          o.Amount->SetAsFloat(item.Amount);
          o.SumAmount->SetAsFloat(item.SumAmount);
          gd.Post();
        }
      }
      for (TAllocItem& item : AllocList) {
        if (item.ChangeAction != _Modify || item.ChangeRecId != -1) continue;
        gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
        // An unresolved change finds no row here and throws, so a list with such an item is not
        // saved even in part.
        if (!gd.Findkey({Variant(N), Variant(item.AssetId), Variant(item.OwnerNumber), Variant(item.CustomerNumber),
                         Variant(static_cast<int32_t>(item.DueDate))}))
          throw Exception(zvFormatString("Villa - Finn ekki glænýja færslu til breytingar í ZV gagnagrunni%s  %s  %s  "
                                         "%s  %s  %s",
                                         {"\n", N, item.AssetId, item.OwnerNumber, item.CustomerNumber,
                                          FormattedDate(item.DueDate)},
                                         3042976));
        item.ChangeRecId = o.RecordId->AsInteger();
        gd.Edit();
        o.Amount->SetAsFloat(item.Amount);
        o.SumAmount->SetAsFloat(item.SumAmount);
        gd.Post();
      }
    });
    // Reached after the transaction has ended without an exception, so the flag does not claim a
    // save that was undone.
    fAllocationChangesSavePerformed = true;
  } catch (const Exception& e) {
    Erm(e.Message);
  }
}

}  // namespace zv
