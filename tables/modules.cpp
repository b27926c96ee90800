// The list of modules: the one place a new module is named. A new table goes into its module's
// registration unit, never here.
#include "tables/modules.h"

#include <mutex>

#include "engine/record_references.h"
#include "engine/table_registry.h"
#include "engine/table_ids.h"
#include "tables/table_module.h"

namespace zv {

extern const TzvTableModule kSystemModule, kGeModule, kBaseModule, kGLModule, kARModule, kAPModule,
    kINModule, kPJModule, kSOModule, kPRModule, kORModule, kDOModule, kEMModule, kIPModule, kIJModule,
    kORMemberModule, kPOModule, kRCModule;

namespace {

const TzvTableModule* const kModules[] = {
    &kSystemModule, &kGeModule, &kBaseModule, &kGLModule, &kARModule,
    &kAPModule,     &kINModule, &kPJModule,   &kSOModule, &kPRModule, &kORModule,
    &kDOModule,     &kEMModule, &kIPModule,
    &kIJModule,     &kORMemberModule,
    &kPOModule,
    &kRCModule,
};

constexpr const char* kSupporterDependant = "held by hand; carried by the supporter's own post";

// The one list of the fields whose views name a guarded register (one whose delete looks at the rows
// naming the record) and which are not held at their post, each with why.
constexpr TzvExcusedReference kExcusedReferences[] = {
    {0, nullptr, ""},
    // A supporter's declarations, mandates, cards and pledges: their posts hold him by hand, and a
    // new number carries them after he is written under it (their posts refuse a number no
    // supporter holds, so the engine's carry, made before he is written, would be refused).
    {IDTABLEDOGADS, "SupporterIdNumber", kSupporterDependant},
    {IDTABLEDOSOMANDATE, "SupporterIdNumber", kSupporterDependant},
    {IDTABLEDOCREDITCARDS, "SupporterIdNumber", kSupporterDependant},
    {IDTABLEDOPLEDGE, "SupporterIdNumber", kSupporterDependant},
};

}  // namespace

std::span<const TzvTableModule* const> DataLayerModules() { return kModules; }

std::vector<const TzvTableLayout*> DeclaredLayouts() {
  std::vector<const TzvTableLayout*> layouts;
  for (const TzvTableModule* module : kModules)
    layouts.insert(layouts.end(), module->Layouts.begin(), module->Layouts.end());
  return layouts;
}

void InstallDataLayerModules() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const TzvTableModule* module : kModules) {
      if (module->Install != nullptr) module->Install();
      for (const TzvTableLayout* layout : module->Layouts) DeclareReferences(*layout);
    }
    ExcuseReferences(std::span(kExcusedReferences).subspan(1));
  });
}

void RegisterDataLayerTableClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const TzvTableModule* module : kModules)
      for (const TzvTableLayout* layout : module->Layouts)
        if (layout->Class != nullptr) RegisterzvTableClass(layout->Class);
  });
}

}  // namespace zv
