// The cash-register demo of each company: registers "1" and "2" of the shop department with their
// cash customers, and the workstation "KASSI1" in register 1. Written through the tables, each
// register validated.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillRegistersCompany(TzvDemoContext& context);

inline constexpr const char* kDemoRegisterComputer = "KASSI1";

}  // namespace zv
