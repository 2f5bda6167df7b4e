#pragma once
// RenderTexture: a texture a camera draws into, with a depth buffer of 0, 16 or 24 bits, and Shader:
// a named shader asset, as cameras take a replacement shader. There is no drawing headless, so a
// render texture keeps what was done to it that tests can read: how often it was cleared, with which
// colour, and how often a camera rendered into it.
//
// Choices:
// - RenderTexture::active() is the render target that clears go to; a null one stands for the screen.
// - The size is fixed at creation; code makes a new texture for another size.

#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth, std::string name = {});
    ~RenderTexture() override;

    int depth() const noexcept { return _depth; }
    void SetDepth(int value) noexcept { _depth = value; }

    static Ref<RenderTexture> active();
    static void SetActive(const Ref<RenderTexture>& texture);
    // Clears the active render target (nothing when it is the screen).
    static void ClearActive(bool clearDepth, bool clearColor, const Color& color);

    int clearCount() const noexcept { return _clearCount; }
    const Color& lastClearColor() const noexcept { return _lastClearColor; }
    int renderCount() const noexcept { return _renderCount; }
    void CountRender() noexcept { ++_renderCount; }

private:
    int _depth;
    int _clearCount = 0;
    Color _lastClearColor{0.0f, 0.0f, 0.0f, 0.0f};
    int _renderCount = 0;
};

class Shader : public Object {
public:
    explicit Shader(std::string name);
    ~Shader() override;
};

} // namespace engine
