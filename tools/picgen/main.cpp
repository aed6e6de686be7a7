// picgen: paints every bitmap resource of the game and the window icon.
// Usage: picgen <content/pictures folder> <output Res folder> <font file>
#include <cstdio>
#include <set>
#include <string>

#include "tools/common/BmpFile.h"
#include "tools/picgen/Picture.h"
#include "tools/picgen/TextPainter.h"

namespace picgen {
namespace {
// Set from the first argument before any job is added; the world map reads worldmap.txt from this
// folder.
std::string gContentDir;
}
const std::string& contentDir() { return gContentDir; }
void setContentDir(const std::string& dir) { gContentDir = dir; }
}  // namespace picgen

int main(int argc, char** argv) {
    // Three arguments are needed and any more are ignored; a usage error exits with 2, other
    // failures with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: picgen <content/pictures> <Res folder> <font.ttf>\n");
        return 2;
    }
    picgen::setContentDir(argv[1]);
    const std::string outDir = argv[2];
    if (!picgen::openFonts(argv[3])) {
        std::fprintf(stderr, "picgen: cannot open the font %s\n", argv[3]);
        return 1;
    }
    // The order of these calls is the order the files are written, and for a name made twice the
    // first job wins.
    picgen::Jobs jobs;
    picgen::addInterfacePictures(jobs);
    picgen::addTitlePictures(jobs);
    picgen::addSpriteSheets(jobs);
    picgen::addTileAtlas(jobs);
    picgen::addPortraitSheets(jobs);
    picgen::addFaceIcons(jobs);
    picgen::addCardPictures(jobs);
    picgen::addBattleBackdrops(jobs);
    picgen::addEventPictures(jobs);
    picgen::addWorldMaps(jobs);
    picgen::addEffectSheet(jobs);

    std::set<std::string> seen;
    int failures = 0;
    for (const picgen::PictureJob& job : jobs) {
        const std::string name = job.fileName.empty() ? "Bitmap_" + std::to_string(job.id) + ".bmp" : job.fileName;
        // A name made twice counts as a failure and is skipped, but the other jobs still run.
        if (!seen.insert(name).second) {
            std::fprintf(stderr, "picgen: %s is made twice\n", name.c_str());
            ++failures;
            continue;
        }
        pic::Image image(job.width, job.height);
        job.paint(image);
        // Only keyed pictures have their pinholes closed, and writeBmp is told whether the picture
        // is keyed.
        if (job.keyed) image.closePinholes();
        // Checked after painting, since the paint may change the image's size.
        if (image.width() != job.width || image.height() != job.height) {
            std::fprintf(stderr, "picgen: %s painted at the wrong size\n", name.c_str());
            ++failures;
            continue;
        }
        if (!pic::writeBmp(outDir + "/" + name, image, job.keyed)) {
            std::fprintf(stderr, "picgen: cannot write %s\n", name.c_str());
            ++failures;
        }
    }
    picgen::closeFonts();
    return failures ? 1 : 0;
}
