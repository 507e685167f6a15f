// skingen <outdir>: writes the frame skins (<outdir>/LIB/*.tmg), the background
// picture of the program's windows (<outdir>/background.bmp), the program
// icon (<outdir>/Tarnwell.ico) and the desktop picture of the harness's virtual
// display (<outdir>/wallpaper.bmp). All artwork is drawn here from code.
#include "tools/skingen/AppIcon.h"
#include "tools/skingen/Background.h"
#include "tools/skingen/ButtonGlows.h"
#include "tools/skingen/CaptionButtons.h"
#include "tools/skingen/EdgeSkins.h"
#include "tools/skingen/ImageFiles.h"
#include "tools/skingen/Wallpaper.h"

#include <exception>
#include <filesystem>
#include <iostream>

using namespace tarnwell::skingen;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: skingen <outdir>\n";
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        const std::filesystem::path lib = out / "LIB";
        std::filesystem::create_directories(lib);

        const Canvas top = makeTopSkin();
        writeSkin(lib / "Top.tmg", top);
        writeSkin(lib / "Left.tmg", makeLeftSkin());
        writeSkin(lib / "Bottom.tmg", makeBottomSkin());
        writeSkin(lib / "Right.tmg", makeRightSkin());

        writeSkin(lib / "Close.tmg", makeCloseSprite(top));
        writeSkin(lib / "Min.tmg", makeMinimiseSprite(top));
        writeSkin(lib / "Max.tmg", makeMaximiseSprite(top));
        writeSkin(lib / "Restore.tmg", makeRestoreSprite(top));

        writeSkin(lib / "CloseOverlay.tmg", makeGlow(frame::kCloseSlot, kCloseGlowTint));
        writeSkin(lib / "MinOverlay.tmg", makeGlow(frame::kMinimiseSlot, kGlassGlowTint));
        writeSkin(lib / "MaxOverlay.tmg", makeGlow(frame::kMaximiseSlot, kGlassGlowTint));

        writeBmp24(out / "background.bmp", makeBackground());
        writeIcon(out / "Tarnwell.ico", {makeAppIcon(16), makeAppIcon(32)});
        writeBmp24(out / "wallpaper.bmp", makeWallpaper());
    } catch (const std::exception& e) {
        std::cerr << "skingen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
