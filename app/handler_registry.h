#pragma once
// The program's event handlers by the names that templates bind.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "controls/control.h"

namespace varnelo {

using Handler = std::function<HandlerResult(const EventArgs&)>;

class HandlerRegistry {
 public:
  HandlerRegistry();  // has "DoNothing", which behaves as if no handler were bound

  void Add(std::string name, Handler handler);
  const Handler* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace varnelo
