// List: the system's ordered list, a doubly linked list in insertion order.
// Entries hold values (usually std::shared_ptr to shared objects, compared by identity).
// Remove takes out the first entry holding an equal value. A walk over the list survives the
// removal of the entry it is standing on: a removed link keeps its successor, so the walk
// continues with the entry that followed it.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>

template <class T>
class List {
  struct Link {
    T value{};
    std::shared_ptr<Link> next;
    std::weak_ptr<Link> prev;
    bool removed = false;
  };

 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    iterator() = default;
    explicit iterator(std::shared_ptr<Link> link) : link_(std::move(link)) { SkipRemoved(); }
    T& operator*() const { return link_->value; }
    T* operator->() const { return &link_->value; }
    iterator& operator++() {
      link_ = link_->next;
      SkipRemoved();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& o) const { return link_ == o.link_; }
    bool operator!=(const iterator& o) const { return link_ != o.link_; }

   private:
    void SkipRemoved() {
      while (link_ && link_->removed) link_ = link_->next;
    }
    std::shared_ptr<Link> link_;
  };

  List() = default;
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  ~List() { Clear(); }

  // Appends at the end.
  void AddLast(T value) {
    auto link = std::make_shared<Link>();
    link->value = std::move(value);
    if (tail_) {
      link->prev = tail_;
      tail_->next = link;
    } else {
      head_ = link;
    }
    tail_ = link;
    ++count_;
  }

  // Removes the first entry holding a value equal to `value`; true when one was found.
  bool Remove(const T& value) {
    for (auto link = head_; link; link = link->next) {
      if (link->value == value) {
        Unlink(link);
        return true;
      }
    }
    return false;
  }

  bool Contains(const T& value) const {
    for (auto link = head_; link; link = link->next)
      if (link->value == value) return true;
    return false;
  }

  void Clear() {
    // Unlink one by one so that no long chain of shared_ptr destructors recurses.
    while (head_) Unlink(head_);
  }

  int Count() const { return static_cast<int>(count_); }
  bool IsEmpty() const { return count_ == 0; }
  T& First() { return head_->value; }
  T& Last() { return tail_->value; }
  // The entry at 0-based `index`; the index must be below Count().
  T& At(int index) {
    auto link = head_;
    while (index-- > 0) link = link->next;
    return link->value;
  }

  iterator begin() const { return iterator(head_); }
  iterator end() const { return iterator(); }

 private:
  void Unlink(const std::shared_ptr<Link>& target) {
    std::shared_ptr<Link> link = target;  // keep alive while unlinking
    auto prev = link->prev.lock();
    if (prev)
      prev->next = link->next;
    else
      head_ = link->next;
    if (link->next)
      link->next->prev = prev;
    else
      tail_ = prev;
    link->removed = true;  // keeps `next` so a walk standing here can go on
    --count_;
  }

  std::shared_ptr<Link> head_;
  std::shared_ptr<Link> tail_;
  size_t count_ = 0;
};
