/*
 * Maps a colour role and a window scheme to one text attribute byte, with the background in the
 * high hex digit and the foreground in the low one. ColorOf is the entry point and passes the
 * frame, scroll bar and scroller roles on to FrameAndScroll, where the scheme picks the table. The
 * other roles are settled in ColorOf itself, some by scheme and the rest with one fixed value.
 * Nothing is stored, so the same pair gives the same byte each time.
 */
#include "tui/colors.h"

namespace kelvo::tui {

namespace {

// The default of each inner switch is the colour of ScrollerSelected, the one role ColorOf sends
// here without a case of its own. A further role routed here without a case would silently take
// that colour.
std::uint8_t FrameAndScroll(Scheme s, Role r) {
  switch (s) {
    case Scheme::Blue:
      switch (r) {
        case Role::FramePassive:
          return 0x17;
        case Role::FrameActive:
          return 0x1F;
        case Role::FrameIcon:
          return 0x1A;
        case Role::ScrollBarPage:
          return 0x31;
        case Role::ScrollBarIcon:
          return 0x31;
        case Role::ScrollerText:
          return 0x1E;
        default:
          return 0x71;
      }
    case Scheme::Cyan:
      switch (r) {
        case Role::FramePassive:
          return 0x37;
        case Role::FrameActive:
          return 0x3F;
        case Role::FrameIcon:
          return 0x3A;
        case Role::ScrollBarPage:
          return 0x13;
        case Role::ScrollBarIcon:
          return 0x13;
        case Role::ScrollerText:
          return 0x3E;
        default:
          return 0x31;
      }
    case Scheme::Gray:
      switch (r) {
        case Role::FramePassive:
          return 0x70;
        case Role::FrameActive:
          return 0x7F;
        case Role::FrameIcon:
          return 0x7A;
        case Role::ScrollBarPage:
          return 0x13;
        case Role::ScrollBarIcon:
          return 0x13;
        case Role::ScrollerText:
          return 0x70;
        default:
          return 0x7F;
      }
  }
  // Reached only by a scheme value without a case above.
  return 0x07;
}

}  // namespace

std::uint8_t ColorOf(Scheme s, Role r) {
  switch (r) {
    case Role::FramePassive:
    case Role::FrameActive:
    case Role::FrameIcon:
    case Role::ScrollBarPage:
    case Role::ScrollBarIcon:
    case Role::ScrollerText:
    case Role::ScrollerSelected:
      return FrameAndScroll(s, r);
    case Role::StaticText:
      // The last branch of such a chain catches any scheme not tested: here that is the grey
      // value, but in the label roles below it is the blue one. A new scheme needs its own test in
      // each chain.
      return s == Scheme::Blue ? 0x17 : s == Scheme::Cyan ? 0x30 : 0x70;
    case Role::LabelNormal:
      return s == Scheme::Gray ? 0x70 : s == Scheme::Cyan ? 0x30 : 0x17;
    case Role::LabelSelected:
      return s == Scheme::Gray ? 0x7F : s == Scheme::Cyan ? 0x3F : 0x1F;
    case Role::LabelShortcut:
      return s == Scheme::Gray ? 0x7E : s == Scheme::Cyan ? 0x3E : 0x1E;
    case Role::ButtonNormal:
      return 0x20;
    case Role::ButtonDefault:
      return 0x2B;
    case Role::ButtonSelected:
      return 0x2F;
    case Role::ButtonDisabled:
      return 0x78;
    case Role::ButtonShortcut:
      return 0x2E;
    case Role::ButtonShadow:
      // Shares its background digit with StaticText in each scheme (1, 3 and 7), so the shadow
      // blends into the surface around the button.
      return s == Scheme::Gray ? 0x70 : s == Scheme::Cyan ? 0x30 : 0x10;
    case Role::ClusterNormal:
      return 0x30;
    case Role::ClusterSelected:
      return 0x3F;
    case Role::ClusterShortcut:
      return 0x3E;
    case Role::ClusterDisabled:
      return 0x38;
    case Role::InputPassive:
      return 0x1F;
    case Role::InputActive:
      return 0x1F;
    case Role::InputSelection:
      return 0x2F;
    case Role::InputArrow:
      return 0x1A;
    case Role::HistoryArrow:
      return 0x2A;
    case Role::HistorySides:
      return 0x21;
    case Role::ListNormal:
      return 0x30;
    case Role::ListFocused:
      return 0x2F;
    case Role::ListSelected:
      return 0x3E;
    case Role::ListDivider:
      return 0x31;
    case Role::InfoPane:
      return 0x30;
    case Role::PaneText:
      // Blue and cyan windows share one pane colour; only the grey scheme differs.
      return s == Scheme::Gray ? 0x70 : 0x1F;
    case Role::PaneHighlight:
      return s == Scheme::Gray ? 0x71 : 0x1E;
    case Role::HelpText:
      return 0x30;
    case Role::HelpLink:
      return 0x3E;
    case Role::HelpLinkSelected:
      return 0x1E;
    case Role::SpotText:
      return 0x07;
    case Role::SpotFocused:
      // SpotText with its two digits swapped, which shows the focused row in reverse. The status
      // colours below keep background 0 and change only the foreground.
      return 0x70;
    case Role::SpotNewCountry:
      return 0x0C;
    case Role::SpotNewBand:
      return 0x0E;
    case Role::SpotNewMode:
      return 0x0D;
    case Role::SpotNotConfirmed:
      return 0x0A;
  }
  // The switch has no default, so a role added to the enum without a case ends here, in light grey
  // on black.
  return 0x07;
}

}  // namespace kelvo::tui
