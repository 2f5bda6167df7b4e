#pragma once
// The picture tutorials' screens of the default content, as templates "templates/tutorials/<name>"
// in the asset store (the game settings' tutorial rows name them): each a card with a title, a line
// of explanation and a picture, laid out on the 1080 x 1920 screen. The close button belongs to the
// manager's backdrop (the HUD builder's), since a template outlives the scene whose manager shows it.

namespace engine {
class AssetStore;
}

namespace Velmont::Stockvale {

// Adds the templates the store lacks (a second call adds nothing).
void RegisterTutorialScreens(engine::AssetStore& store);

} // namespace Velmont::Stockvale
