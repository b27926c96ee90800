#pragma once

// Texts of enumerated values. A field that stores one of a fixed set of choices carries the
// number of its enumeration (its key); these functions give a value's long or short text, the
// highest value a choice list shows, and the value a typed text stands for. The enumerated types
// that name the values are in combo_types.h.
//
// Every function is a pure look-up over constant tables (plus the installed hooks): any thread may
// call them, and none raises for an unknown key or value.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The text of one value of enumeration `key`: the short text when `shortText` is set, else the
// long one; passed through the translation hook (with the user language) when `translate` is set
// and the text is not empty. Only the low byte of `index` selects the value (read signed for the
// keys whose values include -1); key 9999 takes the whole index as a table id and answers the
// table registry's file stem for it. Unknown keys and values answer the empty text.
std::string GetComboValuesByKey(int32_t key, int32_t index, bool shortText = false,
                                bool translate = true);

// The last value a choice list of enumeration `key` shows; -1 for an unknown key (and for the
// keys whose choice lists are empty).
int32_t GetComboBoxHighValue(int32_t key);

// The value a typed text stands for: a decimal integer text is taken as the value itself;
// otherwise the first value from 0 to the high value whose translated long text begins with the
// text (case-insensitive, Icelandic order). 0 when the text is empty or nothing matches.
int32_t GetComboValue(int32_t key, std::string_view text);

// The one text of every value of enumeration 71, formatted (translatable) at each call.
std::string GetcbDynamicStatus();

// Gives the file stem of a table id (with an empty suffix), or the registry's own "not found"
// text for an id it does not know. Installed by the table engine, which owns the registry.
using ComboTableFileNameHook = std::string (*)(int32_t tableId);

// Installs (or, with nullptr, removes) the table-file hook that enumeration 9999 answers through.
// Without a hook, key 9999 answers the empty text. Meant for start-up; the slot is atomic.
void SetComboTableFileNameHook(ComboTableFileNameHook hook);

}  // namespace zv
