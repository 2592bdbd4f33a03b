#pragma once
// A fresh Director with a temporary resource folder, pictures written as real
// PNG files, and screenshots read back as pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace sdltest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Image {
public:
    explicit Image(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (data) {
            pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
            stbi_image_free(data);
        }
    }
    // Row 0 at the top, as in the file.
    Rgb at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels in [x0, x1) x [y0, y1) for which `test` holds.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

inline bool isBright(Rgb c) { return c.r > 160 && c.g > 160 && c.b > 160; }
inline bool isRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
inline bool isBlue(Rgb c) { return c.r < 60 && c.g < 60 && c.b > 150; }

class SdlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        // One fresh folder per case; a name built from the test's own would nest
        // folders for parametrised names ("Sizes/0") and leave the outer one behind.
        std::string pattern = (std::filesystem::temp_directory_path() / "dunmarrow-sdl-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
        dir_ = pattern;
        engine::FileUtils::instance().setResourceRoot(dir_.string());
        engine::FileUtils::instance().setWritablePath(dir_.string());
    }
    void TearDown() override {
        engine::Director::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A picture in the resource folder; `colour(x, y)` gives RGBA, row 0 at the top.
    template <class Colour>
    void writePicture(const std::string& name, int w, int h, Colour colour) const {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const engine::Color4B c = colour(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        ASSERT_TRUE(stbi_write_png(path(name).c_str(), w, h, 4, rgba.data(), w * 4));
    }
    void writeSolidPicture(const std::string& name, int w, int h, engine::Color4B c) const {
        writePicture(name, w, h, [c](int, int) { return c; });
    }

    // Runs a scene and lets it enter.
    void show(engine::Scene* scene) const {
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().mainLoop(1.0 / 60.0);
    }

    std::filesystem::path dir_;
};

}  // namespace sdltest
