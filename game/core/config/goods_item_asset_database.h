#pragma once
// GoodsItemAssetDatabase: the goods catalogue, a configuration asset with one row per goods and the
// pictures of payments, power-ups, small items, bags and customer moods. The row types are nested
// here, as the catalogue's own family.
//
// Choices:
// - Rows are held by value (a stored row list always has its elements), and a look-up gives a pointer
//   into the list, null for none. The asset is read-only during play, so the pointers stay valid
//   while the asset lives; the editor commands (which change the lists) are not run during play.
// - Goods are found by goods equality (type ignoring letter case, same level). A sprite counts as
//   present when its reference is alive.
// - The culture-aware sort of the editor validation orders names ignoring ASCII letter case first,
//   then lowercase before uppercase, then by bytes; equal names keep their order.
// - GoodsItemCSV is the record the catalogue's CSV table is read into: its public fields carry the
//   column names exactly, and FromCsv copies one record into a goods row.

#include "engine/assets/config_asset.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/base/time_span.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/serialization/serialized_kvp.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/core/config/goods_item_category.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmont::Stockvale {

class GoodsItemAssetDatabase : public engine::ConfigAsset {
public:
    // Every stock batch lasts this many days, whatever the goods.
    static constexpr std::int32_t kExpirationDays = 5;

    // The empty base of the catalogue's rows.
    class ItemAssetInfo {};

    // One line of the catalogue's CSV table; the field names are the column names.
    struct GoodsItemCSV {
        std::string item;
        std::string ItemName;
        std::int32_t LevelUnlock = 0;
        std::int32_t Rank = 0;
        std::int32_t i = 0;
        std::int32_t ExpireDate = 0;
        std::int32_t SpoilRate = 0;
        std::int32_t StoreUpgrade = 0;
        std::string tag;

        static void Reflect(engine::TypeBuilder<GoodsItemCSV>& type);
        // Its `item`.
        const std::string& ToString() const noexcept { return item; }
    };

    class GoodsItemInfo : public ItemAssetInfo {
    public:
        GoodsItemInfo() = default;

        static void Reflect(engine::TypeBuilder<GoodsItemInfo>& type);

        // The display name, else the sprite name, else the plain sprite's object name, else empty.
        std::string ItemName() const;
        void SetItemName(std::string name) { _itemName = std::move(name); }
        const std::string& ItemSpriteName() const noexcept { return _itemSpriteName; }
        void SetItemSpriteName(std::string name) { _itemSpriteName = std::move(name); }
        const GoodsItem& Item() const noexcept { return _item; }
        void SetItem(GoodsItem item) { _item = std::move(item); }
        const engine::Ref<engine::Sprite>& Sprite() const noexcept { return _itemSprite; }
        void SetSprite(engine::Ref<engine::Sprite> sprite) { _itemSprite = std::move(sprite); }
        const engine::Ref<engine::Sprite>& ItemPackedSprite() const noexcept { return _itemPackedSprite; }
        void SetItemPackedSprite(engine::Ref<engine::Sprite> sprite) { _itemPackedSprite = std::move(sprite); }
        const engine::Ref<engine::Sprite>& ItemRottenSprite() const noexcept { return _itemRottenSprite; }
        void SetItemRottenSprite(engine::Ref<engine::Sprite> sprite) { _itemRottenSprite = std::move(sprite); }
        GoodsItemCategory Category() const noexcept { return _category; }
        void SetCategory(GoodsItemCategory category) noexcept { _category = category; }
        // LevelUnlock × 25; the stored price is not read.
        float Price() const noexcept;
        std::int32_t Rank() const noexcept { return _rank; }
        void SetRank(std::int32_t rank) noexcept { _rank = rank; }
        // The quality type, 1 to 3 in the shipped catalogue.
        std::int32_t i() const noexcept { return _i; }
        void SetI(std::int32_t value) noexcept { _i = value; }
        std::int32_t LevelUnlock() const noexcept { return _levelUnlock; }
        void SetLevelUnlock(std::int32_t level) noexcept { _levelUnlock = level; }
        std::int32_t ExpireDate() const noexcept { return _expireDate; }
        void SetExpireDate(std::int32_t days) noexcept { _expireDate = days; }
        // Percent.
        std::int32_t SpoilRate() const noexcept { return _spoilRate; }
        void SetSpoilRate(std::int32_t rate) noexcept { _spoilRate = rate; }
        std::int32_t StoreUpgrade() const noexcept { return _storeUpgrade; }
        void SetStoreUpgrade(std::int32_t value) noexcept { _storeUpgrade = value; }
        std::int32_t Size() const noexcept { return _size; }
        void SetSize(std::int32_t size) noexcept { _size = size; }
        bool HasPriceTag() const noexcept { return _hasPriceTag; }
        void SetHasPriceTag(bool value) noexcept { _hasPriceTag = value; }
        const std::string& Tag() const noexcept { return _tag; }
        void SetTag(std::string tag) { _tag = std::move(tag); }

        // "<display name>/<sprite name>/<goods text>".
        std::string ToString() const;

        // The editor's validation (see the catalogue's OnValidate); `strick` also decides the price-tag
        // flag of rows without a packed sprite.
        void Validate(bool strick);
        // Copies the balancing columns of one CSV record; nothing for null.
        void FromCsv(const GoodsItemCSV* record);

    private:
        std::string _itemName;
        std::string _itemSpriteName;
        GoodsItem _item;
        engine::Ref<engine::Sprite> _itemSprite;
        engine::Ref<engine::Sprite> _itemPackedSprite;
        engine::Ref<engine::Sprite> _itemRottenSprite;
        GoodsItemCategory _category = GoodsItemCategory::None;
        float _price = 0.0f;
        std::int32_t _rank = 0;
        std::int32_t _i = 0;
        std::int32_t _levelUnlock = 0;
        std::int32_t _expireDate = 0;
        std::int32_t _spoilRate = 0;
        std::int32_t _storeUpgrade = 0;
        std::int32_t _size = 0;
        bool _hasPriceTag = false;
        std::string _tag;
    };

    using BillValueSprite = Kestrov::CoreExtension::SerializedKVP<double, engine::Ref<engine::Sprite>>;

    class PaymentInfo : public ItemAssetInfo {
    public:
        PaymentInfo() = default;

        static void Reflect(engine::TypeBuilder<PaymentInfo>& type);

        PaymentType GetPaymentType() const noexcept { return _paymentType; }
        const engine::Ref<engine::Sprite>& Sprite() const noexcept { return _sprite; }
        const engine::Ref<engine::Sprite>& LowerSprite() const noexcept { return _lowerSprite; }
        // Bill values and their pictures.
        const std::vector<BillValueSprite>& ListBillValueSprites() const noexcept { return _listBillValueSprites; }

    private:
        PaymentType _paymentType = PaymentType::None;
        engine::Ref<engine::Sprite> _sprite;
        engine::Ref<engine::Sprite> _lowerSprite;
        std::vector<BillValueSprite> _listBillValueSprites;
    };

    class PowerUpInfo : public ItemAssetInfo {
    public:
        PowerUpInfo() = default;

        static void Reflect(engine::TypeBuilder<PowerUpInfo>& type);

        ItemPowerUpType PowerUp() const noexcept { return _powerUp; }
        const std::string& OverridedName() const noexcept { return _overridedName; }
        const engine::Ref<engine::Sprite>& PowerUpSprite() const noexcept { return _powerUpSprite; }
        float Price() const noexcept { return _price; }
        float DurationInMinute() const noexcept { return _durationInMinute; }
        // The override name when not empty, else the power-up type's member name (its number when the
        // value has no name).
        std::string Name() const;
        // DurationInMinute minutes, a negative or NaN count taken as 0; OverflowError beyond the span's
        // range.
        engine::TimeSpan Duration() const;

    private:
        ItemPowerUpType _powerUp = ItemPowerUpType::None;
        std::string _overridedName;
        engine::Ref<engine::Sprite> _powerUpSprite;
        float _price = 100.0f;
        float _durationInMinute = 15.0f;
    };

    // A picture for each value of an enumeration T.
    template <class T>
    class PairAssetInfo : public ItemAssetInfo {
    public:
        PairAssetInfo() = default;

        static void Reflect(engine::TypeBuilder<PairAssetInfo>& type);

        T Type() const noexcept { return _type; }
        const engine::Ref<engine::Sprite>& Sprite() const noexcept { return _itemSprite; }

    private:
        T _type{};
        engine::Ref<engine::Sprite> _itemSprite;
    };

    using MiscItemInfo = PairAssetInfo<DraggableMiscType>;
    using BagTypeInfo = PairAssetInfo<BagType>;
    using CustomerMoodInfo = PairAssetInfo<CharacterMood>;

    GoodsItemAssetDatabase() = default;

    static void Reflect(engine::TypeBuilder<GoodsItemAssetDatabase>& type);

    // The CSV table the editor's update reads.
    const engine::Ref<engine::TextAsset>& ItemConfigCSV() const noexcept { return itemConfigCSV; }
    std::vector<GoodsItemInfo>& ListGoodsItemDisplayInfo() noexcept { return _listGoodsItemDisplayInfo; }
    const std::vector<GoodsItemInfo>& ListGoodsItemDisplayInfo() const noexcept { return _listGoodsItemDisplayInfo; }
    std::vector<PaymentInfo>& ListPaymentInfo() noexcept { return _listPaymentInfo; }
    const std::vector<PaymentInfo>& ListPaymentInfo() const noexcept { return _listPaymentInfo; }
    std::vector<PowerUpInfo>& ListPowerUpInfo() noexcept { return _listPowerUpInfo; }
    const std::vector<PowerUpInfo>& ListPowerUpInfo() const noexcept { return _listPowerUpInfo; }
    std::vector<MiscItemInfo>& ListMiscItemInfo() noexcept { return _listMiscItemInfo; }
    const std::vector<MiscItemInfo>& ListMiscItemInfo() const noexcept { return _listMiscItemInfo; }
    std::vector<BagTypeInfo>& ListBagItemInfo() noexcept { return _listBagItemInfo; }
    const std::vector<BagTypeInfo>& ListBagItemInfo() const noexcept { return _listBagItemInfo; }
    std::vector<CustomerMoodInfo>& ListCustomerMoodInfo() noexcept { return _listCustomerMoodInfo; }
    const std::vector<CustomerMoodInfo>& ListCustomerMoodInfo() const noexcept { return _listCustomerMoodInfo; }

    // --- Goods look-ups ---
    // The first row whose goods equals `goods`, or null.
    const GoodsItemInfo* GetItemInfo(const GoodsItem& goods) const;
    // The row's plain sprite; unset without a row.
    engine::Ref<engine::Sprite> GetSprite(const GoodsItem& goods) const;
    // The row's Price; 0 without a row.
    float GetPrice(const GoodsItem& goods) const;
    // The row's Size; 1 without a row.
    std::int32_t GetSize(const GoodsItem& goods) const;
    // A row with a rotten sprite.
    bool CanBeSpoiled(const GoodsItem& goods) const;
    // A row whose price-tag flag is set.
    bool HasPriceTag(const GoodsItem& goods) const;
    // The goods of a uniformly drawn row (the engine generator, as it stands); Empty without rows.
    GoodsItem GetRandomItem() const;
    // Days a stock batch of the goods lasts: always kExpirationDays (the rows' ExpireDate is not read).
    std::optional<std::int32_t> GetExpirationDuration(const GoodsItem& goods) const;

    // --- Picture rows: the first row of that type, or null; GetSprite gives its picture ---
    const PaymentInfo* GetAssetInfo(PaymentType type) const;
    const PowerUpInfo* GetAssetInfo(ItemPowerUpType type) const;
    const MiscItemInfo* GetAssetInfo(DraggableMiscType type) const;
    const BagTypeInfo* GetAssetInfo(BagType type) const;
    const CustomerMoodInfo* GetAssetInfo(CharacterMood type) const;
    engine::Ref<engine::Sprite> GetSprite(PaymentType type) const;
    engine::Ref<engine::Sprite> GetSprite(ItemPowerUpType type) const;
    engine::Ref<engine::Sprite> GetSprite(DraggableMiscType type) const;
    engine::Ref<engine::Sprite> GetSprite(BagType type) const;
    engine::Ref<engine::Sprite> GetSprite(CharacterMood type) const;

    // --- Editor commands ---
    // Each goods row validated leniently, then the rows sorted by ItemName.
    void OnValidate() override;
    // Each goods row validated strictly.
    void StrickValidate();
    // Removes the goods rows without a plain sprite or with an empty sprite name.
    void RemoveAllInvalidItems();
    // The whole asset as JSON in the log (references as their instance ids).
    void LogItemDisplay() const;
    void UpdateCSV(); // applies the itemConfigCSV table to the goods rows; in goods_catalogue_csv.cpp

private:
    engine::Ref<engine::TextAsset> itemConfigCSV;
    std::vector<GoodsItemInfo> _listGoodsItemDisplayInfo;
    std::vector<PaymentInfo> _listPaymentInfo;
    std::vector<PowerUpInfo> _listPowerUpInfo;
    std::vector<MiscItemInfo> _listMiscItemInfo;
    std::vector<BagTypeInfo> _listBagItemInfo;
    std::vector<CustomerMoodInfo> _listCustomerMoodInfo;
};

} // namespace Velmont::Stockvale
