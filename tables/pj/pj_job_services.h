// The database's operations on jobs that other modules call: a job made for a new customer, the
// test whether a job may be deleted, and an item's price for a job's paying customer.
#pragma once

#include <string>

namespace zv {

class ARCustomerObject;
class TzvDefaultDatabase;

// Inserts a job for the customer on the shared job table: the number is the automatic one when
// numbering gives one, else the customer's number without leading blanks; jobNumber and jobName
// override number and name when given. A job of that number already there leaves things as they
// are and raises nothing; any other failure is raised.
void CreateNewJob(TzvDefaultDatabase& db, const ARCustomerObject& customer, const std::string& jobNumber,
                  const std::string& jobName);
// Whether a project transaction names the job (index 1 of the shared transactions).
bool PjJob_HasTransactions(TzvDefaultDatabase& db, const std::string& jobNumber);
// False with "Verk %s á sér hreyfingar og því má ekki fella það!" in errorText when the job has
// transactions; otherwise true and errorText cleared.
bool PjJob_CanDelete(TzvDefaultDatabase& db, const std::string& jobNumber, std::string& errorText);
// The item price (1..3) a customer's price group bills at: groups 0..2 take prices 1..3; any other
// group (the customer's field is never validated) takes price 1 rather than stopping a journal.
int32_t PriceIndexOfGroup(int32_t priceGroup);
// The unit price of the item for the job's paying customer (the price of the customer's price
// group, PriceIndexOfGroup), the item's first price without such a customer, 0 for an unknown item.
double GetItemPriceForJob(TzvDefaultDatabase& db, const std::string& jobNumber, const std::string& itemCode);

// Fills the projects' ports in the receivables, the general module and the system (the module's
// start-up).
void InstallProjectServices();

}  // namespace zv
