// Keys and defaults of the numbered settings. A setting constant names a number setting and,
// independently, a string setting; each has the key under which its row is stored (at most 40
// characters) and the value it has while no row exists. Lookups never fail: a constant without a
// setting answers the empty text or 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

// Settings read by several modules, named once here.
// "AP-APPROVEDBYCOUNT": how many approvals a purchase invoice needs (0: none); the vendor, the
// invoice head and the received invoices read it.
inline constexpr int32_t kApApprovedByCount = 74;

// The stored key of the number setting `constant`; "" when it names no number setting.
// Reentrant, any thread.
std::string GetControlNumberKey(int32_t constant);

// The value of the number setting `constant` while it has no row; 0 for any constant not listed.
// The next-memo-id setting (25088) is computed by the hook below from the company's memo table:
// what the hook throws reaches the caller, and without a hook it throws `Exception`, since any
// number made up here could hand out a memo id that is already taken.
int32_t GetControlNumberKeyDefaultValue(int32_t constant);

// Answers the memo unique id that follows the highest one stored in the default database's memo
// table (1 when it holds none). The database facade installs it at start-up.
using MemoUniqueIdDefaultHook = std::function<int32_t()>;

// Installs (or, with an empty function, removes) the hook. Call it at start-up before other
// threads read settings: the hook is read without a lock.
void SetMemoUniqueIdDefaultHook(MemoUniqueIdDefaultHook hook);

// The stored key of the string setting `constant`; "" when it names no string setting.
std::string GetControlStringKey(int32_t constant);

// The default text of the string setting `constant`: a fixed text, a caption formatted under its
// text number, a font description or a service address; "" for every constant not listed.
std::string GetControlStringText(int32_t constant);

// Returns when `constant` names exactly one kind of setting (number or string); throws
// `Exception` with the user's message when it names both or neither.
void CheckControlKeyValid(int32_t constant);

}  // namespace zv
