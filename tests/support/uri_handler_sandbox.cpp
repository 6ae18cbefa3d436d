#include "tests/support/uri_handler_sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace varnelo::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The system's compiled GSettings schemas, found where XDG_DATA_DIRS pointed before
// the sandbox, or nothing.
std::optional<std::string> SystemSchemaDirectory() {
  if (const char* set = std::getenv("GSETTINGS_SCHEMA_DIR")) return std::string(set);
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(list, dir, ':');) {
    const fs::path schemas = fs::path(dir) / "glib-2.0" / "schemas";
    if (fs::exists(schemas / "gschemas.compiled")) return schemas.string();
  }
  return std::nullopt;
}

// The system's MIME database, found the same way, or nothing.
std::optional<fs::path> SystemMimeDirectory() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(list, dir, ':');) {
    const fs::path mime = fs::path(dir) / "mime";
    if (fs::exists(mime / "mime.cache")) return mime;
  }
  return std::nullopt;
}

}  // namespace

UriHandlerSandbox::UriHandlerSandbox() {
  std::string pattern = (fs::temp_directory_path() / "varnelo-uri-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  const fs::path root = directory_;
  log_path_ = (root / "records.log").string();

  // The script only appends its argument; the log line is the whole record.
  const fs::path script = root / "rec.sh";
  WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log_path_ + "'\n");
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

  WriteFile(root / "data/applications/rec.desktop",
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Recorder\n"
            "NoDisplay=true\n"
            "Exec=" +
                script.string() +
                " %u\n"
                "MimeType=x-scheme-handler/tencent;x-scheme-handler/http;x-scheme-handler/https;"
                "text/html;\n");
  WriteFile(root / "config/mimeapps.list",
            "[Default Applications]\n"
            "x-scheme-handler/tencent=rec.desktop\n"
            "x-scheme-handler/http=rec.desktop\n"
            "x-scheme-handler/https=rec.desktop\n"
            "text/html=rec.desktop\n");
  fs::create_directories(root / "system-data");
  fs::create_directories(root / "system-config");
  // The MIME database names no handlers, and GIO's content sniffing needs it: without
  // it GTK cannot load its theme's SVG pictures.
  if (const auto mime = SystemMimeDirectory()) {
    fs::create_directory_symlink(*mime, root / "system-data" / "mime");
  }

  // Empty system directories keep handlers installed on the machine out of the tests.
  // GSettings looks for its schemas there too, and the web engine's network process
  // aborts without them, so they stay reachable.
  const std::pair<const char*, std::optional<std::string>> settings[] = {
      {"GSETTINGS_SCHEMA_DIR", SystemSchemaDirectory()},
      {"XDG_DATA_HOME", (root / "data").string()},
      {"XDG_CONFIG_HOME", (root / "config").string()},
      {"XDG_DATA_DIRS", (root / "system-data").string()},
      {"XDG_CONFIG_DIRS", (root / "system-config").string()},
      {"BROWSER", std::nullopt},
  };
  for (const auto& [name, value] : settings) {
    const char* previous = std::getenv(name);
    saved_environment_.emplace_back(name,
                                    previous ? std::optional<std::string>(previous) : std::nullopt);
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

UriHandlerSandbox::~UriHandlerSandbox() {
  for (const auto& [name, value] : saved_environment_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

std::vector<std::string> UriHandlerSandbox::Records() const {
  std::ifstream in(log_path_, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  std::vector<std::string> records;
  // Only complete lines count: the handler may be halfway through its write.
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    records.push_back(text.substr(start, end - start));
  }
  return records;
}

std::vector<std::string> UriHandlerSandbox::WaitForRecords(
    std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> records = Records();
  while (records.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    records = Records();
  }
  return records;
}

}  // namespace varnelo::test
