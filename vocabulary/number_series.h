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

}  // namespace zv
