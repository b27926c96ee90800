// Lookups of the setting keys and defaults over the constant tables of setting_key_data.h.
#include "vocabulary/setting_keys.h"

#include <string>
#include <utility>

#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "vocabulary/setting_key_data.h"

namespace zv {

namespace {

using namespace setting_data;

// Finds the key a setting constant is stored under and the value it has while no row exists, by
// binary search in the sorted vocabulary tables. Number and string settings are looked up apart,
// so one constant may hit in both; CheckControlKeyValid is the place that turns such a clash, or a
// miss in both, into an exception. The default of the memo id counter bypasses the tables and
// comes from a hook kept in a function-local static. That hook is the one piece of changeable
// state here and has to be installed before that default is asked for.
MemoUniqueIdDefaultHook& MemoHook() {
  // Being local to the function, the hook is constructed on the first call, so it can be installed
  // even while other units are still initializing their globals.
  static MemoUniqueIdDefaultHook hook;
  return hook;
}

const SettingKey* FindStringKey(int32_t constant) {
  // The split must match the one in the tables: 20479 is searched in the low table, 20480 itself
  // in the high one. A key on the wrong side would not be found.
  return FindByConstant(constant < 20480 ? StringSettingKeysLow() : StringSettingKeysHigh(), constant);
}

// The style bits of the tables go to CreateFontString unconverted, so they must equal the fs
// constants it is called with elsewhere.
static_assert(kFontBold == fsBold && kFontItalic == fsItalic);

}  // namespace

std::string GetControlNumberKey(int32_t constant) {
  const SettingKey* entry = FindByConstant(NumberSettingKeys(), constant);
  return entry ? entry->Key : std::string();
}

std::string GetControlNumberCounterWords(int32_t constant) {
  struct CounterWords {
    int32_t Constant;
    const char* Words;
  };
  // The number settings that count.
  static constexpr CounterWords kCounters[] = {
      {120, "Númer veiðiferða"},
      {135, "Númer fyrirframgreiðslutímabila aflahlutar"},
      {24596, "Sjálfvirk lotunúmer"},
      {24628, "Föst númer innkaupadagbókar"},
      {setting::kSoZvPosMemoUniqueId, "Einkvæm númer minnisblaða"},
  };
  // A plain scan, so the counters above need not be sorted.
  for (const CounterWords& c : kCounters)
    if (c.Constant == constant) return c.Words;
  return "Teljari fyrirtækisins";
}

int32_t GetControlNumberKeyDefaultValue(int32_t constant) {
  // The next memo unique id is the one number default that depends on data.
  if (constant == setting::kSoZvPosMemoUniqueId) {
    // Checked before the table search, so a row for this constant in the number defaults would
    // have no effect.
    const MemoUniqueIdDefaultHook& hook = MemoHook();
    if (!hook) {
      throw Exception("Sjálfgefið gildi teljarans fyrir næsta einkvæma númer minnisblaða les minnisblöðin, "
                      "en enginn gagnagrunnur hefur sett þann lestur upp");
    }
    return hook();
  }
  const NumberDefault* entry = FindByConstant(NumberDefaults(), constant);
  return entry ? entry->Value : 0;
}

void SetMemoUniqueIdDefaultHook(MemoUniqueIdDefaultHook hook) { MemoHook() = std::move(hook); }

std::string GetControlStringKey(int32_t constant) {
  const SettingKey* entry = FindStringKey(constant);
  return entry ? entry->Key : std::string();
}

std::string GetControlStringText(int32_t constant) {
  const StringDefault* entry = FindByConstant(StringDefaults(), constant);
  if (!entry) return std::string();
  switch (entry->Kind) {
    case StringDefaultKind::kCaption:
      // The empty list means the caption has no arguments to fill in; the text number goes along
      // with the source text.
      return zvFormatString(entry->Text, {}, entry->TextNumber);
    case StringDefaultKind::kFont:
      return CreateFontString(entry->Text, entry->FontStyle, entry->FontSize);
    case StringDefaultKind::kText:
      // Leaves the switch for the return below, which hands out the text as written.
      break;
  }
  return entry->Text;
}

void CheckControlKeyValid(int32_t constant) {
  // Both tables are searched before anything is decided, because a hit in one does not rule out
  // the other. By the names in setting_keys.h, 27 is both "AP-IRREFERENCE" and
  // "GE-DEFAULTPICTUREPATH", so it would be refused here, although each typed lookup accepts it.
  const bool isNumber = FindByConstant(NumberSettingKeys(), constant) != nullptr;
  const bool isString = FindStringKey(constant) != nullptr;
  if (isNumber && isString) {
    throw Exception(zvFormatString(
        "Fastinn %s er skilgreindur sem strengjabreyta og tölubreyta.  Því má ekki nota hana hér.",
        {std::to_string(constant)}, 3049392));
  }
  if (!isNumber && !isString) {
    throw Exception(
        zvFormatString("Fastinn %s er ekki með neinn lykil skilgreindan.", {std::to_string(constant)}, 3049393));
  }
}

}  // namespace zv
