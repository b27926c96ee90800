// The vehicle register and its inspections: vehicles ("SOVEHICL"), inspection codes
// ("SOVECODE"), inspection heads ("SOVEINHE") and their lines ("SOVEINLI"). The codes of the
// vehicle and inspection fields (types, categories, stations, results, export status) belong to
// the public vehicle register; they are stored here as given.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOVEHICLE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(VehicleNumber, idtZString, 11)        \
  F(FactoryNumber, idtZString, 31)        \
  F(FastNumber, idtZString, 11)           \
  F(VehicleType, idtZString, 61)          \
  F(VehicleCategory, idtZString, 21)      \
  F(PowerType, idtZString, 21)            \
  F(FirstRegistrationDate, idtDate, 4)    \
  F(RegistrationDate, idtDate, 4)         \
  F(RegistrationCategory, idtZString, 21) \
  F(EngineCapacity, idtLongInt, 4)        \
  F(ManufactureYear, idtLongInt, 4)       \
  F(ModelYear, idtLongInt, 4)             \
  F(TireSize1, idtZString, 21)            \
  F(TireSize2, idtZString, 21)            \
  F(TireSize3, idtZString, 21)            \
  F(TireSize4, idtZString, 21)            \
  F(AllowedAxleWeight1, idtLongInt, 4)    \
  F(AllowedAxleWeight2, idtLongInt, 4)    \
  F(AllowedAxleWeight3, idtLongInt, 4)    \
  F(AllowedAxleWeight4, idtLongInt, 4)    \
  F(Color, idtZString, 21)                \
  F(ThingdEftirvHOH, idtLongInt, 4)       \
  F(ThingdEftirvOH, idtLongInt, 4)        \
  F(Capacity, idtLongInt, 4)              \
  F(OwnWeight, idtLongInt, 4)             \
  F(AllowedTotalWeight, idtLongInt, 4)    \
  F(EnginePower, idtDouble, 8)            \
  F(PassengerCount, idtLongInt, 4)        \
  F(VehicleWidth, idtLongInt, 4)          \
  F(VehicleLength, idtLongInt, 4)         \
  F(OwnerEmail, idtZString, 81)           \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_SOVECODE_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Code, idtZString, 11)            \
  F(Description, idtZString, 61)     \
  F(AllowValue1, idtBoolean, 1)      \
  F(AllowValue2, idtBoolean, 1)      \
  F(AllowValue3, idtBoolean, 1)      \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_SOVEINHE_FIELDS(F)                \
  F(RecordId, idtLongInt, 4)                 \
  F(LineCounter, idtLongInt, 4)              \
  F(InUse, idtBoolean, 1)                    \
  F(InUseBy, idtZString, 21)                 \
  F(HeadType, idtByte, 1)                    \
  F(FixedFiller, idtMemo, 14, 0, true)       \
  F(RecordCreator, idtZString, 21)           \
  F(RecordCreated, idtTimeStamp, 8)          \
  F(RecordModifier, idtZString, 21)          \
  F(RecordModified, idtTimeStamp, 8)         \
  F(VehicleNumber, idtZString, 11)           \
  F(InspectionDate, idtDate, 4)              \
  F(ReInspectionDate, idtDate, 4)            \
  F(Station, idtZString, 21)                 \
  F(StationType, idtZString, 21)             \
  F(InspectionReportNumber, idtZString, 21)  \
  F(InspectionType, idtLongInt, 4)           \
  F(InspectionResult, idtLongInt, 4)         \
  F(ReInspectionResult, idtLongInt, 4)       \
  F(OdoMeter, idtLongInt, 4)                 \
  F(InspectionTrack, idtZString, 21)         \
  F(InspectionOff, idtZString, 21)           \
  F(CoResult, idtDouble, 8)                  \
  F(NoxResult, idtDouble, 8)                 \
  F(HcResult, idtDouble, 8)                  \
  F(Co2000, idtDouble, 8)                    \
  F(Lambda2000, idtDouble, 8)                \
  F(InspectionExportStatus, idtLongInt, 4)   \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_SOVEINLI_FIELDS(F)                \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(InspectionCode, idtZString, 11)          \
  F(InspectionValue, idtCombo, 4, 1082)      \
  F(Comments, idtZString, 81)                \
  F(DoNotUseEndField, idtByte, 50)

extern const TzvTableLayout kSOVehicleLayout;                // SOVEHICL, table id 9015
extern const TzvTableLayout kSOVehicleInspectionCodeLayout;  // SOVECODE, table id 9016
extern const TzvTableLayout kSOVehicleInspectionHeadLayout;  // SOVEINHE, table id 9017
extern const TzvTableLayout kSOVehicleInspectionLineLayout;  // SOVEINLI, table id 9018

ZV_LAYOUT_OBJECT(SOVehicleObject, kSOVehicleLayout, ZV_SOVEHICLE_FIELDS)
ZV_LAYOUT_OBJECT(SOVehicleInspectionCodeObject, kSOVehicleInspectionCodeLayout, ZV_SOVECODE_FIELDS)
ZV_LAYOUT_OBJECT(SOVehicleInspectionHeadObject, kSOVehicleInspectionHeadLayout, ZV_SOVEINHE_FIELDS)
ZV_LAYOUT_OBJECT(SOVehicleInspectionLineObject, kSOVehicleInspectionLineLayout, ZV_SOVEINLI_FIELDS)

extern const TzvTableClassInfo k_TTableSOVehicleClass;
extern const TzvTableClassInfo k_TTableSOVehicleInspectionCodeClass;
extern const TzvTableClassInfo k_TTableSOVehicleInspectionHeadClass;
extern const TzvTableClassInfo k_TTableSOVehicleInspectionLineClass;

// Index 1 is FastNumber, 2 VehicleNumber. The calculated Comments is the vehicle's memo: read
// with the record, written with it when changed, deleted with it.
class _TTableSOVehicle : public TzvRecordTable<SOVehicleObject> {
public:
  static constexpr int kByFastNumber = 1;
  static constexpr int kByNumber = 2;
  explicit _TTableSOVehicle(TzvDatabase* database = nullptr);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Index 1 is Description, 2 Code. A new code allows all three values; the calculated
// PossibleComments is the code's memo, kept as the vehicle's is.
class _TTableSOVehicleInspectionCode : public TzvRecordTable<SOVehicleInspectionCodeObject> {
public:
  static constexpr int kByDescription = 1;
  static constexpr int kByCode = 2;
  explicit _TTableSOVehicleInspectionCode(TzvDatabase* database = nullptr);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Index 1 is (VehicleNumber, InspectionDate). The vehicle must exist; a head is deleted with all
// its lines in one transaction.
class _TTableSOVehicleInspectionHead : public TzvRecordTable<SOVehicleInspectionHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByVehicle = 1;
  explicit _TTableSOVehicleInspectionHead(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

// Index 0 is (HeadId, SequenceNumber), numbered by the table; 1 is InspectionCode. The code must
// exist and allow the line's value; InspectionCodeDescription shows the code's description.
class _TTableSOVehicleInspectionLine : public TzvRecordTable<SOVehicleInspectionLineObject, _BaseLineTable> {
public:
  static constexpr int kByCode = 1;
  explicit _TTableSOVehicleInspectionLine(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
