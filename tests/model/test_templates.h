#pragma once
// The program's real templates, parsed without a display.

#include "app/window_template.h"
#include "controls/control.h"

namespace varnelo::testing {

// The six templates compiled into the test, validated against the program's handlers.
const TemplateSet& ProgramTemplates();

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
