// Registers and documents of the general tables, per company: a coloured customer group, an item
// group, a data-group category type, a letter template, a posted receipt with its line, a slip,
// the log of an EDI invoice sent and the e-mail job queued for the invoice task. The supporter and
// the booking that activity links name are em/supporters_and_bookings.h.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillRegistersAndDocumentsCompany(TzvDemoContext& context);

// The demo's coloured group: its type, code, name and colour.
inline constexpr int kDemoColourGroupType = 5;
inline constexpr const char* kDemoColourGroup = "GULL";
inline constexpr const char* kDemoColourGroupName = "Gullviðskiptavinir";
inline constexpr int kDemoColourGroupColour = 0x00D7FF;

}  // namespace zv
