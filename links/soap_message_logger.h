// The log of the messages a bank system exchanges: one head per request, the request's and its
// response's text in numbered line records of at most 2000 characters under it, in the company
// tables of the database the bank system was made for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/zip_memo_list.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// Owned by one bank system; used on the thread that owns its database.
class TSOAPMessageLogger {
public:
  // Opens the head and line tables on the database's company; raises what opening raises.
  explicit TSOAPMessageLogger(TzvDefaultDatabase& database);
  ~TSOAPMessageLogger();
  TSOAPMessageLogger(const TSOAPMessageLogger&) = delete;
  TSOAPMessageLogger& operator=(const TSOAPMessageLogger&) = delete;

  // A request (type 0 or 2) opens a new head; any other type continues the open head's numbering
  // (head 0 when none is open), and a response (type 1) closes it. Never raises: a failure is
  // written to the database's event log as "Mistókst að skrá SOAP skeyti", a line feed and the
  // error's message, and the call goes on.
  void SaveSOAPMessage(const std::string& soapMessage, const std::string& webService, const std::string& remoteAddress,
                       const std::string& remoteHost, const std::string& userAgent, const std::string& methodName,
                       TComboBox_WSMessageLineType messageLineType);

  int32_t LastSOAPHeadId() const { return fLastSOAPHeadId; }
  int32_t LastSOAPSequenceNumber() const { return fLastSOAPSequenceNumber; }

private:
  void WriteMessage(const std::string& soapMessage, const std::string& webService, const std::string& remoteAddress,
                    const std::string& remoteHost, const std::string& userAgent, const std::string& methodName,
                    TComboBox_WSMessageLineType messageLineType);

  TzvDefaultDatabase& fDatabase;
  std::unique_ptr<TzvTable> fTableSOAPMessageHead;
  std::unique_ptr<TzvTable> fTableSOAPMessageLine;
  int32_t fLastSOAPSequenceNumber = 0;
  int32_t fLastSOAPHeadId = 0;
  std::string fLastSOAPRemoteAddress;
  std::unique_ptr<TZipMemoList> fZipMemoList;
};

}  // namespace zv
