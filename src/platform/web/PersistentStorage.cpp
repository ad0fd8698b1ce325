// The page's save folder lives in IndexedDB (IDBFS, mounted by web/ringwash-lib.js): each flush
// asks the page to copy it there.
#include "platform/PersistentStorage.h"

extern "C" void rw_web_flush_saves();

namespace rw {

void PersistentStorage::Flush() { rw_web_flush_saves(); }

}  // namespace rw
