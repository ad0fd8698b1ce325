// A demo panel drawn through the real renderer: buttons (one disabled), sliders, a switch, the
// name field mid-composition, rich text in Japanese and English, a radial gauge and a clipped
// ranking list. Checks pixels; with RINGWASH_UI_DEMO_PNG=path set, writes the frame for a look. Also
// where Japanese text may break a line.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "UiTestWorld.h"
#include "render/Font.h"
#include "render/OffscreenGl.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"
#include "render/TextureAtlas.h"
#include "ui/TextPop.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiScrollList.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiToggle.h"

namespace rw::test {
namespace {

// Builds a whole settings screen in code, runs it for some frames and reads back rendered pixels
// at a few telling points; a second test measures text to see where its lines break. The sprites
// are drawn with cairo into an atlas, RoundedPath tracing the panel shape clockwise from the top
// right corner, and reach the widgets through the shared theme. The theme is therefore filled in
// before the first widget is made and reset after the canvas is destroyed. Canvas units run y up
// and match pixels one to one at 1080x1920.
void RoundedPath(cairo_t* cr, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

class UiDemoTest : public OffscreenGl {
 protected:
  // Time, UiInput and the canvas screen size are static state, so they are set afresh for each
  // test. The canvas and the input model must get the same size, or the taps below would miss
  // their widgets.
  void SetUp() override {
    Time::Reset();
    UiInput::Reset();
    UiCanvas::SetScreenSize(1080, 1920);
    world.GetInput().SetScreenSize(1080, 1920);
  }
  World world;
};

TEST_F(UiDemoTest, PanelLooksFinishedAndClipsItsList) {
  TextureAtlasBuilder builder;
  builder.Add("UI_RoundRect", 96, 96, [](cairo_t* cr) {
    RoundedPath(cr, 96, 96, 32);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
  builder.Add("Ring", 256, 256, [](cairo_t* cr) {
    cairo_arc(cr, 128, 128, 124, 0, 2 * M_PI);
    // The inner arc runs the opposite way, so cairo's default winding rule leaves a hole. The band
    // lies between radii 88 and 124, and the gauge check below relies on its middle, 106.
    cairo_arc_negative(cr, 128, 128, 88, 2 * M_PI, 0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
  builder.Add("Bubble", 64, 64, [](cairo_t* cr) {
    cairo_arc(cr, 32, 32, 30, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
  });
  TextureAtlas atlas;
  ASSERT_TRUE(builder.Build(atlas));
  Font font;
  ASSERT_TRUE(font.Load());
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());

  UiTheme& theme = UiTheme::Default();
  // The shared theme now holds the address of a local font, which is why it must be reset before
  // this test returns.
  theme.font = &font;
  theme.roundRect = atlas.Find("UI_RoundRect");
  theme.ring = atlas.Find("Ring");
  const Color ink = theme.ink, pink = theme.accent, blue = theme.primary;
  using A = UiRect::Anchor;

  UiCanvas& canvas = UiFactory::Canvas(world, "Canvas");
  SceneObject& root = canvas.Object();
  for (int i = 0; i < 7; ++i) {
    // Diameters cycle through 120, 210 and 300, while x steps from -470 to 490 and y alternates
    // between the bottom and the top of the screen.
    float d = 120.f + float(i % 3) * 90;
    UiFactory::Image(root, "Bubble", atlas.Find("Bubble"), {1, 1, 1, 0.6f}, A::Center,
                     {-470.f + float(i) * 160, i % 2 ? 860.f : -880.f}, {d, d});
  }
  UiText& title = UiFactory::Text(root, "Title", "オプション", 110, {1, 1, 1, 1}, A::Top, {0, -50}, {1000, 160});
  title.outlineWidth = 9;
  title.outlineColor = Color::Hex(0x1f7ae0);
  title.shadowOffset = {0, -8};
  title.shadowColor = Color::Hex(0x1f7ae0, 0.35f);
  UiFactory::Text(root, "Subtitle", "<b>OPTIONS</b>", 44, Color::Hex(0x1f7ae0), A::Top, {0, -222}, {1000, 70});

  UiImage& panel = UiFactory::Panel(root, "Panel", theme.panel, A::Center, {0, 100}, {960, 1080});
  SceneObject& p = panel.Object();
  auto label = [&](const char* name, const char* text, float y) {
    // The 480 wide box is centred at -200, so left-aligned text starts at -440, which is 40 units
    // inside the edge of the 960 wide panel.
    UiText& t = UiFactory::Text(p, name, text, 46, ink, A::Top, {-200, y}, {480, UiTheme::kMinTouchTarget});
    t.hAlign = Font::HAlign::Left;
    return &t;
  };
  label("SeLabel", "効果音 <size=34><color=#5a6a94>SE</color></size>", -40);
  UiSlider& se = UiFactory::Slider(p, "SeSlider", A::Top, {190, -40}, 400);
  se.SetValueWithoutNotify(0.8f);
  label("BgmLabel", "音楽 <size=34><color=#5a6a94>BGM</color></size>", -180);
  UiSlider& bgm = UiFactory::Slider(p, "BgmSlider", A::Top, {190, -180}, 400);
  bgm.SetValueWithoutNotify(0.45f);
  label("ShakeLabel", "画面のゆれ <size=34><color=#5a6a94>Shake</color></size>", -320);
  UiToggle& shake = UiFactory::Toggle(p, "ShakeToggle", A::Top, {300, -344});
  shake.SetIsOnWithoutNotify(true);

  UiInputField& name = UiFactory::InputField(p, "Name", "なまえを入力", 10, A::Top, {-150, -490}, {560, 144});
  UiGraphic* gaugeFill = &UiFactory::RadialGauge(p, "Gauge", 0.72f, A::Top, {300, -470}, 190);
  UiText& percent = UiFactory::Text(gaugeFill->Object(), "Percent", "<b>72</b><size=30>%</size>", 58, ink,
                                    A::Stretch, {0, 0}, {0, 0});
  (void)percent;
  UiText& rich = UiFactory::Text(p, "Rich", "<b>スコア</b> <color=#ff7eb3>12,340</color>  <size=40>Best <i>Combo</i> ×8</size>",
                                 52, ink, A::Top, {0, -690}, {880, 80});
  auto& pop = rich.Object().AddComponent<TextPop>();
  pop.characterDelay = 0.025f;  // all in by the shot

  UiImage& listBack = UiFactory::Panel(p, "RankingBack", Color::Hex(0xe3ecf7), A::Top, {0, -790}, {900, 270});
  (void)listBack;
  UiScrollList& list = UiFactory::ScrollList(p, "Ranking", A::Top, {0, -800}, {880, 250});
  const char* names[] = {"みずあらい", "Bubbles", "リング王", "Splash", "せんたく"};
  for (int i = 0; i < 100; ++i) {
    UiImage& row = UiFactory::Panel(list.content->Object(), "Row", i % 2 ? Color::Hex(0xffffff) : Color::Hex(0xfff0f6),
                                    A::Top, {0, -8.f - float(i) * 110}, {850, 100});
    // With the pivot at the top centre, y places the row's upper edge: row 0 starts at -8 and row
    // 1 at -118. Rows are 100 high on a pitch of 110, which leaves gaps of 10.
    row.GetRect()->pivot = {0.5f, 1};
    char rank[16];
    std::snprintf(rank, sizeof rank, "%d", i + 1);
    UiText& r = UiFactory::Text(row.Object(), "Rank", rank, 48, i < 3 ? pink : theme.inkSoft, A::Left, {70, 0}, {120, 100});
    (void)r;
    UiText& n = UiFactory::Text(row.Object(), "Name", names[i % 5], 42, ink, A::Left, {330, 0}, {300, 100});
    n.hAlign = Font::HAlign::Left;
    char score[16];
    // Scores fall with rank but stay positive: the last row, i = 99, shows 98000 - 72369 = 25631,
    // well within the buffer.
    std::snprintf(score, sizeof score, "%d", 98000 - i * 731);
    UiText& s = UiFactory::Text(row.Object(), "Score", score, 44, ink, A::Right, {-120, 0}, {220, 100});
    s.hAlign = Font::HAlign::Right;
  }
  // Row 99 ends 8 + 99 * 110 + 100 = 10998 units down, so a height of 11016 leaves 18 units free
  // below it.
  list.contentHeight = 100 * 110 + 16;

  UiButton& start = UiFactory::Button(root, "Start", "はじめる  START", pink, A::Bottom, {0, 330}, {760, 170});
  UiButton& back = UiFactory::Button(root, "Back", "もどる", blue, A::Bottom, {-200, 140}, {360, 150});
  UiButton& ranking = UiFactory::Button(root, "Ranking", "ランキング", blue, A::Bottom, {200, 140}, {360, 150});
  ranking.interactable = false;
  (void)start;
  (void)back;

  // Scroll a little by dragging the list, type a name with the IME mid-word, let everything settle.
  auto frame = [&](const std::function<void(Input&)>& feed) {
    Input& input = world.GetInput();
    input.BeginFrame();
    if (feed) feed(input);
    input.EndFrame();
    world.Step();
  };
  const Vec2 field = name.Object().GetComponent<UiRect>()->CanvasRect().Center();
  // Mouse y runs downward, hence the flip. Press and release go in separate frames to make a tap,
  // and it has to come before the text because only a focused field takes any.
  frame([&](Input& in) { in.OnMouseButton(0, true, field.x, 1920 - field.y); });
  frame([&](Input& in) { in.OnMouseButton(0, false, field.x, 1920 - field.y); });
  UiInput::OnTextInput("りんご");
  UiInput::OnTextEditing("ちゃん", 3);
  pop.Play();
  for (int i = 0; i < 60; ++i) frame({});
  // Scrolled by 75, row 0 keeps only its lowest 33 units in view and row 1 lies 43 to 143 below
  // the viewport's top. The pixel checks below depend on this offset.
  list.SetScrollPosition(75);
  for (int i = 0; i < 3; ++i) frame({});
  EXPECT_TRUE(name.IsFocused());

  renderer.BeginFrame(1080, 1920, Color::Hex(0xbfe9fb));
  RenderScene::Submit(renderer);
  renderer.EndFrame();
  auto pixels = Screenshot::ReadPixels(1080, 1920);
  if (const char* path = std::getenv("RINGWASH_UI_DEMO_PNG")) Screenshot::WritePng(path, 1080, 1920, pixels);

  // The gauge: filled clockwise from the top (right side green), empty at the upper left.
  Rect g = gaugeFill->GetRect()->CanvasRect();
  const Vec2 c = g.Center();
  // Scales the middle of the ring's band, 106 of the sprite's half width of 128, to the gauge's
  // size: 95 * 106 / 128 is about 79 units from the centre.
  const float r = g.width * 0.5f * (106.f / 128.f);
  auto px = [&](Vec2 at) { return At(pixels, 1080, 1920, int(at.x), int(at.y)); };
  // A fill of 0.72 sweeps about 259 degrees clockwise from the top. The right side, at 90 degrees,
  // is covered, while the upper left, at 315, is not; 0.7 on both axes keeps that second point on
  // the band.
  EXPECT_TRUE(Near(px({c.x + r, c.y}), 0x35, 0xd0, 0xa5, 12));
  EXPECT_TRUE(Near(px({c.x - r * 0.7f, c.y + r * 0.7f}), 0xdb, 0xe4, 0xf0, 12));
  // The list clips: just outside its viewport, above the first row, the panel colour shows.
  Rect v = list.Object().GetComponent<UiRect>()->CanvasRect();
  // The backing panel reaches 10 units past the list above and below, so a point 6 units outside
  // still lands on it. Without clipping, the sample above would hit row 0, since 75 - 6 = 69 lies
  // within its 8 to 108.
  Pixel aboveList = px({v.x + 40, v.Top() + 6});
  Pixel belowList = px({v.x + 40, v.y - 6});
  EXPECT_TRUE(Near(aboveList, 0xe3, 0xec, 0xf7, 10)) << int(aboveList.r) << "," << int(aboveList.g);
  EXPECT_TRUE(Near(belowList, 0xe3, 0xec, 0xf7, 10)) << int(belowList.r) << "," << int(belowList.g);
  // Inside it, a row is drawn.
  Pixel inRow = px({v.x + 60, v.Top() - 60});
  EXPECT_FALSE(Near(inRow, 0xe3, 0xec, 0xf7, 4));
  // The disabled button is duller than the live one beside it.
  Pixel live = px(back.Object().GetComponent<UiRect>()->CanvasRect().Center() + Vec2{-150, 40});
  Pixel dull = px(ranking.Object().GetComponent<UiRect>()->CanvasRect().Center() + Vec2{-150, 40});
  EXPECT_GT(live.b, dull.b);
  canvas.Object().Destroy();
  world.Step();
  theme = UiTheme{};
}

TEST_F(UiDemoTest, JapanesePunctuationAndSmallKanaNeverStartALine) {
  Font font;
  ASSERT_TRUE(font.Load());
  UiTheme::Default().font = &font;
  UiCanvas& canvas = UiFactory::Canvas(world, "Canvas");
  UiText& text = UiFactory::Text(canvas.Object(), "Text", "", 50, {0, 0, 0, 1}, UiRect::Anchor::Center, {0, 0}, {0, 0});
  // With a line spacing of 1 the preferred height is simply 50 per line, so the height tells the
  // number of lines.
  text.lineSpacing = 1;
  struct Case {
    const char* fits;  // exactly fills the box
    const char* then;  // what follows it
    int lines;
  } cases[] = {
      {"あいうえお", "。", 1}, {"あいうえお", "！", 1}, {"あいうえお", "ッ", 1}, {"あいうえお", "ー", 1},
      {"あいうえお", "か", 2},
  };
  for (const Case& c : cases) {
    text.SetText(c.fits);
    // The unwrapped width of the five characters becomes the box, and the extra unit below absorbs
    // rounding. A sixth character does not fit: "か" wraps and gives 100, while "。" must hang on
    // the first line and leave 50.
    const float width = text.PreferredSize().x;
    text.SetText(std::string(c.fits) + c.then);
    EXPECT_FLOAT_EQ(text.PreferredSize(width + 1).y, 50.f * float(c.lines)) << c.then;
  }
  canvas.Object().Destroy();
  world.Step();
  UiTheme::Default() = UiTheme{};
}

}  // namespace
}  // namespace rw::test
