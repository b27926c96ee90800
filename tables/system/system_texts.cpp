/*
 * Describes the SYSTEXTS table as constant data, from which the table class is constructed. The
 * record object takes its slots by name instead of from the layout, because the long text has a
 * slot but no field declaration.
 */
#include "tables/system/system_texts.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_SYSTEMTEXT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("LanguageID"), "FormID", "ComponentId"}},
    // A component's text in a language.
    {kdDuplicates | kdModifiable, {AltCollate("LanguageID"), "ComponentId"}},
};

// TheMemo must be appended by hand: SystemTextObject binds a slot of that name, and kFields does
// not contain it.
std::vector<std::string> SlotNames() {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : kFields) names.emplace_back(f.Name);
  names.emplace_back("TheMemo");
  return names;
}

}  // namespace

// Initialised at compile time, so code that runs during static initialisation can already read it.
constinit const TzvTableLayout kSystemTextLayout{
    .PhysicalName = "SYSTEXTS", .TableId = IDTABLESYSTEMTEXTS, .DisplayName = "Kerfistextar",
    .Fields = kFields, .Keys = kKeys, .VariableLength = true, .Folder = TzvDataFolder::System,
    .Class = &k_TTableSystemTextClass};

SystemTextObject::SystemTextObject() : TFieldsBaseObject(SlotNames(), "SYSTEXTS", 0) {}

const TzvTableClassInfo k_TBaseTableSystemTextClass{"_TBaseTableSystemText", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableSystemText, k_TBaseTableSystemTextClass);

_TBaseTableSystemText::_TBaseTableSystemText(TzvDatabase* database)
    : TzvRecordTable(database, kSystemTextLayout) {}

}  // namespace zv
