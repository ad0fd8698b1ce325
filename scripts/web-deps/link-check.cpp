// Links every web library the game uses and calls each once under node, so a missing symbol,
// a pthread or exception mismatch or a trap shows here instead of in the game:
// SDL (init only), Cairo curves through every path walker, FreeType glyphs, HarfBuzz shaping,
// SQLite in memory, Box2D shapes, nlohmann-json and toml++ (with a caught parse error).
// Built and run by scripts/web-deps-check.sh; argv[1] is a font file in the virtual file system.
#include <SDL.h>
#include <box2d/box2d.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <sqlite3.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <toml++/toml.h>

namespace {

// Runs a small, fixed task through each library and compares the result with a known answer. The
// checks are independent of each other: each one passes its outcome to Report, which prints a line
// and counts failures here, and a failed check does not stop the next. The final count decides the
// exit code.
int s_failures = 0;

void Report(const char* what, bool ok, const std::string& detail) {
  std::printf("%-9s %s %s\n", what, ok ? "ok  " : "FAIL", detail.c_str());
  if (!ok) ++s_failures;
}

void CheckSdl() {
  // Zero asks for no subsystem, so this needs no display or audio device.
  const bool ok = SDL_Init(0) == 0;
  SDL_version v;
  SDL_GetVersion(&v);
  Report("sdl2", ok, std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch));
  SDL_Quit();
}

// One closed curve walked by every Cairo path walker: fill, hit tests, flattening, extents,
// solid and dashed strokes with and without antialiasing, and a recording surface's ink extents.
void DrawCurve(cairo_t* cr) {
  // Drops whatever path the context still holds, so the curve is the only one measured.
  cairo_new_path(cr);
  cairo_move_to(cr, 8, 56);
  // At its midpoint this curve is at (32, 14) and the next one at (32, 44), so at x = 32 the shape
  // covers y from 14 to 44. The sample points in CheckCairo rest on these numbers.
  cairo_curve_to(cr, 8, 0, 56, 0, 56, 56);
  cairo_curve_to(cr, 40, 40, 24, 40, 8, 56);
  cairo_close_path(cr);
}

void CheckCairo() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  DrawCurve(cr);
  cairo_set_source_rgb(cr, 1, 0, 0);
  // (32, 30) lies between the two curves and (2, 2) lies outside the shape, so both answers of the
  // fill test are tried.
  const bool inside = cairo_in_fill(cr, 32, 30) && !cairo_in_fill(cr, 2, 2);
  const bool onStroke = cairo_in_stroke(cr, 32, 44);  // the second curve's midpoint
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  const int flatPoints = flat->num_data;
  cairo_path_destroy(flat);
  double x1, y1, x2, y2;
  cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
  // The preserving calls keep the path, which the strokes below walk again.
  cairo_fill_preserve(cr);
  // The stroke reaches 1.5 pixels to either side of the curve, so the pixel read later at (32, 30)
  // stays pure red.
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgb(cr, 0, 0, 1);
  const double dashes[] = {4, 2};
  for (cairo_antialias_t aa : {CAIRO_ANTIALIAS_DEFAULT, CAIRO_ANTIALIAS_NONE}) {
    cairo_set_antialias(cr, aa);
    // A count of zero turns dashing off again, since the previous pass left it on.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_stroke_preserve(cr);
  }
  // Drawing must be finished on the surface before its bytes are read directly.
  cairo_surface_flush(surface);
  const unsigned char* px = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* middle = px + 30 * stride + 32 * 4;  // BGRA: filled red
  const bool red = middle[2] == 255 && middle[0] == 0 && middle[3] == 255;
  // A Cairo error sticks to its context, so one look at the end covers the earlier calls on it; it
  // must come before the destroy.
  const bool status = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  // A null extent makes the recording unbounded, so the ink extents come from the drawing alone.
  // The curve spans x from 8 to 56, so more than 40 is expected.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cr = cairo_create(recording);
  DrawCurve(cr);
  cairo_stroke(cr);
  cairo_destroy(cr);
  double rx, ry, rw, rh;
  cairo_recording_surface_ink_extents(recording, &rx, &ry, &rw, &rh);
  cairo_surface_destroy(recording);

  Report("cairo", status && inside && onStroke && red && flatPoints > 10 && x2 > x1 && rw > 40,
         std::string(cairo_version_string()) + ", curve " + std::to_string(flatPoints) + " flat points");
}

// HarfBuzz shapes with the FreeType face, so a failure to load the font ends the check before
// shaping.
void CheckText(const char* fontPath) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return Report("freetype", false, "init");
  const bool loaded = FT_New_Face(library, fontPath, 0, &face) == 0;
  if (!loaded) {
    FT_Done_FreeType(library);
    return Report("freetype", false, std::string("cannot load ") + fontPath);
  }
  // The size has to be set before the glyph is loaded and before the HarfBuzz font is made, which
  // takes its scale from the face.
  FT_Set_Pixel_Sizes(face, 0, 48);
  const bool rendered = FT_Load_Char(face, 'R', FT_LOAD_RENDER) == 0 && face->glyph->bitmap.rows > 20;
  Report("freetype", rendered, std::string(face->family_name) + ", 'R' " +
                                   std::to_string(face->glyph->bitmap.width) + "x" +
                                   std::to_string(face->glyph->bitmap.rows));

  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, "Ringwash", -1, 0, -1);
  // Fills in direction, script and language from the text, which shaping needs.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  int advance = 0;
  for (unsigned i = 0; i < count; ++i) advance += positions[i].x_advance;
  // Expects one glyph for each of the 8 letters, so a font that joins some of them would fail
  // here.
  Report("harfbuzz", count == 8 && advance > 0,
         std::string(hb_version_string()) + ", " + std::to_string(count) + " glyphs");
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// Each step runs only if the one before succeeded; otherwise value stays empty and the comparison
// fails.
void CheckSqlite() {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  // Calling json_object in the insert also proves that SQLite's JSON functions are built in.
  ok = ok && sqlite3_exec(db, "CREATE TABLE kv(k TEXT PRIMARY KEY, v TEXT);"
                              "INSERT INTO kv VALUES('save', json_object('stage', 3));", nullptr, nullptr,
                          nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  std::string value;
  if (ok && sqlite3_prepare_v2(db, "SELECT v FROM kv WHERE k = ?", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, "save", -1, SQLITE_STATIC);
    // The text belongs to the statement, so it is copied before the finalize.
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  // Zero means SQLite was compiled without its mutexes; a threaded build fails even if the value
  // reads back correctly.
  Report("sqlite", value == "{\"stage\":3}" && sqlite3_threadsafe() == 0,
         std::string(sqlite3_libversion()) + ", read back " + value);
  sqlite3_close(db);
}

void CheckBox2d() {
  b2PolygonShape box;
  box.SetAsBox(1.0f, 0.5f);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  b2Transform at;
  at.SetIdentity();
  // The box reaches x = 1. A circle of radius 0.5 at 1.2 starts at 0.7 and overlaps it; at 5 it
  // starts at 4.5 and does not.
  b2Transform near(b2Vec2(1.2f, 0.0f), b2Rot(0.0f)), far(b2Vec2(5.0f, 0.0f), b2Rot(0.0f));
  const bool touches = b2TestOverlap(&box, 0, &circle, 0, at, near);
  const bool apart = !b2TestOverlap(&box, 0, &circle, 0, at, far);
  Report("box2d", box.m_count == 4 && touches && apart,
         std::to_string(b2_version.major) + "." + std::to_string(b2_version.minor) + "." +
             std::to_string(b2_version.revision) + ", box and circle overlap test");
}

void CheckHeaderOnly() {
  const auto json = nlohmann::json::parse(R"({"score": 1200, "name": "ring"})");
  Report("json", json["score"] == 1200, json.dump());
  std::string message;
  try {
    (void)toml::parse("speed = 1.5\nbroken = [", std::string_view("scene.toml"));
  } catch (const toml::parse_error& e) {
    // Filled only when the exception is caught, so a non-empty message proves the throw worked.
    message = std::string(e.description());
  }
  const auto table = toml::parse("speed = 1.5");
  // A missing key yields 0.0 and fails the comparison.
  Report("toml++", !message.empty() && table["speed"].value_or(0.0) == 1.5, "caught: " + message);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 marks wrong usage, apart from 1 for a failed library.
  if (argc != 2) {
    std::fprintf(stderr, "usage: link-check FONT\n");
    return 2;
  }
  CheckSdl();
  CheckCairo();
  CheckText(argv[1]);
  CheckSqlite();
  CheckBox2d();
  CheckHeaderOnly();
  std::printf("%s\n", s_failures == 0 ? "all libraries work" : "some libraries FAILED");
  return s_failures == 0 ? 0 : 1;
}
