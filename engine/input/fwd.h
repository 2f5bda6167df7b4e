#pragma once
// Forward declarations of engine/input.

namespace engine {

class Screen;
class Display;
class Input;
class InputBackend;
class NullInputBackend;
class RecordingInputBackend;
struct InputEvent;
struct Touch;
struct PointerState;
struct InputAxis;
enum class KeyCode : int;
enum class TouchPhase : int;

} // namespace engine
