// An owner of an object whose class is defined in a folder above the world: the object is deleted by the
// function its maker hands over (where the class is whole), so the world lets it go without linking to the
// folders above it. It takes an object only from its maker's std::unique_ptr: a raw pointer handed to it
// (`reset(new ...)`) would come without that function, and does not compile.
#pragma once

#include <cstddef>
#include <memory>

namespace client {

template <class T>
class tMadePointer {
 public:
  tMadePointer() = default;
  // The maker's std::make_unique hands its object over, with the delete compiled where the class is whole.
  tMadePointer(std::unique_ptr<T> made) : owned_(made.release(), [](T* object) { delete object; }) {}
  tMadePointer& operator=(std::unique_ptr<T> made) {
    owned_ = Owned(made.release(), [](T* object) { delete object; });
    return *this;
  }

  // The object deleted; the owner empty.
  void reset() { owned_.reset(); }
  T* get() const { return owned_.get(); }
  T* operator->() const { return owned_.get(); }
  T& operator*() const { return *owned_; }
  explicit operator bool() const { return owned_ != nullptr; }
  friend bool operator==(const tMadePointer& owner, std::nullptr_t) { return owner.owned_ == nullptr; }

 private:
  using Owned = std::unique_ptr<T, void (*)(T*)>;
  Owned owned_{nullptr, [](T*) {}};
};

}  // namespace client
