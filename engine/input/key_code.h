#pragma once
// KeyCode: the keys the engine reports, and the mouse buttons as keys (Mouse0 is the primary button),
// so "any key" and a key list set in scene data cover the mouse too. Scene data stores the integer,
// so new keys go at the end.

#include "engine/reflect/enum_info.h"

namespace engine {

ENGINE_ENUM(KeyCode, None, Backspace, Tab, Return, Escape, Space, Delete, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4,
            Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W,
            X, Y, Z, UpArrow, DownArrow, RightArrow, LeftArrow, Home, End, PageUp, PageDown, LeftShift, RightShift,
            LeftControl, RightControl, LeftAlt, RightAlt, Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6)

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;
inline constexpr int kMouseButtonCount = 7;

// The key of mouse button `button` (0..6; the caller checks the range).
constexpr KeyCode MouseButtonKey(int button) noexcept {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

} // namespace engine
