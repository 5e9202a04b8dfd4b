// Colour roles and the classic look. Views ask for a role; the window they
// sit in decides the scheme (blue window, cyan window, grey dialog).
#pragma once

#include <cstdint>

namespace kelvo::tui {

enum class Scheme : std::uint8_t { Blue, Cyan, Gray };

enum class Role : std::uint8_t {
  // Window frames and scroll bars.
  FramePassive,
  FrameActive,
  FrameIcon,
  ScrollBarPage,
  ScrollBarIcon,
  ScrollerText,
  ScrollerSelected,
  // Dialog controls.
  StaticText,
  LabelNormal,
  LabelSelected,
  LabelShortcut,
  ButtonNormal,
  ButtonDefault,
  ButtonSelected,
  ButtonDisabled,
  ButtonShortcut,
  ButtonShadow,
  ClusterNormal,
  ClusterSelected,
  ClusterShortcut,
  ClusterDisabled,
  InputPassive,
  InputActive,
  InputSelection,
  InputArrow,
  HistoryArrow,
  HistorySides,
  ListNormal,
  ListFocused,
  ListSelected,
  ListDivider,
  InfoPane,
  // The program's own panes inside dialogs.
  PaneText,
  PaneHighlight,
  // Help text.
  HelpText,
  HelpLink,
  HelpLinkSelected,
  // DX spots: the rows as a cluster's text (light grey on black), the
  // focused row, and the colour of each status worth working.
  SpotText,
  SpotFocused,
  SpotNewCountry,
  SpotNewBand,
  SpotNewMode,
  SpotNotConfirmed,
};

// Views outside windows use these fixed colours.
namespace attr {
constexpr std::uint8_t kDesktop = 0x71;
constexpr std::uint8_t kMenuNormal = 0x70;
constexpr std::uint8_t kMenuDisabled = 0x78;
constexpr std::uint8_t kMenuShortcut = 0x74;
constexpr std::uint8_t kMenuSelected = 0x20;
constexpr std::uint8_t kMenuSelectedDisabled = 0x28;
constexpr std::uint8_t kMenuSelectedShortcut = 0x24;
constexpr std::uint8_t kShadow = 0x08;
}  // namespace attr

std::uint8_t ColorOf(Scheme scheme, Role role);

}  // namespace kelvo::tui
