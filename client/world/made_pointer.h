// An owner of an object whose class is defined in a folder above the world: the object is deleted by the
// function its maker hands over (where the class is whole), so the world lets it go without linking to the
// folders above it.
#pragma once

#include <memory>

namespace client {

template <class T>
struct sMakerDelete {
  sMakerDelete() = default;
  // The maker's std::make_unique (or std::unique_ptr<T>) hands its delete over.
  sMakerDelete(std::default_delete<T>) : Delete([](T* object) { delete object; }) {}
  void operator()(T* object) const { Delete(object); }

  void (*Delete)(T*) = nullptr;
};

template <class T>
using tMadePointer = std::unique_ptr<T, sMakerDelete<T>>;

}  // namespace client
