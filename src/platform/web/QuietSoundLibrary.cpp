// The browser's audio prints nothing of its own: nothing to quiet.
#include "platform/QuietSoundLibrary.h"

namespace rw {

QuietSoundLibrary::QuietSoundLibrary() { (void)_library; }
QuietSoundLibrary::~QuietSoundLibrary() = default;

}  // namespace rw
