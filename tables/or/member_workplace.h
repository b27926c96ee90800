// The workplace columns of a table that lists members: the employing company, the workplace, the
// job title and the workplace's address of each member's current career. The assembled columns
// are kept per member, company and workplace in the database's cache, so a long list reads each
// member's careers once.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace zv {

class TzvField;
class TzvTable;

// Owned by its host table and used on the host's thread. The host calls DoCreateCalcFields from
// its own, DoCreateFields from its own and DoOnLookupfields for each row. The career, workplace
// and customer tables it reads are opened on the host's database on first need and belong to it.
class TMemberWorkplace {
public:
  static constexpr int kFieldCount = 17;

  // The key the database's cache keeps a member's columns under, for the member's number and the
  // career's company and workplace (each item escaped, so no two careers share a key).
  static std::string CacheKey(const std::string& linkNumber, const std::string& company, const std::string& workplace);

  explicit TMemberWorkplace(TzvTable& host);
  ~TMemberWorkplace();
  TMemberWorkplace(const TMemberWorkplace&) = delete;
  TMemberWorkplace& operator=(const TMemberWorkplace&) = delete;

  // Adds the 17 lookup fields (V_Customer .. V_WorkplaceGroup) to the closed host.
  void DoCreateCalcFields();
  // Binds the fields of the open host; raises the engine's field-not-found error for a missing one.
  void DoCreateFields();
  // Fills the fields for the member (its number) and, when given, the company and workplace whose
  // career is wanted: the member's open career (the last in key order), or with
  // IgnoreClosedRecords the last closed one when none is open. A member without such a career
  // shows empty texts, V_CustomerActive true and V_HourlyJob false. Nothing happens while the
  // object is inactive or for an empty number. Errors of the tables pass on.
  void DoOnLookupfields(const std::string& linkNumber, const std::string& company, const std::string& workplace);
  bool Active() const { return fActive; }
  // Switches the 17 fields on or off together.
  void SetActive(bool value);
  bool IgnoreClosedRecords() const { return fIgnoreClosedRecords; }
  void SetIgnoreClosedRecords(bool value) { fIgnoreClosedRecords = value; }
  int GetFieldCount() const { return kFieldCount; }
  // The field at 0 .. 16 in the order V_Customer, V_CustomerActive, V_CustomerName, V_Number,
  // V_Description, V_Name, V_HourlyJob, V_JobTitleCode, V_JobTitle, V_Address1 .. V_Address4,
  // V_ZipCode, V_City, V_GroupTag, V_WorkplaceGroup; raises "Invalid index
  // TMemberWorkplace.GetFields" for any other index or before DoCreateFields.
  TzvField* GetFields(int index) const;

private:
  // The cached text of the key: the 17 items, each followed by a tab.
  std::string BuildText(const std::string& member, const std::string& company, const std::string& workplace);

  TzvTable& fHost;
  bool fActive = false;
  bool fIgnoreClosedRecords = false;
  std::array<TzvField*, kFieldCount> fFields{};
  std::unique_ptr<TzvTable> fCareers, fWorkplaces, fCustomers;
};

}  // namespace zv
