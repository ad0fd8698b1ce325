// Linked into test programs that play online features with no server configured: like the desktop
// program, they run the ranking server in-process.
#include "embedded/EmbeddedRankingServer.h"

namespace {

const bool s_installed = (rw::EmbeddedRankingServer::Install(), true);

}  // namespace
