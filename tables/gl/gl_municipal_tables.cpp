/*
 * Defines the layouts of four company tables and the rules for saving institutions and budget
 * categories. Field lists come from the header's macros, which also feed the record objects, so a
 * change to a macro reaches both. Each layout ties fields, keys and table class together, and each
 * constructor hands its layout to the record base. The two Validate methods run the base checks,
 * collect their own messages through LastFieldMessages and raise them at the end.
 */
#include "tables/gl/gl_municipal_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kInstitutionFields[] = {ZV_GLSTOFNU_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCategoryFields[] = {ZV_GLMALAFL_FIELDS(ZV_FIELD_DECL)};
// Shared by institutions and categories, so both field lists must keep RecordId and Number. The
// order of the entries is the index numbering: index 0 is RecordId and index 1 is Number. Number
// lacks the duplicates flag that Code has in the scheme heads.
constexpr TzvKeyDecl kNumberKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
};
constexpr TzvFieldDecl kHeadFields[] = {ZV_SCHSHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_SCHSLINE_FIELDS(ZV_FIELD_DECL)};
// The lines have no RecordId field; a line is identified by its head and its sequence number
// together.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// Blanks are stripped before the test, so a field holding only spaces counts as empty.
bool GLMunicipalTablesBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

// The two registers hand the collector the field of the last failing check.
class LastFieldMessages {
public:
  explicit LastFieldMessages(TzvTable& table) : table_(table) {}
  // A later failure replaces the field but shares the same text: with both number and name blank,
  // Raise gets the name field.
  void Fail(TzvField* field, const std::string& message) {
    last_ = field;
    table_.ThrowOrAddValidateMessage(message, field, text_);
  }
  // Has to follow the last check. Without a failure it passes an empty text and a null field.
  void Raise() { table_.ThrowValidateMessageIfNeeded(text_, last_); }

private:
  TzvTable& table_;
  std::string text_;
  TField* last_ = nullptr;
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLStofnun, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLMalafl, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLInputSchemeSHeads, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLInputSchemeSLines, kTzvTableClass);

// With constinit the layouts are ready before any run-time initialisation, so a table built by
// another unit's static object can already use them.
constinit const TzvTableLayout kGLStofnunLayout{
    .PhysicalName = "GLSTOFNU", .TableId = IDTABLEGLSTOFNUN, .DisplayName = "Stofnanir",
    .Fields = kInstitutionFields, .Keys = kNumberKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLStofnunClass};
constinit const TzvTableLayout kGLMalaflLayout{
    .PhysicalName = "GLMALAFL", .TableId = IDTABLEGLMALAFL, .DisplayName = "Málaflokkar",
    .Fields = kCategoryFields, .Keys = kNumberKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLMalaflClass};
constinit const TzvTableLayout kGLInputSchemeSHeadsLayout{
    .PhysicalName = "SCHSHEAD", .TableId = IDTABLEGLINPUTSCHEMESHEADS, .DisplayName = "Innsláttarskema",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLInputSchemeSHeadsClass};
constinit const TzvTableLayout kGLInputSchemeSLinesLayout{
    .PhysicalName = "SCHSLINE", .TableId = IDTABLEGLINPUTSCHEMESLINES, .DisplayName = "Línur innsláttarskema",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLInputSchemeSLinesClass};

_TTableGLStofnun::_TTableGLStofnun(TzvDatabase* database) : TzvRecordTable(database, kGLStofnunLayout) {}

void _TTableGLStofnun::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLStofnunObject& o = *fObj;
  // Sets the table each field refers to: departments for the two Dim1 fields, the chart of
  // accounts for the two Acc fields. The base call comes first because it creates the fields used
  // here.
  o.ClosingDim1->Viewid = o.ClosingBalDim1->Viewid = IDTABLEGEDIMENSION1;
  o.ClosingAcc->Viewid = o.ClosingBalAcc->Viewid = IDTABLEGLCHARTOFACCOUNTS;
}

void _TTableGLStofnun::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GLStofnunObject& o = Obj();
  LastFieldMessages m(*this);
  if (GLMunicipalTablesBlank(o.Number))
    m.Fail(o.Number, zvFormatString("Reiturinn númer stofnunar má ekki vera tómur", {}, 3042482));
  if (GLMunicipalTablesBlank(o.Name)) m.Fail(o.Name, zvFormatString("Reiturinn heiti stofnunar má ekki vera tómur", {}, 3042483));
  const std::string ssNumber = BOff(o.SSNumber->AsString());
  // An empty identity number is allowed. The check uses the value without blanks, while the
  // message shows it as stored.
  if (!ssNumber.empty() && !LegalPersonalIdNumber(ssNumber))
    m.Fail(o.SSNumber, zvFormatString("Kennitalan: %s er ekki lögleg.", {o.SSNumber->AsString()}, 3040088));
  m.Raise();
}

_TTableGLMalafl::_TTableGLMalafl(TzvDatabase* database) : TzvRecordTable(database, kGLMalaflLayout) {}

void _TTableGLMalafl::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Stofnun->Viewid = IDTABLEGLSTOFNUN;
}

// Stofnun is not checked here, so a category can name an institution that does not exist;
// GetOpeningDimenisionForGLSveit then answers false.
void _TTableGLMalafl::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GLMalaflObject& o = Obj();
  LastFieldMessages m(*this);
  if (GLMunicipalTablesBlank(o.Number))
    m.Fail(o.Number, zvFormatString("Reiturinn númer málaflokks má ekki vera tómur", {}, 3042484));
  if (GLMunicipalTablesBlank(o.Name)) m.Fail(o.Name, zvFormatString("Reiturinn heiti málaflokks má ekki vera tómur", {}, 3042485));
  m.Raise();
}

_TTableGLInputSchemeSHeads::_TTableGLInputSchemeSHeads(TzvDatabase* database)
    : TzvRecordTable(database, kGLInputSchemeSHeadsLayout) {}

_TTableGLInputSchemeSLines::_TTableGLInputSchemeSLines(TzvDatabase* database)
    : TzvRecordTable(database, kGLInputSchemeSLinesLayout) {}

}  // namespace zv
