// Which advert service the game talks to.
#include "backend/AdvertService.h"

#include "backend/AdvertHouseService.h"

namespace rw {
namespace {
AdvertService* s_installed = nullptr;
}  // namespace

AdvertService& AdvertService::Instance() { return s_installed ? *s_installed : AdvertHouseService::Shared(); }
void AdvertService::SetInstance(AdvertService* service) { s_installed = service; }

}  // namespace rw
