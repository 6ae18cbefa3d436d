#include "tests/gui/web_test_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

namespace varnelo::gui_test {
namespace {

test::HttpTestServer* page_server = nullptr;

class PageServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    page_server = new test::HttpTestServer;
    page_server->SetDefaultReply(
        Page("<html><head><title>page</title></head><body>page</body></html>"));
    RouteHttpThrough(*page_server);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
  }
  void TearDown() override {
    delete page_server;
    page_server = nullptr;
  }
};
[[maybe_unused]] ::testing::Environment* const kPageServer =
    ::testing::AddGlobalTestEnvironment(new PageServerEnvironment);

WebKitWebView* FindEngineView(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  WebKitWebView* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child && !found; child = child->next)
    found = FindEngineView(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

}  // namespace

test::HttpTestServer& PageServer() { return *page_server; }

test::Reply Page(const std::string& html) {
  return test::Reply::Raw(test::HttpReply(200, {"Content-Type: text/html; charset=utf-8"}, html));
}

bool Requested(const test::HttpTestServer& server, const std::string& target) {
  for (const std::string& head : server.Requests())
    if (head.starts_with("GET " + target + " ")) return true;
  return false;
}

WebKitWebView* EngineViewIn(wxWindow* host) {
  return host ? FindEngineView(host->GetHandle()) : nullptr;
}

bool WaitUntilLoaded(WebKitWebView* view, const std::string& uri,
                     std::chrono::milliseconds timeout) {
  return PumpUntil(
      [&] {
        const char* current = webkit_web_view_get_uri(view);
        return current && (uri.empty() || uri == current) && !webkit_web_view_is_loading(view);
      },
      timeout);
}

std::string Evaluate(WebKitWebView* view, const std::string& script) {
  struct Outcome {
    bool done = false;
    std::string value;
  };
  // Shared with the callback, which may come after a timeout here.
  auto outcome = std::make_shared<Outcome>();
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Outcome>> outcome(
            static_cast<std::shared_ptr<Outcome>*>(data));
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value) {
          if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
            char* text = jsc_value_to_string(value);
            (*outcome)->value = text ? text : "";
            g_free(text);
          }
          g_object_unref(value);
        }
        (*outcome)->done = true;
      },
      new std::shared_ptr<Outcome>(outcome));
  PumpUntil([&] { return outcome->done; }, std::chrono::seconds(10));
  return outcome->value;
}

std::vector<pid_t> ChildProcessesNamed(const std::string& name) {
  std::map<pid_t, std::vector<pid_t>> children;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const auto close = text.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(text.substr(close + 2));
      std::string state;
      pid_t parent = 0;
      fields >> state >> parent;
      if (state != "Z") children[parent].push_back(pid);
    }
    closedir(proc);
  }
  std::vector<pid_t> found, pending{getpid()};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    for (pid_t child : children[parent]) {
      pending.push_back(child);
      std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
      std::string command;
      std::getline(comm, command);
      if (command.rfind(name, 0) == 0) found.push_back(child);
    }
  }
  return found;
}

}  // namespace varnelo::gui_test
