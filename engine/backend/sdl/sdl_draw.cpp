/*
 * Draws one frame of the live scenes into an SDL renderer. DrawFrame runs the cameras in order,
 * each drawing its sprites and then its canvases, and puts the overlay canvases on top; canvases
 * go through the recursive DrawUiObject. World corners pass through Project into SDL pixels and
 * end in DrawQuad, while texts are copied as rendered pictures. Textures stay cached between
 * frames: drawing marks an entry as used, and ReleaseUnused drops the unmarked ones, so it has to
 * run last. The clip rectangle is state of the renderer, so it is set before drawing whatever it
 * should bound. The frame is not presented here.
 */
#include "engine/backend/sdl/sdl_draw.h"

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/input/screen.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/sorting_layers.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/mask.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/selectable.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace engine {

// A clip that is off means no limit and never counts as empty. A clip that is on with a zero-sized
// rectangle lets nothing through, which is how disjoint masks are represented.
struct SdlDraw::Clip {
    bool on = false;
    SDL_Rect rect{0, 0, 0, 0};

    // The intersection with the box of the points (SDL pixels).
    Clip Within(const float (&xy)[8]) const {
        float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, xy[2 * i]);
            x1 = std::max(x1, xy[2 * i]);
            y0 = std::min(y0, xy[2 * i + 1]);
            y1 = std::max(y1, xy[2 * i + 1]);
        }
        Clip result;
        result.on = true;
        // The box is rounded outwards so that partly covered pixels stay inside: x from 10.4 to
        // 20.2 gives a left edge of 10 and a width of 21 - 10 = 11.
        const SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                           std::max(0, static_cast<int>(std::ceil(x1) - std::floor(x0))),
                           std::max(0, static_cast<int>(std::ceil(y1) - std::floor(y0)))};
        if (!on) {
            result.rect = box;
        } else if (SDL_IntersectRect(&rect, &box, &result.rect) == SDL_FALSE) {
            // Disjoint boxes are stored as an explicit zero rectangle, so Empty() reports them and
            // DrawUiObject can skip the subtree.
            result.rect = SDL_Rect{0, 0, 0, 0};
        }
        return result;
    }
    bool Empty() const { return on && (rect.w <= 0 || rect.h <= 0); }
};

namespace {

Uint8 Channel(float value) {
    // Written as a negated comparison so that NaN also becomes 0 and does not reach lround. In
    // between, values round to nearest: 0.5 gives 127.5, which becomes 128.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<Uint8>(std::lround(value * 255.0f));
}

SDL_Color ToSdl(const Color& color) {
    return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

int SortingKey(const std::string& layer) {
    return SortingLayers::ValueOf(layer);
}

// Texture coordinates of a sprite's rect for the corners bottom-left, top-left, top-right,
// bottom-right; the uploaded picture is top row first, the sprite's rect counts from the bottom.
void SpriteUv(const Sprite& sprite, const Texture2D& texture, float uMin, float uMax, float (&uv)[8]) {
    const Rect& r = sprite.rect();
    const float w = static_cast<float>(texture.width());
    const float h = static_cast<float>(texture.height());
    const float u0 = r.x / w + (r.width / w) * uMin;
    const float u1 = r.x / w + (r.width / w) * uMax;
    // With a texture 100 high and a rect at y 20 with height 30, vBottom is 0.8 and vTop is 0.5.
    // The smaller value is the upper edge because v grows downwards in the uploaded picture.
    const float vBottom = (h - r.y) / h;
    const float vTop = (h - r.y - r.height) / h;
    const float values[8] = {u0, vBottom, u0, vTop, u1, vTop, u1, vBottom};
    std::copy(std::begin(values), std::end(values), uv);
}

// Uses the same corner order as SpriteUv, with v 1 at the bottom and 0 at the top, for quads that
// have no sprite rect to map.
void WholeUv(float uMin, float uMax, float (&uv)[8]) {
    const float values[8] = {uMin, 1.0f, uMin, 0.0f, uMax, 0.0f, uMax, 1.0f};
    std::copy(std::begin(values), std::end(values), uv);
}

} // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer, std::string fontPath) : _renderer(renderer), _fontPath(std::move(fontPath)) {
    // The error_code overload does not throw, so a path that cannot be examined ends in the same
    // NotSupportedError as a missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(_fontPath, error)) {
        throw NotSupportedError("The UI font " + _fontPath +
                                " is missing: install the Debian package fonts-dejavu-core (apt-get install "
                                "fonts-dejavu-core) for the desktop window's text.");
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw NotSupportedError(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
    // Opening one size now reports an unreadable font at start-up instead of leaving texts blank
    // later. The font stays in the cache for texts of that size.
    if (FontOf(14) == nullptr)
        throw NotSupportedError("The UI font " + _fontPath + " cannot be read: " + TTF_GetError());
}

// Fonts have to be closed before TTF_Quit shuts the library down. The renderer is not destroyed
// here; it must still exist at this point, because destroying an SDL renderer also frees its
// textures.
SdlDraw::~SdlDraw() {
    for (auto& [id, entry] : _textures)
        SDL_DestroyTexture(entry.texture);
    for (auto& [id, entry] : _texts)
        SDL_DestroyTexture(entry.texture);
    for (auto& [size, font] : _fonts)
        TTF_CloseFont(font);
    TTF_Quit();
}

// Keeps one open font per clamped size, owned by _fonts until the destructor, so callers must not
// close it. A failed open is not stored: it returns null and the next call tries again.
TTF_Font* SdlDraw::FontOf(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (const auto it = _fonts.find(pixelSize); it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
    if (font != nullptr)
        _fonts.emplace(pixelSize, font);
    return font;
}

SDL_Texture* SdlDraw::TextureOf(const Texture2D& texture) {
    // operator[] adds an empty entry on first use. Marking it before anything else keeps it
    // through this frame's ReleaseUnused; if creation fails, the entry keeps its null texture and
    // the next draw tries again.
    CachedTexture& entry = _textures[texture.GetInstanceId()];
    entry.used = true;
    // A cached texture is returned without looking at the pixel data again, so the upload happens
    // once for as long as the entry lives.
    if (entry.texture != nullptr)
        return entry.texture;
    const int w = texture.width();
    const int h = texture.height();
    entry.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (entry.texture == nullptr)
        return nullptr;
    // The texture keeps its rows bottom first; SDL wants the top row first.
    const std::vector<std::uint8_t>& data = texture.pixelData();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // The pixel data must hold w * h * 4 bytes, since the loop reads h full rows. With h = 3,
    // output row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0.
    std::vector<std::uint8_t> flipped(data.size());
    for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y)
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(h) - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    SDL_UpdateTexture(entry.texture, nullptr, flipped.data(), static_cast<int>(row));
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.width = w;
    entry.height = h;
    return entry.texture;
}

// Keeps the order of the corners, which DrawQuad and the texture coordinates rely on: bottom-left,
// top-left, top-right, bottom-right. On false, xy may be partly filled and must not be read.
bool SdlDraw::Project(const Camera* camera, const Vector3 (&world)[4], float (&xy)[8]) const {
    const float height = static_cast<float>(Screen::height());
    for (int i = 0; i < 4; ++i) {
        Vector3 point = world[i];
        if (camera != nullptr) {
            point = camera->WorldToScreenPoint(world[i]);
            // The negated form also rejects a NaN depth. Without a camera there is no depth to
            // test, and the points are taken as screen pixels already.
            if (!(point.z >= camera->nearClipPlane() && point.z <= camera->farClipPlane()))
                return false;
        }
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return false;
        xy[2 * i] = point.x;
        // Screen points count y from the bottom and SDL counts from the top: on a screen 600 high,
        // y 100 becomes 500.
        xy[2 * i + 1] = height - point.y;
    }
    return true;
}

// A null texture is allowed and gives a rectangle in the plain colour, with uv ignored. Quads
// whose alpha rounds to 0 are neither submitted nor counted.
void SdlDraw::DrawQuad(const float (&xy)[8], SDL_Texture* texture, const float (&uv)[8], const Color& color) {
    const SDL_Color tint = ToSdl(color);
    if (tint.a == 0)
        return;
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = SDL_FPoint{xy[2 * i], xy[2 * i + 1]};
        vertices[i].color = tint;
        vertices[i].tex_coord = SDL_FPoint{uv[2 * i], uv[2 * i + 1]};
    }
    // Two triangles share the diagonal from corner 0 to corner 2, which covers the quad only while
    // the corners run around its edge in order.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, vertices, 4, kIndices, 6);
    ++_quads;
}

void SdlDraw::DrawSpriteQuad(const Camera* camera, const Vector3 (&world)[4], const Sprite* sprite, const Color& color,
                             float uMin, float uMax) {
    float xy[8];
    if (!Project(camera, world, xy))
        return;
    float uv[8];
    SDL_Texture* texture = nullptr;
    const Texture2D* picture = sprite != nullptr && sprite->texture() ? &*sprite->texture() : nullptr;
    // Without pixel data the texture stays null and DrawQuad paints a flat rectangle. The same
    // happens when TextureOf cannot create the texture.
    if (picture != nullptr && picture->HasPixelData()) {
        texture = TextureOf(*picture);
        SpriteUv(*sprite, *picture, uMin, uMax, uv);
    } else {
        WholeUv(uMin, uMax, uv);
    }
    DrawQuad(xy, texture, uv, color);
}

void SdlDraw::SetClip(const Clip& clip) {
    SDL_RenderSetClipRect(_renderer, clip.on ? &clip.rect : nullptr);
}

void SdlDraw::DrawFrame() {
    _quads = 0;
    // Rebuilt before any drawing, because DrawUiObject and DrawText look up their graphic here.
    // The map holds plain pointers to controls, so its entries serve this frame only. If two
    // controls share a target graphic, the later one in the list wins.
    _transitions.clear();
    for (Selectable* control : Selectable::AllSelectables()) {
        if (control->isActiveAndEnabled() && control->targetGraphic().IsAlive() &&
            control->transition() != SelectableTransition::None)
            _transitions[control->targetGraphic()->GetInstanceId()] = control;
    }
    std::vector<Camera*> cameras;
    for (const Ref<Camera>& camera : Camera::allCameras()) {
        if (camera)
            cameras.push_back(&*camera);
    }
    // The sort must be stable so that cameras of equal depth keep the order of the list. The
    // background colour is taken from the front element, so it has to be read after sorting.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    const Color background = cameras.empty() ? Color(0.0f, 0.0f, 0.0f, 1.0f) : cameras.front()->backgroundColor();
    SDL_RenderSetClipRect(_renderer, nullptr);
    const SDL_Color clear = ToSdl(background);
    // The clear is opaque whatever alpha the background colour carries.
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    for (Camera* camera : cameras)
        DrawCamera(*camera);

    std::vector<Canvas*> overlays;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->isRootCanvas() && canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
            overlays.push_back(canvas);
    }
    std::stable_sort(overlays.begin(), overlays.end(), [](const Canvas* a, const Canvas* b) {
        return std::make_tuple(SortingKey(a->sortingLayerName()), a->sortingOrder()) <
               std::make_tuple(SortingKey(b->sortingLayerName()), b->sortingOrder());
    });
    // The last camera leaves its own clip set on the renderer; overlays belong to the whole
    // window, so it is lifted first.
    SDL_RenderSetClipRect(_renderer, nullptr);
    for (Canvas* canvas : overlays)
        DrawCanvas(*canvas, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    ReleaseUnused();
}

// Sprites are gathered from the live scenes, sorted and drawn, and the camera's canvases follow on
// top. A camera whose pixel rectangle is empty returns early and draws neither.
void SdlDraw::DrawCamera(Camera& camera) {
    const Rect pixels = camera.pixelRect();
    Clip view;
    view.on = true;
    // The camera rectangle counts from the bottom, while SDL wants its top edge: on a screen 600
    // high, y 0 with height 300 starts at 600 - 0 - 300 = 300.
    view.rect = SDL_Rect{static_cast<int>(std::lround(pixels.x)),
                         static_cast<int>(std::lround(static_cast<float>(Screen::height()) - pixels.y - pixels.height)),
                         static_cast<int>(std::lround(pixels.width)), static_cast<int>(std::lround(pixels.height))};
    if (view.Empty())
        return;
    SetClip(view);

    struct Item {
        SpriteRenderer* renderer;
        int layer;
        int order;
        float distance;
    };
    std::vector<Item> items;
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    if (World* world = World::TryCurrent()) {
        for (detail::SceneContent* scene : world->LiveScenes()) {
            for (const std::unique_ptr<SceneObject>& root : scene->roots) {
                if (!root->ActiveInHierarchy())
                    continue;
                for (const Ref<SpriteRenderer>& renderer : root->GetComponentsInChildren<SpriteRenderer>()) {
                    if (!renderer->isActiveAndEnabled() || !renderer->sprite())
                        continue;
                    // Bit n of the mask stands for layer n. The cast to unsigned makes the right
                    // shift well defined for a mask with its top bit set, such as -1 for all
                    // layers.
                    if (((static_cast<unsigned>(camera.cullingMask()) >> renderer->sceneObject().layer()) & 1u) == 0)
                        continue;
                    const Vector3 offset = renderer->transform().position() - eye;
                    // The distance is measured along the viewing direction, not straight to the
                    // eye, so sprites on one plane facing the camera tie and keep scene order.
                    items.push_back({&*renderer, SortingKey(renderer->sortingLayerName()), renderer->sortingOrder(),
                                     Vector3::Dot(offset, forward)});
                }
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        // Farther sprites go first so that nearer ones are blended over them.
        return a.distance > b.distance;
    });
    for (const Item& item : items) {
        const SpriteRenderer& renderer = *item.renderer;
        const Sprite& sprite = *renderer.sprite();
        const float ppu = sprite.pixelsPerUnit();
        // Corners are local units measured from the pivot, which is given in pixels. A sprite 64
        // wide with its pivot at 32 and 100 pixels per unit spans -0.32 to 0.32.
        float x0 = -sprite.pivot().x / ppu, x1 = (sprite.size().x - sprite.pivot().x) / ppu;
        float y0 = -sprite.pivot().y / ppu, y1 = (sprite.size().y - sprite.pivot().y) / ppu;
        // Negating both ends mirrors the quad about the pivot, so a span of 0 to 0.64 becomes 0 to
        // -0.64. The texture coordinates stay tied to their corners, which mirrors the picture
        // too.
        if (renderer.flipX()) {
            x0 = -x0;
            x1 = -x1;
        }
        if (renderer.flipY()) {
            y0 = -y0;
            y1 = -y1;
        }
        const Transform& placement = renderer.transform();
        const Vector3 world[4] = {
            placement.TransformPoint(Vector3(x0, y0, 0.0f)), placement.TransformPoint(Vector3(x0, y1, 0.0f)),
            placement.TransformPoint(Vector3(x1, y1, 0.0f)), placement.TransformPoint(Vector3(x1, y0, 0.0f))};
        DrawSpriteQuad(&camera, world, &sprite, renderer.color());
    }

    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (!canvas->isRootCanvas() || canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
            continue;
        if (canvas->eventCamera() == &camera)
            canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return std::make_tuple(SortingKey(a->sortingLayerName()), a->sortingOrder()) <
               std::make_tuple(SortingKey(b->sortingLayerName()), b->sortingOrder());
    });
    for (Canvas* canvas : canvases) {
        // Starting from the view rectangle keeps masks inside the canvas from drawing outside this
        // camera's part of the window.
        Clip clip = view;
        DrawUiObject(canvas->sceneObject(), &camera, clip);
    }
}

void SdlDraw::DrawCanvas(Canvas& canvas, const Camera* camera) {
    DrawUiObject(canvas.sceneObject(), camera, Clip{});
}

// Draws an object and then its children, so children cover their parent. Each level works on its
// own copy of the clip, so a mask narrows its subtree without affecting siblings. An object
// without a RectTransform, or whose corners do not project, draws nothing and applies no mask, but
// its children are still visited.
void SdlDraw::DrawUiObject(SceneObject& object, const Camera* camera, const Clip& parentClip) {
    if (!object.ActiveInHierarchy())
        return;
    RectTransform* rect = dynamic_cast<RectTransform*>(&object.transform());
    Clip clip = parentClip;
    Vector3 world[4];
    bool placed = false;
    float xy[8];
    if (rect != nullptr) {
        const std::array<Vector3, 4> corners = rect->GetWorldCorners();
        std::copy(corners.begin(), corners.end(), world);
        placed = Project(camera, world, xy);
    }

    bool showGraphic = true;
    if (placed) {
        const Ref<Mask> mask = object.GetComponent<Mask>();
        if (mask && mask->isActiveAndEnabled()) {
            clip = clip.Within(xy);
            showGraphic = mask->showMaskGraphic();
        }
        const Ref<RectMask2D> rectMask = object.GetComponent<RectMask2D>();
        if (rectMask && rectMask->isActiveAndEnabled()) {
            const Rect inner = rectMask->canvasRect();
            const Vector3 local[4] = {
                Vector3(inner.xMin(), inner.yMin(), 0.0f), Vector3(inner.xMin(), inner.yMax(), 0.0f),
                Vector3(inner.xMax(), inner.yMax(), 0.0f), Vector3(inner.xMax(), inner.yMin(), 0.0f)};
            Vector3 maskWorld[4];
            // The corners are transformed one by one, so the clip follows the rect's rotation and
            // scale; Within then takes their upright bounding box.
            for (int i = 0; i < 4; ++i)
                maskWorld[i] = rect->TransformPoint(local[i]);
            float maskXy[8];
            if (Project(camera, maskWorld, maskXy))
                clip = clip.Within(maskXy);
        }
    }
    // Nothing below can show through an empty clip, since deeper masks only narrow it, so the
    // whole subtree is skipped.
    if (clip.Empty())
        return;

    if (placed && showGraphic) {
        // A group alpha of 0 skips this object's image and text only; the children are still
        // visited and ask for their own group alpha.
        const float groupAlpha = CanvasGroup::GroupAlpha(object);
        const Ref<Image> image = object.GetComponent<Image>();
        if (image && image->isActiveAndEnabled() && groupAlpha > 0.0f) {
            SetClip(clip);
            Color color = image->color();
            const Sprite* sprite = image->activeSprite() ? &*image->activeSprite() : nullptr;
            if (const Selectable* control = TransitionOf(*image)) {
                if (control->transition() == SelectableTransition::ColorTint) {
                    color = color * control->transitionColor();
                } else if (control->transition() == SelectableTransition::SpriteSwap) {
                    if (const Ref<Sprite> swapped = control->transitionSprite(); swapped.IsAlive())
                        sprite = &*swapped;
                }
            }
            color.a *= groupAlpha;
            Vector3 quad[4] = {world[0], world[1], world[2], world[3]};
            if (sprite != nullptr && image->preserveAspect() && sprite->size().y > 0.0f) {
                const Rect r = rect->rect();
                const float aspect = sprite->size().x / sprite->size().y;
                float w = r.width, h = r.height;
                // Shrinks the side that is too long for the sprite. A square sprite in a 200 x 100
                // rect gets w = 100 and h = 100; in a 100 x 200 rect the other branch sets h =
                // 100. The result is centred in the rect.
                if (h > 0.0f && w / h > aspect)
                    w = h * aspect;
                else if (aspect > 0.0f)
                    h = w / aspect;
                const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
                const Vector3 local[4] = {Vector3(cx - w / 2, cy - h / 2, 0.0f), Vector3(cx - w / 2, cy + h / 2, 0.0f),
                                          Vector3(cx + w / 2, cy + h / 2, 0.0f), Vector3(cx + w / 2, cy - h / 2, 0.0f)};
                for (int i = 0; i < 4; ++i)
                    quad[i] = rect->TransformPoint(local[i]);
            }
            float uMax = 1.0f;
            if (image->type() == ImageType::Filled) {
                uMax = image->fillAmount();
                // The right corners move towards the left ones and the texture is cut at the same
                // fraction, so the picture is cropped and not squeezed. A quad 200 wide at 0.25
                // draws 50 wide with u up to 0.25.
                quad[2] = quad[1] + (quad[2] - quad[1]) * uMax;
                quad[3] = quad[0] + (quad[3] - quad[0]) * uMax;
            }
            if (uMax > 0.0f) {
                const std::vector<Clip> parts = CutoutParts(object, camera, clip);
                for (const Clip& part : parts) {
                    SetClip(part);
                    DrawSpriteQuad(camera, quad, sprite, color, 0.0f, uMax);
                }
                // The last part's clip is still set on the renderer, so the object's own clip is
                // put back.
                SetClip(clip);
            }
        }
        if (groupAlpha > 0.0f)
            DrawText(object, camera, world, clip);
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        DrawUiObject(object.ChildAt(i), camera, clip);
}

void SdlDraw::DrawText(SceneObject& object, const Camera* camera, const Vector3 (&world)[4], const Clip& clip) {
    const Ref<TextGraphic> text = object.GetComponent<TextGraphic>();
    if (!text || !text->isActiveAndEnabled())
        return;
    const std::string shown = text->GetParsedText();
    if (shown.empty())
        return;
    float xy[8];
    if (!Project(camera, world, xy))
        return;
    // Text is laid out upright in the screen bounding box of the rect, even when the rect itself
    // is rotated.
    const float left = std::min({xy[0], xy[2], xy[4], xy[6]}), right = std::max({xy[0], xy[2], xy[4], xy[6]});
    const float top = std::min({xy[1], xy[3], xy[5], xy[7]}), bottom = std::max({xy[1], xy[3], xy[5], xy[7]});
    const RectTransform* rect = dynamic_cast<const RectTransform*>(&object.transform());
    const float localHeight = rect != nullptr ? rect->rect().height : 0.0f;
    // Converts the font size to screen pixels: a rect 50 high that covers 100 pixels gives a scale
    // of 2, so size 14 is rendered at 28. A rect without height keeps the font size as it is.
    const float scale = localHeight > 0.0f ? (bottom - top) / localHeight : 1.0f;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(text->fontSize() * scale)), 4, 256);
    const int wrap = std::max(0, static_cast<int>(std::lround(right - left)));
    const int anchor = static_cast<int>(text->alignment());
    // The alignment is read as row * 3 + column: 5 gives column 2 and row 1, which is right and
    // middle.
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // upper, middle, lower

    CachedTexture& entry = _texts[text->GetInstanceId()];
    entry.used = true;
    // Holds what shapes the rendered pixels. Colour and row are left out because they are applied
    // when the picture is copied, so a fading or moving text is not rendered again.
    const std::string key =
        shown + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(wrap) + '\x1f' + std::to_string(column);
    if (entry.texture == nullptr || entry.key != key) {
        if (entry.texture != nullptr)
            SDL_DestroyTexture(entry.texture);
        // Cleared at once so that a failure below leaves no dangling pointer. The null texture
        // also makes the next frame try again, even though the key then matches.
        entry.texture = nullptr;
        entry.key = key;
        TTF_Font* font = FontOf(pixelSize);
        if (font == nullptr)
            return;
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        // The alignment is a setting of the font, and texts of one size share a font, so it has to
        // be set before each rendering.
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
#endif
        // Rendered in white because the colour and alpha modulation below multiplies the pixels,
        // so white takes on exactly the wanted tint.
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(wrap));
        if (surface == nullptr)
            return;
        entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture == nullptr)
            return;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    Color color = text->color();
    if (const Selectable* control = TransitionOf(*text);
        control != nullptr && control->transition() == SelectableTransition::ColorTint)
        color = color * control->transitionColor();
    color.a *= CanvasGroup::GroupAlpha(object);
    const SDL_Color tint = ToSdl(color);
    if (tint.a == 0)
        return;
    const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
    // Centring uses the rendered width: between 100 and 300, a text 60 wide starts at (100 + 300 -
    // 60) / 2 = 170. A text larger than its rect runs past it, as only the clip bounds it.
    const float x = column == 0 ? left : column == 1 ? (left + right - w) / 2.0f : right - w;
    const float y = row == 0 ? top : row == 1 ? (top + bottom - h) / 2.0f : bottom - h;
    SDL_SetTextureColorMod(entry.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(entry.texture, tint.a);
    SetClip(clip);
    const SDL_FRect target{x, y, w, h};
    SDL_RenderCopyF(_renderer, entry.texture, nullptr, &target);
    ++_quads;
}

// Returns the clip unchanged when there is no active filter, no active hole, or the hole does not
// project. The result can also be empty, when the hole covers the whole clip, and then the image
// is not drawn.
std::vector<SdlDraw::Clip> SdlDraw::CutoutParts(SceneObject& object, const Camera* camera, const Clip& clip) const {
    const Ref<CutoutRaycastFilter> filter = object.GetComponent<CutoutRaycastFilter>();
    const Ref<CutoutMask> hole = filter ? filter->targetCutout() : Ref<CutoutMask>();
    const RectTransform* holeRect =
        hole && hole->isActiveAndEnabled() ? dynamic_cast<const RectTransform*>(&hole->transform()) : nullptr;
    float xy[8];
    // holeRect is null whenever filter is null, so testing it first keeps the second condition
    // from dereferencing a null filter.
    if (holeRect == nullptr || !filter->isActiveAndEnabled())
        return {clip};
    const std::array<Vector3, 4> corners = holeRect->GetWorldCorners();
    const Vector3 world[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (!Project(camera, world, xy))
        return {clip};
    // The bands above, below, left and right of the hole's screen box.
    const Clip box = Clip().Within(xy);
    const SDL_Rect& h = box.rect;
    // Stands in for infinity: far beyond window coordinates, yet small enough that the sums and
    // doubled widths below do not overflow an int.
    constexpr int kFar = 1 << 20;
    // A hole at (100, 200) of 50 x 40 leaves everything above y 200, everything from y 240 down,
    // and between them the parts left of x 100 and from x 150 on. The bands do not overlap, so a
    // translucent image is not blended twice anywhere.
    const SDL_Rect bands[4] = {{-kFar, -kFar, 2 * kFar, h.y + kFar},
                               {-kFar, h.y + h.h, 2 * kFar, kFar},
                               {-kFar, h.y, h.x + kFar, h.h},
                               {h.x + h.w, h.y, kFar, h.h}};
    std::vector<Clip> parts;
    for (const SDL_Rect& band : bands) {
        Clip part;
        part.on = true;
        if (!clip.on)
            part.rect = band;
        else if (SDL_IntersectRect(&clip.rect, &band, &part.rect) == SDL_FALSE)
            continue;
        if (!part.Empty())
            parts.push_back(part);
    }
    return parts;
}

const Selectable* SdlDraw::TransitionOf(const Graphic& graphic) const {
    const auto it = _transitions.find(graphic.GetInstanceId());
    return it == _transitions.end() ? nullptr : it->second;
}

// Runs once per frame after all drawing. A marked entry loses its mark and survives; if the next
// frame does not draw it, it is found unmarked and destroyed. Fonts are not part of this and stay
// open.
void SdlDraw::ReleaseUnused() {
    for (auto* cache : {&_textures, &_texts}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (!it->second.used) {
                if (it->second.texture != nullptr)
                    SDL_DestroyTexture(it->second.texture);
                // erase returns the following element, which is why the loop advances in its
                // branches and not in its header.
                it = cache->erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }
}

} // namespace engine
