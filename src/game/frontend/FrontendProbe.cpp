// The front end's probe fields; absent when their screen is not loaded.
#include "game/frontend/FrontendProbe.h"

#include "backend/AdvertHouseService.h"
#include "engine/World.h"
#include "game/frontend/OptionUI.h"
#include "game/shared/RankingGroupUI.h"
#include "game/frontend/TopMenuButtonGroupUI.h"
#include "game/shared/NoticeMessageUI.h"

namespace rw {

// Apart from the advert, Fill looks up each screen's component in the current world and adds its
// fields to the caller's JSON; without a world it adds nothing. The options and notice blocks also
// require the component to be shown, so a missing "credits" key means the options are not on
// screen, while false means they are open without the credits page.
void FrontendProbe::Fill(nlohmann::ordered_json& probe) {
  World* world = World::CurrentOrNull();
  if (!world) return;
  if (const AdvertHouseService& adverts = AdvertHouseService::Shared(); adverts.IsPlaying())
    probe["advert"] = adverts.PlayingPlacement();
  if (const auto* group = world->FindObjectOfType<TopMenuButtonGroupUI>())
    probe["topMenuLayout"] = static_cast<int>(group->GetLayout());
  if (const auto* option = world->FindObjectOfType<OptionUI>(); option && option->IsShown())
    probe["credits"] = option->IsCreditShown();
  if (const auto* notice = world->FindObjectOfType<NoticeMessageUI>(); notice && notice->IsShown())
    probe["notice"] = notice->ShownText();
  if (const auto* board = world->FindObjectOfType<RankingGroupUI>()) {
    probe["rankingState"] = static_cast<int>(board->State());
    probe["ranking"] = static_cast<int>(board->CurrentRanking());
    // The array is written whenever a board exists, so it is empty when no row qualifies. Hidden
    // and blank rows are skipped, so an index here need not match the board's own row index.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const RankingRows::Row& row : board->Board().Rows())
      if (row.visible && !row.blank)
        rows.push_back({{"place", row.place}, {"name", row.name}, {"score", row.score},
                        {"bgType", static_cast<int>(row.bgType)}});
    probe["rankingRows"] = std::move(rows);
  }
}

}  // namespace rw
