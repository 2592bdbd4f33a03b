// assetgen OUTPUT_DIR         draws every picture the game loads into OUTPUT_DIR
// assetgen --check OUTPUT_DIR writes each level with its slots marked, for review
#include "Art.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

using namespace assetgen;

// Taking the frames by value lets a caller's temporary list be moved on into the atlas. The
// manifest is one object shared by reference across every call, so it has to outlive them all.
void writeAtlas(const std::string& plist, const std::string& texture, std::vector<Frame> frames,
                const std::filesystem::path& dir, Manifest& manifest) {
    Atlas atlas(plist, texture);
    atlas.add(std::move(frames));
    atlas.write(dir, manifest);
}

// Creating the directory first covers missing parents and does nothing if it already exists. The
// manifest is written last, once every writer has been handed it.
void generate(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    Manifest manifest;
    writeAtlas("coordinates1.plist", "texture1.png", frontEndFrames(), dir, manifest);
    writeAtlas("coordinates2.plist", "texture2.png", shopFrames(), dir, manifest);
    writeAtlas("GameMenu.plist", "GameMenu.png", gameMenuFrames(), dir, manifest);
    writeAtlas("NPC.plist", "NPC.png", npcFrames(), dir, manifest);
    writeAtlas("Weapon.plist", "Weapon.png", weaponFrames(), dir, manifest);
    writeAtlas("helicopter.plist", "helicopter.png", helicopterFrames(), dir, manifest);
    // These two stay open across writeLevelImages, which receives both by reference, so they can't
    // go through writeAtlas. Writing them before that call would leave out whatever it adds.
    Atlas cells1("TableCell1.plist", "TableCell1.png");
    Atlas cells2("TableCell2.plist", "TableCell2.png");
    writeLevelImages(dir, manifest, cells1, cells2);
    cells1.write(dir, manifest);
    cells2.write(dir, manifest);
    writeScreenImages(dir, manifest);
    manifest.write(dir / "manifest.txt");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Tested before the count check below, which would reject three arguments as wrong usage.
        if (argc == 3 && std::string(argv[1]) == "--check") {
            std::filesystem::create_directories(argv[2]);
            assetgen::writeLevelDebugImages(argv[2]);
            return 0;
        }
        if (argc != 2) {
            std::fprintf(stderr, "usage: assetgen OUTPUT_DIR | assetgen --check OUTPUT_DIR\n");
            return 2;
        }
        generate(argv[1]);
        return 0;
    } catch (const std::exception& e) {
        // Filesystem errors from create_directories arrive here too. Exit code 1 means the work
        // failed, 2 a wrong command line.
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
