// Pictures built from many parts: a region of 8,000 rectangles (as a region record lists them,
// one band each, and as overlapping squares a damaged record may hold), a metafile that
// makes many objects before it deletes any (each takes the lowest free slot), a large DIB
// drawn into a small box, and arcs of an ellipse far larger than the bitmap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/region.h"
#include "tests/support/little_endian.h"

namespace {

using win::gdi::IntRect;
using win::gdi::Region;

constexpr int32_t kRects = 8000;

// Rectangles of one band each, stacked down the page with a few widths: a region as stored.
std::vector<IntRect> StackedBands()
{
    std::vector<IntRect> rects;
    for (int32_t i = 0; i < kRects; ++i)
        rects.push_back({(i * 37) % 500, 2 * i, (i * 37) % 500 + 40 + i % 90, 2 * i + 1});
    return rects;
}

// Squares of side 8,000 stepping down the diagonal: every band is covered by thousands.
std::vector<IntRect> OverlappingSquares()
{
    std::vector<IntRect> rects;
    for (int32_t i = 0; i < kRects; ++i)
        rects.push_back({i, i, i + kRects, i + kRects});
    return rects;
}

// A scattered grid of small boxes, many to a band.
std::vector<IntRect> ScatteredBoxes()
{
    std::vector<IntRect> rects;
    for (int32_t i = 0; i < kRects; ++i) {
        const int32_t x = (i * 7919) % 4000, y = (i * 104729) % 3000;
        rects.push_back({x, y, x + 12, y + 9});
    }
    return rects;
}

void BM_RegionFromStackedBands(benchmark::State& state)
{
    const std::vector<IntRect> rects = StackedBands();
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::FromRects(rects).Rects().size());
}
BENCHMARK(BM_RegionFromStackedBands)->Unit(benchmark::kMillisecond);

void BM_RegionFromOverlappingSquares(benchmark::State& state)
{
    const std::vector<IntRect> rects = OverlappingSquares();
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::FromRects(rects).Rects().size());
}
BENCHMARK(BM_RegionFromOverlappingSquares)->Unit(benchmark::kMillisecond);

void BM_RegionFromScatteredBoxes(benchmark::State& state)
{
    const std::vector<IntRect> rects = ScatteredBoxes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::FromRects(rects).Rects().size());
}
BENCHMARK(BM_RegionFromScatteredBoxes)->Unit(benchmark::kMillisecond);

// Two regions of 8,000 rectangles each combined by every operation.
void BM_RegionCombine(benchmark::State& state)
{
    const Region a = Region::FromRects(ScatteredBoxes());
    std::vector<IntRect> shifted = ScatteredBoxes();
    for (IntRect& r : shifted) {
        r.left += 5;
        r.right += 5;
        r.top += 4;
        r.bottom += 4;
    }
    const Region b = Region::FromRects(shifted);
    const auto op = Region::Op(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Combine(b, op).Rects().size());
}
BENCHMARK(BM_RegionCombine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

using testsupport::Put16;
using testsupport::Put32;

void Record(std::vector<uint8_t>& out, uint16_t function, const std::vector<uint16_t>& words)
{
    Put32(out, uint32_t(3 + words.size()));
    Put16(out, function);
    for (uint16_t w : words)
        Put16(out, w);
}

// A metafile that makes `objects` brushes, fills a box with each, then deletes them all.
std::vector<uint8_t> ManyObjects(int32_t objects)
{
    std::vector<uint8_t> out(18, 0);
    out[0] = 1;
    out[2] = 9;
    out[5] = 3;  // version 0x0300
    for (int32_t i = 0; i < objects; ++i) {
        Record(out, win::gdi::meta::CREATEBRUSHINDIRECT, {0, uint16_t(i), uint16_t(i >> 8 & 0xFF), 0});
        Record(out, win::gdi::meta::SELECTOBJECT, {uint16_t(i)});
        Record(out, win::gdi::meta::RECTANGLE,
               {uint16_t(i % 60 + 4), uint16_t(i % 60 + 4), uint16_t(i % 60), uint16_t(i % 60)});
    }
    for (int32_t i = 0; i < objects; ++i)
        Record(out, win::gdi::meta::DELETEOBJECT, {uint16_t(i)});
    Record(out, 0, {});
    const uint32_t words = uint32_t(out.size() / 2);
    std::memcpy(&out[6], &words, 4);
    return out;
}

void BM_PlayMetafileOfManyObjects(benchmark::State& state)
{
    const win::HMETAFILE metafile = win::MetaFileFromBytes(ManyObjects(int32_t(state.range(0))));
    const win::HDC dc = win::CreateCompatibleDC(0);
    const win::HBITMAP bitmap = win::CreateBitmap(64, 64, 1, 24, nullptr);
    const win::HGDIOBJ old = win::SelectObject(dc, bitmap);
    for (auto _ : state)
        benchmark::DoNotOptimize(win::PlayMetaFile(dc, metafile));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    win::SelectObject(dc, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
    win::DeleteMetaFile(metafile);
}
BENCHMARK(BM_PlayMetafileOfManyObjects)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A memory DC on a 64 x 64 colour bitmap, as the picture harnesses draw on.
class SmallBitmap {
public:
    SmallBitmap()
        : dc_(win::CreateCompatibleDC(0)), bitmap_(win::CreateBitmap(64, 64, 1, 24, nullptr)),
          old_(win::SelectObject(dc_, bitmap_))
    {}
    ~SmallBitmap()
    {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bitmap_);
        win::DeleteDC(dc_);
    }
    SmallBitmap(const SmallBitmap&) = delete;
    SmallBitmap& operator=(const SmallBitmap&) = delete;
    win::HDC Dc() const { return dc_; }

private:
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

// A 32767 x 152 one-bit DIB (as a short file declares one) stretched into 12 x 10 pixels, and
// the same image stretched past the bitmap to 20 times its height.
void BM_StretchLargeDib(benchmark::State& state)
{
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = 32767;
    info.bmiHeader.biHeight = 152;
    info.bmiHeader.biBitCount = 1;
    info.bmiColors[1] = {255, 255, 255, 0};
    std::vector<uint8_t> bits((32767 + 31) / 32 * 4 * 152, 0x5A);
    const SmallBitmap target;
    const int16_t height = state.range(0) ? 3040 : 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(win::StretchDIBits(target.Dc(), 4, 30, 12, height, 0, 0, 32767, 152, bits.data(),
                                                    &info, win::DIB_RGB_COLORS, win::SRCCOPY));
}
BENCHMARK(BM_StretchLargeDib)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A pie of an ellipse 60,000 pixels across (20,000 steps of its curve) that the bitmap shows
// the edge of, and one whose box lies beyond the bitmap.
void BM_PieOfAHugeEllipse(benchmark::State& state)
{
    const SmallBitmap target;
    win::SelectObject(target.Dc(), win::GetStockObject(win::GRAY_BRUSH));
    const int16_t top = state.range(0) ? 100 : 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(win::Pie(target.Dc(), -30000, top, 30000, 30000, 0, top, 0, top));
}
BENCHMARK(BM_PieOfAHugeEllipse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
