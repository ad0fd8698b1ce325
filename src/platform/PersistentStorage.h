// Where saved files become durable. The desktop's files are durable once written; the browser keeps
// them in memory until they are copied to IndexedDB, which Flush starts (and the page also does when
// it is hidden).
#pragma once

namespace rw {

class PersistentStorage {
 public:
  // After every save: returns at once; the copy runs in the background on the web.
  static void Flush();
};

}  // namespace rw
