/*
 * Lets headers name these types without including their definitions; the template and enum
 * declarations must keep matching the real ones.
 */
#pragma once
// Forward declarations of engine/assets.

namespace engine {

class Texture;
class Texture2D;
class RenderTexture;
class Shader;
class Sprite;
class TextAsset;
class AudioClip;
class Material;
class ConfigAsset;
class AssetReference;
template <class T>
class AssetReferenceT;
class AssetStore;
class ContentRoot;
class PendingOperations;
struct PictureData;
enum class AsyncOperationStatus;
template <class T>
class AsyncOperationHandle;

} // namespace engine
