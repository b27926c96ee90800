// The tables of stored default records: blocks of bytes (a table's new-record values, a user's
// grid layout, a budget's settings) kept per kind, item, user and sequence, with named heads over
// sets of them; once per company and once for the whole installation. The services of
// default_record_services.h read and write them.
#pragma once

#include "tables/base/small_bases.h"

namespace zv {

extern const TzvTableLayout kGeDefaultRecLayout;      // GEDEFREC, table id 10267
extern const TzvTableLayout kGeDefaultRecHeadLayout;  // GEDEFHEA, table id 10379
extern const TzvTableLayout kDefaultRecLayout;        // DEFREC, table id 12125
extern const TzvTableLayout kDefaultRecHeadLayout;    // DEFHEA, table id 12126

extern const TzvTableClassInfo k_TTableGEDefaultRecClass;
extern const TzvTableClassInfo k_TTableGEDefaultRecHeadClass;
extern const TzvTableClassInfo k_TTableDefaultRecClass;
extern const TzvTableClassInfo k_TTableDefaultRecHeadClass;

// The company's default records (COMPANY folder). Index 1 is (RecordType, UserId, ItemId,
// SequenceNumber, DefHeadID), index 2 (DefHeadID, SequenceNumber).
class _TTableGEDefaultRec : public _TTableBaseDefRec {
public:
  explicit _TTableGEDefaultRec(TzvDatabase* database = nullptr);
};

// Heads of named sets of the company's default records. Index 4 is (ItemId, RecordType,
// Description).
class _TTableGEDefaultRecHead : public _TTableBaseDefRecHead {
public:
  explicit _TTableGEDefaultRecHead(TzvDatabase* database = nullptr);
};

// The installation's default records and heads (SYSTEM folder), with the company tables' layout.
class _TTableDefaultRec : public _TTableBaseDefRec {
public:
  explicit _TTableDefaultRec(TzvDatabase* database = nullptr);
};

class _TTableDefaultRecHead : public _TTableBaseDefRecHead {
public:
  explicit _TTableDefaultRecHead(TzvDatabase* database = nullptr);
};

}  // namespace zv
