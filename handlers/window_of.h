#pragma once
// A window described through the struct of controls its handlers work on:
//
//   struct DiamondWindowControls { EditBox* number_box; };
//   void CongratulateDiamond(const DiamondWindowControls& c, HandlerServices& services);
//
//   constexpr std::array kSlots{Slot<&DiamondWindowControls::number_box>("编辑框1")};
//   constexpr std::array kHandlers{On<&CongratulateDiamond>("CongratulateDiamond")};
//   const WindowOf<DiamondWindowControls> kDiamondWindow{
//       WindowId::kDiamond, "templates/diamond_window.json", kSlots, kHandlers};
//
// Every handler of the table takes that struct, so a handler can only ever be handed
// the controls of its own window; a template that binds another window's handler fails
// to load.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "controls/control_binding.h"
#include "handlers/handler_services.h"
#include "handlers/window_descriptor.h"

namespace varnelo {

// One handler of a window whose controls are `Controls`.
template <typename Controls>
struct HandlerEntry {
  std::string_view name;  // as templates bind it
  HandlerTask (*call)(const Controls& controls, const HandlerCall& call);
  HandlerKind kind = HandlerKind::kAny;
};

namespace handler_detail {

template <typename>
struct HandlerSignature;
template <typename R, typename Controls, typename... Rest>
struct HandlerSignature<R (*)(const Controls&, Rest...)> {
  using ControlsType = Controls;
};

}  // namespace handler_detail

// The entry for `function`, whose first parameter is its window's controls struct:
//   void f(const Controls&)                                 works on the controls alone;
//   void f(const Controls&, HandlerServices&)               also reaches the services;
//   HandlerTask f(const Controls&, HandlerServices&)        may wait (co_await).
template <auto function>
constexpr HandlerEntry<typename handler_detail::HandlerSignature<decltype(function)>::ControlsType>
On(std::string_view name, HandlerKind kind = HandlerKind::kAny) {
  using Controls = typename handler_detail::HandlerSignature<decltype(function)>::ControlsType;
  using Function = decltype(function);
  constexpr auto call = [](const Controls& controls, const HandlerCall& call) -> HandlerTask {
    if constexpr (std::is_invocable_v<Function, const Controls&, HandlerServices&>) {
      if constexpr (std::is_same_v<
                        std::invoke_result_t<Function, const Controls&, HandlerServices&>,
                        HandlerTask>) {
        return function(controls, call.services);
      } else {
        function(controls, call.services);
        return HandlerTask::Returned(std::nullopt);
      }
    } else {
      function(controls);
      return HandlerTask::Returned(std::nullopt);
    }
  };
  return {name, call, kind};
}

template <typename Controls>
class WindowOf final : public WindowDescriptor {
 public:
  WindowOf(WindowId id, std::string_view template_resource,
           std::span<const ControlSlot<Controls>> slots,
           std::span<const HandlerEntry<Controls>> handlers, WindowSpokenText spoken = {})
      : id_(id),
        template_resource_(template_resource),
        slots_(slots),
        handlers_(handlers),
        spoken_(spoken) {}

  WindowId id() const override { return id_; }
  std::string_view template_resource() const override { return template_resource_; }

  std::optional<HandlerKind> FindHandler(std::string_view name) const override {
    for (const HandlerEntry<Controls>& handler : handlers_)
      if (handler.name == name) return handler.kind;
    return std::nullopt;
  }

  std::string CheckControls(const WindowTemplate& window) const override {
    if (std::string error = CheckSlots(slots_, window); !error.empty()) return error;
    return CheckSpokenText(spoken_, window);
  }

  std::unique_ptr<BoundHandlers> Bind(const WindowModel& window) const override {
    std::optional<Controls> controls = ResolveSlots(slots_, window);
    if (!controls) return nullptr;
    return std::make_unique<Bound>(*controls, handlers_);
  }

  const WindowSpokenText& spoken() const override { return spoken_; }

 private:
  class Bound final : public BoundHandlers {
   public:
    Bound(const Controls& controls, std::span<const HandlerEntry<Controls>> handlers)
        : controls_(controls), handlers_(handlers) {}

    HandlerTask Call(std::string_view name, const HandlerCall& call) override {
      for (const HandlerEntry<Controls>& handler : handlers_)
        if (handler.name == name) return handler.call(controls_, call);
      return HandlerTask::Returned(std::nullopt);
    }

   private:
    const Controls controls_;
    std::span<const HandlerEntry<Controls>> handlers_;
  };

  WindowId id_;
  std::string_view template_resource_;
  std::span<const ControlSlot<Controls>> slots_;
  std::span<const HandlerEntry<Controls>> handlers_;
  WindowSpokenText spoken_;
};

// The controls struct of a window whose handlers work on none of its controls.
struct NoControls {};

}  // namespace varnelo
