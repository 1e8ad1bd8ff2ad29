#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace qm {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object dies.
struct LifeToken {
  Object* object = nullptr;
};
}  // namespace detail

// Base of game objects and components: anything a handle can point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::LifeToken>& Token() const { return token; }
  // True from Destroy() until the object is gone at the end of the frame.
  bool IsDestroyPending() const { return destroyPending; }

  // Destroys a game object (with its children) or a component at the end of the frame,
  // or after `delay` seconds of game time.
  static void Destroy(Object* obj, float delay = 0);
  // Destroys now; for tools and teardown, never from inside a callback of the object itself.
  static void DestroyImmediate(Object* obj);

 protected:
  friend class Engine;
  friend class GameObject;
  bool destroyPending = false;

 private:
  std::shared_ptr<detail::LifeToken> token;
};

inline void Destroy(Object* obj, float delay = 0) { Object::Destroy(obj, delay); }

// A weak handle: reads as null once its object is destroyed.
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* p) {
    if (p) token = static_cast<const Object*>(p)->Token();
  }
  T* get() const { return token && token->object ? static_cast<T*>(token->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { token.reset(); }

 private:
  std::shared_ptr<detail::LifeToken> token;
};

}  // namespace qm
