/*
 * Writes a money value as text and picks the sprite that goes with it. Update calls DisplayAmount
 * on each frame, which formats AssetDisplayCoinValue and then sets the result of ChooseSprite on
 * the image and the renderer, where these exist. Both helpers treat a value below _coinValueStart
 * as a coin and any other as a bill.
 */
#include "game/screens/hud/money_display.h"

#include "engine/base/culture.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"

namespace Velmont::Stockvale {

MoneyDisplay::MoneyDisplay() = default;
MoneyDisplay::~MoneyDisplay() = default;

void MoneyDisplay::Reflect(engine::TypeBuilder<MoneyDisplay>& type) {
    type.Base<engine::Behaviour>()
        .Field("_image", &MoneyDisplay::_image)
        .Field("_renderer", &MoneyDisplay::_renderer)
        .Field("_textCoin", &MoneyDisplay::_textCoin)
        .Field("_coinValueStart", &MoneyDisplay::_coinValueStart)
        .Field("_currentDisplayCoinValue", &MoneyDisplay::_currentDisplayCoinValue)
        .Method("DisplayAmount", &MoneyDisplay::DisplayAmount);
}

void ButtonMoneyDisplay::Reflect(engine::TypeBuilder<ButtonMoneyDisplay>& type) {
    type.Base<MoneyDisplay>().Field("_button", &ButtonMoneyDisplay::_button);
}

// With a start of 1, a value of 0.25 is a coin and gives 0.25 * 1 * 100 = 25, while a bill of 25
// also gives 25.
std::int32_t MoneyDisplay::AssetDisplayCoinValue() const {
    const double value = _currentDisplayCoinValue < _coinValueStart ? _currentDisplayCoinValue * _coinValueStart * 100.0
                                                                    : _currentDisplayCoinValue;
    return static_cast<std::int32_t>(value);
}

// Goes from general to specific: the row's sprite, then its lower sprite for a coin, then a sprite
// listed for this very value. A dead reference never replaces an earlier choice.
engine::Ref<engine::Sprite> MoneyDisplay::ChooseSprite() const {
    const GoodsItemAssetDatabase::PaymentInfo* row = GameManager::GetAssetInfo(PaymentType::Bill);
    if (row == nullptr)
        return {};
    engine::Ref<engine::Sprite> sprite = row->Sprite();
    if (_currentDisplayCoinValue < _coinValueStart && row->LowerSprite().IsAlive())
        sprite = row->LowerSprite();
    // The key is the value in units of _coinValueStart; a start of 0 or less skips the division.
    const double key = _coinValueStart > 0.0 ? _currentDisplayCoinValue / _coinValueStart : _currentDisplayCoinValue;
    for (const GoodsItemAssetDatabase::BillValueSprite& entry : row->ListBillValueSprites()) {
        // Keys must match exactly, and the last live match wins.
        if (entry.Key == key && entry.Value.IsAlive())
            sprite = entry.Value;
    }
    return sprite;
}

void MoneyDisplay::DisplayAmount() {
    if (_textCoin.IsAlive())
        _textCoin->SetText(Utils::NumberToStringFilter(AssetDisplayCoinValue(), &engine::Culture::Current()));
    // Without the row the sprites already set stay, where an empty result from ChooseSprite would
    // clear them.
    if (GameManager::GetAssetInfo(PaymentType::Bill) == nullptr)
        return;
    const engine::Ref<engine::Sprite> sprite = ChooseSprite();
    if (_image.IsAlive())
        _image->SetSprite(sprite);
    if (_renderer.IsAlive())
        _renderer->SetSprite(sprite);
}

void MoneyDisplay::Update() {
    DisplayAmount();
}

} // namespace Velmont::Stockvale
