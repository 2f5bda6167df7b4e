#pragma once
// SdlDraw: one frame's drawing into an SDL renderer (backend-internal; only the desktop includes it).
//
// Order and choices:
// - The window is cleared to the background colour of the camera drawn first (black without one).
// - Cameras draw in order of depth (lowest first; equal depths in order of enabling), each clipped to
//   its pixel rectangle. A camera draws the sprite renderers on the layers of its culling mask,
//   sorted by sorting layer, then sorting order, then farther from the camera first, then scene order;
//   then the root canvases in screen-space camera mode that name it and the world-space ones it sees
//   (their world camera, else the main camera), in canvas sorting order.
// - Screen-space overlay canvases draw last, over every camera, in canvas sorting order.
// - A nested canvas draws in place within its root's tree (its own sorting order is not applied).
// - Corners go through the camera's own conversions, so orthographic and perspective views place a
//   quad where pointer hits find it; a quad with a corner outside the near and far planes is skipped.
//   Texture coordinates are affine across a perspective quad (sprites face the camera in this game).
// - A sprite without pixel data (a size-only sprite of headless content) draws as a flat rectangle
//   of its colour. A texture's pixels are uploaded on first draw and kept by instance id; textures
//   not drawn in a frame are released.
// - UI: graphics draw depth first in child order. Image: its sprite stretched to the rect (keeping
//   the sprite's aspect with preserveAspect), or a flat rectangle without one; Filled fills from the
//   left by fillAmount. Text: the parsed text (rich-text tags removed) in DejaVu Sans at fontSize
//   times the rect's on-screen scale, wrapped to the rect's width, placed by its alignment. Alpha
//   is the graphic's colour alpha times its canvas groups' alpha.
// - Mask and RectMask2D clip their subtree to the screen box of their rect (RectMask2D's inset by
//   its padding); nested masks intersect. A Mask with showMaskGraphic off hides its own graphic.
//   An image with a CutoutRaycastFilter draws around its live cut-out's screen box, as its hits do.
// - A control's transition shows on its target graphic in the control's current state: ColorTint
//   multiplies the graphic's colour by the state's tint (at once: no fade), SpriteSwap draws an
//   image with the state's sprite when the state has one; Animation is left to the animator.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Camera;
class Canvas;
class Graphic;
class SceneObject;
class Selectable;
class Sprite;
class Texture2D;
struct Color;
struct Vector3;

class SdlDraw {
public:
    // NotSupportedError naming the missing file and its package when the font cannot be opened.
    SdlDraw(SDL_Renderer* renderer, std::string fontPath);
    ~SdlDraw();
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;

    void DrawFrame();
    // Drawn primitives of the last frame (for the benchmark's sanity check).
    int lastQuadCount() const noexcept { return _quads; }

private:
    struct Clip;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
        std::string key; // texts: what was rendered
    };

    // Screen points (SDL pixels, top-left origin) of a world-space quad seen through `camera`, or
    // the overlay's own pixels when camera is null; false when it cannot be drawn.
    bool Project(const Camera* camera, const Vector3 (&world)[4], float (&xy)[8]) const;
    void DrawQuad(const float (&xy)[8], SDL_Texture* texture, const float (&uv)[8], const Color& color);
    void DrawSpriteQuad(const Camera* camera, const Vector3 (&world)[4], const Sprite* sprite, const Color& color,
                        float uMin = 0.0f, float uMax = 1.0f);
    SDL_Texture* TextureOf(const Texture2D& texture);
    TTF_Font* FontOf(int pixelSize);

    void DrawCamera(Camera& camera);
    void DrawCanvas(Canvas& canvas, const Camera* camera);
    void DrawUiObject(SceneObject& object, const Camera* camera, const Clip& clip);
    void DrawText(SceneObject& object, const Camera* camera, const Vector3 (&world)[4], const Clip& clip);
    void SetClip(const Clip& clip);
    void ReleaseUnused();
    // Where an image draws within `clip`: all of it, or around the hole of its CutoutRaycastFilter's
    // live cut-out (a focus overlay leaves the highlighted control uncovered).
    std::vector<Clip> CutoutParts(SceneObject& object, const Camera* camera, const Clip& clip) const;
    // The control whose transition shows on `graphic` this frame; null when none.
    const Selectable* TransitionOf(const Graphic& graphic) const;

    SDL_Renderer* _renderer;
    std::string _fontPath;
    std::unordered_map<int, TTF_Font*> _fonts;
    std::unordered_map<std::uint32_t, CachedTexture> _textures;
    std::unordered_map<std::uint32_t, CachedTexture> _texts;
    std::unordered_map<std::uint32_t, const Selectable*> _transitions; // by target graphic's id
    int _quads = 0;
};

} // namespace engine
