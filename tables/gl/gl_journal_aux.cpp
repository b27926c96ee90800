/*
 * Binds five ledger tables to their stored form and adds the rules two of them have. The header's
 * field macros expand into field lists, which the layouts join with keys, folder and class
 * information; each constructor hands its layout to the generic record table, which does the rest.
 * VAT results hide the fields of the other country's return and remove their links on delete.
 * Journal texts tie their code fields to other tables, hide unused dimensions and check a row
 * before it is stored.
 */
#include "tables/gl/gl_journal_aux.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/link_keys.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_links.h"
#include "tables/gl/gl_account.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {


// The same macro makes the record's slots in the header, so a field added there reaches both and
// the two cannot differ in order or size.
constexpr TzvFieldDecl kExportFields[] = {ZV_GLEXPTRA_FIELDS(ZV_FIELD_DECL)};
// A key's position in the array is its index number, and kByHeadIdSequenceNumber relies on this
// one being 1. kdDuplicates lets one posted line have several export rows.
constexpr TzvKeyDecl kExportKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HeadId", "SequenceNumber"}},
};
constexpr TzvFieldDecl kPreJournalFields[] = {ZV_GLPREJOU_FIELDS(ZV_FIELD_DECL)};
// No RecordId key comes first here, so (HeadId, SequenceNumber) is index 0, unlike the other
// tables of this file. Without kdDuplicates a head holds each sequence number once.
constexpr TzvKeyDecl kPreJournalKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};
constexpr TzvFieldDecl kVATResultFields[] = {ZV_GLVATRES_FIELDS(ZV_FIELD_DECL)};
// Duplicates are allowed, so one VAT number can have several results that start on the same date.
constexpr TzvKeyDecl kVATResultKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("VATNumber"), "PeriodFrom"}},
};
constexpr TzvFieldDecl kJournalTextFields[] = {ZV_GLJTEXT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJournalTextKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};
constexpr TzvFieldDecl kSalesTaxGroupFields[] = {ZV_GLISTHEA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSalesTaxGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};

}  // namespace

// These define the class information that the layouts below point to by address.
ZV_TABLE_CLASS(_TTableGlExportTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLPreJournalLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLElectronicVATResults, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLJournalText, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLItemSalesTaxGroupHead, kTzvTableClass);

// constinit makes the compiler reject a layout that needs run-time initialization, so a table
// constructed during static start-up finds its layout complete.
constinit const TzvTableLayout kGlExportTransLayout{
    .PhysicalName = "GLEXPTRA", .TableId = IDTABLEGLEXPORTTRANSACTIONS, .DisplayName = "Útfluttar færslur",
    .Fields = kExportFields, .Keys = kExportKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlExportTransClass};
constinit const TzvTableLayout kGLPreJournalLineLayout{
    .PhysicalName = "GLPREJOU", .TableId = IDTABLEGLPREJOURNALLINE, .DisplayName = "Forskráning dagbókar",
    .Fields = kPreJournalFields, .Keys = kPreJournalKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLPreJournalLineClass};
constinit const TzvTableLayout kGLElectronicVATResultsLayout{
    .PhysicalName = "GLVATRES", .TableId = IDTABLEGLELECTRONICVATRESULTS,
    .DisplayName = "Niðurstöður rafrænna VSK skila", .Fields = kVATResultFields, .Keys = kVATResultKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLElectronicVATResultsClass};
constinit const TzvTableLayout kGLJournalTextLayout{
    .PhysicalName = "GLJTEXT", .TableId = IDTABLEGLJOURNALTEXT, .DisplayName = "Dagbókartextar",
    .Fields = kJournalTextFields, .Keys = kJournalTextKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLJournalTextClass};
constinit const TzvTableLayout kGLItemSalesTaxGroupHeadLayout{
    .PhysicalName = "GLISTHEA", .TableId = IDTABLEGLINITEMSSALESTAXGROUPSHEADS,
    .DisplayName = "Söluskattsflokkar vara", .Fields = kSalesTaxGroupFields, .Keys = kSalesTaxGroupKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLItemSalesTaxGroupHeadClass};

_TTableGlExportTrans::_TTableGlExportTrans(TzvDatabase* database)
    : TzvRecordTable(database, kGlExportTransLayout) {}

_TTableGLPreJournalLine::_TTableGLPreJournalLine(TzvDatabase* database)
    : TzvRecordTable(database, kGLPreJournalLineLayout) {}

_TTableGLItemSalesTaxGroupHead::_TTableGLItemSalesTaxGroupHead(TzvDatabase* database)
    : TzvRecordTable(database, kGLItemSalesTaxGroupHeadLayout) {}

// ---- VAT results

_TTableGLElectronicVATResults::_TTableGLElectronicVATResults(TzvDatabase* database)
    : TzvRecordTable(database, kGLElectronicVATResultsLayout) {}

// Hiding follows the inherited creation. The hidden fields remain part of the layout and the
// stored record; only the choice of what is shown depends on the country.
void _TTableGLElectronicVATResults::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLElectronicVATResultsObject& o = *fObj;
  if (GetDefaultDatabase(*this).SystemCountryIsIceLand()) {
    // A country-specific field added to the macro must also go into one of these two lists, or it
    // shows in both countries, as PeriodKey and SendDate do now.
    for (TzvField* f : {o.GbVatOutBox1, o.GbVatOutBox2, o.GbVatOutBox3, o.GbVatInBox4, o.GbVatNetBox5,
                        o.GbRevenueBox6, o.GbPurchaseBox7, o.GbECSaleBox8, o.GbECPurchaseBox9})
      HideField(f);
  } else {
    for (TzvField* f : {o.Revenue245, o.Revenue14, o.Revenue7, o.Revenue0, o.VATOut, o.VATIn, o.Balance})
      HideField(f);
  }
}

void _TTableGLElectronicVATResults::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The key is built while the record is still current. It uses VATNumberEx, not the VATNumber of
  // the index, so the links are found only while that value is the one they were made with.
  const std::string key =
      GeLinkGLVATResultToTransFrom(fObj->RecordId->AsInteger(), fObj->VATNumberEx->AsString());
  RunInTransaction(Database(), [&] {
    // The links go first, inside the transaction, so a delete that throws brings them back with
    // the record.
    ClearGeLinks(db, _cbGeLinkVATReportTrans, key);
    TzvRecordTable::InternalDelete();
  });
}

// ---- journal texts

_TTableGLJournalText::_TTableGLJournalText(TzvDatabase* database)
    : TzvRecordTable(database, kGLJournalTextLayout) {}

void _TTableGLJournalText::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLJournalTextObject& o = *fObj;
  // Viewid names the table a field's codes come from; each must match the table that Validate
  // checks the same field against.
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Account->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.Reference->Viewid = IDTABLEGEREFERENCE;
  // A standard text may end in blanks that the line's own text continues after.
  o.Text->NoRTrim = true;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
}

// Each failed check calls fail, which adds its text and keeps only the first field. With a blank
// Code and a blank Text, both messages are collected and Code is the field marked. The inherited
// checks run before these.
void _TTableGLJournalText::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLJournalTextObject& o = *fObj;
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& text) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  if (BOff(o.Code->AsString()).empty()) fail(o.Code, zvFormatString("Slá verður inn kóda.", {}, 3006136));
  // Text keeps its trailing blanks, so the stored value is not tested directly: a text of blanks
  // alone counts as empty.
  if (BOff(o.Text->AsString()).empty()) fail(o.Text, zvFormatString("Dagbókartexti er tómur", {}, 3006140));
  const std::string account = o.Account->AsString();
  if (!BOff(account).empty()) {
    // The account is optional. AccountTypeOfFoundAccount speaks of the account this call has just
    // found, so no other account lookup may come between them. Type 0 is the one that takes
    // postings; any other type is refused.
    if (!GLAccountExists(db, account, false))
      fail(o.Account, zvFormatString("Innsleginn bókhaldslykill er ekki til.", {}, 3006137));
    else if (AccountTypeOfFoundAccount(db) != 0)
      fail(o.Account, zvFormatString("Bókhaldslykill %s er ekki bókunarlykill.", {account}, 3006138));
  }
  // A code left in a Dim1 that is not in use does not stop the row from being stored.
  const std::string dim1 = o.Dim1->AsString(), dim2 = o.Dim2->AsString();
  if (Dim1Visible(db) && !BOff(dim1).empty() && !Dim1Exists(db, dim1, false))
    fail(o.Dim1, zvFormatString("Innslegin deild er ekki til.", {}, 3006139));
  if (!BOff(dim2).empty() && !Dim2Exists(db, dim2, false))
    fail(o.Dim2, zvFormatString("Innslegið verkefni er ekki til.", {}, 3040144));
  const std::string dim3 = o.Dim3->AsString();
  if (!BOff(dim3).empty() && !ORFundExists(db, dim3, false))
    fail(o.Dim3, zvFormatString("Innslegið viðfangsefni er ekki til.", {}, 3040145));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
