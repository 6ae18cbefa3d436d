#include "controls/widgets/web_engine_start.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace varnelo {
namespace {

bool held = false;
std::vector<WebEngineWait*> waiting;

}  // namespace

WebEngineWait::WebEngineWait(std::function<void()> join) : join_(std::move(join)) {
  waiting.push_back(this);
}

WebEngineWait::~WebEngineWait() { std::erase(waiting, this); }

void WebEngineWait::Join() {
  std::erase(waiting, this);
  if (auto join = std::exchange(join_, nullptr)) join();
}

void HoldWebEngine() { held = true; }

void StartWebEngine() {
  held = false;
  // A view that joins may make others (a page's window), which join at once.
  while (!waiting.empty()) waiting.front()->Join();
}

bool WebEngineStarted() { return !held; }

std::unique_ptr<WebEngineWait> WhenWebEngineReady(std::function<void()> join) {
  if (!held) {
    join();
    return nullptr;
  }
  return std::make_unique<WebEngineWait>(std::move(join));
}

}  // namespace varnelo
