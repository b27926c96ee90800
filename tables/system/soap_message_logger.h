// The log of a web-service client's messages in the company's message tables: a request opens a
// head (who was called, which service and method) and every message of the exchange is stored as
// numbered lines under it, one piece of at most 2000 characters a line; the response continues
// the request's numbering and ends the head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class _TTableSOAPMessageHead;
class _TTableSOAPMessageLine;

// One client's message log. Opens its own head and line tables on the database, which must
// outlive it; used on the thread that owns the database. Not copyable.
class TSOAPMessageLogger {
public:
  // Opens both tables; raises the engine's errors of opening, so a client that cannot log is not
  // made.
  explicit TSOAPMessageLogger(TzvDefaultDatabase& db);
  ~TSOAPMessageLogger();
  TSOAPMessageLogger(const TSOAPMessageLogger&) = delete;
  TSOAPMessageLogger& operator=(const TSOAPMessageLogger&) = delete;

  // Stores one message. A request (line type 0) or a WSDL request (2) opens a new head with the
  // addresses, user agent, method and service name; any other type is added to the current head
  // (its service name is not stored). The lines of the message follow the head's last line, a
  // letter outside the record's code page as an XML character reference ("&#x141;"); a
  // response (1) ends the head. Never raises: a failure is written to the event log as
  // "Mistókst að skrá SOAP skeyti" with the error's text, and the caller's call goes on.
  void SaveSOAPMessage(const std::string& message, const std::string& webService,
                       const std::string& remoteAddress, const std::string& remoteHost,
                       const std::string& userAgent, const std::string& methodName,
                       int32_t messageLineType);

  // The head the next lines go under (0 when none) and the number of its last line.
  int32_t LastHeadId() const { return fLastSOAPHeadId; }
  int32_t LastSequenceNumber() const { return fLastSOAPSequenceNumber; }

private:
  void Save(const std::string& message, const std::string& webService,
            const std::string& remoteAddress, const std::string& remoteHost,
            const std::string& userAgent, const std::string& methodName, int32_t messageLineType);

  TzvDefaultDatabase& fDatabase;
  std::unique_ptr<_TTableSOAPMessageHead> fTableSOAPMessageHead;
  std::unique_ptr<_TTableSOAPMessageLine> fTableSOAPMessageLine;
  int32_t fLastSOAPSequenceNumber = 0;
  int32_t fLastSOAPHeadId = 0;
  std::string fLastSOAPRemoteAddress;
};

}  // namespace zv
