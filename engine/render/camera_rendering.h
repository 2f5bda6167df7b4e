#pragma once
// The rendering pass of the cameras. Headless there is nothing to draw, but the pass still runs the
// cameras' hooks and the renderers' visibility, which components react to:
//   Render(camera): Camera::onPreCull, then the renderers it sees (each one's willRenderObject with
//   the camera), Camera::onPreRender, the draw (the backend's; into the camera's target texture when
//   it has one), then Camera::onPostRender.
//   RenderAll(): every enabled camera in order of depth (then of enabling), then each renderer's
//   visibility: seen by any camera in this pass; a change raises becameVisible or becameInvisible.
//
// Choices:
// - A camera sees a renderer that is enabled, on a layer of the camera's culling mask, and whose
//   bounds' centre lies in the camera's view (viewport 0..1, between the near and far planes).
// - The pass runs in the world's draw step once Install() was called for that world (components that
//   need it call it when enabled); Camera::Render() renders one camera at any time.

namespace engine {

class Camera;
class Renderer;

class CameraRendering {
public:
    static void Render(Camera& camera);
    static void RenderAll();
    // Adds RenderAll to the current world's draw step, once per world.
    static void Install();
    static bool Sees(const Camera& camera, const Renderer& renderer);
};

} // namespace engine
