// Desktop files are durable when written: nothing to flush.
#include "platform/PersistentStorage.h"

namespace rw {

void PersistentStorage::Flush() {}

}  // namespace rw
