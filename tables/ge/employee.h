// The company's employee register: every employee number that payroll, the time clock, projects,
// purchasing and CRM hold points into it. The company's "GEEMPL.DAT", change-logged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ge/ge_ports.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEEMPLOYEE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(Number, idtZString, 11) \
  F(Name, idtZString, 41) \
  F(Address1, idtZString, 41) \
  F(Address2, idtZString, 41) \
  F(Address3, idtZString, 41) \
  F(ZipCode, idtZString, 11) \
  F(City, idtZString, 31) \
  F(CountryCode, idtZString, 3) \
  F(SSNumber, idtZStringIdNumber, 11) \
  F(Phone, idtZString, 21) \
  F(PhoneLocal, idtZString, 21) \
  F(PhoneMobile, idtZString, 21) \
  F(Fax, idtZString, 21) \
  F(Email, idtZString, 81) \
  F(URL, idtZString, 81) \
  F(Dim1, idtZString, 11) \
  F(Dim2, idtZString, 11) \
  F(Dim3, idtZString, 11) \
  F(ItemCodeForDayTime, idtZString, 21) \
  F(CostForDayTime, idtDouble, 8) \
  F(ItemCodeForOverTime, idtZString, 21) \
  F(CostForOverTime, idtDouble, 8) \
  F(ItemCodeForDriveKm, idtZString, 21) \
  F(ItemCodeForDriveTrip, idtZString, 21) \
  F(ItemCodeForDayPay, idtZString, 21) \
  F(Supervisor, idtZString, 11) \
  F(Group, idtZString, 11) \
  F(ItemCodeForSpecialKm, idtZString, 21) \
  F(ItemCodeForOffRoadKm, idtZString, 21) \
  F(JobFiller, idtZString, 21) \
  F(CountyCode, idtZString, 5) \
  F(Gender, idtCombo, 1) \
  F(Istarf95, idtZString, 7) \
  F(SalaryCode, idtZString, 11) \
  F(PaymentFrequency, idtCombo, 1) \
  F(PaymentMode, idtCombo, 1) \
  F(Tag, idtZString, 11) \
  F(BankCode, idtZString, 5) \
  F(BankAccount, idtZString, 7) \
  F(BankAccType, idtZString, 3) \
  F(BankAccGroup, idtZString, 3) \
  F(BankAccOwnerSSnumer, idtZStringIdNumber, 11) \
  F(BankAccOwnerName, idtZString, 41) \
  F(SpouseSSNumber, idtZStringIdNumber, 11) \
  F(SpouseName, idtZString, 41) \
  F(Status, idtCombo, 1, 102) \
  F(LeavePercent, idtDouble, 8) \
  F(LeaveCode, idtCombo, 1) \
  F(LeaveBankCode, idtZString, 5) \
  F(LeaveBankAccount, idtZString, 7) \
  F(LeaveBankAccType, idtZString, 3) \
  F(LeaveBankAccGroup, idtZString, 3) \
  F(PrCalculation, idtCombo, 1) \
  F(WorkTimeMonday, idtDouble, 8) \
  F(WorkTimeThuesday, idtDouble, 8) \
  F(WorkTimeWednesday, idtDouble, 8) \
  F(WorkTimeThursday, idtDouble, 8) \
  F(WorkTimeFriday, idtDouble, 8) \
  F(IsSeaman, idtBoolean, 1) \
  F(Kauptrygging, idtZString, 11) \
  F(Contract, idtZString, 11) \
  F(WageGroup, idtZString, 11) \
  F(WageStep, idtZString, 11) \
  F(EducationISCED, idtZString, 11) \
  F(ISAT95Status, idtZString, 11) \
  F(DefaultUnion, idtZString, 11) \
  F(DefaultPension, idtZString, 11) \
  F(OvertimeFormProjectsNotPaid, idtBoolean, 1) \
  F(UnPaidOvertime, idtBoolean, 1) \
  F(Dim1TimeRate, idtBoolean, 1) \
  F(GLAccountGroup, idtZString, 11) \
  F(DisableWebNationUpdate, idtBoolean, 1) \
  F(UsesTimeClock, idtBoolean, 1) \
  F(WorkTimeSaturday, idtDouble, 8) \
  F(WorkTimeSunday, idtDouble, 8) \
  F(ReceiveElectronicPaySlips, idtBoolean, 1) \
  F(BankUserId1, idtZString, 21) \
  F(BankPassword1, idtPassword, 21) \
  F(Reference, idtZString, 21) \
  F(ShortName, idtZString, 11) \
  F(CalcRuleId, idtZString, 11) \
  F(UsesPRTimeClockTransfer, idtBoolean, 1) \
  F(PersonalTaxPercentage, idtDouble, 8) \
  F(UseBank2ForFishingPrepay, idtBoolean, 1) \
  F(Bank2Code, idtZString, 5) \
  F(Bank2Account, idtZString, 7) \
  F(Bank2AccGroup, idtZString, 3) \
  F(Bank2AccOwnerSSnumer, idtZStringIdNumber, 11) \
  F(Bank2AccOwnerName, idtZString, 41) \
  F(KaupskraId, idtZString, 11) \
  F(GeneralFiller, idtZString, 51) \
  F(EnglishFiller, idtZString, 51) \
  F(CarBenCode, idtZString, 11) \
  F(ExpandedCompanySubsidy, idtBoolean, 1) \
  F(NoticeTimeText, idtZString, 41) \
  F(Owner, idtBoolean, 1) \
  F(PersBookKeepingAcc, idtZString, 21) \
  F(PersonelCategory, idtZString, 11) \
  F(PhoneRelative, idtZString, 21) \
  F(SocialFeeSel, idtCombo, 1) \
  F(TaxCode, idtZString, 11) \
  F(TaxColumn, idtZString, 11) \
  F(TaxTable, idtZString, 11) \
  F(WorkingRelationship, idtCombo, 1) \
  F(WorkingSchemaSel, idtCombo, 1) \
  F(WorkingTimeInputSel, idtCombo, 1) \
  F(EmplDateBegin, idtDate, 4) \
  F(EmplDateUntil, idtDate, 4) \
  F(EmplDateEnded, idtDate, 4) \
  F(PaymentType, idtCombo, 1) \
  F(PaymentMethod, idtCombo, 1) \
  F(LeaveBankAccountNo, idtZString, 21) \
  F(LeaveBAccClearNum, idtZString, 21) \
  F(ScanTag, idtZString, 21) \
  F(Language, idtZString, 6) \
  F(SwedishFiller, idtZString, 51) \
  F(DanishFiller, idtZString, 51)

extern const TzvTableLayout kGeEmployeeLayout;  // GEEMPL, table id 10250

class GeEmployeeObject : public TFieldsBaseObject {
public:
  GeEmployeeObject() : TFieldsBaseObject(kGeEmployeeLayout) {}
  ZV_RECORD_SLOTS(ZV_GEEMPLOYEE_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeEmplClass;

// "GEEMPL.DAT" in the company folder. Index 1 is Number (unique), 2 Name, 3 SSNumber. A new row
// starts from the table's default record. The calculated field MemoText shows and writes the
// employee's note (memo page 100 of misc id 100). Used on the thread of its database, which must
// be the facade.
class _TTableGeEmpl : public TzvRecordTable<GeEmployeeObject> {
public:
  static constexpr int kByNumber = 1;
  explicit _TTableGeEmpl(TzvDatabase* database = nullptr);

  // Hours of a weekday, 1 Sunday .. 7 Saturday; any other index raises zv::Exception.
  double GetWorkHours(int weekday);
  void SetWorkHours(int weekday, double hours);
  // Hides the pay and bank fields from a user who may not see pay data.
  void HideSalaryFields();

  // Gathers every broken rule and raises them together (the engine's validation error).
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refuses while any payroll, project, time-clock, user, salesperson, activity or file-link row
  // names the employee; errorText then names the field, the table and the key found.
  using TzvTable::CanDelete;
  bool CanDelete(std::string& errorText) override;

  TzvField* fMemoText = nullptr;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  // Deletes the employee with his tax cards, pay data, contacts, group links and memos in one
  // transaction: all or nothing. Refuses in CanDelete's words while a row keeps him, whether or
  // not the caller asked CanDelete first.
  void InternalDelete() override;
};

}  // namespace zv
