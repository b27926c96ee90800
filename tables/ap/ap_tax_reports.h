// The yearly rows of the tax-authority reports on payments to vendors (forms 201 and 2065), one
// row per year and vendor.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APRSK201_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Year, idtZString, 5)                     \
  F(Vendor, idtZString, 13)                  \
  F(Name, idtZString, 31)                    \
  F(RSKField06, idtDouble, 8)                \
  F(RSKFieldExt01Number, idtZString, 3)      \
  F(RSKFieldExt01Text, idtZString, 31)       \
  F(RSKFieldExt01Amount, idtDouble, 8)       \
  F(RSKFieldExt02Number, idtZString, 3)      \
  F(RSKFieldExt02Text, idtZString, 31)       \
  F(RSKFieldExt02Amount, idtDouble, 8)       \
  F(RSKFieldExt03Number, idtZString, 3)      \
  F(RSKFieldExt03Text, idtZString, 31)       \
  F(RSKFieldExt03Amount, idtDouble, 8)       \
  F(Filler, idtByte, 74)

#define ZV_APRS2065_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Year, idtZString, 5)                     \
  F(Vendor, idtZString, 13)                  \
  F(VName, idtZString, 31)                   \
  F(VAddress1, idtZString, 31)               \
  F(VAddress2, idtZString, 31)               \
  F(VAddress3, idtZString, 31)               \
  F(VZipCode, idtZString, 11)                \
  F(VSSNumber, idtZString, 11)               \
  F(RSKField13, idtDouble, 8)                \
  F(RSKField15, idtDouble, 8)                \
  F(RSKField20, idtDouble, 8)                \
  F(RSKField23, idtDouble, 8)                \
  F(RSKField24, idtDouble, 8)                \
  F(RSKField36, idtDouble, 8)                \
  F(RSKField55, idtDouble, 8)                \
  F(RSKField68, idtDouble, 8)                \
  F(RSKField320, idtDouble, 8)               \
  F(Filler, idtByte, 168)

extern const TzvTableLayout kAPRSK201Layout;   // APRSK201, table id 8719, 359 bytes
extern const TzvTableLayout kAPRS2065Layout;   // APRS2065, table id 8731

ZV_LAYOUT_OBJECT(APRSK201Object, kAPRSK201Layout, ZV_APRSK201_FIELDS)
ZV_LAYOUT_OBJECT(APRS2065Object, kAPRS2065Layout, ZV_APRS2065_FIELDS)

extern const TzvTableClassInfo k_TTableAPRSK201Class;
extern const TzvTableClassInfo k_TTableAPRSK2065Class;

// Form 201 rows ("APRSK201.DAT"), index 1 (Year, Vendor): a four-digit year, an existing vendor
// and a box 06 that is not negative.
class _TTableAPRSK201 : public TzvRecordTable<APRSK201Object> {
public:
  explicit _TTableAPRSK201(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Form 2065 rows ("APRS2065.DAT"), index 1 (Year, Vendor); no rules of their own.
class _TTableAPRSK2065 : public TzvRecordTable<APRS2065Object> {
public:
  explicit _TTableAPRSK2065(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
