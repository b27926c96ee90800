// Keys and comments of the company's number series (invoice numbers, settlement ids, bulk ids ...).
// Series constants are a space of their own, unrelated to setting constants.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The stored key of the series `constant`; "" when it names no series. Reentrant, any thread.
std::string GetNumberKey(int32_t constant);

// The comment written into a new row of the series `constant`; "" when it has none or the
// constant names no series.
std::string GetNumberComment(int32_t constant);

// The series `constant` named in words ("Reikningsnúmer sölupantana"); "" when the constant names
// no series.
std::string GetNumberWords(int32_t constant);
// The words of the series stored under `key` (GetNumberWords of the series with that key); ""
// when no series has that key.
std::string GetNumberWordsOfKey(const std::string& key);

}  // namespace zv
