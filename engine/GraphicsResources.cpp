/*
 * Loads, holds and releases the game's graphics resources: render targets, a four-vertex buffer,
 * every bitmap named in a load-order table, three meshes, a light, a sprite and the camera
 * keyframe track. createGraphicsResources first releases everything, then creates each item in
 * turn and stops at the first failure, reporting it through gGraphicsFailureBox, a stderr line
 * naming the file, or both. The portrait sheet and the event picture each have a second "next"
 * slot: the prepare functions load it ahead of time, and the read functions take it when its
 * bitmap number matches. The prefetch functions hand textures that are already loaded to the
 * device before a field, battle or race screen draws.
 */
#include "engine/GraphicsResources.h"

#include "engine/TextFont.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/Camera.h"
#include "engine/Config.h"
#include "engine/KeyframeTrack.h"
#include "engine/ResourcePaths.h"
#include "engine/TextFont.h"

// Every failure box in this file goes through this pointer, so assigning another function changes
// how all of them are shown.
MessageBoxFunction gGraphicsFailureBox = showMessageBox;

GraphicsResources::GraphicsResources() = default;
GraphicsResources::~GraphicsResources() = default;

namespace {

const char* const kCaptionError = "Error";
const char* const kCaptionWarning = "警告";
const char* const kOutOfMemoryText = "メモリが不足しています。";

// The stderr line that names a file the start could not load: the box keeps
// its one text for every picture, and without the name nobody could tell
// which file to restore.
void tellUnloadedFile(const char* kind, const std::string& path, int result) {
    // The explanation comes from the device's result: kFail and kInvalidData have their own
    // wording, and any other code falls to the generic one. The raw number is printed as well.
    const char* why = result == gfx::kFail          ? "it is missing or cannot be read"
                      : result == gfx::kInvalidData ? "it is damaged or of a kind the game does not read"
                                                    : "it could not be made";
    std::fprintf(stderr, "corvadine: the %s \"%s\" did not load: %s (error %d)\n", kind, path.c_str(), why, result);
}

// Shows the box and then returns gfx::kFail, so a caller can write `return fail(...)`. The
// start-up checks treat that result as failure through `< 0`.
int fail(const char* text, const char* caption) {
    gGraphicsFailureBox(text, caption);
    return gfx::kFail;
}

// A render target, or the box naming it and why it could not be made.
int createTarget(gfx::Device* device, std::unique_ptr<gfx::Texture>& target, int width, int height,
                 gfx::TextureFormat format, const char* name) {
    // The result starts as kOk, so a device that returns no texture and writes no error lands in
    // the kOk case below.
    int result = gfx::kOk;
    target = device->createRenderTarget(width, height, format, &result);
    if (target) return gfx::kOk;
    // The prefix puts the target's name and a full-width colon in front of the box text, so the
    // box says which target failed. Only the out-of-memory case leaves the name out and uses the
    // shared text.
    const std::string prefix = std::string(name) + "：";
    switch (result) {
    case gfx::kOutOfMemory: return fail(kOutOfMemoryText, kCaptionError);
    case gfx::kOutOfVideoMemory: return fail((prefix + "ビデオメモリが不足しております。").c_str(), kCaptionWarning);
    case gfx::kNotAvailable: return fail((prefix + "デバイスの確認を行ってください。").c_str(), kCaptionWarning);
    case gfx::kInvalidCall: return fail((prefix + "無効な処理です。").c_str(), kCaptionWarning);
    case gfx::kOk:
        // No texture and no error: its surface is what could not be had.
        return fail((prefix + "サーフェスの設定ができませんでした。").c_str(), kCaptionError);
    default: return fail((prefix + "原因不明のエラーです。").c_str(), kCaptionWarning);
    }
}

// One row of the load table: the bitmap number, whether it is loaded with a colour key, and where
// the texture goes. That is either a member pointer for a single texture, or an index into
// spriteSheets or cardSheets when `array` names a sheet.
struct TextureSlot {
    int bitmap;
    // Besides the colour key, this also picks the texture format in createGraphicsResources: the
    // keyed format, or 32-bit for plain bitmaps.
    bool keyed;
    std::unique_ptr<gfx::Texture> GraphicsResources::*member;  // null for a sheet
    enum { kSingle, kSpriteSheet, kCardSheet } array;
    // Read only for the two sheet kinds; single rows leave it at 0.
    int sheet;
};

// The bitmaps in the order they are loaded.
constexpr TextureSlot kTextureSlots[] = {
    {355, false, &GraphicsResources::openingLogo, TextureSlot::kSingle, 0},
    {245, false, &GraphicsResources::gaugeBar, TextureSlot::kSingle, 0},
    {141, true, nullptr, TextureSlot::kSpriteSheet, 0},
    {143, true, nullptr, TextureSlot::kSpriteSheet, 1},
    {144, true, nullptr, TextureSlot::kSpriteSheet, 2},
    {145, true, nullptr, TextureSlot::kSpriteSheet, 3},
    {147, true, nullptr, TextureSlot::kSpriteSheet, 4},
    {148, true, nullptr, TextureSlot::kSpriteSheet, 5},
    {347, false, &GraphicsResources::portraitSheet, TextureSlot::kSingle, 0},
    {156, true, &GraphicsResources::iconStrip, TextureSlot::kSingle, 0},
    {246, true, &GraphicsResources::arrowSheet, TextureSlot::kSingle, 0},
    {244, true, &GraphicsResources::enterMark, TextureSlot::kSingle, 0},
    {247, true, &GraphicsResources::gaugeFrame, TextureSlot::kSingle, 0},
    {242, true, &GraphicsResources::digitSheet, TextureSlot::kSingle, 0},
    {243, true, &GraphicsResources::popupWords, TextureSlot::kSingle, 0},
    {260, true, &GraphicsResources::effectSheet, TextureSlot::kSingle, 0},
    {241, false, &GraphicsResources::faceIcons, TextureSlot::kSingle, 0},
    {152, false, &GraphicsResources::tileAtlas, TextureSlot::kSingle, 0},
    {158, false, &GraphicsResources::stoneBanner, TextureSlot::kSingle, 0},
    {259, false, &GraphicsResources::windowBackground, TextureSlot::kSingle, 0},
    {159, false, nullptr, TextureSlot::kCardSheet, 0},
    {160, false, nullptr, TextureSlot::kCardSheet, 1},
    {161, false, nullptr, TextureSlot::kCardSheet, 2},
    {162, false, nullptr, TextureSlot::kCardSheet, 3},
    {163, false, nullptr, TextureSlot::kCardSheet, 4},
    {164, false, &GraphicsResources::cardBack, TextureSlot::kSingle, 0},
    {197, false, &GraphicsResources::pictureTexture, TextureSlot::kSingle, 0},
    {249, true, &GraphicsResources::windowBorder, TextureSlot::kSingle, 0},
    {250, false, &GraphicsResources::cursorBar, TextureSlot::kSingle, 0},
    {157, false, &GraphicsResources::saveSlotPanel, TextureSlot::kSingle, 0},
    {251, true, &GraphicsResources::pointerHand, TextureSlot::kSingle, 0},
    {253, true, &GraphicsResources::menuStrips, TextureSlot::kSingle, 0},
    {255, true, &GraphicsResources::titleNamePlate, TextureSlot::kSingle, 0},
};

// Resolves a row to the unique_ptr that owns its texture, by reference, so one helper serves both
// loading and release. For example, row {143, true, nullptr, kSpriteSheet, 1} gives
// resources.spriteSheets[1], and row {245, ..., kSingle, 0} gives resources.gaugeBar.
std::unique_ptr<gfx::Texture>& slotMember(GraphicsResources& resources, const TextureSlot& slot) {
    switch (slot.array) {
    case TextureSlot::kSpriteSheet: return resources.spriteSheets[slot.sheet];
    case TextureSlot::kCardSheet: return resources.cardSheets[slot.sheet];
    case TextureSlot::kSingle: break;
    }
    return resources.*slot.member;
}

}  // namespace

// Resets everything createGraphicsResources makes, plus both prepared slots. It puts every stored
// bitmap number back to 0, so holdPortraitSheet cannot match a number left from a texture that is
// gone.
void releaseGraphicsResources(GraphicsResources& resources) {
    resources.cameraTrack.reset();
    resources.closedChestMesh.reset();
    resources.openChestMesh.reset();
    resources.effectMesh.reset();
    for (const TextureSlot& slot : kTextureSlots) slotMember(resources, slot).reset();
    resources.layer2Target.reset();
    resources.layer1Target.reset();
    resources.groundTarget.reset();
    resources.newsTarget.reset();
    resources.quadVertices.reset();
    resources.sprite.reset();
    resources.portraitSheetBitmap = 0;
    resources.nextPicture.reset();
    resources.nextPictureBitmap = 0;
    resources.nextPortraitSheet.reset();
    resources.nextPortraitSheetBitmap = 0;
}

// Skips the load only when a sheet is held and it came from this same bitmap. After start-up
// portraitSheetBitmap is 347, so holdPortraitSheet(..., 347) does nothing; any other number goes
// to readPortraitSheet, which may use the prepared copy.
void holdPortraitSheet(GraphicsResources& resources, gfx::Device* device, int bitmap) {
    if (resources.portraitSheet && resources.portraitSheetBitmap == bitmap) return;
    readPortraitSheet(resources, device, bitmap);
}

namespace {

// Reads an unkeyed 32-bit texture from the bitmap's path; a null device gives null.
std::unique_ptr<gfx::Texture> pictureFile(gfx::Device* device, int bitmap) {
    if (device == nullptr) return nullptr;
    return device->createTextureFromFile(resources::bitmapPath(bitmap), false, gfx::TextureFormat::A8R8G8B8);
}

// The prepared texture when it is of `bitmap`, else a new one; either way
// the prepared slot is emptied.
std::unique_ptr<gfx::Texture> takePrepared(std::unique_ptr<gfx::Texture>& next, int& nextBitmap, gfx::Device* device,
                                           int bitmap) {
    // The prepared texture is moved out first, so the prepared slot is empty and its number is 0
    // on every path. A mismatched texture is freed before the new file is read. For example, with
    // 190 prepared and 191 asked for, 190 is released and 191 comes from disk.
    std::unique_ptr<gfx::Texture> prepared = std::move(next);
    const bool match = prepared && nextBitmap == bitmap;
    nextBitmap = 0;
    if (match) return prepared;
    prepared.reset();
    return pictureFile(device, bitmap);
}

// A failed load leaves the number at 0, so takePrepared never matches an empty slot. A loaded
// texture is passed to device->prefetch straight away.
void prepare(std::unique_ptr<gfx::Texture>& next, int& nextBitmap, gfx::Device* device, int bitmap) {
    next = pictureFile(device, bitmap);
    nextBitmap = next ? bitmap : 0;
    if (next) device->prefetch(next.get());
}

}  // namespace

// The current sheet and its number are cleared first, so a null device or a failed load leaves
// portraitSheet empty and portraitSheetBitmap 0. The number is recorded only when a texture
// arrived.
void readPortraitSheet(GraphicsResources& resources, gfx::Device* device, int bitmap) {
    resources.portraitSheet.reset();
    resources.portraitSheetBitmap = 0;
    if (device == nullptr) return;
    resources.portraitSheet =
        takePrepared(resources.nextPortraitSheet, resources.nextPortraitSheetBitmap, device, bitmap);
    if (resources.portraitSheet) resources.portraitSheetBitmap = bitmap;
}

void preparePortraitSheet(GraphicsResources& resources, gfx::Device* device, int bitmap) {
    prepare(resources.nextPortraitSheet, resources.nextPortraitSheetBitmap, device, bitmap);
}

// No bitmap number is kept for the current picture, so every call replaces it. With a null device,
// takePrepared still empties the prepared slot and pictureFile returns null.
void readPicture(GraphicsResources& resources, gfx::Device* device, int bitmap) {
    resources.pictureTexture.reset();
    resources.pictureTexture = takePrepared(resources.nextPicture, resources.nextPictureBitmap, device, bitmap);
}

void preparePicture(GraphicsResources& resources, gfx::Device* device, int bitmap) {
    prepare(resources.nextPicture, resources.nextPictureBitmap, device, bitmap);
}

namespace {

// Takes pointers to the owning unique_ptrs, so slots that are empty, such as a picture that failed
// to load, are skipped without a check at each call site.
void prefetch(gfx::Device* device, std::initializer_list<const std::unique_ptr<gfx::Texture>*> textures) {
    if (device == nullptr) return;
    for (const std::unique_ptr<gfx::Texture>* texture : textures)
        if (*texture) device->prefetch(texture->get());
}

}  // namespace

void prefetchFieldPictures(GraphicsResources& resources, gfx::Device* device) {
    const auto& r = resources;
    prefetch(device, {&r.tileAtlas, &r.spriteSheets[0], &r.spriteSheets[1], &r.spriteSheets[2], &r.spriteSheets[3],
                      &r.spriteSheets[4], &r.spriteSheets[5], &r.portraitSheet, &r.iconStrip, &r.windowBorder,
                      &r.windowBackground, &r.cursorBar, &r.pointerHand});
    if (device == nullptr) return;
    // The message window's first frame would otherwise also compile its
    // draw states and open its faces.
    device->prepareDrawStates();
    prepareTextFont(device, 22, kShopFontFace);
    prepareTextFont(device, kShopFontHeight, kShopFontFace);
}

// pictureTexture and portraitSheet hold whatever was last read, so what is prefetched here depends
// on the screens before the battle.
void prefetchBattlePictures(GraphicsResources& resources, gfx::Device* device) {
    const auto& r = resources;
    prefetch(device, {&r.pictureTexture, &r.portraitSheet, &r.gaugeBar, &r.gaugeFrame, &r.faceIcons, &r.popupWords,
                      &r.effectSheet, &r.digitSheet, &r.windowBackground, &r.windowBorder, &r.cursorBar,
                      &r.pointerHand, &r.arrowSheet, &r.enterMark, &r.spriteSheets[0], &r.spriteSheets[1],
                      &r.spriteSheets[2], &r.spriteSheets[3], &r.spriteSheets[4], &r.spriteSheets[5]});
    if (device != nullptr) device->prepareDrawStates();  // nothing to do when a fade already queued them
}

// A race draws only the tile atlas and the fifth sprite sheet.
void prefetchRacePictures(GraphicsResources& resources, gfx::Device* device) {
    prefetch(device, {&resources.tileAtlas, &resources.spriteSheets[4]});
    if (device != nullptr) device->prepareDrawStates();
}

// Returns kFail at the first failure. Whatever was already made stays in `resources` until the
// next releaseGraphicsResources, which the next call to this function also runs first.
int createGraphicsResources(GraphicsResources& resources, gfx::Device* device) {
    releaseGraphicsResources(resources);
    if (device == nullptr) return gfx::kFail;

    // The back buffer is the target selected by null: there is nothing to
    // fetch, so "バックバッファの設定ができませんでした。" cannot arise.
    const bool lowSpec = lowSpecGraphics();
    // On low-spec machines, render targets and colour-keyed bitmaps use the 16-bit A4R4G4B4
    // format; otherwise every texture is 32-bit.
    const gfx::TextureFormat keyedFormat = lowSpec ? gfx::TextureFormat::A4R4G4B4 : gfx::TextureFormat::A8R8G8B8;

    if (createTarget(device, resources.layer1Target, 640, 480, keyedFormat, "レイヤ１") < 0) return gfx::kFail;
    if (createTarget(device, resources.layer2Target, 640, 480, keyedFormat, "レイヤ２") < 0) return gfx::kFail;
    if (!lowSpec) {
        // The 320x320 ground target and the 640x30 news target exist only when not low spec, so
        // code that uses groundTarget or newsTarget must allow them to be empty.
        if (createTarget(device, resources.groundTarget, 320, 320, keyedFormat, "地面") < 0) return gfx::kFail;
        if (createTarget(device, resources.newsTarget, 640, 30, keyedFormat, "ニュース") < 0) return gfx::kFail;
    }

    // Four vertices, one quad. A failure here is reported with the shared out-of-memory text.
    resources.quadVertices = device->createVertexBuffer(4);
    if (!resources.quadVertices) return fail(kOutOfMemoryText, kCaptionError);

    for (const TextureSlot& slot : kTextureSlots) {
        // Plain bitmaps keep their own colours whatever the mode.
        const gfx::TextureFormat format = slot.keyed ? keyedFormat : gfx::TextureFormat::A8R8G8B8;
        std::unique_ptr<gfx::Texture>& member = slotMember(resources, slot);
        const std::string path = resources::bitmapPath(slot.bitmap);
        int result = gfx::kOk;
        member = device->createTextureFromFile(path, slot.keyed, format, &result);
        // Any bitmap that fails stops start-up: the stderr line names the file and the reason, and
        // the box shows only the shared out-of-memory text.
        if (!member) {
            tellUnloadedFile("picture", path, result);
            return fail(kOutOfMemoryText, kCaptionError);
        }
    }
    // The table loaded bitmap 347 into portraitSheet, so its number is recorded here for
    // holdPortraitSheet to match.
    resources.portraitSheetBitmap = 347;

    // A mesh that will not load ends start-up without a box; the stderr
    // line names it.
    const struct {
        // Each mesh is read from "Res/Xfile_<id>.x" in the order listed, and the first failure
        // stops the loop.
        std::unique_ptr<gfx::Mesh> GraphicsResources::*member;
        int id;
    } kMeshes[] = {{&GraphicsResources::effectMesh, 329}, {&GraphicsResources::closedChestMesh, 327},
                   {&GraphicsResources::openChestMesh, 328}};
    for (const auto& mesh : kMeshes) {
        const std::string path = resources::meshPath(mesh.id);
        int result = gfx::kOk;
        resources.*mesh.member = device->loadMesh(path, &result);
        if (!(resources.*mesh.member)) {
            // A null mesh with a kOk result is reported as kFail, so the line gives the "missing
            // or cannot be read" wording instead of the generic one.
            tellUnloadedFile("mesh", path, result == gfx::kOk ? gfx::kFail : result);
            return gfx::kFail;
        }
    }

    // One white directional light in slot 0, pointing along (-0.5, -0.5, 1) normalised; the alpha
    // of its diffuse colour is 0.
    gfx::Light sun{};
    sun.type = gfx::LightType::Directional;
    sun.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    sun.direction = gfx::vec3Normalize(gfx::Vec3{-0.5f, -0.5f, 1.0f});
    device->setLight(0, sun);
    device->enableLight(0, true);

    // States that stay for the whole run unless a screen changes them. The
    // device samples with linear filtering throughout.
    device->setRenderState(gfx::kRsLighting, 1);
    // With culling off, both faces of meshes and quads are drawn.
    device->setRenderState(gfx::kRsCullMode, gfx::kCullNone);
    device->setRenderState(gfx::kRsZEnable, 1);
    device->setRenderState(gfx::kRsDitherEnable, 1);
    device->setRenderState(gfx::kRsLighting, 0);

    // The sprite is not checked here; drawPictureAt and eventStep test resources.sprite before
    // they draw with it.
    resources.sprite = device->createSprite();

    // Both keys hold zeros, including the mode channel that rekeyFieldCamera reads from
    // channels[5]. Mode 0 is neither 1 nor 2, so the first re-key starts from gCameraTarget
    // instead of from the evaluated track. The track lasts 5000 ms, does not loop and starts now.
    resources.cameraTrack = std::make_unique<KeyframeTrack>();
    resources.cameraTrack->setKeyCount(2);
    resources.cameraTrack->setKey(0, 0.0f, 0, 0, 0, 0, 0, 0, 0);
    resources.cameraTrack->setKey(1, 1.0f, 0, 0, 0, 0, 0, 0, 0);
    resources.cameraTrack->setTrackDuration(5000);
    resources.cameraTrack->setTrackLooping(0);
    resources.cameraTrack->setTrackStart(gMillisecondClock());
    return gfx::kOk;
}
