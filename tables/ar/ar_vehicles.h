// Two small satellite registers of the customer file: the network addresses a customer uses and
// the vehicles registered to customers.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARCUSTIP_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CustomerNumber, idtZString, 13)          \
  F(IP, idtZString, 46)                      \
  F(Filler, idtByte, 20)

#define ZV_ARVEHICLE_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(VehicleType, idtZString, 31)             \
  F(SubType, idtZString, 31)                 \
  F(ImportCondition, idtZString, 31)         \
  F(CustomerName, idtZString, 31)            \
  F(Customer, idtZString, 13)                \
  F(Address, idtZString, 31)                 \
  F(ZipCode, idtZString, 11)                 \
  F(RegistrationDate, idtDate, 4)            \
  F(TransactionNumber, idtLongInt, 4)        \
  F(Integer1, idtLongInt, 4)                 \
  F(Integer2, idtLongInt, 4)                 \
  F(Filler, idtByte, 102)

extern const TzvTableLayout kARCustIPLayout;   // ARCUSTIP, table id 8504
extern const TzvTableLayout kARVehicleLayout;  // ARVEHICL, table id 8518

ZV_LAYOUT_OBJECT(ArCustIPObject, kARCustIPLayout, ZV_ARCUSTIP_FIELDS)
ZV_LAYOUT_OBJECT(ARVEHICLEObject, kARVehicleLayout, ZV_ARVEHICLE_FIELDS)

extern const TzvTableClassInfo k_TTableARCustIPClass;
extern const TzvTableClassInfo k_TTableARVehicleClass;

// Network addresses of customers ("ARCUSTIP.DAT"), index 1 (CustomerNumber, IP). The calculated
// CustName, CustAddress1 and CustZipCode show the customer's, while active; empty for a customer
// that does not exist.
class _TTableARCustIP : public TzvRecordTable<ArCustIPObject> {
public:
  explicit _TTableARCustIP(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// Vehicles ("ARVEHICL.DAT"), index 1 (Customer, TransactionNumber), 2 TransactionNumber. A new
// vehicle takes the next running number of the company's vehicle series; keeps default records.
class _TTableARVehicle : public TzvRecordTable<ARVEHICLEObject> {
public:
  explicit _TTableARVehicle(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

}  // namespace zv
