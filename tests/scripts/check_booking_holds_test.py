#!/usr/bin/env python3
"""scripts/check-booking-holds run on small planted trees: each case writes a tree, runs the check
and expects its exit code and the file:line of every read it must name."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_tree import run_cases  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-booking-holds")

HELD = """int32_t THotelServiceImpl::Move(int32_t id) {
  int32_t result = 0;
  // The row as it stands under the booking's hold: Findkey( in a comment counts for nothing.
  Write({.ResourceBookings = {id}}, [&] {
    TzvTable& rb = Table(TCursor::ResourceBookings);
    if (!rb.Findkey({Variant(id)})) Raise("Finn ekki .Findkey(", {}, 1);
    result = I(rb, "DateFrom");
  });
  return result;
}

// A query writes nothing: it may read as it likes.
int32_t THotelServiceImpl::Count(const std::string& number) {
  TzvTable& rb = Table(TCursor::ResourceBookings);
  return rb.Findkey({Variant(number)}) ? 1 : 0;
}
"""

CASES = [
    # (name, files, exit code, lines)
    ("a write that reads after its hold passes", {"booking/hotel_moves.cpp": HELD}, 0, []),
    ("the row read before the write begins",
     {"booking/hotel_moves.cpp": "int32_t THotelServiceImpl::Move(int32_t id) {\n"
                                 "  TzvTable& rb = Table(TCursor::ResourceBookings);\n"
                                 "  if (!rb.Findkey({Variant(id)})) return 0;\n"
                                 "  const double from = D(rb, \"DateFrom\");\n"
                                 "  Write([&] { Post(from); });\n"
                                 "  return 1;\n}\n"}, 1,
     ["booking/hotel_moves.cpp:3: THotelServiceImpl::Move reads (Findkey) before its write begins"]),
    ("a booking looked up before a transaction, across lines",
     {"booking/resource_moves.cpp": "void TEMResourceBookingServiceTableImp::Cancel(\n"
                                    "    const std::string& number) {\n"
                                    "  const auto b = GetHotelBooking(number);\n"
                                    "  const int32_t id = GetEMBookingID(fDb, number);\n"
                                    "  RunInTransaction(&fDb, [&] { Drop(*b, id); });\n}\n"}, 1,
     ["booking/resource_moves.cpp:3: TEMResourceBookingServiceTableImp::Cancel reads (GetHotelBooking) before",
      "booking/resource_moves.cpp:4: TEMResourceBookingServiceTableImp::Cancel reads (GetEMBookingID) before"]),
    ("a method listed with its reason, and a file outside booking/",
     {"booking/resource_renames.cpp": "int32_t TEMResourceBookingServiceTableImp::RenameResourceCode(int a) {\n"
                                      "  t.First();\n  RunInTransaction(&fDb, [&] {});\n  return 0;\n}\n",
      "tables/em/em_rows.cpp": "void TTable::Post() {\n  t.First();\n  RunInTransaction(db, [&] {});\n}\n"}, 0, []),
]


def main():
    return run_cases(CHECK, CASES)


if __name__ == "__main__":
    sys.exit(main())
