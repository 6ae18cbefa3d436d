#include "app/handler_registry.h"

namespace varnelo {

HandlerRegistry::HandlerRegistry() {
  Add("DoNothing", [](const HandlerCall&) { return HandlerResult(); });
}

void HandlerRegistry::Add(std::string name, Handler handler, HandlerKind kind) {
  if (kind == HandlerKind::kFollowsControls) {
    followers_.insert(name);
  } else {
    followers_.erase(name);
  }
  handlers_[std::move(name)] = std::move(handler);
}

const Handler* HandlerRegistry::Find(std::string_view name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

void HandlerRegistry::Bind(WindowId id, WindowBinding binding) {
  bindings_[id] = std::move(binding);
}

const WindowBinding* HandlerRegistry::BindingOf(WindowId id) const {
  const auto found = bindings_.find(id);
  return found == bindings_.end() ? nullptr : &found->second;
}

}  // namespace varnelo
