// The shared default look.
#include "ui/UiTheme.h"

namespace rw {

UiTheme& UiTheme::Default() {
  static UiTheme theme;
  return theme;
}

}  // namespace rw
