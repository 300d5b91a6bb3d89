// Doubly linked object lists: a member joins its list when made and leaves it when destroyed.
#pragma once

#include <cstdint>

namespace mapdoc {

template <class T>
class cObjectList;

// Base of an object that lives in a list of its class.
template <class T>
class cListMember {
 public:
  cListMember(const cListMember&) = delete;
  cListMember& operator=(const cListMember&) = delete;

  T* Next() const { return next_; }
  T* Prev() const { return prev_; }

 protected:
  explicit cListMember(cObjectList<T>& list) { list.Append(static_cast<T*>(this)); }
  ~cListMember() {
    if (list_) list_->Unlink(static_cast<T*>(this));
  }

 private:
  friend class cObjectList<T>;
  T* prev_ = nullptr;
  T* next_ = nullptr;
  cObjectList<T>* list_ = nullptr;
};

// A list with head, tail and count.
template <class T>
class cObjectList {
 public:
  cObjectList() = default;
  cObjectList(const cObjectList&) = delete;
  cObjectList& operator=(const cObjectList&) = delete;
  ~cObjectList() { DestroyAll(); }

  T* Head() const { return head_; }
  T* Tail() const { return tail_; }
  uint32_t Count() const { return count_; }

  void Append(T* object) {
    cListMember<T>* member = object;
    member->prev_ = tail_;
    member->next_ = nullptr;
    member->list_ = this;
    if (tail_) {
      static_cast<cListMember<T>*>(tail_)->next_ = object;
    } else {
      head_ = object;
    }
    tail_ = object;
    ++count_;
  }

  void Unlink(T* object) {
    cListMember<T>* member = object;
    if (member->list_ != this) return;
    if (member->prev_) {
      static_cast<cListMember<T>*>(member->prev_)->next_ = member->next_;
    } else {
      head_ = member->next_;
    }
    if (member->next_) {
      static_cast<cListMember<T>*>(member->next_)->prev_ = member->prev_;
    } else {
      tail_ = member->prev_;
    }
    member->prev_ = member->next_ = nullptr;
    member->list_ = nullptr;
    --count_;
  }

  // Destroys every member.
  void DestroyAll() {
    while (head_) delete head_;
  }

  // Moves every member of other to the end of this list, in order.
  void TakeAll(cObjectList& other) {
    while (T* object = other.head_) {
      other.Unlink(object);
      Append(object);
    }
  }

 private:
  T* head_ = nullptr;
  T* tail_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace mapdoc
