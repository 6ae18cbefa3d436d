#include "app/handler_registry.h"

namespace varnelo {

HandlerRegistry::HandlerRegistry() {
  Add("DoNothing", [](const EventArgs&) { return HandlerResult(); });
}

void HandlerRegistry::Add(std::string name, Handler handler) {
  handlers_[std::move(name)] = std::move(handler);
}

const Handler* HandlerRegistry::Find(std::string_view name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

}  // namespace varnelo
