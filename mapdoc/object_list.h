// Doubly linked object lists: a member joins its list when made and leaves it when destroyed. A list deletes
// its members by the function their class hands it when they join, so code that holds a list of a class it
// does not see whole can still destroy it.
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

  T* Next() const { return static_cast<T*>(next_); }
  T* Prev() const { return static_cast<T*>(prev_); }

 protected:
  explicit cListMember(cObjectList<T>& list) {
    list.destroy_ = [](cListMember* member) { delete static_cast<T*>(member); };
    list.Append(this);
  }
  ~cListMember() {
    if (list_) list_->Unlink(this);
  }

 private:
  friend class cObjectList<T>;
  cListMember* prev_ = nullptr;
  cListMember* next_ = nullptr;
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

  T* Head() const { return static_cast<T*>(head_); }
  T* Tail() const { return static_cast<T*>(tail_); }
  uint32_t Count() const { return count_; }

  void Append(cListMember<T>* member) {
    member->prev_ = tail_;
    member->next_ = nullptr;
    member->list_ = this;
    if (tail_) {
      tail_->next_ = member;
    } else {
      head_ = member;
    }
    tail_ = member;
    ++count_;
  }

  void Unlink(cListMember<T>* member) {
    if (member->list_ != this) return;
    if (member->prev_) {
      member->prev_->next_ = member->next_;
    } else {
      head_ = member->next_;
    }
    if (member->next_) {
      member->next_->prev_ = member->prev_;
    } else {
      tail_ = member->prev_;
    }
    member->prev_ = member->next_ = nullptr;
    member->list_ = nullptr;
    --count_;
  }

  // Destroys every member.
  void DestroyAll() {
    while (head_) destroy_(head_);
  }

  // Moves every member of other to the end of this list, in order.
  void TakeAll(cObjectList& other) {
    if (other.head_) destroy_ = other.destroy_;
    while (cListMember<T>* member = other.head_) {
      other.Unlink(member);
      Append(member);
    }
  }

 private:
  friend class cListMember<T>;
  // Set by each member made: deletes a member as its class.
  void (*destroy_)(cListMember<T>*) = nullptr;
  cListMember<T>* head_ = nullptr;
  cListMember<T>* tail_ = nullptr;
  uint32_t count_ = 0;
};

// Makes an object of each record of a list, in list order; the first one made, or null.
template <class Made, class Record, class Make>
Made* MakeFromList(const cObjectList<Record>& list, Make make) {
  Made* first = nullptr;
  for (const Record* record = list.Head(); record; record = record->Next()) {
    Made* object = make(*record);
    if (!first) first = object;
  }
  return first;
}

}  // namespace mapdoc
