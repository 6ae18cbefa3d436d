#pragma once
// Watching and answering the program's modal message boxes from inside their own
// modal loop, which keeps delivering timer events while the box is shown.

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <wx/timer.h>

namespace varnelo::gui_test {

// What one message box showed.
struct SeenBox {
  std::string title;                   // UTF-8
  std::string text;                    // UTF-8, the primary text
  std::string secondary_text;          // UTF-8
  std::map<int, std::string> buttons;  // GTK response id -> button label
  GtkMessageType type = GTK_MESSAGE_OTHER;
  int default_response = GTK_RESPONSE_NONE;  // the button that Enter presses
  bool modal = false;
};

// Polls the top-level windows every 10 ms; each message box that appears is described
// in boxes() and then answered with `response`, once `until` (called on every poll
// while the box is shown, with the box's window) returns true.
class MessageBoxWatcher : private wxTimer {
 public:
  using Until = std::function<bool(GtkWindow* box)>;

  explicit MessageBoxWatcher(int response = GTK_RESPONSE_OK, Until until = {});
  ~MessageBoxWatcher() override;
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  const std::vector<SeenBox>& boxes() const { return boxes_; }
  // True while a box is shown and not yet answered.
  bool showing() const { return current_ != nullptr; }
  // True when some box was answered only because `until` had not held for 10 s.
  bool gave_up() const { return gave_up_; }

 private:
  void Notify() override;

  int response_;
  Until until_;
  std::vector<SeenBox> boxes_;
  GtkWindow* current_ = nullptr;
  std::chrono::steady_clock::time_point shown_at_;
  bool gave_up_ = false;
};

// A command line that clicks the button of `response` in `box` with the real pointer,
// wherever the box is on screen by then.
std::string ClickButtonCommand(GtkWindow* box, int response);

// A command line that activates `box` and presses `key` ("Return") in it.
std::string PressKeyCommand(GtkWindow* box, const std::string& key);

// Runs `command` (a shell command line of xdotool calls, say) on a thread of its own,
// so that a box's modal loop goes on while an outside program sends input; the
// destructor waits for the command to end.
class OutsideInput {
 public:
  explicit OutsideInput(std::string command);
  ~OutsideInput();
  OutsideInput(const OutsideInput&) = delete;
  OutsideInput& operator=(const OutsideInput&) = delete;

 private:
  std::thread thread_;
};

}  // namespace varnelo::gui_test
