#include "controls/value_types.h"

#include <array>

namespace varnelo {

std::span<const BorderEdge> BorderEdges(BorderStyle border) {
  using enum EdgeShade;
  static constexpr std::array<BorderEdge, 2> kSunken{
      {{kShadow, kHighlight}, {kDarkShadow, kLight}}};
  static constexpr std::array<BorderEdge, 3> kRaised{
      {{kLight, kDarkShadow}, {kHighlight, kShadow}, {kFace, kFace}}};
  static constexpr std::array<BorderEdge, 5> kFramed{{{kLight, kDarkShadow},
                                                      {kHighlight, kShadow},
                                                      {kFace, kFace},
                                                      {kShadow, kHighlight},
                                                      {kDarkShadow, kLight}}};
  static constexpr std::array<BorderEdge, 1> kThinSunken{{{kShadow, kHighlight}}};
  static constexpr std::array<BorderEdge, 1> kSingleLine{{{kBlack, kBlack}}};
  static constexpr std::array<BorderEdge, 1> kGradient{{{kShadow, kShadow}}};
  switch (border) {
    case BorderStyle::kSunken: return kSunken;
    case BorderStyle::kRaised: return kRaised;
    case BorderStyle::kThinSunken: return kThinSunken;
    case BorderStyle::kFramed: return kFramed;
    case BorderStyle::kSingleLine: return kSingleLine;
    case BorderStyle::kGradient: return kGradient;
    case BorderStyle::kNone: break;
  }
  return {};
}

}  // namespace varnelo
