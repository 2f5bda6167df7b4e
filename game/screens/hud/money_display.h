#pragma once
// MoneyDisplay: one coin or bill of the change panel: its value text (a coin shows its cents) and a
// sprite picked from the catalogue's Bill payment row. ButtonMoneyDisplay adds the button that
// gives that value as change.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Sprite;
class SpriteRenderer;
class TextGraphic;
} // namespace engine

namespace Velmont::Stockvale {

class MoneyDisplay : public engine::Behaviour {
public:
    MoneyDisplay();
    ~MoneyDisplay() override;

    static void Reflect(engine::TypeBuilder<MoneyDisplay>& type);

    const engine::Ref<engine::Image>& Image() const noexcept { return _image; }
    void SetImage(engine::Ref<engine::Image> value) { _image = std::move(value); }
    const engine::Ref<engine::SpriteRenderer>& Renderer() const noexcept { return _renderer; }
    void SetRenderer(engine::Ref<engine::SpriteRenderer> value) { _renderer = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextCoin() const noexcept { return _textCoin; }
    void SetTextCoin(engine::Ref<engine::TextGraphic> value) { _textCoin = std::move(value); }
    double CoinValueStart() const noexcept { return _coinValueStart; }
    void SetCoinValueStart(double value) noexcept { _coinValueStart = value; }
    double CurrentDisplayCoinValue() const noexcept { return _currentDisplayCoinValue; }
    void SetCurrentDisplayCoinValue(double value) noexcept { _currentDisplayCoinValue = value; }
    // The value shown: a coin in cents, a bill as it is, truncated toward zero.
    std::int32_t AssetDisplayCoinValue() const;
    // The sprite of the value from the catalogue's Bill payment row; none without the row.
    engine::Ref<engine::Sprite> ChooseSprite() const;

    virtual void DisplayAmount();

protected:
    void Update() override;

private:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::TextGraphic> _textCoin;
    double _coinValueStart = 1.0;
    double _currentDisplayCoinValue = 25.0;
};

class ButtonMoneyDisplay : public MoneyDisplay {
public:
    static void Reflect(engine::TypeBuilder<ButtonMoneyDisplay>& type);

    const engine::Ref<engine::Button>& Button() const noexcept { return _button; }
    void SetButton(engine::Ref<engine::Button> value) { _button = std::move(value); }

private:
    engine::Ref<engine::Button> _button;
};

} // namespace Velmont::Stockvale
