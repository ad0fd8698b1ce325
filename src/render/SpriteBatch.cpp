// The batched sprite renderer.
#include "render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "platform/Window.h"
#include "render/Gl.h"

namespace rw {

namespace {

// Collects sprites and draws them in sorted runs. Draw stores a copy and a 64-bit key whose low
// half is the sprite's place in the queue; a flush sorts the keys alone, and DrawKeys follows them
// to write four vertices per sprite and merge neighbours that share texture, blend and view. The
// index pattern is the same for each sprite, so it is uploaded just when the GPU buffers grow.
// Init has to succeed before a flush with anything queued, and regions and quads are read at flush
// time, not in Draw.
uint32_t PackPremultiplied(Color c) {
  auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  float a = std::clamp(c.a, 0.f, 1.f);
  // Red lands in the lowest byte, first in memory on little-endian machines, as the colour
  // attribute reads it. Colour (1, 0.5, 0) at alpha 0.5 gives 128, 64, 0, 128, or 0x80004080.
  return channel(c.r * a) | channel(c.g * a) << 8 | channel(c.b * a) << 16 | channel(a) << 24;
}

}  // namespace

SpriteBatch::~SpriteBatch() {
  if (!Window::HasCurrentContext()) return;
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_ibo) glDeleteBuffers(1, &_ibo);
}

bool SpriteBatch::Init(const std::string& shaderDirectory, int reserveSprites) {
  if (!_shader.LoadFiles(shaderDirectory, "sprite.vert", "sprite.frag")) return false;
  _viewUniform = _shader.Uniform("uView");
  _shader.Use();
  // glUniform acts on the program in use, hence Use just before. Unit 0 is the one DrawKeys binds
  // its textures to.
  glUniform1i(_shader.Uniform("uTexture"), 0);

  const uint32_t white = 0xffffffffu;
  _whiteTexture.Create(1, 1, Texture::Format::Rgba8, &white, false);
  _white.texture = _whiteTexture.Id();
  _white.size = {1, 1};
  // Both corners sit on the centre of the single texel, so a solid quad samples the same point
  // everywhere.
  _white.uv0 = _white.uv1 = {0.5f, 0.5f};

  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // The vertex array records this binding, so DrawKeys gets the indices by binding _vao alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);

  size_t reserve = size_t(std::max(reserveSprites, 64));
  _queue.reserve(reserve);
  _keys.reserve(reserve);
  _selectedKeys.reserve(reserve);
  _vertices.reserve(reserve * 4);
  _batches.reserve(256);
  EnsureGpuCapacity(reserve);
  return true;
}

// Grows both buffers together, at least doubling so that a slowly rising sprite count does not
// reallocate each frame: from 8192, a request for 8193 gives 16384. The old contents are dropped,
// so this has to run before the vertices are uploaded.
void SpriteBatch::EnsureGpuCapacity(size_t sprites) {
  if (sprites <= _gpuSprites) return;
  size_t capacity = std::max(sprites, _gpuSprites * 2);
  _indexScratch.resize(capacity * 6);
  for (size_t i = 0; i < capacity; ++i) {
    uint32_t v = uint32_t(i * 4);
    uint32_t* q = &_indexScratch[i * 6];
    // Two triangles sharing the diagonal from corner 0 to corner 2; sprite 1 gets 4, 5, 6 and 4,
    // 6, 7. WriteQuad must keep its corners in that order.
    q[0] = v; q[1] = v + 1; q[2] = v + 2; q[3] = v; q[4] = v + 2; q[5] = v + 3;
  }
  glBindVertexArray(_vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indexScratch.size() * sizeof(uint32_t)), _indexScratch.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // Storage without data; DrawKeys fills it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBindVertexArray(0);
  _indexScratch.clear();
  _indexScratch.shrink_to_fit();
  _gpuSprites = capacity;
}

void SpriteBatch::SetView(int view, const ViewTransform& transform) {
  if (view >= 0 && view < kMaxViews) _views[view] = transform;
}

// The offsets make signed values sort correctly as unsigned bits: layer -1 becomes 127 and layer 0
// becomes 128, order -1 becomes 32767 and order 0 becomes 32768. The queue size before the push is
// the index of this sprite, so queued sprites must not be moved or erased while their keys are
// pending.
void SpriteBatch::Draw(const Sprite& sprite) {
  if (sprite.color.a <= 0) return;  // premultiplied: nothing to add in either blend
  // Key: layer, then order, then submission index (unique, so the plain sort is stable).
  uint64_t key = uint64_t(uint8_t(int(sprite.sortingLayer) + 128)) << 48 |
                 uint64_t(uint16_t(int(sprite.sortingOrder) + 32768)) << 32 | uint64_t(_queue.size());
  _queue.push_back(sprite);
  _keys.push_back(key);
}

// Writes corners counter-clockwise from bottom-left. An explicit quad bypasses size, scale, pivot,
// rotation, shear and flips, but keeps the tint.
void SpriteBatch::WriteQuad(const Sprite& s, Vertex* out) {
  if (s.quad) {
    uint32_t rgba = PackPremultiplied(s.color);
    for (int i = 0; i < 4; ++i) out[i] = {s.quad->position[i].x, s.quad->position[i].y, s.quad->uv[i].x, s.quad->uv[i].y, rgba};
    return;
  }
  const AtlasRegion& r = *s.region;
  float w = s.size.x * s.scale.x, h = s.size.y * s.scale.y;
  // Edges relative to the pivot, which is the origin for shear and rotation: width 4 with pivot
  // 0.25 runs from -1 to 3.
  float left = -s.pivot.x * w, bottom = -s.pivot.y * h;
  float right = left + w, top = bottom + h;
  float c = 1, sn = 0;
  if (s.rotation != 0) FloatMath::SinCos(s.rotation * kDeg2Rad, sn, c);
  float u0 = r.uv0.x, u1 = r.uv1.x, vTop = r.uv0.y, vBottom = r.uv1.y;
  // Flipping swaps texture coordinates and leaves the corners, so the sprite mirrors inside its
  // own rectangle even with an off-centre pivot.
  if (s.flipX) std::swap(u0, u1);
  if (s.flipY) std::swap(vTop, vBottom);
  uint32_t rgba = PackPremultiplied(s.color);
  const float corners[4][4] = {{left, bottom, u0, vBottom}, {right, bottom, u1, vBottom},
                               {right, top, u1, vTop}, {left, top, u0, vTop}};
  for (int i = 0; i < 4; ++i) {
    // Shear comes before rotation, so the slant turns with the sprite: shear 0.2 moves a corner 10
    // above the pivot 2 to the right.
    float y = corners[i][1], x = corners[i][0] + s.shear * y;
    out[i] = {s.position.x + x * c - y * sn, s.position.y + x * sn + y * c, corners[i][2], corners[i][3], rgba};
  }
}

// Bit numbers are layer + 128, the same offset as in the sort key: LayerRange(-1, 1) sets bits 127
// to 129. A range with first above last gives an empty mask.
SpriteBatch::LayerMask SpriteBatch::LayerRange(int first, int last) {
  LayerMask mask;
  for (int layer = std::max(first, -128); layer <= std::min(last, 127); ++layer) mask.set(size_t(layer + 128));
  return mask;
}

void SpriteBatch::Flush() {
  std::sort(_keys.begin(), _keys.end());
  DrawKeys(_keys);
  _queue.clear();
  _keys.clear();
}

// Splits the sorted keys into drawn and kept. The queue itself is not cleared, since the kept keys
// still index into it; the full Flush empties it.
void SpriteBatch::Flush(const LayerMask& layers) {
  std::sort(_keys.begin(), _keys.end());
  _selectedKeys.clear();
  size_t kept = 0;
  for (uint64_t key : _keys) {
    if (layers.test(size_t(key >> 48))) {
      _selectedKeys.push_back(key);
    } else {
      // Compacting in place is sound because kept cannot pass the key being read.
      _keys[kept++] = key;
    }
  }
  _keys.resize(kept);
  DrawKeys(_selectedKeys);
}

void SpriteBatch::DrawKeys(const std::vector<uint64_t>& keys) {
  if (keys.empty()) return;
  size_t count = keys.size();
  EnsureGpuCapacity(count);
  _vertices.resize(count * 4);
  _batches.clear();
  for (size_t i = 0; i < count; ++i) {
    Sprite& s = _queue[keys[i] & 0xffffffffu];
    // Solid sprites take the white region here, so they batch like textured ones and WriteQuad can
    // rely on a region.
    if (!s.region) s.region = &_white;
    WriteQuad(s, &_vertices[i * 4]);
    uint8_t view = s.view < kMaxViews ? s.view : 0;
    // Just the previous run is compared, since joining an earlier one would break the sort order:
    // textures A, A, B, A make three draws.
    if (_batches.empty() || _batches.back().texture != s.region->texture || _batches.back().blend != s.blend ||
        _batches.back().view != view) {
      _batches.push_back({s.region->texture, uint32_t(i), 0, s.blend, view});
    }
    ++_batches.back().count;
  }

  _shader.Use();
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // Orphan the buffer so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_gpuSprites * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data());
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  // No view has this number, so the first batch uploads its transform.
  int boundView = -1;
  for (const Batch& b : _batches) {
    if (b.view != boundView) {
      const ViewTransform& v = _views[b.view];
      glUniform4f(_viewUniform, v.scale.x, v.scale.y, v.offset.x, v.offset.y);
      boundView = b.view;
    }
    if (b.blend == Sprite::Blend::Additive) {
      // Colours are already multiplied by alpha, so the source factor is one in both modes.
      glBlendFunc(GL_ONE, GL_ONE);
    } else {
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // The last argument is a byte offset into the index buffer: a run starting at sprite 3 begins
    // at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, GLsizei(b.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(b.first) * 6 * sizeof(uint32_t)));
    ++_drawCalls;
  }
  glBindVertexArray(0);
}

}  // namespace rw
