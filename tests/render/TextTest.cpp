// Text: Japanese and English glyphs reach the frame, alignment places them, warming stops rasterising,
// text made at one raster size scales without new glyphs, and a missing font is reported without a
// crash.
#include <algorithm>
#include <cmath>

#include "OffscreenGl.h"
#include "render/Font.h"
#include "render/FontFiles.h"
#include "render/Renderer.h"

namespace rw::test {

// Checks text by its ink: a string is drawn through the font into the renderer's batch, the frame
// is read back, and lit pixels are counted or their extent measured. Layout rules are checked
// without drawing, through Measure. One font is loaded for the whole suite, while each test gets
// its own renderer. Glyphs made by one test therefore stay in the font for the next, so tests
// about rasterising compare the glyph count before and after and do not expect a fixed number.
class TextTest : public OffscreenGl {
 protected:
  // This hides the base function of the same name, and GoogleTest calls only this one. The base
  // has to be called by hand, and first, so that the window is open before the font loads.
  static void SetUpTestSuite() {
    OffscreenGl::SetUpTestSuite();
    s_font = std::make_unique<Font>();
    ASSERT_TRUE(s_font->Load());
  }
  static void TearDownTestSuite() {
    // Released in reverse order of setup, so the font goes while the window and its context still
    // exist.
    s_font.reset();
    OffscreenGl::TearDownTestSuite();
  }
  void SetUp() override { ASSERT_TRUE(_renderer.Init()); }

  // Counts lit pixels inside a screen rectangle.
  static int LitPixels(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1) {
    // The ranges are half open: x1 and y1 are not counted, and an empty range gives 0. Only the
    // red channel is tested, so white ink counts but a pure blue outline would not.
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lit += At(pixels, 1080, 1920, x, y).r > 128;
    return lit;
  }

  Renderer _renderer;
  static inline std::unique_ptr<Font> s_font;
};

TEST_F(TextTest, JapaneseAndEnglishGlyphsLightPixelsWhereAligned) {
  struct Case {
    const char* text;
    Font::HAlign align;
    float anchorX;
    int litX0, litX1;  // where the ink must be
    int darkX0, darkX1;  // where it must not be
  } cases[] = {
      {"Ringwash", Font::HAlign::Left, 100, 100, 540, 0, 90},
      {"ウイルスを洗え", Font::HAlign::Center, 540, 300, 780, 0, 200},
      {"SCORE 120", Font::HAlign::Right, 1000, 560, 1000, 1010, 1080},
  };
  for (const Case& c : cases) {
    _renderer.BeginFrame(1080, 1920, Color::Hex(0));
    Font::Style style;
    style.size = 96;
    style.hAlign = c.align;
    style.vAlign = Font::VAlign::Middle;
    style.view = Renderer::kScreenView;
    s_font->Draw(_renderer.Batch(), c.text, {c.anchorX, 960}, style);
    _renderer.EndFrame();
    auto pixels = Screenshot::ReadPixels(1080, 1920);
    EXPECT_GT(LitPixels(pixels, c.litX0, 900, c.litX1, 1020), 500) << c.text;
    EXPECT_EQ(LitPixels(pixels, c.darkX0, 0, c.darkX1, 1920), 0) << c.text;
    // Nothing may be lit well above or below the line. The 20 px strips between these areas and
    // the 900 to 1020 band are left unchecked, as room for strokes that reach a little further.
    EXPECT_EQ(LitPixels(pixels, 0, 0, 1080, 880) + LitPixels(pixels, 0, 1040, 1080, 1920), 0) << c.text;
  }
}

TEST_F(TextTest, LinesStackAndMeasureGrowsWithThem) {
  Font::Style style;
  style.size = 50;
  Vec2 one = s_font->Measure("Tap", style);
  Vec2 two = s_font->Measure("Tap\nTap to start", style);
  EXPECT_GT(one.x, 50);
  EXPECT_GT(two.x, one.x);
  // An added line raises the height by exactly one line step, whatever its text, while the width
  // follows the widest line.
  EXPECT_NEAR(two.y - one.y, style.size * style.lineSpacing, 0.01f);
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenJapaneseCharacters) {
  Font::Style style;
  style.size = 100;
  const float oneLine = s_font->Measure("A", style).y;
  // Turns a measured height back into a line count. Every line after the first adds size *
  // lineSpacing, so a height two steps above oneLine gives 2 + 1 = 3. Rounding absorbs float
  // error.
  auto lines = [&](Vec2 size) { return int(std::lround((size.y - oneLine) / (style.size * style.lineSpacing))) + 1; };
  struct Case {
    const char* text;
    float maxWidth;
    int lines;
    bool fits;  // every line within maxWidth
  } cases[] = {
      {"tap the ring to clean it", 400, 3, true},
      {"tap the ring to clean it", 0, 1, false},  // no limit, no wrap
      {"unbreakablewordthatistoolong", 300, 1, false},  // nowhere to break: it overflows
      {"あいうえおかきく", 350, 3, true},
      {"あいう。えお", 350, 3, true},  // "。" may not start a line, so "う" moves down with it
      {"ab\ncd", 1000, 2, true},
  };
  // At size 100 a Japanese character is about 100 wide, so 350 holds three: eight characters wrap
  // as 3 + 3 + 2. For the text with "。", plain filling would give two lines, \"あいう\" and \"。えお\".
  // The expected three come from \"う\" moving down with the mark.
  for (const Case& c : cases) {
    style.maxWidth = c.maxWidth;
    Vec2 size = s_font->Measure(c.text, style);
    EXPECT_EQ(lines(size), c.lines) << c.text;
    if (c.fits) {
      EXPECT_LE(size.x, c.maxWidth + 0.01f) << c.text;
    }
  }
}

TEST_F(TextTest, WarmedTextRasterisesNothingMore) {
  Font::Style style;
  style.size = 40;
  style.outlineWidth = 3;
  s_font->Warm("TAP TO START タップ", style);
  // The font is shared by the suite, so this is a baseline that may include glyphs from other
  // tests. The string drawn next uses only characters and a style that were warmed above.
  int made = s_font->RasterisedGlyphs();
  _renderer.BeginFrame(1080, 1920, Color::Hex(0));
  s_font->Draw(_renderer.Batch(), "START タップ", {0, 0}, style);
  _renderer.EndFrame();
  EXPECT_EQ(s_font->RasterisedGlyphs(), made);
}

TEST_F(TextTest, TextMadeAtARasterSizeDrawsScaledAtAnySizeWithoutNewGlyphs) {
  Font::Style style;
  style.rasterSize = 140;
  style.outlineWidth = 6;
  style.view = Renderer::kScreenView;
  style.hAlign = Font::HAlign::Center;
  style.vAlign = Font::VAlign::Middle;
  s_font->Warm("0123456789", style);
  const int made = s_font->RasterisedGlyphs();
  // The lit columns of "808" drawn at each size: the ink scales with the size.
  auto inkWidth = [&](float size) {
    // Only the drawn size changes between calls. The style is captured by reference and keeps its
    // rasterSize of 140, which is why no new glyphs are expected.
    style.size = size;
    _renderer.BeginFrame(1080, 1920, Color::Hex(0));
    s_font->Draw(_renderer.Batch(), "808", {540, 960}, style);
    _renderer.EndFrame();
    const auto pixels = Screenshot::ReadPixels(1080, 1920);
    int first = -1, last = -1;
    for (int x = 0; x < 1080; ++x)
      if (LitPixels(pixels, x, 700, x + 1, 1220) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    // With no ink both ends stay at -1 and the result is 0. The check that small exceeds 100
    // catches that before it is used as a divisor.
    return float(last - first);
  };
  const float small = inkWidth(100), middle = inkWidth(117), large = inkWidth(140);
  EXPECT_EQ(s_font->RasterisedGlyphs(), made);
  ASSERT_GT(small, 100);
  EXPECT_NEAR(middle / small, 1.17f, 0.05f);
  EXPECT_NEAR(large / small, 1.4f, 0.05f);
}

TEST_F(TextTest, OutlineDrawsAroundTheFill) {
  _renderer.BeginFrame(1080, 1920, Color::Hex(0));
  Font::Style style;
  style.size = 200;
  style.color = Color::Hex(0xffffff);
  style.outlineWidth = 12;
  style.outlineColor = Color::Hex(0x0000ff);
  style.view = Renderer::kScreenView;
  s_font->Draw(_renderer.Batch(), "O", {400, 1200}, style);
  _renderer.EndFrame();
  auto pixels = Screenshot::ReadPixels(1080, 1920);
  int blue = 0, white = 0;
  for (int y = 900; y < 1200; ++y)
    for (int x = 380; x < 700; ++x) {
      Pixel p = At(pixels, 1080, 1920, x, y);
      // The two tests exclude each other, since one needs red below 50 and the other above 200.
      // Blended edge pixels between fill and outline may fall in neither count.
      blue += p.b > 200 && p.r < 50;
      white += p.r > 200 && p.b > 200;
    }
  EXPECT_GT(blue, 1000);
  EXPECT_GT(white, 1000);
}

TEST_F(TextTest, SlantLeansGlyphTopsRightAboutTheBaseline) {
  // Mean x of the ink in a band of rows (screen rows, y up).
  auto inkCentre = [](const std::vector<uint8_t>& pixels, int y0, int y1) {
    double sum = 0;
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 1080; ++x)
        if (At(pixels, 1080, 1920, x, y).r > 128) {
          sum += x;
          ++lit;
        }
    return lit ? sum / lit : -1.0;
  };
  // These hold mean x positions, not shifts. The shifts come from the subtractions after the loop:
  // top minus foot within one run shows the lean, and foot against foot across runs shows that the
  // base stays put.
  double topShift[2], baseShift[2];
  const float slants[] = {0.f, 0.25f};
  for (int i = 0; i < 2; ++i) {
    _renderer.BeginFrame(1080, 1920, Color::Hex(0));
    Font::Style style;
    style.size = 400;
    style.slant = slants[i];
    style.view = Renderer::kScreenView;
    style.vAlign = Font::VAlign::Top;
    s_font->Draw(_renderer.Batch(), "l", {500, 1500}, style);
    _renderer.EndFrame();
    auto pixels = Screenshot::ReadPixels(1080, 1920);
    // The stroke runs from about 1340 down to its baseline near 1020: sample its top and its foot.
    topShift[i] = inkCentre(pixels, 1270, 1320);
    baseShift[i] = inkCentre(pixels, 1030, 1070);
    // inkCentre returns -1 for a band without ink, so a glyph that missed the sampled rows stops
    // the test here.
    ASSERT_GT(topShift[i], 0);
    ASSERT_GT(baseShift[i], 0);
  }
  EXPECT_LT(std::abs(topShift[0] - baseShift[0]), 6);  // upright: a vertical stroke
  EXPECT_GT(topShift[1] - baseShift[1], 30);           // slanted: the top leans right
  EXPECT_LT(std::abs(baseShift[1] - baseShift[0]), 20);  // ... about the baseline
}

TEST_F(TextTest, CharactersTheMainFontLacksComeFromAFallback) {
  // M PLUS 1 has no star or note; VL Gothic has both. The same glyph bitmap gives the same ink box.
  Font mainOnly, fallbackOnly;
  ASSERT_TRUE(mainOnly.Load({"M PLUS 1"}));
  ASSERT_TRUE(fallbackOnly.Load({"VL Gothic"}));
  struct Ink {
    int width = 0, height = 0;
  };
  auto ink = [&](Font& font, const char* text) {
    _renderer.BeginFrame(1080, 1920, Color::Hex(0));
    Font::Style style;
    style.size = 200;
    style.hAlign = Font::HAlign::Center;
    style.vAlign = Font::VAlign::Middle;
    style.view = Renderer::kScreenView;
    font.Draw(_renderer.Batch(), text, {540, 960}, style);
    _renderer.EndFrame();
    auto pixels = Screenshot::ReadPixels(1080, 1920);
    // The box starts inside out, so the first lit pixel sets all four edges, and x1 still at -1
    // means nothing was lit. Both edges are inclusive, hence the + 1 in the size.
    int x0 = 1080, x1 = -1, y0 = 1920, y1 = -1;
    for (int y = 0; y < 1920; ++y)
      for (int x = 0; x < 1080; ++x)
        if (At(pixels, 1080, 1920, x, y).r > 128) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return x1 < 0 ? Ink{} : Ink{x1 - x0 + 1, y1 - y0 + 1};
  };
  for (const char* text : {"★", "♪"}) {
    Ink withFallback = ink(*s_font, text), reference = ink(fallbackOnly, text), missing = ink(mainOnly, text);
    EXPECT_GT(reference.width, 50) << text;
    EXPECT_NEAR(withFallback.width, reference.width, 1) << text;
    EXPECT_NEAR(withFallback.height, reference.height, 1) << text;
    // Guards the premise of the test. If the main font had the character itself, a match with the
    // reference would say nothing about fallback, so its own result must differ by more than 2 px
    // in some direction.
    EXPECT_TRUE(std::abs(missing.width - reference.width) > 2 || std::abs(missing.height - reference.height) > 2)
        << text << " is in the main font after all";
  }
}

TEST_F(TextTest, CoversTellsWhetherSomeFaceDrawsEveryCharacter) {
  Font mainOnly;
  ASSERT_TRUE(mainOnly.Load({"M PLUS 1"}));
  struct Case {
    const char* text;
    bool mainOnly, withFallback;
  };
  // U+0378 is unassigned: no face has it.
  const Case cases[] = {{"", true, true},    {"Ringwash", true, true}, {"ミカ漢字", true, true}, {"× 3", true, true},
                        {"★", false, true}, {"a★b", false, true},     {"a\xCD\xB8", false, false}};
  // One uncovered character makes the whole string uncovered, as \"a★b\" shows for the main font
  // alone, and an empty string counts as covered. The bytes CD B8 are the UTF-8 form of U+0378.
  for (const Case& c : cases) {
    EXPECT_EQ(mainOnly.Covers(c.text), c.mainOnly) << c.text;
    EXPECT_EQ(s_font->Covers(c.text), c.withFallback) << c.text;
  }
  // A face added later answers from then on.
  ASSERT_TRUE(mainOnly.AddFallbackFile(FontFile::Find({"VL Gothic"}, true).at(0).path));
  EXPECT_TRUE(mainOnly.Covers("★"));
}

TEST(FontErrors, MissingFontReportsOneErrorLine) {
  struct Case {
    const char* family;
    const char* file;
  } cases[] = {{"No Such Family Anywhere", nullptr}, {nullptr, "/nonexistent/font.otf"}};
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count at one. It is declared before the font and so
    // outlives it.
    ErrorCapture capture;
    Font font;
    // Exactly one of the two fields is set in each case, and it picks the way of loading: by
    // family name or by file path.
    bool loaded = c.family ? font.Load({c.family}) : font.LoadFile(c.file);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(font.IsLoaded());
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find(c.family ? c.family : c.file), std::string::npos) << capture.errors[0];
    // Drawing with an unloaded font is a quiet no-op.
    Vec2 size = font.Measure("x", {});
    EXPECT_EQ(size.x, 0);
  }
}

}  // namespace rw::test
