// The person view: a fixed set of person columns (name, gender, addresses, identity number,
// phones, flags, bank details, birthday, country ...) that a host table adds to its rows, filled
// from the register that each row links to by a link kind and a number (a prospect, customer,
// member, employee, person ...). The register tables are opened on the host's database by table
// id when first needed and belong to the view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvField;
class TzvTable;

// Owned by its host table, used on the host's thread. The host calls, in this order:
// DoCreateCalcFields from its own, DoCreateFields from its own (after linking its record object),
// DoOnLookupfields from its own for each row; HideAll when its rows carry no link.
class TCRMPerson {
public:
  // The columns, in the order they are added.
  enum Column : uint8_t {
    kCRMLinkType, kCRMLinkNumber, kName, kGender, kTag, kGroupTag, kPaymentTerm, kPaymentMode,
    kRetierd, kDead, kAddress1, kAddress2, kAddress3, kAddress4, kZipCode, kCity, kSSNumber,
    kISATNumber, kPhone, kPhoneMobile, kPhone2, kPhoneMobile2, kIsactive, kIsDisable, kIsBlocked,
    kGroup, kEMail, kUrl, kBirthDay, kBirthDayYear, kAAge, kAttributes, kAttributesLookup,
    kBankCode, kBankAccGroup, kBankAccount, kBankAccIdNumber, kCountry, kOriginCountry, kAStatus,
    kMembershipNumberLooup, kMemberStart, kMemberGroups, kMemberWorkPlaceNumber,
    kMemberWorkPlaceName, kColumnCount
  };
  // The first of the membership columns, which exist only while DoMemberExtra.
  static constexpr int kFirstMemberColumn = kMembershipNumberLooup;

  explicit TCRMPerson(TzvTable& host);
  ~TCRMPerson();
  TCRMPerson(const TCRMPerson&) = delete;
  TCRMPerson& operator=(const TCRMPerson&) = delete;

  bool Active() const { return fActive; }
  // Writes Active and switches the columns that follow it.
  void SetActive(bool value);
  bool ForceRefresh = false;
  bool CreateIfNotExist = false;
  bool DoMemberExtra = true;
  // The register and record the last lookup read.
  int32_t TableID() const { return fTableID; }
  int32_t RecordID() const { return fRecordID; }

  // Adds the columns to the host as lookup fields, each named prefix + column name and labelled
  // captionPrefix + "/" + its text (the caption prefix alone for the link kind). Before the host
  // opens.
  void DoCreateCalcFields(const std::string& prefix, const std::string& captionPrefix);
  // Binds the columns of the open host. Raises the engine's field-not-found error when a column
  // is missing (DoCreateCalcFields not called, or with another prefix).
  void DoCreateFields();
  // Fills the columns for the host's current row from the register of the link kind (-1 or 255
  // for all persons). Gender becomes 3 on every call; an empty number or an inactive view writes
  // nothing else. The host's field-change events are held off while the columns are written.
  // Errors of the register tables pass on.
  void DoOnLookupfields(int32_t kind, const std::string& number, const std::string& spouseNumber);
  // SetActive(false), then hides the switched columns.
  void HideAll();
  // The column, or null before DoCreateFields (and for a membership column without DoMemberExtra).
  TzvField* Field(Column column) const { return fFields[column]; }

private:
  void OnActiveField(TzvField& field);
  // The register table of the id, opened on first use; null when the installation has none.
  TzvTable* Register(int32_t tableId);
  bool ReadCustomer(int32_t tableId, const std::string& number, bool beneficiary);
  void FromCustomer(TzvTable& customer);
  void FromNationalRegister(const std::string& number);
  void FromProspect(TzvTable& prospect);
  void FromEmployee(TzvTable& employee);
  void FromPerson(TzvTable& person);
  void SetBirthData(const std::string& ssNumber);
  void Set(Column column, const std::string& value);
  void Set(Column column, int32_t value);
  void SetFlag(Column column, bool value);

  TzvTable& fHost;
  std::string fPrefix;
  bool fActive = false;
  int32_t fTableID = 0;
  int32_t fRecordID = 0;
  std::array<TzvField*, kColumnCount> fFields{};
  // The register tables by table id, opened on the host's database on first use.
  std::array<std::pair<int32_t, std::unique_ptr<TzvTable>>, 6> fRegisters;
};

}  // namespace zv
