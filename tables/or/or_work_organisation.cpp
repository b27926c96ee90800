/*
 * Defines the register shown as "Fagfélög": the name, address, contact details and officers of
 * each organisation. The constructor attaches the layout, which joins the field and key lists to
 * the physical table, and DoCreateFields marks the columns that refer to other tables or hold web
 * and mail addresses. The class builds directly on TzvTable, and its fields are reached by name.
 */
#include "tables/or/or_work_organisation.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/base/field_views.h"

namespace zv {

namespace {

// Unlike the other reference tables of the module, the record has no end marker.
#define ZV_ORWORKORGANISATION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Number, idtZString, 13)             \
  F(Name, idtZString, 41)               \
  F(Address1, idtZString, 31)           \
  F(Address2, idtZString, 31)           \
  F(Address3, idtZString, 31)           \
  F(Address4, idtZString, 31)           \
  F(ZipCode, idtZString, 11)            \
  F(CountryCode, idtZString, 3)         \
  F(SSNumber, idtZString, 11)           \
  F(Phone1, idtZString, 21)             \
  F(Phone2, idtZString, 21)             \
  F(Fax, idtZString, 21)                \
  F(Email, idtZString, 101)             \
  F(URL, idtZString, 101)               \
  F(Chairman, idtZString, 13)           \
  F(Secretary, idtZString, 13)          \
  F(Treasurer, idtZString, 13)

constexpr TzvFieldDecl kORWorkOrganisationFields[] = {ZV_ORWORKORGANISATION_FIELDS(ZV_FIELD_DECL)};
// Number lacks kdDuplicates, so two organisations cannot share one, while the same Name or
// SSNumber may occur more than once.
constexpr TzvKeyDecl kORWorkOrganisationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
};

}  // namespace

constinit const TzvTableLayout kORWorkOrganisationLayout{
    .PhysicalName = "ORWRKORG", .TableId = IDTABLEORWORKORGANISATION, .DisplayName = "Fagfélög",
    .Fields = kORWorkOrganisationFields, .Keys = kORWorkOrganisationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORWorkOrganisationClass};

ZV_TABLE_CLASS(_TTableORWorkOrganisation, kTzvTableClass);

_TTableORWorkOrganisation::_TTableORWorkOrganisation(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORWorkOrganisationLayout);
}

void _TTableORWorkOrganisation::DoCreateFields() {
  TzvTable::DoCreateFields();
  // Each officer is stored as a reference to the member table. These names are plain strings the
  // compiler cannot check, so renaming a field in the list above means changing it here too.
  for (const char* officer : {"Chairman", "Secretary", "Treasurer"})
    FieldByNameZv(officer)->Viewid = IDTABLEORMEMBER;
  FieldByNameZv("ZipCode")->Viewid = IDTABLEPOSTCODES;
  FieldByNameZv("CountryCode")->Viewid = IDTABLECOUNTRY;
  // URL and Email refer to no table; their view ids mark the kind of content instead.
  FieldByNameZv("URL")->Viewid = kViewWebAddress;
  FieldByNameZv("Email")->Viewid = kViewEmail;
}

}  // namespace zv
