// TOwnedCollection<T>: the collection of owned items that document models use in place of
// the original's collections. Items live on the heap, so a reference taken from New() or
// Items() stays valid while other items are added or removed. Copying copies every item.
// Not thread-safe.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

template <class T>
class TOwnedCollection {
public:
  TOwnedCollection() = default;
  TOwnedCollection(TOwnedCollection&&) noexcept = default;
  TOwnedCollection& operator=(TOwnedCollection&&) noexcept = default;
  TOwnedCollection(const TOwnedCollection& other) { Assign(other); }
  TOwnedCollection& operator=(const TOwnedCollection& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  // Appends a default item and returns it.
  T& New() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  T& Add() { return New(); }
  // Appends a copy of `item`.
  T& Add(const T& item) {
    items_.push_back(std::make_unique<T>(item));
    return *items_.back();
  }
  // Inserts a default item before `index` (0..Count()).
  T& Insert(std::size_t index) {
    if (index > items_.size()) throw EArgumentOutOfRangeException();
    auto it = items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<T>());
    return **it;
  }

  T& Items(std::size_t index) { return *Checked(index); }
  const T& Items(std::size_t index) const { return *Checked(index); }
  T& operator[](std::size_t index) { return *Checked(index); }
  const T& operator[](std::size_t index) const { return *Checked(index); }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Delete(std::size_t index) {
    Checked(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void Clear() { items_.clear(); }

  void Assign(const TOwnedCollection& other) {
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(other.items_.size());
    for (const auto& p : other.items_) copy.push_back(std::make_unique<T>(*p));
    items_ = std::move(copy);
  }

  // Iteration yields T& (not the owning pointers).
  template <class Base, class Ref>
  class Iter {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = Ref;
    explicit Iter(Base it) : it_(it) {}
    Ref operator*() const { return **it_; }
    auto operator->() const { return &**it_; }
    Iter& operator++() { ++it_; return *this; }
    Iter operator++(int) { Iter t = *this; ++it_; return t; }
    bool operator==(const Iter& o) const { return it_ == o.it_; }
    bool operator!=(const Iter& o) const { return it_ != o.it_; }

  private:
    Base it_;
  };
  using iterator = Iter<typename std::vector<std::unique_ptr<T>>::iterator, T&>;
  using const_iterator = Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T&>;
  iterator begin() { return iterator(items_.begin()); }
  iterator end() { return iterator(items_.end()); }
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

private:
  T* Checked(std::size_t index) const {
    if (index >= items_.size()) throw EArgumentOutOfRangeException();
    return items_[index].get();
  }

  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace rtl
