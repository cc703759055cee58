#pragma once
// The one insertion-ordered map of the game. Rules read several maps "in the map's order"
// or "last inserted first", so the order of insertion is part of the value: iteration,
// equality and copies all keep it. Lookup by key is O(1); erasing keeps the order of the rest.

#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class 有序字典 {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using size_type = std::size_t;

 private:
  using 链表 = std::list<value_type>;

 public:
  using iterator = typename 链表::iterator;
  using const_iterator = typename 链表::const_iterator;
  using reverse_iterator = typename 链表::reverse_iterator;
  using const_reverse_iterator = typename 链表::const_reverse_iterator;

  有序字典() = default;
  有序字典(std::initializer_list<value_type> init) {
    for (const auto& kv : init) insert(kv.first, kv.second);
  }
  有序字典(const 有序字典& o) : 项_(o.项_) { 重建索引(); }
  有序字典(有序字典&& o) noexcept : 项_(std::move(o.项_)), 索引_(std::move(o.索引_)) {}
  // Copy and swap: list nodes hold pair<const K, V>, which cannot be assigned in place.
  有序字典& operator=(const 有序字典& o) {
    if (this != &o) *this = 有序字典(o);
    return *this;
  }
  有序字典& operator=(有序字典&& o) noexcept {
    项_ = std::move(o.项_);
    索引_ = std::move(o.索引_);
    return *this;
  }

  // Adds at the end; an existing key keeps its place and value (returns false).
  std::pair<iterator, bool> insert(const K& k, V v) {
    if (auto it = 索引_.find(k); it != 索引_.end()) return {it->second, false};
    项_.emplace_back(k, std::move(v));
    auto pos = std::prev(项_.end());
    索引_.emplace(pos->first, pos);
    return {pos, true};
  }
  std::pair<iterator, bool> insert(const value_type& kv) { return insert(kv.first, kv.second); }
  template <class... A>
  std::pair<iterator, bool> emplace(const K& k, A&&... a) {
    if (auto it = 索引_.find(k); it != 索引_.end()) return {it->second, false};
    return insert(k, V(std::forward<A>(a)...));
  }
  // An existing key keeps its place and takes the new value.
  std::pair<iterator, bool> insert_or_assign(const K& k, V v) {
    if (auto it = 索引_.find(k); it != 索引_.end()) {
      it->second->second = std::move(v);
      return {it->second, false};
    }
    return insert(k, std::move(v));
  }

  V& operator[](const K& k) {
    if (auto it = 索引_.find(k); it != 索引_.end()) return it->second->second;
    return insert(k, V{}).first->second;
  }
  V& at(const K& k) { return const_cast<V&>(std::as_const(*this).at(k)); }
  const V& at(const K& k) const {
    auto it = 索引_.find(k);
    if (it == 索引_.end()) throw std::out_of_range("有序字典: key not present");
    return it->second->second;
  }

  iterator find(const K& k) {
    auto it = 索引_.find(k);
    return it == 索引_.end() ? 项_.end() : it->second;
  }
  const_iterator find(const K& k) const {
    auto it = 索引_.find(k);
    return it == 索引_.end() ? 项_.end() : const_iterator(it->second);
  }
  bool contains(const K& k) const { return 索引_.count(k) != 0; }
  size_type count(const K& k) const { return 索引_.count(k); }

  size_type erase(const K& k) {
    auto it = 索引_.find(k);
    if (it == 索引_.end()) return 0;
    项_.erase(it->second);
    索引_.erase(it);
    return 1;
  }
  iterator erase(const_iterator pos) {
    索引_.erase(pos->first);
    return 项_.erase(pos);
  }
  void clear() {
    项_.clear();
    索引_.clear();
  }

  size_type size() const { return 项_.size(); }
  bool empty() const { return 项_.empty(); }

  value_type& front() { return 项_.front(); }
  const value_type& front() const { return 项_.front(); }
  value_type& back() { return 项_.back(); }
  const value_type& back() const { return 项_.back(); }

  iterator begin() { return 项_.begin(); }
  iterator end() { return 项_.end(); }
  const_iterator begin() const { return 项_.begin(); }
  const_iterator end() const { return 项_.end(); }
  reverse_iterator rbegin() { return 项_.rbegin(); }
  reverse_iterator rend() { return 项_.rend(); }
  const_reverse_iterator rbegin() const { return 项_.rbegin(); }
  const_reverse_iterator rend() const { return 项_.rend(); }

  // Same pairs in the same order.
  friend bool operator==(const 有序字典& a, const 有序字典& b) {
    if (a.size() != b.size()) return false;
    auto j = b.项_.begin();
    for (const auto& kv : a.项_) {
      if (!Eq{}(kv.first, j->first) || !(kv.second == j->second)) return false;
      ++j;
    }
    return true;
  }

 private:
  void 重建索引() {
    索引_.clear();
    索引_.reserve(项_.size());
    for (auto it = 项_.begin(); it != 项_.end(); ++it) 索引_.emplace(it->first, it);
  }

  链表 项_;
  std::unordered_map<K, iterator, Hash, Eq> 索引_;
};
