#pragma once
// What every kernel source of the graphics-card modules shares. A kernel is written once, as a
// struct whose `run` is one thread's work in one phase of its block (phases are separated by
// a barrier of the whole block). The device compiler builds it into a kernel (DeviceKernel.h);
// on the emulated device the host launcher runs every thread of a block phase by phase
// (HostLaunch.h). Kernel sources use only this header's types, so they compile for both.
//
// Textures are read through Tex views: a bound texture's memory and element count; an index
// outside the binding is clamped to its ends (clamped addressing, point sampling), and an
// unbound texture reads 0.

#include <cstdint>

#if defined(__CUDACC__)
#define TVX_HD __host__ __device__ __forceinline__
#else
#define TVX_HD inline
#endif

namespace gpulib::kernels {

// One thread's place: thread and block index, block and grid size.
struct ThreadPos {
  int tx, ty;
  int bx, by;
  int bdx, bdy;
  int gdx, gdy;
  TVX_HD int x() const { return bx * bdx + tx; }
  TVX_HD int y() const { return by * bdy + ty; }
  // Index of the thread among all threads of a one-dimensional launch.
  TVX_HD int linear() const { return (by * gdx + bx) * bdx * bdy + ty * bdx + tx; }
};

// The shape of a kernel of one phase without shared memory.
struct SimpleKernel {
  static constexpr int kPhases = 1;
  static constexpr unsigned kSharedBytes = 0;
};

// The arguments of the kernels that move samples from a read-out order into raster order.
struct ReorderArgs {
  const uint16_t* src;
  uint16_t* dst;
  int w, h;
};

template <class T>
struct Tex {
  const T* p = nullptr;
  int n = 0;
  TVX_HD T operator[](int i) const {
    if (n <= 0) return T(0);
    return p[i < 0 ? 0 : (i >= n ? n - 1 : i)];
  }
};

template <class T>
TVX_HD T tvxMin(T a, T b) { return a < b ? a : b; }
template <class T>
TVX_HD T tvxMax(T a, T b) { return a > b ? a : b; }
template <class T>
TVX_HD T tvxClamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }
TVX_HD int tvxAbs(int v) { return v < 0 ? -v : v; }

// The truncating conversion of a float to a 16-bit sample (toward zero, low 16 bits).
TVX_HD int16_t toSample(float v) { return static_cast<int16_t>(static_cast<int>(v)); }
// Float to 16-bit unsigned: toward zero, negative values 0, then the low 16 bits.
TVX_HD uint16_t toUnsigned16(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 4294967296.0f) return 0xFFFF;
  return static_cast<uint16_t>(static_cast<uint32_t>(v));
}

// A tile of a plane staged in shared memory: SizeX × SizeY samples whose centre 16 × 16 are
// the block's outputs, with an apron of (SizeX - 16) / 2 columns and (SizeY - 16) / 2 rows on
// every side; samples outside the plane are 0. Blocks are SizeX × SizeY threads, each loading
// one sample in phase 0; blocks overlap by their apron, and the grid counts 16 × 16 output
// tiles.
template <int SizeX, int SizeY = SizeX, class T = int16_t>
struct Tile {
  static constexpr int kSizeX = SizeX;
  static constexpr int kSizeY = SizeY;
  static constexpr int kApronX = (SizeX - 16) / 2;
  static constexpr int kApronY = (SizeY - 16) / 2;
  static constexpr unsigned kBytes = SizeX * SizeY * sizeof(T);
  T* s;
  TVX_HD static int originX(const ThreadPos& t) { return t.bx * 16 - kApronX; }
  TVX_HD static int originY(const ThreadPos& t) { return t.by * 16 - kApronY; }
  // Phase 0: this thread's sample of the tile, from a plane w samples wide and h high.
  TVX_HD void load(const ThreadPos& t, const Tex<T>& src, int w, int h) const {
    const int x = originX(t) + t.tx, y = originY(t) + t.ty;
    s[t.ty * SizeX + t.tx] = (x >= 0 && y >= 0 && x < w && y < h) ? src[y * w + x] : T(0);
  }
  // True when this thread writes an output: inside the centre and inside the plane.
  TVX_HD static bool writes(const ThreadPos& t, int w, int h) {
    if (t.tx < kApronX || t.ty < kApronY || t.tx >= kApronX + 16 || t.ty >= kApronY + 16) return false;
    return originX(t) + t.tx < w && originY(t) + t.ty < h;
  }
  // Plane position of this thread's sample.
  TVX_HD static int px(const ThreadPos& t) { return originX(t) + t.tx; }
  TVX_HD static int py(const ThreadPos& t) { return originY(t) + t.ty; }
  // Sample at offset (dx, dy) from this thread's own sample.
  TVX_HD T at(const ThreadPos& t, int dx, int dy) const { return s[(t.ty + dy) * SizeX + t.tx + dx]; }
};

// Tiles of several planes side by side in one block's shared memory.
template <class TileT>
TVX_HD TileT tileAt(void* shared, int index) {
  using Pointer = decltype(TileT::s);
  return TileT{reinterpret_cast<Pointer>(static_cast<unsigned char*>(shared) + index * TileT::kBytes)};
}

// The samples of a tile around one thread, as the per-site formulas read them: v(dx, dy) is the
// sample at offset (dx, dy). A formula written against such a view serves the tiled kernel and
// any whole-plane form alike.
template <class TileT>
struct TileView {
  const TileT& tile;
  const ThreadPos& t;
  TVX_HD int operator()(int dx, int dy) const { return tile.at(t, dx, dy); }
};
template <class TileT>
TVX_HD TileView<TileT> viewOf(const TileT& tile, const ThreadPos& t) {
  return TileView<TileT>{tile, t};
}

// Runs f(s) for the two samples 2i and 2i + 1 of thread i, those below `count`.
template <class F>
TVX_HD void forSamplePair(const ThreadPos& t, long long count, F f) {
  const long long first = 2LL * t.linear();
  for (long long s = first; s < first + 2 && s < count; ++s) f(s);
}

// Site code of a plane position after the phase shift: 0 red, 1 green on a red row, 2 green on
// a blue row, 3 blue.
TVX_HD int siteCode(int x, int y) { return (x & 1) + 2 * (y & 1); }

}  // namespace gpulib::kernels
