/*
 * Packs separately drawn pictures into one texture and saves it as a PNG beside a property list
 * that tells where each picture lies. Atlas::write drives the work: it tries power-of-two sizes
 * for the smallest that holds the frames, trims that to the part in use, copies the frames in and
 * writes both files. Placements and frames are parallel lists, matched by index from packing to
 * writing. The names end up in the Manifest the caller passes along, which throws on a name it
 * already holds.
 */
#include "Atlas.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace assetgen {

namespace {

// Added to the width and height of each packed rectangle, which leaves a gap to the right of the
// picture and below it, so filtered drawing does not pick up a neighbour's edge. A 64 x 100 frame
// takes 66 x 102.
constexpr int kPadding = 2;
constexpr int kMaxTextureSide = 2048;

struct Placement {
    int x = 0;
    int y = 0;
};

// Tries to pack every frame into width x height; fills `out` on success.
bool tryPack(const std::vector<Frame>& frames, int width, int height, std::vector<Placement>& out) {
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = frames[i].image.width() + kPadding;
        rects[i].h = frames[i].image.height() + kPadding;
    }
    // The packer keeps pointers into this array, so it must live until packing is done. With at
    // least one node per column it can place rectangles at their exact widths.
    std::vector<stbrp_node> nodes(size_t(width) * 2);
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return false;
    out.assign(frames.size(), {});
    // The id set above carries the frame's index, so the result does not depend on the order of
    // the rectangles.
    for (const stbrp_rect& r : rects) out[size_t(r.id)] = {r.x, r.y};
    return true;
}

// The smallest power-of-two texture (by area, then squarer) that holds every frame.
std::pair<int, int> chooseTextureSize(const std::vector<Frame>& frames, std::vector<Placement>& placements) {
    int bestW = 0, bestH = 0;
    long bestArea = 0;
    for (int w = 64; w <= kMaxTextureSide; w *= 2) {
        for (int h = 64; h <= kMaxTextureSide; h *= 2) {
            const long area = long(w) * h;
            // Equal areas are settled by shape: 64 x 256 gives way to 128 x 128, while 128 x 64
            // does not replace the 64 x 128 found before it, because the sides differ by the same
            // amount.
            if (bestArea != 0 && (area > bestArea || (area == bestArea && std::abs(w - h) >= std::abs(bestW - bestH))))
                continue;
            std::vector<Placement> trial;
            if (tryPack(frames, w, h, trial)) {
                bestW = w;
                bestH = h;
                bestArea = area;
                placements = std::move(trial);
            }
        }
    }
    if (bestArea == 0) throw std::runtime_error("frames do not fit a 2048x2048 texture");
    return {bestW, bestH};
}

// The packed frames seldom fill their power-of-two square: the texture ends
// where they do. Every picture of the game stays drawable without mipmaps on
// any GLES 2.0 phone at any size, and the unused rows and columns would only
// be decoded, uploaded and kept in memory for nothing.
std::pair<int, int> usedExtent(const std::vector<Frame>& frames, const std::vector<Placement>& placements, int texW,
                               int texH) {
    // Starting from 1 keeps the texture from having a zero side when there are no frames.
    int w = 1, h = 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        w = std::max(w, placements[i].x + frames[i].image.width() + kPadding);
        h = std::max(h, placements[i].y + frames[i].image.height() + kPadding);
    }
    return {std::min(w, texW), std::min(h, texH)};
}

std::string rect(int x, int y, int w, int h) {
    char text[64];
    std::snprintf(text, sizeof text, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return text;
}

std::string size(int w, int h) {
    char text[32];
    std::snprintf(text, sizeof text, "{%d,%d}", w, h);
    return text;
}

void writePlist(const std::filesystem::path& path, const std::vector<Frame>& frames,
                const std::vector<Placement>& placements, int texW, int texH, const std::string& textureName) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const int w = frames[i].image.width();
        const int h = frames[i].image.height();
        out << "<key>" << frames[i].name << "</key>\n<dict>\n"
            << "<key>frame</key><string>" << rect(placements[i].x, placements[i].y, w, h) << "</string>\n"
            << "<key>offset</key><string>{0,0}</string>\n"
            << "<key>rotated</key><false/>\n"
            << "<key>sourceColorRect</key><string>" << rect(0, 0, w, h) << "</string>\n"
            << "<key>sourceSize</key><string>" << size(w, h) << "</string>\n"
            << "</dict>\n";
    }
    out << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        << "<key>size</key><string>" << size(texW, texH) << "</string>\n"
        << "<key>textureFileName</key><string>" << textureName << "</string>\n"
        << "</dict>\n</dict>\n</plist>\n";
    // A failed open or write leaves the stream in its failed state, so one check at the end covers
    // them all.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void Manifest::add(const std::string& name) {
    // insert reports false for a name already in the set, be it a file or a frame of another
    // atlas.
    if (!names_.insert(name).second) throw std::runtime_error("asset name used twice: " + name);
}

void Manifest::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    for (const std::string& n : names_) out << n << '\n';
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

Atlas::Atlas(std::string plistName, std::string textureName)
    : plistName_(std::move(plistName)), textureName_(std::move(textureName)) {}

void Atlas::add(Frame frame) { frames_.push_back(std::move(frame)); }

void Atlas::add(std::vector<Frame> frames) {
    for (Frame& f : frames) frames_.push_back(std::move(f));
}

void Atlas::write(const std::filesystem::path& dir, Manifest& manifest) const {
    std::vector<Placement> placements;
    // Fills placements besides returning the size; the steps below index it like frames_.
    const auto [squareW, squareH] = chooseTextureSize(frames_, placements);
    const auto [texW, texH] = usedExtent(frames_, placements, squareW, squareH);
    Image texture(texW, texH);
    {
        Pen pen(texture);
        for (size_t i = 0; i < frames_.size(); ++i) {
            cairo_set_source_surface(pen, frames_[i].image.surface(), placements[i].x, placements[i].y);
            cairo_paint(pen);
        }
    }
    texture.writePng((dir / textureName_).string());
    writePlist(dir / plistName_, frames_, placements, texW, texH, textureName_);
    // Names are recorded after both files have been written.
    manifest.add(plistName_);
    manifest.add(textureName_);
    for (const Frame& f : frames_) manifest.add(f.name);
}

void writeImageFile(const Image& image, const std::string& name, const std::filesystem::path& dir, Manifest& manifest) {
    image.writePng((dir / name).string());
    manifest.add(name);
}

}  // namespace assetgen
