// Web open: a command that fetches a web address in the background into an
// array, one byte per cell, and runs a list on the main thread once the
// answer is there; or that opens the address in the user's browser. Games
// use it for high-score tables and news. Only http and https addresses are
// opened; any other behaves as a request that never answers.
//
// The transfer thread never touches components: it fills a request record of
// its own and queues it under the completed-request lock. The main thread
// copies the bytes into the array and runs OnResponse in
// RunCompletedRequests, so a command or array destroyed while its request is
// in flight is never written to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/command.h"

namespace vanu {

class TDefineArray;
struct TWebRequest;

// The address buffer: at most WebAddressSize - 1 characters and a 0.
inline constexpr int32_t WebAddressSize = 1024;
// At most this many QueryArray cells are appended.
inline constexpr int32_t MaxQueryCells = 1022;

class TWebOpen : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // answers in a later frame of the game
  const char* Url = nullptr;
  TJComponent* ResponseArray = nullptr;  // a TDefineArray; anything else counts as none
  TJComponent* QueryArray = nullptr;     // a TDefineArray; anything else counts as none
  uint8_t OpenInBrowser = 0;             // boolean
  TJComponentList* OnResponse = nullptr;

  // Run-time state. Busy is set from a fetch's start until its answer is
  // delivered; a fetch that fails or never answers leaves it set for the
  // rest of the run, so a game never keeps asking a server that is down.
  uint8_t Busy = 0;
  std::shared_ptr<TWebRequest> Request;  // the latest fetch

  ~TWebOpen() override;
  void DeclareProperties(TJPropertyList& list) override;
  // Ignored while Busy. Builds the address, then fetches it (setting Busy)
  // or, in browser mode, releases every key and mouse button (the browser
  // takes the focus, so their releases would never arrive) and opens it.
  void Execute() override;
  // Main thread: the answer of the latest fetch. Clears Busy, copies the
  // body into ResponseArray (a 0 cell after a shorter body), runs OnResponse.
  void TakeResponse(const std::vector<uint8_t>& body);
};

// Writes Url followed by the low bytes of query's cells into address: the
// cells are read in order up to the first whose whole value is 0, the
// array's end or MaxQueryCells, and a low byte of 0 ends the text. Bytes that
// cannot stand in an address (controls, space, 127 and above) are appended
// percent-encoded ("%20"). What does not fit in WebAddressSize - 1
// characters is dropped; an encoded byte is dropped whole.
void BuildWebAddress(const char* url, TDefineArray* query, char (&address)[WebAddressSize]);

// Main thread. Whether answers wait for RunCompletedRequests.
bool HasCompletedRequests();
// Delivers the answers that had arrived when it was called, in arrival
// order, each with its command's TakeResponse. The lock is not held while
// OnResponse runs, so those lists may start fetches or destroy commands.
void RunCompletedRequests();
// Ends every fetch (ShutdownWeb) and drops the answers not yet delivered.
// The player calls it at shut-down; tests call it between cases.
void ShutdownWebRequests();

}  // namespace vanu
