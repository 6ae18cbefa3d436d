#pragma once
// The program's real templates, parsed without a display.

#include "controls/control.h"
#include "controls/window_template.h"

#include <stdexcept>
#include <string>

namespace varnelo::testing {

// The six templates compiled into the test.
const TemplateSet& ProgramTemplates();

// The control of `model` called `name`, of kind `Kind`. A missing one throws, which
// fails the test where a null pointer would have crashed it.
template <typename Kind = Control>
Kind& Named(const WindowModel& model, std::string_view name) {
  Kind* control = model.FindAs<Kind>(name);
  if (!control) throw std::runtime_error("no control \"" + std::string(name) + "\" of that kind");
  return *control;
}

// Records every event delivered, and answers with a fixed result per event number.
class RecordingSink : public EventSink {
 public:
  struct Delivered {
    std::string control;
    int event;
    EventArgs args;
  };
  HandlerResult Deliver(Control& control, int event, const EventArgs& args) override {
    delivered.push_back({control.name(), event, args});
    const auto answer = answers.find(event);
    return answer == answers.end() ? HandlerResult() : answer->second;
  }
  std::vector<Delivered> delivered;
  std::map<int, HandlerResult> answers;
};

}  // namespace varnelo::testing
