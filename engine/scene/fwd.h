#pragma once
// Forward declarations of engine/scene.

namespace engine {

class Object;
class SceneObject;
class Component;
class Behaviour;
class Transform;
class RectTransform;
class World;
class Scene;
class SceneManager;
template <class T>
class Ref;
template <class... Args>
class SceneEvent;

} // namespace engine
