/*
 * Lets headers name the SDL backend's types without including their definitions.
 */
#pragma once

namespace engine {

class SdlDesktop;
class SdlInputBackend;
class SdlDraw;
struct DesktopOptions;
struct DesktopScript;

} // namespace engine
