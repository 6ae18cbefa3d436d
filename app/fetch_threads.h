#pragma once
// Fetches that handlers wait for, each on a thread of its own, so that the main loop
// goes on while the network is slow.

#include <memory>
#include <string>
#include <vector>

#include "handlers/handler_services.h"

namespace varnelo {

class FetchThreads {
 public:
  FetchThreads() = default;
  // Stops every fetch still running and waits for its thread, which ends within a
  // fraction of a second of the stop.
  ~FetchThreads();
  FetchThreads(const FetchThreads&) = delete;
  FetchThreads& operator=(const FetchThreads&) = delete;

  // A fetch of `address` (see FetchUrl) on a new thread once started. Its `done` runs
  // from the main loop. Dropping it before then stops the fetch without waiting for it.
  std::unique_ptr<PendingFetch> Make(std::string address);

  struct Job;

 private:
  friend struct Job;
  std::vector<std::shared_ptr<Job>> running_;  // user-interface thread only
};

}  // namespace varnelo
