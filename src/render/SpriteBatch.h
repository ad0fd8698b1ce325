// The batched sprite renderer: queue sprites, then one sorted upload and as few draw calls as the
// texture, blend and view changes allow.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/ShaderProgram.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/ViewTransform.h"

namespace rw {

class SpriteBatch {
 public:
  static constexpr int kMaxViews = 8;

  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Needs a current GL context. Logs one error line and returns false when the shaders fail.
  bool Init(const std::string& shaderDirectory = ShaderProgram::DefaultDirectory(), int reserveSprites = 8192);

  void SetView(int view, const ViewTransform& transform);

  // Queues a copy; the region it points to must live until Flush.
  void Draw(const Sprite& sprite);
  size_t Queued() const { return _queue.size(); }
  // The sprites queued since Queued() returned mark, to adjust before the flush (placement, tint).
  std::span<Sprite> QueuedSince(size_t mark) {
    return std::span<Sprite>(_queue).subspan(std::min(mark, _queue.size()));
  }

  // Sorting layers as a set, for drawing some layers apart (into their own target).
  using LayerMask = std::bitset<256>;
  static LayerMask LayerRange(int first, int last);

  // Sorts by layer, then order, then submission; uploads once; draws; empties the queue.
  void Flush();
  // Draws only the queued sprites of those layers, in the same order; the others stay queued.
  void Flush(const LayerMask& layers);

  // Draw calls issued since the last ResetCounters().
  int DrawCalls() const { return _drawCalls; }
  void ResetCounters() { _drawCalls = 0; }

  // A 1x1 white region (solid quads).
  const AtlasRegion& WhiteRegion() const { return _white; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint32_t rgba;
  };
  struct Batch {
    unsigned texture;
    uint32_t first, count;  // in sprites
    Sprite::Blend blend;
    uint8_t view;
  };

  void EnsureGpuCapacity(size_t sprites);
  void DrawKeys(const std::vector<uint64_t>& keys);
  static void WriteQuad(const Sprite& sprite, Vertex* out);

  ShaderProgram _shader;
  int _viewUniform = -1;
  unsigned _vao = 0, _vbo = 0, _ibo = 0;
  size_t _gpuSprites = 0;
  Texture _whiteTexture;
  AtlasRegion _white;
  std::array<ViewTransform, kMaxViews> _views{};
  std::vector<Sprite> _queue;
  std::vector<uint64_t> _keys;
  std::vector<uint64_t> _selectedKeys;
  std::vector<Vertex> _vertices;
  std::vector<Batch> _batches;
  std::vector<uint32_t> _indexScratch;
  int _drawCalls = 0;
};

}  // namespace rw
