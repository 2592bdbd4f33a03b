#pragma once
// Two screenshots of the same moment agree when they differ only where two
// renderers may: anti-aliased edges, linear against nearest sampling and
// blending rounding differ a little and everywhere; a missing, flipped,
// misplaced or wrongly faded picture, or a clip that leaks, differs a lot in
// one place, which the tile test catches even for a small icon.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace picturematch {

// A pixel differs when no pixel of the other picture within one pixel of it
// is within this on every channel.
constexpr int kChannelTolerance = 24;
// At most this share of the frame's pixels may differ ...
constexpr double kShareTolerance = 0.02;
// ... and in no 16 x 16 tile more than this share of its pixels.
constexpr int kTile = 16;
constexpr double kTileTolerance = 0.5;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    explicit Picture(const std::string& path) {
        int channels = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3)) {
            rgb.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
            stbi_image_free(data);
        }
    }
    bool close(const Picture& o, int x, int y, int ox, int oy) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        const std::size_t j =
            (static_cast<std::size_t>(oy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(ox)) * 3;
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(rgb[i + c] - o.rgb[j + c]) > kChannelTolerance) return false;
        return true;
    }
    // Unmatched: no pixel of `o` within one pixel of (x, y) is close in colour,
    // so a one-pixel shift of an edge, or linear against nearest sampling,
    // does not count.
    bool unmatchedIn(const Picture& o, int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int ox = x + dx, oy = y + dy;
                if (ox >= 0 && oy >= 0 && ox < width && oy < height && close(o, x, y, ox, oy)) return false;
            }
        return true;
    }
};

struct Comparison {
    double share = 0;      // of all pixels
    double worstTile = 0;  // share of the worst tile's pixels
    int tileX = 0, tileY = 0;
    bool matches() const { return share <= kShareTolerance && worstTile <= kTileTolerance; }
};

inline Comparison compare(const Picture& a, const Picture& b) {
    Comparison result;
    const int tilesX = (a.width + kTile - 1) / kTile, tilesY = (a.height + kTile - 1) / kTile;
    std::vector<int> perTile(static_cast<std::size_t>(tilesX * tilesY), 0);
    long differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.unmatchedIn(b, x, y) || b.unmatchedIn(a, x, y)) {
                ++differing;
                ++perTile[static_cast<std::size_t>(y / kTile) * static_cast<std::size_t>(tilesX) +
                          static_cast<std::size_t>(x / kTile)];
            }
    result.share = static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
    const auto worst = std::max_element(perTile.begin(), perTile.end());
    result.worstTile = static_cast<double>(*worst) / (kTile * kTile);
    const auto index = static_cast<int>(worst - perTile.begin());
    result.tileX = (index % tilesX) * kTile;
    result.tileY = (index / tilesX) * kTile;
    return result;
}

}  // namespace picturematch
