// The sales head's calculated fields that posting writes back: the customer's entitlement values,
// the texts kept in the memo store, the misc values and the quality boxes of the head's misc rows;
// and the head's post and delete, which write them and everything else hanging on the head.
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/installation_defines.h"
#include "foundation/link_keys.h"
#include "foundation/text_helpers.h"
#include "foundation/tracer.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/project_lookups.h"
#include "tables/ap/ap_ports.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/office_records.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_ports.h"
#include "tables/so/so_line.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payments.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0300_0399.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The texts a head keeps in the memo store under its table id and RecordId, page 0.
struct MemoField {
  const char* Name;
  // 300 to 303 repeat the kSOHeadMemo ids of the header. Stored texts are found by these ids, so a
  // changed number would lose sight of the texts already kept under the old one.
  int32_t MiscId;
};
constexpr MemoField kMemoFields[] = {
    {"Text1", 300}, {"Text2", 301}, {"ProjectText", 302}, {"Attachment", 401}};
// Kept out of the array because it is reloaded only while its field is active, even when
// RefreshMemoText is asked for all the texts.
constexpr MemoField kRecipientExtraInfo1 = {"RecipientExtraInfo1", 303};

// One calculated field as it is handed to AddLookupField. A Label of nullptr takes the label that
// labelOf works out, and a TextNumber of 0 uses Label as it stands, without a translated text.
struct CalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;  // nullptr: no label of its own
  int32_t TextNumber;
};
// The order must match kEntitlementSources entry by entry, and InternalPost picks fields by their
// position here: 0, 1, 3 and 4 are written back to the customer, 2 and 5 are only shown.
constexpr CalcOf kEntitlementFields[] = {
    {"CustomerRIValidFrom", ftDate, 4, "Gildist.skírt.frá", 3018323},
    {"CustomerRIValidTo", ftDate, 4, "Gildist.skírt.til", 3018324},
    {"CustomerRIindicatorType", ftString, 11, "Mælitegund", 3037227},
    {"CustomerArrivalCounter", ftFloat, 8, "Komuteljari", 3037228},
    {"CustomerOtherServiceCounter", ftFloat, 8, "Önnur þj./lei.", 3037229},
    {"CustomerTotalArrivalCounter", ftFloat, 8, "Komufjöldi", 3037230},
};
// The customer's field each entitlement field shows, in the order above.
constexpr const char* kEntitlementSources[] = {"RIValidFrom",    "RIValidTo",           "RIindicatorType",
                                               "ArrivalCounter", "OtherServiceCounter", "TotalArrivalCounter"};
// The first five are memo texts that the post stores. The last two are worked out from the head's
// Dim3 and InvoiceDate and are not written back.
constexpr CalcOf kTextFields[] = {
    {"Text1", ftString, 2001, "Skýringartexti 1", 3020754},
    {"Text2", ftString, 2001, "Skýringartexti 2", 3020755},
    {"ProjectText", ftString, 2001, "Verktexti", 3038134},
    {"Attachment", ftString, 2001, "Viðhengi", 3031265},
    {"RecipientExtraInfo1", ftString, 2001, "Vörumótakandi auka", 3045916},
    {"ChildCompanyOrderNumber", ftString, 12, "Handling Company OrderNumber", 0},
    {"InvoiceDateDesc", ftString, 15, "Vikudagur", 3040276},
};
// The fields read from the customer, the lines, the groups, the job and the booking.
constexpr CalcOf kSideFields[] = {
    {"CustomerVATNumber", ftString, 21, "VAT number", 3047619},
    {"EDIInvoiceSent", ftBoolean, 1, "Sendur með EDI", 3021632},
    {"ColumnCM", ftFloat, 8, "Pantaðir dsm", 3025399},
    {"ColumCMPercent", ftFloat, 8, "Hlutfall", 3025400},
    {"HasItemNumber1", ftBoolean, 1, nullptr, 0},
    {"HasItemNumber2", ftBoolean, 1, nullptr, 0},
    {"FirstItemNumber", ftString, 41, "Fyrsta vörunúmer", 3028049},
    {"FirstItemNumber2", ftString, 41, "Fyrsta vörunúmer 2", 3031363},
    {"ReasonCodeColor", ftInteger, 4, "Ástæðukódalitur", 3040277},
    {"BilstjoriHeiti", ftString, 41, "Bílstjóranafn", 3048291},
    {"BilstjoriSimi", ftString, 41, "Bílstjórasími", 3048292},
    {"BilstjoriLitur", ftInteger, 4, "Bílstjóralitur", 3043741},
    {"ProjectName", ftString, 61, "Verkheiti", 3042525},
    {"ProjectExtraInfo1", ftString, 21, nullptr, 0},
    {"BookingTravelAgentBookingId", ftString, 34, "Bókunarnr. ferðaskr.", 3043050},
};
// The declaration order of the calculated fields: a name of kEntitlementFields, kTextFields,
// kSideFields, or "Misc" / "Quality" for those groups.
constexpr const char* kDeclarationOrder[] = {
    "CustomerRIValidFrom", "CustomerRIValidTo", "CustomerRIindicatorType", "CustomerArrivalCounter",
    "CustomerOtherServiceCounter", "CustomerTotalArrivalCounter", "CustomerVATNumber", "EDIInvoiceSent",
    "ColumnCM", "ColumCMPercent", "Text1", "Text2", "ProjectText", "Attachment", "HasItemNumber1",
    "HasItemNumber2", "FirstItemNumber", "FirstItemNumber2", "InvoiceDateDesc", "ReasonCodeColor",
    "BilstjoriHeiti", "BilstjoriSimi", "BilstjoriLitur", "ProjectName", "ProjectExtraInfo1",
    "RecipientExtraInfo1", "ChildCompanyOrderNumber", "Misc", "Quality", "BookingTravelAgentBookingId",
};
constexpr int32_t kSettingMarkedItem1 = 24759;   // "SO-BACKORDERITEMNUMBER1"
constexpr int32_t kSettingMarkedItem2 = 24760;   // "SO-BACKORDERITEMNUMBER2"
// 16777215 is 0xFFFFFF, with all three colour parts at 255; it is shown where a group has no
// colour.
constexpr int32_t kWhite = 16777215;

// The misc fields and the misc row's field each shows.
struct MiscOf {
  CalcOf Field;
  const char* RowField;
};
// The map is used both ways: DoOnLookupfields copies the row's field to the head's and
// InternalPost copies it back, so a pair must agree in type and hold the same width of text.
constexpr MiscOf kMiscFields[] = {
    {{"MiscDate1", ftDate, 4, nullptr, 0}, "Date1"},
    {{"MiscDate2", ftDate, 4, nullptr, 0}, "Date2"},
    {{"MiscDate3", ftDate, 4, nullptr, 0}, "Date3"},
    {{"MiscString2", ftString, 31, nullptr, 0}, "String2"},
    {{"MiscString3", ftString, 31, nullptr, 0}, "String3"},
    {{"MiscDateTime1", ftDateTime, 8, nullptr, 0}, "DateTime1"},
    {{"MiscDateTime2", ftDateTime, 8, nullptr, 0}, "DateTime2"},
    {{"MiscString1", ftString, 31, nullptr, 0}, "String1"},
    {{"MiscString5", ftString, 6, nullptr, 0}, "String5"},
    {{"MiscString4", ftString, 6, nullptr, 0}, "String4"},
    {{"MiscAmount1", ftFloat, 8, nullptr, 0}, "Amount1"},
    {{"MiscAmount2", ftFloat, 8, nullptr, 0}, "Amount2"},
    {{"MiscAmount3", ftFloat, 8, nullptr, 0}, "Amount3"},
};
// The quality fields bear the names of the quality row's fields; boxes 1 to 6 and "other" take
// the company's quality texts 1 to 7.
constexpr const char* kQualityFields[] = {"QualityCheckBox1", "QualityCheckBox2",   "QualityCheckBox3",
                                          "QualityCheckBox4", "QualityCheckBox5",   "QualityCheckBox6",
                                          "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};

// Gives null both for a field that does not exist and for one that is inactive, so callers can
// skip the assignment, and often the lookup behind it, with a single test.
TzvField* SOHeadFieldsActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

}  // namespace

// Adds the fields in the order of kDeclarationOrder, whichever list describes them. A field that
// stands in a list but not in that order is not created, and a name in the order that no list
// knows is passed over without an error.
void _TTableSoHead::DoCreateCalcFields() {
  _BaseHeadTable::DoCreateCalcFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before any field is added, since labelOf names the two mark fields after these items and
  // LookupLineFields later compares the lines with them.
  fItemNumber1 = db.GetGeCtrlString(kSettingMarkedItem1);
  fItemNumber2 = db.GetGeCtrlString(kSettingMarkedItem2);
  auto add = [this](const CalcOf& c, const std::string& ownLabel) {
    // Three cases: no label takes ownLabel, a text number fetches the translated text, and a
    // number of 0 keeps the words as written, as for ChildCompanyOrderNumber.
    const std::string label = c.Label == nullptr                                   ? ownLabel
                              : c.TextNumber != 0 ? zvFormatString(c.Label, {}, c.TextNumber)
                                                  : std::string(c.Label);
    AddLookupField(c.Name, label, c.Type, c.Size, nullptr, false, 0, 0);
  };
  // These three labels depend on company settings and cannot stand in the tables above; any other
  // name gives an empty label.
  auto labelOf = [&](const std::string& name) {
    if (name == "HasItemNumber1") return ItemCodeName(db, fItemNumber1);
    if (name == "HasItemNumber2") return ItemCodeName(db, fItemNumber2);
    if (name == "ProjectExtraInfo1") return db.GetGeCtrlString(setting::kPjExtraInfo1);
    return std::string();
  };
  for (const std::string_view name : kDeclarationOrder) {
    if (name == "Misc") {
      for (const MiscOf& m : kMiscFields) add(m.Field, {});
      continue;
    }
    if (name == "Quality") {
      // Only the first seven quality fields are check boxes. Box i takes quality text i + 1, so
      // QualityCheckBoxMisc at index 6 takes text 7.
      for (int i = 0; i < 7; ++i)
        // Box 6 is two bytes wide in the stored views; the others one.
        AddLookupField(kQualityFields[i], QualityControlTexts(i + 1, IDTABLESOHEAD), ftBoolean, i == 5 ? 2 : 1,
                       nullptr, false, 0, 0);
      // The eighth quality field is text, so it is added outside the loop. Its label stays empty
      // here and is given in SetUpCalcFields.
      AddLookupField("QualityCheckBoxMiscText", "", ftString, 41, nullptr, false, 0, 0);
      continue;
    }
    for (std::span<const CalcOf> list : {std::span<const CalcOf>(kEntitlementFields),
                                         std::span<const CalcOf>(kTextFields), std::span<const CalcOf>(kSideFields)})
      for (const CalcOf& c : list)
        if (name == c.Name) add(c, labelOf(c.Name));
  }
}

// Needs the fields of DoCreateCalcFields to exist already, for the results of FieldByNameZv are
// used here without a null test.
void _TTableSoHead::SetUpCalcFields() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Starts out false and is raised when an entitlement field is switched on. Switching such a
  // field off does not lower it again.
  fLookupCustomer = false;
  // Memo texts, misc rows and the customer cost look-ups for every head read: the fields start
  // inactive and the views that show them switch them on.
  auto inactive = [this](const char* name) {
    // The field is switched off before its OnActivate handler is attached below, so this first
    // change does not reach the handler.
    TzvField* f = FieldByNameZv(name);
    f->SetActive(false);
    return f;
  };
  for (const CalcOf& c : kEntitlementFields) {
    TzvField* f = inactive(c.Name);
    f->RecordModifiedOnChange = true;
    // Any entitlement field shown makes the head look its customer up.
    f->OnActivate = [this](TzvField& field) {
      if (!field.Active()) return;
      fLookupCustomer = true;
      // The customer is searched by the head's Customer, so that field has to be active as well
      // when only an entitlement value is shown.
      if (fObj) fObj->Customer->SetActive(true);
    };
  }
  for (const CalcOf& c : kTextFields) inactive(c.Name);
  for (const CalcOf& c : kSideFields) inactive(c.Name);
  for (const char* name : {"Text1", "Text2", "Attachment"}) FieldByNameZv(name)->RecordModifiedOnChange = true;
  FieldByNameZv("Attachment")->Viewid = kViewFile;
  const bool quality = db.GetGeCtrlNumber(setting::kInQualityControl) == 1;
  // The misc fields have no label of their own, so they start hidden as well as inactive.
  for (const MiscOf& m : kMiscFields) {
    TzvField* f = inactive(m.Field.Name);
    f->RecordModifiedOnChange = true;
    HideField(f);
  }
  for (const char* name : kQualityFields) {
    TzvField* f = inactive(name);
    f->RecordModifiedOnChange = true;
    // Without quality control the boxes are hidden but still exist, so code that reads them by
    // name keeps working.
    if (!quality) HideField(f);
  }
  for (const char* name : {"RecipientExtraInfo1", "ChildCompanyOrderNumber"}) HideField(FieldByNameZv(name));
  // The free text of the quality row is the delivery place, shown whatever the quality setting.
  TzvField* place = FieldByNameZv("QualityCheckBoxMiscText");
  // Must come after the loop above, which hides all eight quality fields when quality control is
  // off, this one among them.
  ShowField(place);
  place->SetDisplayLabel(zvFormatString("Afhendingarstaður", {}, 3045345));
}

void _TTableSoHead::RefreshMemoText(bool activeFieldsOnly) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  auto reload = [&](const MemoField& m) {
    TzvField* f = FieldByNameZv(m.Name);
    AssignValueNoChangeEvent(f, Variant(GetGeMemo(db, TableID(), recordId, m.MiscId, 0)));
    // InternalPost stores only the texts marked as modified. A text left marked after loading
    // would be written again at the next post although nobody changed it.
    f->SetModified(false);
  };
  for (const MemoField& m : kMemoFields)
    if (!activeFieldsOnly || FieldByNameZv(m.Name)->Active()) reload(m);
  if (FieldByNameZv(kRecipientExtraInfo1.Name)->Active()) reload(kRecipientExtraInfo1);
}

void _TTableSoHead::RefreshSOMiscQualityFields() {
  TzvField* fields[8];
  for (int i = 0; i < 8; ++i) fields[i] = FieldByNameZv(kQualityFields[i]);
  _TTableSOMisc* misc = fMiscTable.get();
  bool found = false;
  // With kQualityRowsGo pending the search is skipped, so the boxes are shown empty, as they will
  // be after the post.
  if (misc != nullptr && misc->Active() && fQualityCardOnPost != kQualityRowsGo) {
    TzvTableState state(*misc);
    state.Index(_TTableSOMisc::kByOwner);
    // A head whose customer was changed shows the boxes of the card it takes them from at its post.
    const bool fromCard = fQualityCardOnPost > 0;
    // With nothing pending the key is this table's id and the head's RecordId; with card 57
    // pending it is the customer table's id and 57. The sequence number is that of the quality row
    // in both cases.
    found = misc->Findkey({Variant(fromCard ? IDTABLEARCUSTOMERS : TableID()),
                           Variant(fromCard ? fQualityCardOnPost : Obj().RecordId->AsInteger()),
                           Variant(_TTableSOMisc::kQualityRow)});
    if (found)
      for (TzvField* f : fields) AssignValueNoChangeEvent(f, misc->FieldByNameZv(f->FieldName())->AsVariant());
  }
  // Without a row the boxes are set to false and the text emptied, or the values of the head shown
  // before would stay.
  if (!found) {
    for (int i = 0; i < 7; ++i) AssignValueNoChangeEvent(fields[i], Variant(false));
    AssignValueNoChangeEvent(fields[7], Variant(std::string()));
  }
  // Values loaded here are not the user's changes. Left marked, they would make InternalPost write
  // a quality row for a head that was only looked at.
  for (TzvField* f : fields) f->SetModified(false);
}

// Runs for the head that is current and loads only what an active field asks for. The misc values
// must come before LookupSideFields, because the driver is found through MiscString4.
void _TTableSoHead::DoOnLookupfields() {
  _BaseHeadTable::DoOnLookupfields();
  if (!fObj) return;
  SOHeadObject& o = *fObj;
  if (fLookupCustomer) {
    // Called for its effect: it brings fCustomerTable to the head's customer, and the loop then
    // reads that table by field name.
    GetCustomerObj();
    for (size_t i = 0; i < std::size(kEntitlementFields); ++i) {
      if (TzvField* f = SOHeadFieldsActiveField(*this, kEntitlementFields[i].Name)) {
        AssignValueNoChangeEvent(f, fCustomerTable->FieldByNameZv(kEntitlementSources[i])->AsVariant());
        // A value left marked here would be written to the customer card by the next post.
        f->SetModified(false);
      }
    }
  }
  RefreshMemoText(true);
  // The value shown is the head's Dim3.
  if (TzvField* f = SOHeadFieldsActiveField(*this, "ChildCompanyOrderNumber")) AssignValueNoChangeEvent(f, o.Dim3->AsVariant());
  if (TzvField* f = SOHeadFieldsActiveField(*this, "InvoiceDateDesc"))
    AssignValueNoChangeEvent(f, Variant(GetDayName(static_cast<uint32_t>(o.InvoiceDate->AsInteger()), false)));

  // One active misc field is enough to load the whole row. InternalPost writes all of them
  // together, so a field left unread would put its empty value over the stored one.
  bool miscShown = false;
  for (const MiscOf& m : kMiscFields) miscShown = miscShown || FieldByNameZv(m.Field.Name)->Active();
  // A head without a misc row of its own (negative sequence number) reads none.
  if (miscShown && MiscSeqnumber >= 0 && fMiscTable && fMiscTable->Active()) {
    TzvTableState state(*fMiscTable);
    state.Index(_TTableSOMisc::kByOwner);
    if (fMiscTable->Findkey({Variant(TableID()), o.RecordId->AsVariant(), Variant(MiscSeqnumber)})) {
      for (const MiscOf& m : kMiscFields) {
        TzvField* f = FieldByNameZv(m.Field.Name);
        AssignValueNoChangeEvent(f, fMiscTable->FieldByNameZv(m.RowField)->AsVariant());
        f->SetModified(false);
      }
    }
  }
  bool qualityShown = false;
  // As with the misc values, one active quality field loads all eight, since they are also stored
  // as one row.
  for (const char* name : kQualityFields) qualityShown = qualityShown || FieldByNameZv(name)->Active();
  if (qualityShown) RefreshSOMiscQualityFields();
  LookupSideFields();
}

// Assigns each value only while its field is active. Where finding the value means a search in
// another table, the test stands before the search too.
void _TTableSoHead::LookupSideFields() {
  SOHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto set = [this](const char* name, const Variant& value) {
    if (TzvField* f = SOHeadFieldsActiveField(*this, name)) AssignValueNoChangeEvent(f, value);
  };
  // The test is made here although set repeats it: the argument is worked out before the call, so
  // the customer would otherwise be looked up for a field nobody sees.
  if (SOHeadFieldsActiveField(*this, "CustomerVATNumber")) set("CustomerVATNumber", GetCustomerObj().VATNumber->AsVariant());
  set("EDIInvoiceSent", Variant(o.EDIOutSerialNumber->AsInteger() > 0));
  LookupLineFields();
  // The exists test also puts the shared groups table on the group, from which Color is then read.
  // An unknown reason code gives white.
  if (SOHeadFieldsActiveField(*this, "ReasonCodeColor"))
    set("ReasonCodeColor", Variant(GeGroupsExists(db, _cbGroupReasonCode, o.ReasonCodeId->AsString())
                                       ? db.SharedTable(IDTABLEGEGROUPS).FieldByNameZv("Color")->AsInteger()
                                       : kWhite));
  RefreshBilstjori();
  // Both fields come from the same job, so either one being active asks for both values; set drops
  // the one that is inactive. A job not found leaves the extra info empty.
  if (SOHeadFieldsActiveField(*this, "ProjectName") || SOHeadFieldsActiveField(*this, "ProjectExtraInfo1")) {
    set("ProjectName", Variant(JobName(db, o.ProjectNumber->AsString())));
    const std::optional<TProjectJobTerms> job = gProjectJobTerms(db, o.ProjectNumber->AsString());
    set("ProjectExtraInfo1", Variant(job ? job->ExtraInfo1 : std::string()));
  }
  if (TzvField* f = SOHeadFieldsActiveField(*this, "BookingTravelAgentBookingId")) {
    const std::string reference = o.Reference->AsString();
    // A head without a reference is not searched for and shows an empty booking id.
    AssignValueNoChangeEvent(f, Variant(reference.empty() ? std::string() : gSalesBookingTravelAgentId(db, reference)));
  }
}

void _TTableSoHead::LookupLineFields() {
  const bool marked = !fItemNumber1.empty() || !fItemNumber2.empty();
  // With a marked item number the walk is made even when none of the line fields is active.
  // Without one, only the two first-line texts can call for it.
  if (!marked && !SOHeadFieldsActiveField(*this, "FirstItemNumber") && !SOHeadFieldsActiveField(*this, "FirstItemNumber2")) return;
  SOHeadObject& o = *fObj;
  if (!fLineCompanion) {
    // The class comes from DetailTableClass, so a copy of the head reads the lines of its own
    // file. The table is made once and kept for later heads.
    TzvTableClass lineClass = DetailTableClass();
    std::unique_ptr<TzvTable> made = lineClass->Create();
    auto* lines = dynamic_cast<_TTableSoLine*>(made.get());
    // The table is still owned by made while the cast is tested, so a class of the wrong kind is
    // freed when the exception leaves. Only after the test does ownership pass to fLineCompanion.
    if (lines == nullptr) throw Exception("Línuskrá verður ekki búin til fyrir skrána \"" + RegisterName() + "\".");
    made.release();
    fLineCompanion.reset(lines);
    // Database, standalone state, lookups and open mode are all set before Open. The companion is
    // a table of its own, so walking it does not move the line table the user works in.
    lines->SetDatabase(Database());
    lines->IsStandalone = true;
    lines->fNoLookup = true;
    lines->SetOpenMode(omREADONLY);
    lines->Open();
  }
  _TTableSoLine& lines = *fLineCompanion;
  std::string first, first2;
  double column = 0, columnPercent = 0;
  bool has1 = false, has2 = false, firstRead = false;
  {
    TzvTableState state(lines);
    // The same RecordId at both ends limits the walk to this head, and the index brings the lines
    // by sequence number, so the first one read is the document's first line.
    state.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({o.RecordId->AsVariant()}, {o.RecordId->AsVariant()});
    const std::string group = o.RecurringOrderGroup->AsString();
    for (lines.First(); !lines.Eof(); lines.Next()) {
      SOLineObject& l = lines.Obj();
      if (!firstRead) {
        firstRead = true;
        first = l.ItemDescription->AsString();
        first2 = l.ItemDescription2->AsString();
      }
      // Without marked items the two texts of the first line are all that is needed; the sums then
      // stay 0 and the marks false.
      if (!marked) break;
      columnPercent += lines.CalcColumnCMPercent(group);
      // Each line adds days times quantity: 10 days of 3 and 5 days of 2 make 30 + 10 = 40.
      column += l.RentDays->AsFloat() * l.RentQuantity->AsFloat();
      const std::string item = l.ItemCode->AsString();
      // The test for an empty setting is needed, since a line without an item code would otherwise
      // match a marked item that was not set.
      has1 = has1 || (!fItemNumber1.empty() && StringMin(item, fItemNumber1) == 0);
      has2 = has2 || (!fItemNumber2.empty() && StringMin(item, fItemNumber2) == 0);
    }
  }
  // The values are assigned after the walk even when it met no line, so a head without lines shows
  // empty texts and zeros and not those of the head before.
  auto set = [this](const char* name, const Variant& value) {
    if (TzvField* f = SOHeadFieldsActiveField(*this, name)) AssignValueNoChangeEvent(f, value);
  };
  set("FirstItemNumber", Variant(first));
  set("FirstItemNumber2", Variant(first2));
  set("ColumnCM", Variant(column));
  set("ColumCMPercent", Variant(columnPercent));
  set("HasItemNumber1", Variant(has1));
  set("HasItemNumber2", Variant(has2));
}

void _TTableSoHead::RefreshBilstjori() {
  if (!SOHeadFieldsActiveField(*this, "BilstjoriHeiti") && !SOHeadFieldsActiveField(*this, "BilstjoriSimi")) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read from the head's field and not from the stored misc row, so a driver just entered shows
  // his details before the head is posted.
  const std::string driver = FieldByNameZv("MiscString4")->AsString();
  std::string name, phone;
  int32_t colour = kWhite;
  if (GeGroupsExists(db, _cbCustmrpineBilstjorar, driver)) {
    TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
    name = groups.FieldByNameZv("Description")->AsString();
    // The phone number is kept in the group field named NOTUSED.
    phone = groups.FieldByNameZv("NOTUSED")->AsString();
    colour = groups.FieldByNameZv("Color")->AsInteger();
  }
  if (colour <= 0) colour = kWhite;
  // An unknown driver empties the name and phone and gives white. All three fields are set once
  // the name or phone is active, whether or not each of them is.
  AssignValueNoChangeEvent(FieldByNameZv("BilstjoriHeiti"), Variant(name));
  AssignValueNoChangeEvent(FieldByNameZv("BilstjoriSimi"), Variant(phone));
  AssignValueNoChangeEvent(FieldByNameZv("BilstjoriLitur"), Variant(colour));
}

// ==== post and delete

namespace {

constexpr int32_t kLogWithTracer = 24653;    // "GE-LOGWITHSMARTINSPECT"

// Kinds 3 and 4 are the settlements, whose ledger amounts take the opposite sign of the head's
// totals.
bool IsSettlement(const SOHeadObject& o) {
  const int32_t kind = o.TypeOfSalesOrder->AsInteger();
  return kind == 3 || kind == 4;
}

// The head's ledger entries of a posted invoice follow its amounts and date: the invoice's own
// entry, a payment made at sale that offset it exactly, and the payer's split.
void UpdatePostedInvoiceLedger(TzvDatabase* database, TzvDefaultDatabase& db, SOHeadObject& o) {
  // Walks every ledger entry filed under the invoice's number and decides by its sequence number
  // how it follows the head. It runs inside the transaction of InternalPost, so the entries and
  // the head change together or not at all.
  _TTableARTrans trans(database);
  trans.Open();
  TzvTableState state(trans);
  state.Index(_TTableARTrans::kByOriginHeadIdSequenceNumber);
  state.Range({Variant(_cbSOInvoice), Variant(o.InvoiceNumber->AsInteger())},
              {Variant(_cbSOInvoice), Variant(o.InvoiceNumber->AsInteger())});
  const double sign = IsSettlement(o) ? -1 : 1;
  // A settlement with a total of 500 is entered as -500, any other kind as 500.
  const double newAmount = sign * o.TotalCurAmount->AsFloat();
  // A changed entry 0 puts its old amount here before entry 1 is compared with it. This rests on
  // the index giving the entries by sequence number.
  double oldMain = o.TotalCurAmount->AsFloat();
  const int32_t decimals = CurrencyDecimals(db, o.CurrencyCode->AsString());
  for (trans.First(); !trans.Eof(); trans.Next()) {
    ARTransObject& t = trans.Obj();
    // An entry that already has the head's date and the new amount is not written again.
    if (t.JournalDate->AsInteger() == o.InvoiceDate->AsInteger() && IsZero(t.CurAmount->AsFloat() - newAmount))
      continue;
    trans.Edit();
    const double exchange = t.Exchange->AsFloat();
    switch (t.SequenceNumber->AsInteger()) {
      case 0:
        oldMain = t.CurAmount->AsFloat();
        t.CurAmount->SetAsFloat(newAmount);
        break;
      case 1:
        // The payment follows only if it offset the old amount within one unit of the last
        // decimal. With two decimals the limit is 0.01: a payment of -1000 against 1000 becomes
        // minus the new amount, while one of -600 leaves 400 and stays as it was paid.
        if (std::fabs(t.CurAmount->AsFloat() + oldMain) < PowerOfTen(static_cast<int16_t>(-decimals)))
          t.CurAmount->SetAsFloat(-newAmount);
        break;
      case 2:
        // The customer's and the payer's parts are divided by the entry's own rate, not the
        // head's. A total of 10000 with a payer share of 4000 at rate 100 gives 60 here and 40 in
        // entry 3.
        t.CurAmount->SetAsFloat(sign * (o.TotalAmount->AsFloat() - o.TotalPayerShare->AsFloat()) / exchange);
        break;
      case 3:
        t.CurAmount->SetAsFloat(sign * o.TotalPayerShare->AsFloat() / exchange);
        break;
      default:
        break;
    }
    // The date follows for every entry that gets this far, also where the amount was kept or the
    // sequence number is above 3.
    t.JournalDate->SetAsInteger(o.InvoiceDate->AsInteger());
    trans.Post();
  }
}

// Logs the record and the index, filter and range the table stood under, to show afterwards how
// this head came to be the one deleted. It has to run before the delete, while the record can
// still be read.
void TraceDelete(_TTableSoHead& head) {
  SOHeadObject& o = head.Obj();
  TTracer& tracer = GetSmartInspectTracer();
  auto list = [](TzvFieldList& fields) {
    std::string text;
    for (int i = 0; i < fields.Count(); ++i) text += (i ? ", " : "") + fields.Fields(i)->GetDisplayText();
    return text;
  };
  auto flag = [](bool b) { return BoolToString(b, "true", "false"); };
  tracer.EnterMethod("TTableSoHead", "InternalDelete");
  const std::pair<const char*, std::string> lines[] = {
      {"RecordID: ", o.RecordId->AsString()},
      {"RecordCreated: ", o.RecordCreated->GetDisplayText()},
      {"RecordModified: ", o.RecordModified->GetDisplayText()},
      {"OrderNumber: ", o.InvoiceNumber->AsString()},
      {"SalesType: ", o.SalesType->GetDisplayText()},
      {"InvoiceDate: ", o.InvoiceDate->GetDisplayText()},
      {"User: ", head.Database() ? head.Database()->UserId() : std::string()},
      {"TTableSoHead.IndexNumber: ", std::to_string(head.IndexNumber())},
      {"TTableSoHead.Filtered: ", flag(!head.FilterText().empty())},
      {"TTableSoHead.Filtertext: ", head.FilterText()},
      {"TTableSoHead.RangeActiveCount   : ", std::to_string(head.GetRangeActiveCount())},
      {"TTableSoHead.RangeStartActive : ", flag(head.RangeStartActive())},
      {"TTableSoHead.RangeStartList: ", list(head.RangeStartList())},
      {"TTableSoHead.RangeEndActive  : ", flag(head.RangeEndActive())},
      {"TTableSoHead.RangeEndList: ", list(head.RangeEndList())},
      {"TTableSoHead.IndexFields: ", head.IndexFieldNames()},
  };
  for (const auto& [label, value] : lines) tracer.LogMessage(std::string(label) + value);
  tracer.LeaveMethod("TTableSoHead", "InternalDelete");
}

// Holds the head being edited, as stored, until the transaction ends, waiting while another user's
// line moves it; a head another user deleted meanwhile is refused in words.
void HoldHeadUntilTransactionEnds(_TTableSoHead& head) {
  const int32_t id = head.Obj().RecordId->AsInteger();
  // The hold is taken through another table object of the same class, so the head under edit keeps
  // its values and position, and a copy of the head holds its own file's record.
  TzvTable& held = *GetDefaultDatabase(head).ReturnTable(head.TableClass());
  TzvTableState state(held);
  state.Index(_TTableSoHead::kByRecordId);
  HoldStoredUntilTransactionEnds(held, {Variant(id)}, "sales head " + std::to_string(id));
}

// Holds the items of the head's lines, in the one order of items, before its lines are priced again
// one by one: each line's stock moves take its items as the line comes, and two users walking two
// documents that name the same items in other orders would each hold an item the other waits for.
void HoldItemsOfTheLines(_TTableSoHead& head) {
  // A line table of its own is used, so the walk does not move the one linked to the head.
  _TTableSoLine lines(head.Database());
  lines.Open();
  lines.SetIndexNumber(_TTableSoLine::kByHeadIdSequenceNumber);
  const Variant id(head.Obj().RecordId->AsInteger());
  lines.SetRange({id}, {id});
  std::vector<std::string> codes;
  // The codes are gathered in line order, repeated items included; putting them in the common
  // order is left to HoldItemRows.
  for (lines.First(); !lines.Eof(); lines.Next()) codes.push_back(lines.Obj().ItemCode->AsString());
  _TTableINItems items(head.Database());
  items.Open();
  HoldItemRows(items, std::move(codes));
}

}  // namespace

// The checks and defaults come first, then one transaction with the base post in its middle.
// Ledger and customer are written before it; texts, misc and quality rows after it, because they
// are filed under the head's RecordId.
void _TTableSoHead::InternalPost() {
  SOHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Refused before the transaction begins, so nothing has to be undone. Only a caller that sets
  // OKToCreateEmptyRecord may store a head without an existing customer.
  if (!OKToCreateEmptyRecord && GetCustomerObj().Number->AsString().empty())
    throw Exception(zvFormatString("Skuldunautur \"%s\" er ekki til. \"%s\" auðkenni \"%s\"",
                                   {o.Customer->AsString(), DisplayName(), std::to_string(o.RecordId->AsInteger())},
                                   3018322));
  if (o.SalesType->AsInteger() == _cbSOBackOrder && SOIncReferenceOnQtyDelChangeActive &&
      DoSOIncReferenceOnQtyDelChange && !DoSOIncReferenceOnQtyDelChangeDone) {
    const std::string reference = o.Reference->AsString();
    // An empty reference starts at "1". The second argument keeps one place free: Reference is 13
    // wide, so the raised number may have 12 characters.
    o.Reference->SetAsString(BOff(reference).empty() ? std::string("1")
                                                     : IncNumberStringTailEx(reference, o.Reference->DataSize() - 1));
    // Keeps a second post through this table object from raising the reference once more for the
    // same change.
    DoSOIncReferenceOnQtyDelChangeDone = true;
  }
  // The local currency is stored under the company's code at rate 1.0, and a foreign one without a
  // rate also gets 1.0 instead of 0.
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
  } else if (IsZero(o.Exchange->AsFloat())) {
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
  }
  if (o.InvoiceDate->AsInteger() == 0) o.InvoiceDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
  // A register id set on the table goes over the record's own; an empty one leaves it alone.
  if (!fRURegisterId.empty()) o.RURegisterId->SetAsString(fRURegisterId);

  // Everything in this block is kept or undone together. The modified marks are cleared only after
  // it, so a post that fails leaves them standing and can be tried again.
  RunInTransaction(Database(), [&] {
    // A change that prices the lines again walks them under the head's lock: a line's post and
    // delete take the head before they write, so no other user's line moves the head or the lines
    // meanwhile (else the walk met a line changed since it read it, or a line waiting for the head
    // it held, and was refused). The head's own write still fails as changed by another user when
    // it is no longer the one read for this edit, and the lines' new prices are undone with it.
    if (State() == dsEdit && DetailActive() && !UpdatingDetail() && DetailNeedRefresh()) {
      HoldHeadUntilTransactionEnds(*this);
      HoldItemsOfTheLines(*this);
    }
    // The changed texts are only noted here, before the head is written; storing them waits for
    // the RecordId.
    std::vector<const MemoField*> texts;
    for (const MemoField& m : kMemoFields)
      if (FieldByNameZv(m.Name)->Modified()) texts.push_back(&m);
    if (FieldByNameZv(kRecipientExtraInfo1.Name)->Modified()) texts.push_back(&kRecipientExtraInfo1);
    // One changed field is enough to write its whole row below, the misc and the quality row each
    // judged on its own.
    bool miscChanged = false;
    for (const MiscOf& m : kMiscFields) miscChanged = miscChanged || FieldByNameZv(m.Field.Name)->Modified();
    bool qualityChanged = false;
    for (const char* name : kQualityFields) qualityChanged = qualityChanged || FieldByNameZv(name)->Modified();

    // Ledger entries follow only in a posted table, for a sales order, and when the caller has
    // asked for it.
    if (DoUpdateArtrans && IsPostedTable && o.SalesType->AsInteger() == _cbSOSalesOrder)
      UpdatePostedInvoiceLedger(Database(), db, o);

    bool entitlement[6] = {};
    bool anyEntitlement = false;
    // These are the two validity dates and the two counters. The indicator type and the total
    // counter are not written back to the customer.
    for (size_t i : {0, 1, 3, 4}) {
      entitlement[i] = FieldByNameZv(kEntitlementFields[i].Name)->Modified();
      anyEntitlement = anyEntitlement || entitlement[i];
    }
    if (anyEntitlement) {
      // The customer is changed through a table of its own, so the companion stays where it is. A
      // customer not found is passed over and the head is still stored.
      _TTableARCustomer customers(Database());
      customers.Open();
      customers.SetIndexNumber(_TTableARCustomer::kByNumber);
      if (customers.Findkey({o.Customer->AsVariant()})) {
        customers.Edit();
        for (size_t i : {0, 1, 3, 4})
          if (entitlement[i])
            customers.FieldByNameZv(kEntitlementSources[i])->SetAsVariant(FieldByNameZv(kEntitlementFields[i].Name)->AsVariant());
        customers.Post();
      }
    }

    _BaseHeadTable::InternalPost();

    // Read after the base post, since a new head has no record id to file its rows under before
    // it.
    const int32_t recordId = o.RecordId->AsInteger();
    for (const MemoField* m : texts)
      InsertUpdateGeMemo(db, TableID(), recordId, m->MiscId, 0, FieldByNameZv(m->Name)->AsString(), 0, Database());
    const int32_t qualityCard = fQualityCardOnPost;
    // This return leaves only the block, not InternalPost: the head and its texts are stored and
    // the marks below are still cleared.
    if (!fMiscTable || !fMiscTable->Active()) return;
    _TTableSOMisc& misc = *fMiscTable;
    // The value -1 only deletes the head's rows; a value such as 57 deletes them and copies those
    // of customer card 57. It must come before the quality row is written, so that boxes the user
    // changed after choosing the customer win over the card's.
    if (qualityCard != 0) {
      DeleteTableSOMisc(misc, TableID(), recordId);
      if (qualityCard > 0) CopyTableSOMiscFromTo(misc, IDTABLEARCUSTOMERS, qualityCard, TableID(), recordId, true);
    }
    TzvTableState state(misc);
    state.Index(_TTableSOMisc::kByOwner);
    // Leaves the table in edit or insert on the wanted row with its key filled. The caller fills
    // the other fields and must post before asking for another row.
    auto row = [&](int32_t sequence) {
      if (misc.Findkey({Variant(TableID()), Variant(recordId), Variant(sequence)})) {
        misc.Edit();
      } else {
        misc.Insert();
        misc.Obj().TableId->SetAsInteger(TableID());
        misc.Obj().HeadRecordId->SetAsInteger(recordId);
        misc.Obj().SequenceNumber->SetAsInteger(sequence);
      }
    };
    // A negative MiscSeqnumber means the head has no misc row, so changed misc fields are then not
    // stored.
    if (miscChanged && MiscSeqnumber >= 0) {
      row(MiscSeqnumber);
      for (const MiscOf& m : kMiscFields) misc.FieldByNameZv(m.RowField)->SetAsVariant(FieldByNameZv(m.Field.Name)->AsVariant());
      misc.Post();
    }
    if (qualityChanged) {
      row(_TTableSOMisc::kQualityRow);
      for (const char* name : kQualityFields) misc.FieldByNameZv(name)->SetAsVariant(FieldByNameZv(name)->AsVariant());
      misc.Post();
    }
  });
  // Cleared only after the transaction has gone through. Left standing, it would replace the
  // quality rows again at the next post.
  fQualityCardOnPost = 0;
  for (const MemoField& m : kMemoFields) FieldByNameZv(m.Name)->SetModified(false);
  FieldByNameZv(kRecipientExtraInfo1.Name)->SetModified(false);
  for (const MiscOf& m : kMiscFields) FieldByNameZv(m.Field.Name)->SetModified(false);
  for (const char* name : kQualityFields) FieldByNameZv(name)->SetModified(false);
  for (const CalcOf& c : kEntitlementFields) FieldByNameZv(c.Name)->SetModified(false);
}

void _TTableSoHead::DeleteGiro() {
  SOHeadObject& o = Obj();
  if (o.GiroNumber->AsInteger() == 0) return;
  _TTableARGiroHead heads(Database());
  heads.Open();
  heads.SetIndexNumber(_TTableARGiroHead::kByGiroNumber);
  if (!heads.Findkey({o.GiroNumber->AsVariant()})) return;
  // A giro under the same number but for another customer or date is not this invoice's and is
  // left alone.
  if (StringMin(heads.Obj().Customer->AsString(), o.Customer->AsString()) != 0 ||
      heads.Obj().GiroDate->AsInteger() != o.InvoiceDate->AsInteger())
    return;
  // The lines go before their head, since they are found by its RecordId.
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableARGiroLineClass,
                          _TTableARGiroLine::kByHeadIdSequenceNumber, {heads.Obj().RecordId->AsVariant()}, &heads);
  heads.Delete();
}

void _TTableSoHead::DeleteBankService() {
  SOHeadObject& o = Obj();
  if (o.ClaimNumber->AsInteger() == 0) return;
  _TTableARBankServiceHead heads(Database());
  heads.Open();
  heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumber);
  if (!heads.Findkey({o.ClaimNumber->AsVariant()})) return;
  // The claim must match in customer and date, as with the giro, before its lines and then the
  // claim itself are deleted.
  if (StringMin(heads.Obj().Customer->AsString(), o.Customer->AsString()) != 0 ||
      heads.Obj().ClaimDate->AsInteger() != o.InvoiceDate->AsInteger())
    return;
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableARBankServiceLineClass,
                          _TTableARBankServiceLine::kByHeadIdSequenceNumber, {heads.Obj().RecordId->AsVariant()});
  heads.Delete();
}

void _TTableSoHead::DeleteGeEdiLogOut() {
  // The log has no key by record number alone: its rows are few, and one invoice has at most one.
  const std::string number = Rjust(std::to_string(Obj().InvoiceNumber->AsInteger()), 12);
  _TTableGeEDILogOut log(Database());
  log.Open();
  for (log.First(); !log.Eof(); log.Next()) {
    // Record numbers are compared right-justified in 12 places, so invoice 4711 is sought as eight
    // blanks followed by 4711.
    if (log.Obj().TypeOfRecord->AsInteger() != _cbGeInvoice ||
        StringMin(log.Obj().RecordNumber->AsString(), number) != 0)
      continue;
    log.Delete();
    // Ends the walk with the first match, so the log is not stepped on from a deleted row.
    return;
  }
}

// Deletes what hangs on the head first and the head itself last, all in one transaction, so a
// failure on the way leaves the document whole.
void _TTableSoHead::InternalDelete() {
  SOHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (db.GetGeCtrlNumber(kLogWithTracer) == 1) TraceDelete(*this);
  const int32_t recordId = o.RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    const bool posted = TableID() == IDTABLESOPOSTEDHEAD;
    // Posted heads file their ledger entries under _cbSOInvoice and open ones under
    // _cbSOOpenInvoice. Any other copy of the head gets 0 and skips the whole block on ledger,
    // payments and links.
    const int32_t kind = posted ? _cbSOInvoice : TableID() == IDTABLESOHEAD ? _cbSOOpenInvoice : 0;
    const int32_t type = o.SalesType->AsInteger();
    if (kind != 0 && (type == _cbSOSalesOrder || type == _cbSOProject || type == _cbSOzvPosInvoice)) {
      const int32_t number = o.InvoiceNumber->AsInteger();
      // A head not yet numbered has 0 here; without the test the delete would take whatever
      // entries are filed under number 0.
      if (number != 0)
        TableDeleteTransactions(db, &k_TTableARTransClass, _TTableARTrans::kByOriginHeadIdSequenceNumber, {Variant(kind), Variant(number)});
      {
        std::unique_ptr<_TTableSORUPayment> payments;
        if (posted) {
          payments = std::make_unique<_TTableSOPostedRUPayment>(Database());
          payments->SetOpenMode(omREADONLY);
        } else {
          payments = std::make_unique<_TTableSORUPayment>(Database());
        }
        payments->Open();
        payments->SetIndexNumber(_TTableSORUPayment::kByHeadId);
        payments->SetRange({Variant(recordId)}, {Variant(recordId)});
        // There is no Next in this loop: the delete itself brings up the following payment, and
        // the walk ends when the range is empty.
        for (payments->First(); !payments->Eof();) payments->Delete();
      }
      // The posted and open files number their heads each from 1: a posted head's authorisations
      // are those of its own kind, or it would cut the open invoice of the same id off its own.
      UnlinkSOPaymentAuthorisation(db, posted ? _cbzvPosCTSOPostedInvoice : _cbzvPosCTInvoice, recordId);
      // Giro, bank claim and sent EDI document are removed only with a posted head.
      if (posted) {
        DeleteGiro();
        DeleteBankService();
        DeleteGeEdiLogOut();
      }
      // The key is built with the posted flag, because an open and a posted head can have the same
      // record id.
      ClearGeLinks(db, SoHeadGeLinksKeyTo(recordId, posted));
    }
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    // The lines are deleted here only when no line table is active under the head.
    // DetailTableClass gives the line class that belongs to this copy of the head.
    if (!GetDetailActive())
      TableDeleteTransactions(db, DetailTableClass(), _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)},
                              this);
    // Only an open head that came from the booking system gives its booking lines free again;
    // deleting a posted or copied head leaves them as they are.
    if (TableID() == IDTABLESOHEAD && o.Origin->AsInteger() == _cbOriginBookingSystem)
      gSOReleaseBookingSaleLines(db, recordId);
    if (fMiscTable && fMiscTable->Active()) DeleteTableSOMisc(*fMiscTable, TableID(), recordId);
    _BaseHeadTable::InternalDelete();
  });
}

}  // namespace zv
