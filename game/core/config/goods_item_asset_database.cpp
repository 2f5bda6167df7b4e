/*
 * Implements the goods catalogue: it registers the stored fields, answers look-ups by goods or
 * type, and carries out the editor commands that tidy the goods rows. Look-ups scan a list from
 * the front and take the first match, and the short getters build on them, giving a neutral value
 * when no row is found. Validate refreshes the names in a goods row, and both the sort in
 * OnValidate and the removal of invalid rows depend on those names. Sorting or removing rows
 * changes what earlier row pointers refer to, so pointers must be fetched again afterwards.
 */
#include "game/core/config/goods_item_asset_database.h"

#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/serial/record_json.h"
#include "foundation/random/engine_random_helper.h"
#include "game/core/common/utils.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace Velmont::Stockvale {

namespace {

// Lower before upper for the same letter, as a culture-aware comparison puts "apple" before "Apple".
int CaseRank(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? 1 : 0;
}

// Compares in passes: letters without case, then length, then case, then raw bytes. "Apple" comes
// before "banana" in the first pass, while "apple" and "Apple" tie there and are parted by case
// rank 0 against 1. Equal names give false, as the sort's ordering requires.
bool NameLess(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char la = Utils::AsciiToLower(a[i]);
        const char lb = Utils::AsciiToLower(b[i]);
        // The unsigned cast puts bytes above 127 after ASCII whether or not plain char is signed
        // on the platform.
        if (la != lb)
            return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb);
    }
    // A name that is the start of another comes first, whatever its case: "Milk" sorts before
    // "milk 2".
    if (a.size() != b.size())
        return a.size() < b.size();
    // The lengths are equal from here on, so `common` covers both names in full. The first
    // position that differs in case decides: "aB" comes before "Ab".
    for (std::size_t i = 0; i < common; ++i) {
        if (CaseRank(a[i]) != CaseRank(b[i]))
            return CaseRank(a[i]) < CaseRank(b[i]);
    }
    return a < b;
}

// Works for row types that have a Type() method, which here means the PairAssetInfo rows. The
// result points into `rows`, so it lasts no longer than that element does.
template <class Row, class T>
const Row* FirstOfType(const std::vector<Row>& rows, T type) {
    for (const Row& row : rows) {
        if (row.Type() == type)
            return &row;
    }
    return nullptr;
}

// Writes references as the instance ids of their objects, so the log can show a row's pictures.
class InstanceIdWriteContext final : public engine::WriteContext, public engine::ObjectIdWriter {
public:
    using WriteContext::WriteContext;
    // The id is read from the control block itself, so the referenced object is not touched.
    std::int64_t LocalIdOf(const engine::detail::ControlBlock& block) const override { return block.instanceId; }
};

} // namespace

// --- GoodsItemCSV ---

void GoodsItemAssetDatabase::GoodsItemCSV::Reflect(engine::TypeBuilder<GoodsItemCSV>& type) {
    type.Field("item", &GoodsItemCSV::item)
        .Field("ItemName", &GoodsItemCSV::ItemName)
        .Field("LevelUnlock", &GoodsItemCSV::LevelUnlock)
        .Field("Rank", &GoodsItemCSV::Rank)
        .Field("i", &GoodsItemCSV::i)
        .Field("ExpireDate", &GoodsItemCSV::ExpireDate)
        .Field("SpoilRate", &GoodsItemCSV::SpoilRate)
        .Field("StoreUpgrade", &GoodsItemCSV::StoreUpgrade)
        .Field("tag", &GoodsItemCSV::tag);
}

// --- GoodsItemInfo ---

void GoodsItemAssetDatabase::GoodsItemInfo::Reflect(engine::TypeBuilder<GoodsItemInfo>& type) {
    // These strings are the keys a stored goods row is read and written by. Renaming a member is
    // harmless, but changing its string cuts it off from data already stored under the old key.
    // `_price` is kept here although Price() works out its own figure.
    type.Field("_itemName", &GoodsItemInfo::_itemName)
        .Field("_itemSpriteName", &GoodsItemInfo::_itemSpriteName)
        .Field("_item", &GoodsItemInfo::_item)
        .Field("_itemSprite", &GoodsItemInfo::_itemSprite)
        .Field("_itemPackedSprite", &GoodsItemInfo::_itemPackedSprite)
        .Field("_itemRottenSprite", &GoodsItemInfo::_itemRottenSprite)
        .Field("_category", &GoodsItemInfo::_category)
        .Field("_price", &GoodsItemInfo::_price)
        .Field("_rank", &GoodsItemInfo::_rank)
        .Field("_i", &GoodsItemInfo::_i)
        .Field("_levelUnlock", &GoodsItemInfo::_levelUnlock)
        .Field("_expireDate", &GoodsItemInfo::_expireDate)
        .Field("_spoilRate", &GoodsItemInfo::_spoilRate)
        .Field("_storeUpgrade", &GoodsItemInfo::_storeUpgrade)
        .Field("_size", &GoodsItemInfo::_size)
        .Field("_hasPriceTag", &GoodsItemInfo::_hasPriceTag)
        .Field("_tag", &GoodsItemInfo::_tag);
}

std::string GoodsItemAssetDatabase::GoodsItemInfo::ItemName() const {
    if (!_itemName.empty())
        return _itemName;
    if (!_itemSpriteName.empty())
        return _itemSpriteName;
    // Covers a row whose sprite is set but whose sprite name Validate has not filled in yet. The
    // check for a live sprite must come before the dereference.
    if (_itemSprite.IsAlive())
        return _itemSprite->name();
    return {};
}

// Level 4 gives 100 and level 0 gives 0. In 32 bits the product would overflow from level
// 85,899,346 on, hence the wider type. The float is exact at least up to level 671,088, where the
// product is still below 2^24.
float GoodsItemAssetDatabase::GoodsItemInfo::Price() const noexcept {
    // The product is exact in 64 bits; only the conversion to float rounds.
    return static_cast<float>(static_cast<std::int64_t>(_levelUnlock) * 25);
}

// The first part uses the name fallbacks and the second is the stored sprite name, so a row with
// just the sprite name "milk" starts with "milk/milk/".
std::string GoodsItemAssetDatabase::GoodsItemInfo::ToString() const {
    return ItemName() + "/" + _itemSpriteName + "/" + _item.ToString();
}

void GoodsItemAssetDatabase::GoodsItemInfo::Validate(bool strick) {
    // This comes first because the display name below may be taken from it. Without a live sprite
    // the stored name is cleared, so a stale one does not linger.
    _itemSpriteName = _itemSprite.IsAlive() ? _itemSprite->name() : std::string();
    // An existing display name is kept, so a sprite renamed later does not change what the row is
    // called.
    if (_itemName.empty())
        _itemName = _itemSpriteName;
    const bool packed = _itemPackedSprite.IsAlive();
    // A packed sprite clears the flag in both modes. Without one, strict mode sets it and lenient
    // mode leaves the value the row already had.
    if (packed || strick)
        _hasPriceTag = !packed;
    // The row is kept and nothing is corrected; the message comes again on each validation while
    // the rank stays 0.
    if (_rank == 0)
        engine::Log::Warning("item " + _itemSpriteName + " has rank 0. Please check if this is intentional.");
}

// Choosing the row that belongs to a record is left to the caller, because `item` is neither
// compared nor copied here.
void GoodsItemAssetDatabase::GoodsItemInfo::FromCsv(const GoodsItemCSV* record) {
    if (record == nullptr)
        return;
    // An empty name in the record keeps the row's current one, whereas the columns below overwrite
    // theirs even with 0 or an empty tag.
    if (!record->ItemName.empty())
        _itemName = record->ItemName;
    _rank = record->Rank;
    _i = record->i;
    _levelUnlock = record->LevelUnlock;
    _expireDate = record->ExpireDate;
    _spoilRate = record->SpoilRate;
    _storeUpgrade = record->StoreUpgrade;
    _tag = record->tag;
}

// --- PaymentInfo ---

void GoodsItemAssetDatabase::PaymentInfo::Reflect(engine::TypeBuilder<PaymentInfo>& type) {
    // PaymentInfo has no setters, so its values come in through these registered fields.
    type.Field("_paymentType", &PaymentInfo::_paymentType)
        .Field("_sprite", &PaymentInfo::_sprite)
        .Field("_lowerSprite", &PaymentInfo::_lowerSprite)
        .Field("_listBillValueSprites", &PaymentInfo::_listBillValueSprites);
}

// --- PowerUpInfo ---

void GoodsItemAssetDatabase::PowerUpInfo::Reflect(engine::TypeBuilder<PowerUpInfo>& type) {
    // A row stored without a price or duration keeps the member defaults of 100 and 15 minutes.
    type.Field("_powerUp", &PowerUpInfo::_powerUp)
        .Field("_overridedName", &PowerUpInfo::_overridedName)
        .Field("_powerUpSprite", &PowerUpInfo::_powerUpSprite)
        .Field("_price", &PowerUpInfo::_price)
        .Field("_durationInMinute", &PowerUpInfo::_durationInMinute);
}

std::string GoodsItemAssetDatabase::PowerUpInfo::Name() const {
    if (!_overridedName.empty())
        return _overridedName;
    const engine::detail::EnumDescription names = EngineDescribeEnum(_powerUp);
    const auto value = static_cast<std::int64_t>(_powerUp);
    // `values` and `names` run in parallel, so the index of the matching number also picks its
    // name. If two names share a number, the first listed is returned.
    for (std::size_t i = 0; i < names.values.size(); ++i) {
        if (names.values[i] == value)
            return names.names[i];
    }
    // Reached when the stored number matches no listed member, so such a row still gets a
    // printable name.
    return std::to_string(value);
}

engine::TimeSpan GoodsItemAssetDatabase::PowerUpInfo::Duration() const {
    // A comparison with NaN is false, so NaN takes the 0 branch together with negative counts.
    // Positive infinity passes the test and goes on to FromMinutes.
    const double minutes = _durationInMinute > 0.0f ? static_cast<double>(_durationInMinute) : 0.0;
    return engine::TimeSpan::FromMinutes(minutes);
}

// --- PairAssetInfo ---

template <class T>
void GoodsItemAssetDatabase::PairAssetInfo<T>::Reflect(engine::TypeBuilder<PairAssetInfo>& type) {
    type.Field("_type", &PairAssetInfo::_type)
        .Field("_itemSprite", &PairAssetInfo::_itemSprite);
}

// PairAssetInfo::Reflect is defined in this source file, so other files can link to it just for
// the types instantiated here. A picture row for a further enumeration needs its own line, placed
// after that definition.
template class GoodsItemAssetDatabase::PairAssetInfo<DraggableMiscType>;
template class GoodsItemAssetDatabase::PairAssetInfo<BagType>;
template class GoodsItemAssetDatabase::PairAssetInfo<CharacterMood>;

// --- The catalogue ---

void GoodsItemAssetDatabase::Reflect(engine::TypeBuilder<GoodsItemAssetDatabase>& type) {
    // The base type is named first, and the lists follow under their stored keys. A new list
    // member has to be added here as well, or it will be missing from loading and from the logged
    // JSON.
    type.Base<engine::ConfigAsset>()
        .Field("itemConfigCSV", &GoodsItemAssetDatabase::itemConfigCSV)
        .Field("_listGoodsItemDisplayInfo", &GoodsItemAssetDatabase::_listGoodsItemDisplayInfo)
        .Field("_listPaymentInfo", &GoodsItemAssetDatabase::_listPaymentInfo)
        .Field("_listPowerUpInfo", &GoodsItemAssetDatabase::_listPowerUpInfo)
        .Field("_listMiscItemInfo", &GoodsItemAssetDatabase::_listMiscItemInfo)
        .Field("_listBagItemInfo", &GoodsItemAssetDatabase::_listBagItemInfo)
        .Field("_listCustomerMoodInfo", &GoodsItemAssetDatabase::_listCustomerMoodInfo);
}

// If two rows hold equal goods, the later one is hidden. Sorting can change which of them comes
// first when their names differ.
const GoodsItemAssetDatabase::GoodsItemInfo* GoodsItemAssetDatabase::GetItemInfo(const GoodsItem& goods) const {
    for (const GoodsItemInfo& row : _listGoodsItemDisplayInfo) {
        if (row.Item() == goods)
            return &row;
    }
    return nullptr;
}

// A found row may itself have an unset sprite, so an unset result does not prove that the goods
// are missing.
engine::Ref<engine::Sprite> GoodsItemAssetDatabase::GetSprite(const GoodsItem& goods) const {
    const GoodsItemInfo* row = GetItemInfo(goods);
    return row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>();
}

// A result of 0 can also come from a row with unlock level 0; use GetItemInfo to tell the two
// apart.
float GoodsItemAssetDatabase::GetPrice(const GoodsItem& goods) const {
    const GoodsItemInfo* row = GetItemInfo(goods);
    return row != nullptr ? row->Price() : 0.0f;
}

// Goods without a row count as size 1, but a row that was never given a size returns its default
// of 0.
std::int32_t GoodsItemAssetDatabase::GetSize(const GoodsItem& goods) const {
    const GoodsItemInfo* row = GetItemInfo(goods);
    return row != nullptr ? row->Size() : 1;
}

bool GoodsItemAssetDatabase::CanBeSpoiled(const GoodsItem& goods) const {
    const GoodsItemInfo* row = GetItemInfo(goods);
    // The null test must stay on the left, since it stops the row from being read when there is
    // none. A rotten sprite whose reference is no longer alive counts as absent.
    return row != nullptr && row->ItemRottenSprite().IsAlive();
}

bool GoodsItemAssetDatabase::HasPriceTag(const GoodsItem& goods) const {
    const GoodsItemInfo* row = GetItemInfo(goods);
    return row != nullptr && row->HasPriceTag();
}

// The goods are returned by value, so the result does not depend on the list afterwards. Goods
// that fill two of ten rows are drawn with a chance of 2 in 10.
GoodsItem GoodsItemAssetDatabase::GetRandomItem() const {
    // The draw happens (and advances the generator) even without rows, as the pick's empty case does.
    return Kestrov::EngineExtension::EngineRandomHelper::RandomInSet(_listGoodsItemDisplayInfo, 0).Item();
}

// The argument is ignored, so goods that are not in the catalogue get 5 days too, and the optional
// is never empty.
std::optional<std::int32_t> GoodsItemAssetDatabase::GetExpirationDuration(const GoodsItem&) const {
    return kExpirationDays;
}

// PaymentInfo names its accessor GetPaymentType, so FirstOfType cannot be used and the loop is
// written out.
const GoodsItemAssetDatabase::PaymentInfo* GoodsItemAssetDatabase::GetAssetInfo(PaymentType type) const {
    for (const PaymentInfo& row : _listPaymentInfo) {
        if (row.GetPaymentType() == type)
            return &row;
    }
    return nullptr;
}

// Written out for the same reason as the payment look-up: the row's key is read through PowerUp().
const GoodsItemAssetDatabase::PowerUpInfo* GoodsItemAssetDatabase::GetAssetInfo(ItemPowerUpType type) const {
    for (const PowerUpInfo& row : _listPowerUpInfo) {
        if (row.PowerUp() == type)
            return &row;
    }
    return nullptr;
}

// The enumeration passed in selects the overload, and with it the list that is searched.
const GoodsItemAssetDatabase::MiscItemInfo* GoodsItemAssetDatabase::GetAssetInfo(DraggableMiscType type) const {
    return FirstOfType(_listMiscItemInfo, type);
}

const GoodsItemAssetDatabase::BagTypeInfo* GoodsItemAssetDatabase::GetAssetInfo(BagType type) const {
    return FirstOfType(_listBagItemInfo, type);
}

const GoodsItemAssetDatabase::CustomerMoodInfo* GoodsItemAssetDatabase::GetAssetInfo(CharacterMood type) const {
    return FirstOfType(_listCustomerMoodInfo, type);
}

// Gives the main picture; the lower sprite and the bill pictures have to be read from the row that
// GetAssetInfo returns.
engine::Ref<engine::Sprite> GoodsItemAssetDatabase::GetSprite(PaymentType type) const {
    const PaymentInfo* row = GetAssetInfo(type);
    return row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>();
}

engine::Ref<engine::Sprite> GoodsItemAssetDatabase::GetSprite(ItemPowerUpType type) const {
    const PowerUpInfo* row = GetAssetInfo(type);
    return row != nullptr ? row->PowerUpSprite() : engine::Ref<engine::Sprite>();
}

engine::Ref<engine::Sprite> GoodsItemAssetDatabase::GetSprite(DraggableMiscType type) const {
    const MiscItemInfo* row = GetAssetInfo(type);
    return row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>();
}

engine::Ref<engine::Sprite> GoodsItemAssetDatabase::GetSprite(BagType type) const {
    const BagTypeInfo* row = GetAssetInfo(type);
    return row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>();
}

engine::Ref<engine::Sprite> GoodsItemAssetDatabase::GetSprite(CharacterMood type) const {
    const CustomerMoodInfo* row = GetAssetInfo(type);
    return row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>();
}

// Rows are validated before the sort because Validate may fill in the display name the sort
// compares. Sorting first could leave freshly named rows in the wrong place.
void GoodsItemAssetDatabase::OnValidate() {
    for (GoodsItemInfo& row : _listGoodsItemDisplayInfo)
        row.Validate(false);
    // A stable sort keeps rows with equal names in their present order, so repeated validation
    // does not shuffle them. The vector is reordered in place, so a row pointer taken earlier may
    // now show different goods.
    std::stable_sort(_listGoodsItemDisplayInfo.begin(), _listGoodsItemDisplayInfo.end(),
                     [](const GoodsItemInfo& a, const GoodsItemInfo& b) { return NameLess(a.ItemName(), b.ItemName()); });
}

// Sets the price-tag flag from the packed sprite in each goods row, replacing flags set by hand.
// The rows are not sorted here, although display names may have been filled in.
void GoodsItemAssetDatabase::StrickValidate() {
    for (GoodsItemInfo& row : _listGoodsItemDisplayInfo)
        row.Validate(true);
}

void GoodsItemAssetDatabase::RemoveAllInvalidItems() {
    // A row with a live sprite is still removed if its sprite name is empty, so rows given a
    // sprite in the editor should be validated before this runs. Erasing shifts the later rows
    // down and makes pointers to them invalid.
    std::erase_if(_listGoodsItemDisplayInfo,
                  [](const GoodsItemInfo& row) { return !row.Sprite().IsAlive() || row.ItemSpriteName().empty(); });
}

void GoodsItemAssetDatabase::LogItemDisplay() const {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // The context takes the same registry that supplies the type description below, so nested row
    // types are resolved from one place.
    InstanceIdWriteContext ctx(registry);
    // The output follows the fields registered in Reflect, so derived values such as Price() do
    // not appear in it.
    engine::Log::Info(engine::WriteRecordJson(registry.Get<GoodsItemAssetDatabase>(), this, ctx, 2));
}

} // namespace Velmont::Stockvale
