// The demo's stored connection of the outside order system, per company: "EVATICDB", switched off
// and without a password, so that the link does nothing until someone points it at a server.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillOutsideOrderLinkCompany(TzvDemoContext& context);

inline constexpr const char* kDemoOutsideOrderServer = "pantanir-sql";
inline constexpr const char* kDemoOutsideOrderDatabase = "PANTANIR";

}  // namespace zv
