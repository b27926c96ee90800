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

#include "tables/ge/ge_ports.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class TzvField;
class TzvTable;
struct TCrmItem;
class TCRMPerson;

// The row of the kind; raises "not built yet" naming the kind's register when no module added one.
const TGePersonRegister& PersonRegisterOf(int32_t kind);

// A register's field as shown and as stored; '' for a field the register does not have.
std::string PersonFieldText(TzvTable& table, const char* field);
std::string PersonFieldStored(TzvTable& table, const char* field);

// The birth columns of an identity number. A number that is no personal number, or that passes
// its check yet names no calendar day (31 February), has no birthday and age 0.
struct TPersonBirth {
  int32_t Year = 0;
  int32_t Age = 0;
  std::string Day;
};
TPersonBirth PersonBirthOf(const std::string& ssNumber);

// Makes the member register that person columns read members (kind 11) from, opened on the
// database with its workplace columns switched on. The membership module installs it at
// start-up; without one the customer file's own class serves and the workplace columns stay
// empty.
using TCRMMemberTableFactory = std::unique_ptr<TzvTable> (*)(TzvDatabase* database);
void SetCRMPersonMemberTableFactory(TCRMMemberTableFactory factory);
// Makes a customer of the record type from the national register's row of the number (nothing
// when the register has none), inserted and posted on the database's shared customer table. The
// receivables module installs it at start-up; without one no customer is made.
using TCRMCreateCustomerFromNation = void (*)(TzvDefaultDatabase& db, const std::string& number, int32_t recType);
void SetCRMPersonCreateCustomerFromNation(TCRMCreateCustomerFromNation create);

// The link kind of every person register (-1) as a sub view id, which holds one byte.
inline constexpr int32_t kCRMLinkAllPersonsSubView = 255;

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
  // Reads the register again even when it stands on the number, and reads customers and members
  // again past the database's cache (the cached item is replaced).
  bool ForceRefresh = false;
  // Lets the cached read of a customer or member write: a member-only record becomes a
  // customer-and-member, and a number the customer file lacks is made a customer from the
  // national register. Off unless the host sets it, so a display lookup never writes.
  bool CreateIfNotExist = false;
  bool DoMemberExtra = true;
  // What the host's rows are, set by the host before DoCreateFields. Attributes belong to the
  // customer file's own screens, and an attribute link is itself one of them (its columns would
  // repeat the row); member start and groups belong to members and the sample lines that select
  // them.
  enum class THostRows : uint8_t { kOther, kCustomers, kMembers, kAttributeLinks };
  THostRows HostRows = THostRows::kOther;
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
  // for all persons). Workplaces (5) and customer contacts (17) are keyed by their owner, given
  // as spouseNumber; event participants (14) by record id. A register the installation does not
  // have finds nobody. Gender becomes 3 on every call; an empty number or an inactive view writes
  // nothing else. Customers (1) and members (11) are read once per kind and number through the
  // database's cache, with their attribute texts ("[A:x, y] [B:z]") while an attribute column is
  // active; the other registers are read directly. An identity number that names no calendar day
  // gives age 0 and no birth date. Members show their groups (in the group setting 24755 names)
  // and their current workplace. spouseNumber: for a member or customer-and-member, the
  // record whose ISAT number is shown (the employer on a remittance line). The host's
  // field-change events are held off while the columns are written. Errors of the register
  // tables pass on; an attribute link whose attribute is gone raises "Finn ekki eiginleika með
  // auðkenni %s".
  void DoOnLookupfields(int32_t kind, const std::string& number, const std::string& spouseNumber);
  // SetActive(false), then hides the switched columns.
  void HideAll();
  // The column, or null before DoCreateFields (and for a membership column without DoMemberExtra).
  TzvField* Field(Column column) const { return fFields[column]; }

  // For the registers' Show and the customer file's hooks. The register table of the id, opened on
  // the host's database on first use and kept with the view; null when the installation has none.
  TzvTable* Register(int32_t tableId);
  // Writes a column; nothing for a column the view has not bound.
  void Set(Column column, const std::string& value);
  void Set(Column column, int32_t value);
  void SetFlag(Column column, bool value);
  // The record id of the person shown, which RecordID answers.
  void SetRecordID(int32_t recordId) { fRecordID = recordId; }
  // The birth columns of the identity number (PersonBirthOf).
  void SetBirthData(const std::string& ssNumber);
  // The birth year and day of a kept birth date (packed), no age; nothing for no date.
  void SetBirthDate(uint32_t packedDate);
  // Writes the item into the columns; whole: also the membership, city and attribute columns.
  void AssignItem(const TCrmItem& item, bool whole);

private:
  void OnActiveField(TzvField& field);
  // The row of the kind; null when no module added one.
  static const TGePersonRegister* RegisterRow(int32_t kind);
  // The register of the kind's row (the member register through the membership's factory).
  TzvTable* KindRegister(int32_t kind);
  TzvTable* Register(int32_t tableId, TCRMMemberTableFactory factory);
  void CachedRead(int32_t kind, const std::string& number, const std::string& spouseNumber);
  void ReadMembership(const std::string& number, TCrmItem& item);
  void FromNationalRegister(const std::string& number, TCrmItem& item);
  // Kinds 1 and 11 with CreateIfNotExist: makes the found member-only record a customer-and-member,
  // or the missing number a customer from the national register. Answers whether the table now
  // stands on the number.
  bool CreateCustomer(const TGePersonRegister& row, TzvTable& customers, const std::string& number, bool found);

  TzvTable& fHost;
  std::string fPrefix;
  bool fActive = false;
  int32_t fTableID = 0;
  int32_t fRecordID = 0;
  std::array<TzvField*, kColumnCount> fFields{};
  // The register tables by table id, opened on the host's database on first use.
  std::array<std::pair<int32_t, std::unique_ptr<TzvTable>>, 20> fRegisters;
};

}  // namespace zv
