#pragma once
// A private desktop configuration for tests that open URIs: one recording handler is
// the default for the tencent, http and https schemes and for HTML files, and it only
// writes down the argument it was started with.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnelo::test {

class UriHandlerSandbox {
 public:
  // Creates a temporary directory holding the handler (rec.sh, rec.desktop), a
  // mimeapps.list naming it, and empty system directories; points XDG_DATA_HOME,
  // XDG_CONFIG_HOME, XDG_DATA_DIRS and XDG_CONFIG_DIRS there, unsets BROWSER, and
  // points GSETTINGS_SCHEMA_DIR at the system's schemas, which the emptied
  // XDG_DATA_DIRS would otherwise hide.
  // Construct it before the process first looks up an application through GIO
  // (OpenUrl does): GIO reads these variables once and caches what it finds, so a
  // sandbox made later would not be seen. Throws std::runtime_error on failure.
  UriHandlerSandbox();
  // Restores the variables and removes the directory.
  ~UriHandlerSandbox();
  UriHandlerSandbox(const UriHandlerSandbox&) = delete;
  UriHandlerSandbox& operator=(const UriHandlerSandbox&) = delete;

  // The arguments the handler has been started with so far, one per start, in order.
  std::vector<std::string> Records() const;
  // Waits until at least `count` starts have been recorded or `timeout` has passed,
  // then returns Records().
  std::vector<std::string> WaitForRecords(std::size_t count,
                                          std::chrono::milliseconds timeout) const;

 private:
  std::string directory_;
  std::string log_path_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
};

}  // namespace varnelo::test
