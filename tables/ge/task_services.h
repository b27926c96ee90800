// Small services the other modules call to queue work for the scheduled-task runner, to load a
// form group's print set-ups, to keep per-form field input properties and to append to the
// action log of linked records. They work on the facade's shared table objects, on the thread
// that owns the facade.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/printer_selection.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;

// Writes a task job naming the task, its status and the record it concerns. Table errors pass on.
void CreateGeTaskJob(TzvDefaultDatabase& db, int32_t taskType, int32_t taskId, int32_t taskJobStatus,
                     int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId);
// When a task of type 16 exists, queues a job for it (ready for processing) for the posted sales
// head; otherwise nothing.
void CreateInvoiceEmailTaskJob(TzvDefaultDatabase& db, int32_t soPostedHeadRecordId);
// When a task of type 19 exists, queues a job for it (ready for processing) for the sales head;
// otherwise nothing. The quote's service queues the same job as the order's.
void CreateOrderPrintTaskJob(TzvDefaultDatabase& db, int32_t soHeadRecordId);
void CreateQuotePrintTaskJob(TzvDefaultDatabase& db, int32_t soHeadRecordId);

// Fills the list with the slip-form set-ups of the form group (the forms table's own scan).
void LoadGeformsToList(TzvDefaultDatabase& db, int32_t theGroupId,
                       std::unique_ptr<TzvSlipFormSetupList>& theSlipList);

// The ActionType of a field without a stored input property.
inline constexpr int32_t kNoInputProperty = 0;

// The stored input property of the field on the form: its ActionType, 0 when there is none, when
// anything fails, or while the shared table-property object has not been made. Never raises.
int32_t GetTableInputProperty(TzvDefaultDatabase& db, const std::string& formName,
                              const std::string& fieldName, int32_t tableId, const std::string& miscKey);
// Stores the property (ActionType not 0) or removes it (0). Errors are swallowed; nothing happens
// while the shared table-property object has not been made.
void SetTableInputProperty(TzvDefaultDatabase& db, const std::string& formName, const std::string& fieldName,
                           int32_t tableId, const std::string& miscKey, int32_t actionType);

// Appends an action-log row stamped now with the database's user, only when yourDatabase is db
// itself; otherwise writes nothing. Table errors pass on.
void CreateGeActionLogg(TzvDefaultDatabase& db, int32_t linkType, int32_t linkId, int32_t linkLineId,
                        int32_t actionType, int32_t actionSubType, const std::string& detail,
                        const TzvDatabase* yourDatabase, const std::string& reference);

}  // namespace zv
