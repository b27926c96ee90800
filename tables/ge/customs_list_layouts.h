// Record layouts of the second group of shared reference lists: customs tariff codes and their
// rates, the customs authority's code lists, import fees, landing harbours and fish, land and farm
// numbers, tax depreciation groups (COMMON folder, country subfolder) and the constants and
// document heads of the e-document converter (SYSTEM folder). Declared once here.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// A code and its description: the shortest public lists.
#define ZV_CODE_DESCRIPTION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Code, idtZString, 11)             \
  F(Description, idtZString, 81)

// Builds on the short list above, so a change to that list also changes the record of each list
// that uses this one. The filler adds 20 bytes after the description.
#define ZV_CODE_DESCRIPTION_FILLER_FIELDS(F) \
  ZV_CODE_DESCRIPTION_FIELDS(F)              \
  F(Filler, idtByte, 20)

// Account and Dim1 refer to other tables: _TTableAdflutningsgjald gives them the chart of accounts
// and the first dimension as lookup views, and hides Dim1 where the dimension is not visible.
#define ZV_ADFLUTNINGSGJALD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Code, idtZString, 11)             \
  F(Description, idtZString, 81)      \
  F(Gjaldstofn, idtDouble, 8)         \
  F(VAT, idtDouble, 8)                \
  F(PaymentType, idtLongInt, 4)       \
  F(Account, idtZString, 21)          \
  F(Dim1, idtZString, 13)

// A fragment with no record header and no key field, so it can't serve as a record alone. The land
// and farm lists place it after their own header and key, and a change here moves the fields that
// follow it in both.
#define ZV_LAND_FIELDS(F)             \
  F(NameOfFarm, idtZString, 51)       \
  F(LogbyliNumber, idtZString, 11)    \
  F(JardarStatus, idtZString, 5)      \
  F(Size, idtDouble, 8)               \
  F(SizeCode, idtZString, 5)          \
  F(County, idtZString, 5)            \
  F(Sysla, idtZString, 5)

// Keyed by LandNumber, which is also the number a farm record refers to.
#define ZV_LANDNUMBER_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(LandNumber, idtZString, 11)       \
  ZV_LAND_FIELDS(F)                   \
  F(Filler, idtByte, 20)

// LandNumber points to the land list and is looked up there. The land fields are still stored in
// the farm record itself, so they are the farm's own values and do not follow a change in the land
// list.
#define ZV_FARMNUMBER_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(FarmNumber, idtZString, 11)       \
  F(LandNumber, idtZString, 11)       \
  ZV_LAND_FIELDS(F)                   \
  F(BaejarNumber, idtZString, 11)

// AssetGroupId must be filled in and may not be used by another record;
// _TTableDepreciationAssetGroups::Validate checks both.
#define ZV_DEPRECIATIONASSETGROUP_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(AssetGroupId, idtZString, 11)           \
  F(Description, idtZString, 81)            \
  F(Filler, idtByte, 20)

// GroupId must be exactly two characters long. The three percentages lie between 0 and 100, and a
// minimum or maximum of 0 means that there is no such bound. DepreciationMethod is stored, but its
// table hides it.
#define ZV_DEPRECIATIONGROUP_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(GroupId, idtZString, 3)            \
  F(Description, idtZString, 81)       \
  F(Depreciation, idtDouble, 8)        \
  F(MinDepreciation, idtDouble, 8)     \
  F(MaxDepreciation, idtDouble, 8)     \
  F(DepreciationMethod, idtLongInt, 4) \
  F(Filler, idtByte, 20)

// The extra description comes after the shared fields, so code and description stand where they do
// in the short lists.
#define ZV_SKJALAKODAR_FIELDS(F) \
  ZV_CODE_DESCRIPTION_FIELDS(F)  \
  F(ExpDesc, idtZString, 81)

// Category stands between the code and the description, so this record can't be built from the
// short list's macro.
#define ZV_CUSTOMSPROCEDURE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Code, idtZString, 11)             \
  F(Category, idtZString, 11)         \
  F(Description, idtZString, 81)

// The index is on ConstantCategory and Key together, so a key is identified only within its
// category and a search needs both values.
#define ZV_UBLCONSTANT_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Key, idtZString, 41)              \
  F(Text, idtZString, 256)            \
  F(ConstantCategory, idtLongInt, 4)

// Keyed by IdCode. The table class gives XMLFileName a file view, where other reference fields get
// the view of a table.
#define ZV_UBLHEAD_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(IdCode, idtZString, 21)             \
  F(Description, idtZString, 81)        \
  F(XMLFileName, idtZString, 256)       \
  F(DataTableIds, idtZString, 101)      \
  F(IsHeadLineTable, idtBoolean, 1)     \
  F(XMLLineNameSpace, idtZString, 101)  \
  F(XMLLineNodeName, idtZString, 101)   \
  F(NumberOfLines, idtLongInt, 4)

// The definitions are const objects at namespace scope, which C++ keeps private to their source
// file unless an extern declaration comes first. The defining source must therefore see these
// lines, or other sources can't link to the layouts.
extern const TzvTableLayout kLandingHarboursLayout;          // LANDHARB, 12118
extern const TzvTableLayout kLandingGroupsLayout;            // LANDGRP, 12119
extern const TzvTableLayout kFishTypesLayout;                // FISHTYPE, 12120
extern const TzvTableLayout kFishingMethodsLayout;           // FISHMETH, 12121
// This layout and the export one below share a single field and key list; they differ in file,
// table id, display name and class.
extern const TzvTableLayout kCustCodeLayout;                 // CUSTCODE, 12069
extern const TzvTableLayout kCustomExportCodesLayout;        // CUEXCODE, 12134
// These rates belong to the codes in CUSTCODE, and those of the next layout to CUEXCODE. Each rate
// layout holds a reference to its own code table, so the pairs must not be crossed.
extern const TzvTableLayout kCustMiscLayout;                 // CUSTMISC, 12070
extern const TzvTableLayout kCustomExportMiscLayout;         // CUEXMISC, 12135
extern const TzvTableLayout kAdflutningsgjaldLayout;         // ADFLNGJ, 12072
extern const TzvTableLayout kLandNumberLayout;               // LANDNUMR, 12063
extern const TzvTableLayout kFarmNumberLayout;               // BUSNUMER, 12127
extern const TzvTableLayout kDepreciationAssetGroupsLayout;  // ADEPGRPS, 12066
extern const TzvTableLayout kDepreciationGroupsLayout;       // DEPGRPS, 12065
extern const TzvTableLayout kAfgreidslumatarLayout;          // AFGMATAR, 12071
extern const TzvTableLayout kBonnLayout;                     // BONN, 12074
extern const TzvTableLayout kVYLyklarLayout;                 // VYLYKLAR, 12075
extern const TzvTableLayout kGreidslumatarLayout;            // GRMATAR, 12076
extern const TzvTableLayout kEDIVillukodarLayout;            // EDIVILL, 12082
extern const TzvTableLayout kSkjalakodarLayout;              // SKJALAKD, 12084
extern const TzvTableLayout kTollafgreidslustadirLayout;     // TOLLAFGR, 12083
extern const TzvTableLayout kTolltaxtiLayout;                // TOLLTAXT, 12077
extern const TzvTableLayout kCustomsProcedureLayout;         // CUSTPROC, 12131
extern const TzvTableLayout kCustomsClearanceLayout;         // CUSTCLEA, 12132
// The two Leyfi layouts also share one field and key list, keyed by Code.
extern const TzvTableLayout kLeyfiLayout;                    // LEYFI, 12073
extern const TzvTableLayout kExportLeyfiLayout;              // EXPLEYFI, 12136
// The two converter layouts do not set country dependence, unlike the Common lists above.
extern const TzvTableLayout kUBLConstantLayout;              // UBLCTRLS, 12122 (SYSTEM)
extern const TzvTableLayout kUBLHeadsLayout;                 // UBLHEADS, 12105 (SYSTEM)

// Each line ties a record object to a layout and a field macro. The macro must be the one the
// layout's field array was made from, or the object's slots would not match the stored record. The
// tariff codes and rates are absent here because their base tables bring their own objects,
// CustCodeObject and CustMiscObject.
ZV_LAYOUT_OBJECT(LandingHarboursObject, kLandingHarboursLayout, ZV_CODE_DESCRIPTION_FIELDS)
ZV_LAYOUT_OBJECT(LandingGroupsObject, kLandingGroupsLayout, ZV_CODE_DESCRIPTION_FIELDS)
ZV_LAYOUT_OBJECT(FishTypesObject, kFishTypesLayout, ZV_CODE_DESCRIPTION_FIELDS)
ZV_LAYOUT_OBJECT(FishingMethodsObject, kFishingMethodsLayout, ZV_CODE_DESCRIPTION_FIELDS)
ZV_LAYOUT_OBJECT(AdflutningsgjaldObject, kAdflutningsgjaldLayout, ZV_ADFLUTNINGSGJALD_FIELDS)
ZV_LAYOUT_OBJECT(LandNumberObject, kLandNumberLayout, ZV_LANDNUMBER_FIELDS)
ZV_LAYOUT_OBJECT(FarmNumberObject, kFarmNumberLayout, ZV_FARMNUMBER_FIELDS)
ZV_LAYOUT_OBJECT(DepreciationAssetGroupObject, kDepreciationAssetGroupsLayout, ZV_DEPRECIATIONASSETGROUP_FIELDS)
ZV_LAYOUT_OBJECT(DepreciationGroupObject, kDepreciationGroupsLayout, ZV_DEPRECIATIONGROUP_FIELDS)
ZV_LAYOUT_OBJECT(AfgreidslumatarObject, kAfgreidslumatarLayout, ZV_CODE_DESCRIPTION_FILLER_FIELDS)
ZV_LAYOUT_OBJECT(BonnObject, kBonnLayout, ZV_CODE_DESCRIPTION_FILLER_FIELDS)
ZV_LAYOUT_OBJECT(VYLykillObject, kVYLyklarLayout, ZV_CODE_DESCRIPTION_FILLER_FIELDS)
ZV_LAYOUT_OBJECT(GreidslumatarObject, kGreidslumatarLayout, ZV_CODE_DESCRIPTION_FILLER_FIELDS)
ZV_LAYOUT_OBJECT(EDIVillukodarObject, kEDIVillukodarLayout, ZV_CODE_DESCRIPTION_FIELDS)
ZV_LAYOUT_OBJECT(SkjalakodarObject, kSkjalakodarLayout, ZV_SKJALAKODAR_FIELDS)
ZV_LAYOUT_OBJECT(TollafgreidslustadirObject, kTollafgreidslustadirLayout, ZV_CODE_DESCRIPTION_FILLER_FIELDS)
ZV_LAYOUT_OBJECT(TolltaxtiObject, kTolltaxtiLayout, ZV_CODE_DESCRIPTION_FILLER_FIELDS)
ZV_LAYOUT_OBJECT(CustomsProcedureObject, kCustomsProcedureLayout, ZV_CUSTOMSPROCEDURE_FIELDS)
ZV_LAYOUT_OBJECT(CustomsClearanceObject, kCustomsClearanceLayout, ZV_CODE_DESCRIPTION_FIELDS)
ZV_LAYOUT_OBJECT(UBLConstantObject, kUBLConstantLayout, ZV_UBLCONSTANT_FIELDS)
ZV_LAYOUT_OBJECT(UBLHeadObject, kUBLHeadsLayout, ZV_UBLHEAD_FIELDS)

}  // namespace zv
