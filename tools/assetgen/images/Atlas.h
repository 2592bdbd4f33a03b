// Sprite atlases: frames drawn one by one, packed with stb_rect_pack into a
// single texture and described by an Apple XML property list that the
// engine's frame cache reads.
#pragma once

#include "Draw.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct Frame {
    std::string name;
    Image image;
};

// A transparent w x h frame painted by `draw(cairo_t*)`.
Frame makeFrame(const std::string& name, int w, int h, const auto& draw) {
    Frame f{name, Image(w, h)};
    Pen pen(f.image);
    draw(pen.cr());
    return f;
}

// Every file and frame name written, so the set can be checked against the
// names the game asks for.
class Manifest {
public:
    void add(const std::string& name);
    void write(const std::filesystem::path& file) const;
    bool contains(const std::string& name) const { return names_.count(name) != 0; }

private:
    std::set<std::string> names_;
};

class Atlas {
public:
    Atlas(std::string plistName, std::string textureName);
    void add(Frame frame);
    void add(std::vector<Frame> frames);
    // Packs the frames, writes texture and frame list into `dir`, records them.
    void write(const std::filesystem::path& dir, Manifest& manifest) const;
    const std::string& textureName() const { return textureName_; }

private:
    std::string plistName_;
    std::string textureName_;
    std::vector<Frame> frames_;
};

// Writes a stand-alone picture and records it.
void writeImageFile(const Image& image, const std::string& name, const std::filesystem::path& dir, Manifest& manifest);

}  // namespace assetgen
