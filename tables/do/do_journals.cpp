/*
 * Declares the record layouts of six company-folder tables, a head and a line table each for open
 * donor journals, posted donor journals and tax rebates, and the constructors that bind table
 * classes to them. Field and key arrays feed a layout macro, and each constructor hands its layout
 * to the record or posted base. Open and posted journals use the same arrays, so a change to one
 * array changes both record files. Only the rebate line adds behaviour: it creates two calculated
 * name fields and fills them through donation lookups.
 */
#include "tables/do/do_journals.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_DOJHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchId"}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_DOJLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Supporter"), "ReceivingDate"}},
};
constexpr TzvFieldDecl kRebateHeadFields[] = {ZV_DOTRHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRebateHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ToDate"}},
};
constexpr TzvFieldDecl kRebateLineFields[] = {ZV_DOTRLINE_FIELDS(ZV_FIELD_DECL)};
// The transaction key allows duplicates, so it finds rebate lines by transaction but does not
// itself stop two lines from naming the same one.
constexpr TzvKeyDecl kRebateLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"TransactionRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("SupporterId")}},
};

}  // namespace

// The class info comes before the layout because the layout stores its address. With constinit the
// layout must be constant-initialized, so it is ready before any dynamic initialization uses it.
#define ZV_DO_JOURNAL_LAYOUT(layout, stem, id, name, fields, keys, cls)                                   \
  ZV_TABLE_CLASS(cls, kTzvTableClass);                                                                     \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};

ZV_DO_JOURNAL_LAYOUT(kDoDonorJournalHeadLayout, "DOJHEAD", IDTABLEDOJOURNALHEAD, "Gjafabækur", kHeadFields,
                     kHeadKeys, _TTableDoDonorJournalHead)
ZV_DO_JOURNAL_LAYOUT(kDoDonorJournalLineLayout, "DOJLINE", IDTABLEDOJOURNALLINE, "Gjafabókarlínur", kLineFields,
                     kLineKeys, _TTableDoDonorJournalLine)
ZV_DO_JOURNAL_LAYOUT(kDoPostedDonorJournalHeadLayout, "DOPJHEAD", IDTABLEDOPOSTEDJOURNALHEAD, "Bókaðar gjafabækur",
                     kHeadFields, kHeadKeys, _TTableDoPostedDonorJournalHead)
ZV_DO_JOURNAL_LAYOUT(kDoPostedDonorJournalLineLayout, "DOPJLINE", IDTABLEDOPOSTEDJOURNALLINE,
                     "Bókaðar gjafabókarlínur", kLineFields, kLineKeys, _TTableDoPostedDonorJournalLine)
ZV_DO_JOURNAL_LAYOUT(kDoTaxRebateHeadLayout, "DOTRHEAD", IDTABLEDOTAXREBATEHEAD, "Skattendurgreiðslur",
                     kRebateHeadFields, kRebateHeadKeys, _TTableDoTaxRebateHead)
ZV_DO_JOURNAL_LAYOUT(kDoTaxRebateLineLayout, "DOTRLINE", IDTABLEDOTAXREBATELINE, "Skattendurgreiðslulínur",
                     kRebateLineFields, kRebateLineKeys, _TTableDoTaxRebateLine)

#undef ZV_DO_JOURNAL_LAYOUT

_TTableDoDonorJournalHead::_TTableDoDonorJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kDoDonorJournalHeadLayout) {}
_TTableDoDonorJournalHead::_TTableDoDonorJournalHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}
_TTableDoDonorJournalLine::_TTableDoDonorJournalLine(TzvDatabase* database)
    : _TTableDoDonorJournalLine(database, kDoDonorJournalLineLayout) {}
// The public constructor delegates here, so the sequence key is set whichever layout is passed;
// that layout needs its head and sequence number key at position 0.
_TTableDoDonorJournalLine::_TTableDoDonorJournalLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  SetSeqNumberIndexNumer(0);
}
_TTableDoPostedDonorJournalHead::_TTableDoPostedDonorJournalHead(TzvDatabase* database)
    : TzvPostedTable(database, kDoPostedDonorJournalHeadLayout) {}
_TTableDoPostedDonorJournalLine::_TTableDoPostedDonorJournalLine(TzvDatabase* database)
    : TzvPostedTable(database, kDoPostedDonorJournalLineLayout) {}
_TTableDoTaxRebateHead::_TTableDoTaxRebateHead(TzvDatabase* database)
    : TzvRecordTable(database, kDoTaxRebateHeadLayout) {}
_TTableDoTaxRebateLine::_TTableDoTaxRebateLine(TzvDatabase* database)
    : TzvRecordTable(database, kDoTaxRebateLineLayout) {
  // Position 0 in kRebateLineKeys is HeadId with SequenceNumber; reordering that array means
  // changing this number too.
  SetSeqNumberIndexNumer(0);
}

void _TTableDoTaxRebateLine::DoCreateFields() {
  // The base runs first, as the lines below dereference field pointers held in fObj.
  TzvRecordTable::DoCreateFields();
  fObj->SupporterId->StringRJust = true;
  fObj->SupporterId->Viewid = IDTABLEDOSUPPORTERS;
  fObj->TransactionFund->Viewid = IDTABLEDOFUNDS;
}

void _TTableDoTaxRebateLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // DoOnLookupfields finds these two fields by the same name strings, so a rename has to be made
  // in both methods.
  AddLookupField("SupporterName", zvFormatString("Supporter name", {}, 3025600), ftString, 51, nullptr, false, 0, 0);
  AddLookupField("FundName", zvFormatString("Fund name", {}, 3025602), ftString, 61, nullptr, false, 0, 0);
}

void _TTableDoTaxRebateLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // An inactive field skips its lookup, so names are fetched only where the field is switched on.
  if (TzvField* f = FieldByNameZv("SupporterName"); f->Active())
    f->SetAsString(DoSupporterName(db, fObj->SupporterId->AsString()));
  if (TzvField* f = FieldByNameZv("FundName"); f->Active())
    f->SetAsString(DoFundName(db, fObj->TransactionFund->AsString()));
}

}  // namespace zv
