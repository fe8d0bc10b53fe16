/*
 * Keeps elements contiguous behind data_, which points at either inline_ or a heap array, so
 * element access need not ask which one is in use. capacity_ tells the two apart: N means inline,
 * more means heap. Insertion goes through emplace_back, which calls Grow when full. Both
 * assignments empty this vector with clear and Free, in that order, before TakeFrom fills it.
 */
#pragma once
// A vector that keeps its first N elements inside itself: a call's results are nearly always
// one or two values, and a heap array per call cost more than the call into Lua.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace lua {

template <class T, size_t N>
class SmallVector {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  // User-provided, so that value-initialisation does not zero the inline storage.
  SmallVector() {}
  SmallVector(std::initializer_list<T> init) {
    reserve(init.size());
    for (const T& v : init) emplace_back(v);
  }
  SmallVector(const SmallVector& o) {
    reserve(o.size_);
    for (const T& v : o) emplace_back(v);
  }
  SmallVector(SmallVector&& o) noexcept { TakeFrom(o); }
  SmallVector& operator=(const SmallVector& o) {
    if (this != &o) {
      // Copying first means that a throwing element copy leaves this vector unchanged; the steps
      // after it only destroy and move.
      SmallVector copy(o);
      clear();
      Free();
      TakeFrom(copy);
    }
    return *this;
  }
  SmallVector& operator=(SmallVector&& o) noexcept {
    if (this != &o) {
      clear();
      Free();
      TakeFrom(o);
    }
    return *this;
  }
  ~SmallVector() {
    clear();
    Free();
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& at(size_t i) { return data_[Checked(i)]; }
  const T& at(size_t i) const { return data_[Checked(i)]; }
  // front and back need a non-empty vector: on an empty one, back would index with a wrapped size_
  // - 1.
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  template <class... A>
  T& emplace_back(A&&... a) {
    // With N = 2, the third element moves everything to a heap array of 4 and the fifth to one of
    // 8. References and iterators into the old storage end there.
    if (size_ == capacity_) Grow(capacity_ * 2);
    T* slot = new (data_ + size_) T(std::forward<A>(a)...);
    ++size_;
    return *slot;
  }
  void push_back(const T& v) { emplace_back(v); }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void clear() {
    std::destroy(data_, data_ + size_);
    size_ = 0;
  }

 private:
  T* Inline() { return std::launder(reinterpret_cast<T*>(inline_)); }
  bool OnHeap() const { return capacity_ > N; }
  size_t Checked(size_t i) const {
    if (i >= size_) throw std::out_of_range("SmallVector::at: index out of range");
    return i;
  }
  void Grow(size_t n) {
    T* bigger = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    std::uninitialized_move(data_, data_ + size_, bigger);
    std::destroy(data_, data_ + size_);
    // Free resets data_ and capacity_ to the inline values, so the new ones are set after it.
    // size_ stays as it was.
    Free();
    data_ = bigger;
    capacity_ = n;
  }
  // Releases memory only: the elements must already be destroyed or moved away.
  void Free() {
    if (OnHeap()) ::operator delete(data_, std::align_val_t(alignof(T)));
    data_ = Inline();
    capacity_ = N;
  }
  // Leaves `o` empty; this one must hold nothing and own no heap array.
  void TakeFrom(SmallVector& o) noexcept {
    static_assert(std::is_nothrow_move_constructible_v<T>);
    if (o.OnHeap()) {
      data_ = o.data_;
      capacity_ = o.capacity_;
      size_ = o.size_;
      // Pointing `o` back at its own storage keeps its destructor from freeing the array taken
      // here.
      o.data_ = o.Inline();
      o.capacity_ = N;
      o.size_ = 0;
      return;
    }
    // Inline elements live inside `o`, so they are moved one by one; clear then destroys the
    // moved-from ones.
    std::uninitialized_move(o.data_, o.data_ + o.size_, data_);
    size_ = o.size_;
    o.clear();
  }

  alignas(T) unsigned char inline_[N * sizeof(T)];
  // Points into the object itself, so a bytewise copy would still refer to the old object's
  // storage.
  T* data_ = Inline();
  size_t size_ = 0;
  size_t capacity_ = N;
};

}  // namespace lua
