/*
 * Keeps one process-wide active render target and records clears on it instead of drawing.
 * SetActive chooses the target, and ClearActive then updates that texture's counter and colour.
 */
#include "engine/assets/render_texture.h"

#include "engine/runtime/static_reset.h"

#include <utility>

namespace engine {

namespace {
Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(std::move(name), width, height), _depth(depth) {}
RenderTexture::~RenderTexture() = default;

Ref<RenderTexture> RenderTexture::active() {
    return Active();
}

void RenderTexture::SetActive(const Ref<RenderTexture>& texture) {
    // Registered here so that a reset between tests drops the target.
    StaticResets::Add("engine.RenderTexture.active", [] { Active().Reset(); });
    Active() = texture;
}

void RenderTexture::ClearActive(bool clearDepth, bool clearColor, const Color& color) {
    (void)clearDepth;
    if (RenderTexture* target = Active().TryGet()) {
        // The clear is counted even when clearColor is false; the last colour then stays as it
        // was.
        ++target->_clearCount;
        if (clearColor)
            target->_lastClearColor = color;
    }
}

Shader::Shader(std::string name) : Object(std::move(name)) {}
Shader::~Shader() = default;

} // namespace engine
