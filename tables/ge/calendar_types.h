// The kinds of days the payroll and the booking system use (calendar types), and the dated texts
// of members (certifications and job titles, each with its date).
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TCRMPerson;

#define ZV_GECALTYP_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CalendarType, idtZString, 11)            \
  F(Description, idtZString, 51)             \
  F(ColorCode, idtInteger, 4)                \
  F(UseInPayroll, idtBoolean, 1)             \
  F(UseInEventManagement, idtBoolean, 1)

#define ZV_GEDATETX_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(AType, idtInteger, 4, 543)               \
  F(Number, idtZString, 13)                  \
  F(Date, idtDate, 4)                        \
  F(Description, idtZString, 81)             \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeCalendarTypeLayout;  // GECALTYP, table id 10327
extern const TzvTableLayout kGeDateTextsLayout;     // GEDATETX, table id 10383

class GeCalendarTypeObject : public TFieldsBaseObject {
public:
  GeCalendarTypeObject() : TFieldsBaseObject(kGeCalendarTypeLayout) {}
  ZV_RECORD_SLOTS(ZV_GECALTYP_FIELDS)
};

class GeDateTextsObject : public TFieldsBaseObject {
public:
  GeDateTextsObject() : TFieldsBaseObject(kGeDateTextsLayout) {}
  ZV_RECORD_SLOTS(ZV_GEDATETX_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeCalendarTypeClass;
extern const TzvTableClassInfo k_TTableGeDateTextsClass;

// Which calendar types a table shows.
enum TTableGeCalendarTypeSubView { svGeCalTypeAll = 0, svGeCalTypeInPayroll = 1, svGeCalTypeEventManagement = 2 };

// "GECALTYP.DAT", table id 10327; index 1 is CalendarType. The table filters its rows by its
// sub-view itself; a filter handler its user sets decides after the sub-view has accepted a row.
class _TTableGeCalendarType : public TzvRecordTable<GeCalendarTypeObject> {
public:
  explicit _TTableGeCalendarType(TzvDatabase* database = nullptr);
  TTableGeCalendarTypeSubView TypeFilter() const { return fTypeFilter; }
  // Shows the kinds of the sub-view (counts become estimates while it limits them) and names the
  // table after it.
  void SetFilter(TTableGeCalendarTypeSubView value);
  // The user's own handler, asked after the sub-view.
  void SetUserFilterRecord(TFilterRecordEvent handler) { fOnFilterRecord = std::move(handler); }
  void AssignProperties(TzvTable& clone) override;
  // A type and a description are needed.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;

private:
  void SetDisplayNameForFilter();
  TTableGeCalendarTypeSubView fTypeFilter = svGeCalTypeAll;
  TFilterRecordEvent fOnFilterRecord;
};

// "GEDATETX.DAT", table id 10383; index 1 is (AType, Number, Date). A table set to a kind (0
// none, 1 certifications, 2 job titles) works on the rows of that kind. The rows of kinds 1 and 2
// belong to members: their person columns (prefix "_") show the member; other kinds hide them.
class _TTableGeDateTexts : public TzvRecordTable<GeDateTextsObject> {
public:
  explicit _TTableGeDateTexts(TzvDatabase* database = nullptr);
  ~_TTableGeDateTexts() override;
  int32_t AType() const { return fAType; }
  void SetAType(int32_t value);
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  // The number is needed; of kinds 1 and 2 a member's number.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalOpen() override;
  void InternalPost() override;

private:
  void SetDisplayLabels();
  int32_t fAType = 0;
  bool fTypeSet = false;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  // The register the person columns read: 11 members, 255 none.
  int32_t fCRMPersonType = 255;
};

}  // namespace zv
