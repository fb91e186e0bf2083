// Object lists and ordered maps.
// ObjectList keeps shared references in insertion order. A walk (range-for) may remove the
// current element and goes on with the next; elements appended during a walk are visited in the
// same walk. Append returns a Link through which that element is unlinked in O(1).
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

template <class T>
class ObjectList {
  struct Node {
    std::shared_ptr<T> value;
    std::shared_ptr<Node> next;  // kept by removed nodes so that a walk can step past them
    std::weak_ptr<Node> prev;
    bool removed = false;
  };
  struct Core {
    std::shared_ptr<Node> head, tail;
    size_t count = 0;
    // Removed nodes that were last in the list: the next append becomes their successor, so a
    // walk standing on one of them still visits elements appended after its removal.
    std::vector<std::weak_ptr<Node>> dangling;
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core() {
      // Release the chain one node at a time: a recursive release overflows on long lists.
      while (head) {
        auto n = std::move(head);
        head = std::move(n->next);
      }
    }
    void Unlink(std::shared_ptr<Node> n) {  // by value: n may alias head or tail
      if (n->removed) return;
      n->removed = true;
      auto before = n->prev.lock();
      if (before) before->next = n->next; else head = n->next;
      if (n->next) n->next->prev = before; else tail = before;
      // n->next is kept so that a walk standing on n steps on to the right element.
      if (!n->next) {
        if (dangling.size() >= 64) {
          dangling.erase(std::remove_if(dangling.begin(), dangling.end(),
                                        [](const auto& w) { return w.expired(); }),
                         dangling.end());
        }
        dangling.push_back(n);
      }
      --count;
    }
    void Append(const std::shared_ptr<Node>& n) {
      n->prev = tail;
      if (tail) tail->next = n; else head = n;
      tail = n;
      for (auto& w : dangling) {
        if (auto d = w.lock()) d->next = n;
      }
      dangling.clear();
      ++count;
    }
  };

 public:
  using Ref = std::shared_ptr<T>;

  // A handle to one element's place in its list.
  class Link {
   public:
    Link() = default;
    // Unlink the element from its list (no effect once removed).
    void Remove() {
      if (auto n = node_.lock()) {
        if (auto l = list_.lock()) l->Unlink(n);
      }
    }
    bool Linked() const { auto n = node_.lock(); return n && !n->removed; }
    Ref Value() const { auto n = node_.lock(); return n ? n->value : nullptr; }

   private:
    friend class ObjectList;
    Link(std::weak_ptr<Node> n, std::weak_ptr<Core> l) : node_(n), list_(l) {}
    std::weak_ptr<Node> node_;
    std::weak_ptr<Core> list_;
  };

  class iterator {
   public:
    using value_type = Ref;
    iterator() = default;
    explicit iterator(std::shared_ptr<Node> n) : node_(Skip(std::move(n))) {}
    const Ref& operator*() const { return node_->value; }
    const Ref* operator->() const { return &node_->value; }
    iterator& operator++() { node_ = Skip(node_->next); return *this; }
    bool operator==(const iterator& o) const { return node_ == o.node_; }
    bool operator!=(const iterator& o) const { return node_ != o.node_; }

   private:
    static std::shared_ptr<Node> Skip(std::shared_ptr<Node> n) {
      while (n && n->removed) n = n->next;
      return n;
    }
    std::shared_ptr<Node> node_;
  };

  ObjectList() : core_(std::make_shared<Core>()) {}
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  ObjectList(ObjectList&&) = default;
  ObjectList& operator=(ObjectList&&) = default;
  ~ObjectList() { if (core_) Clear(); }

  iterator begin() const { return iterator(core_->head); }
  iterator end() const { return iterator(); }

  // Append at the end; returns the element's link.
  Link AddLast(Ref value) {
    auto n = std::make_shared<Node>();
    n->value = std::move(value);
    core_->Append(n);
    return Link(n, core_);
  }

  // Insert before the element of `link` (at the end when the link is no longer in this list).
  Link InsertBefore(Ref value, const Link& link) {
    auto at = link.node_.lock();
    if (!at || at->removed || link.list_.lock() != core_) return AddLast(std::move(value));
    auto n = std::make_shared<Node>();
    n->value = std::move(value);
    auto before = at->prev.lock();
    n->prev = before;
    n->next = at;
    at->prev = n;
    if (before) before->next = n; else core_->head = n;
    ++core_->count;
    return Link(n, core_);
  }

  Link AddFirst(Ref value) {
    if (!core_->head) return AddLast(std::move(value));
    return InsertBefore(std::move(value), Link(core_->head, core_));
  }

  // Remove the first element equal to `value`; false when absent.
  bool Remove(const Ref& value) {
    for (auto n = core_->head; n; n = n->next) {
      if (n->value == value) { core_->Unlink(n); return true; }
    }
    return false;
  }

  Ref First() const { return core_->head ? core_->head->value : nullptr; }
  Ref Last() const { return core_->tail ? core_->tail->value : nullptr; }
  Ref RemoveFirst() {
    if (!core_->head) return nullptr;
    Ref v = core_->head->value;
    core_->Unlink(core_->head);
    return v;
  }
  Link FirstLink() const { return core_->head ? Link(core_->head, core_) : Link(); }

  void Clear() { while (core_->head) core_->Unlink(core_->head); }
  size_t Count() const { return core_->count; }
  bool IsEmpty() const { return core_->count == 0; }
  bool Contains(const Ref& value) const {
    for (auto n = core_->head; n; n = n->next) if (n->value == value) return true;
    return false;
  }
  // Element at `index` in list order, nullptr when out of range.
  Ref ValueAtIndex(size_t index) const {
    for (auto n = core_->head; n; n = n->next) if (index-- == 0) return n->value;
    return nullptr;
  }
  std::vector<Ref> ToArray() const {
    std::vector<Ref> out;
    out.reserve(core_->count);
    for (auto n = core_->head; n; n = n->next) out.push_back(n->value);
    return out;
  }

  // Stable ascending sort: `less(a, b)` true when a belongs before b. Links stay valid.
  void Sort(const std::function<bool(const Ref&, const Ref&)>& less) {
    std::vector<std::shared_ptr<Node>> nodes;
    nodes.reserve(core_->count);
    for (auto n = core_->head; n; n = n->next) nodes.push_back(n);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&](const auto& a, const auto& b) { return less(a->value, b->value); });
    std::shared_ptr<Node> prev;
    for (auto& n : nodes) {
      n->prev = prev;
      if (prev) prev->next = n; else core_->head = n;
      prev = n;
    }
    if (prev) prev->next = nullptr;
    core_->tail = prev;
  }

 private:
  std::shared_ptr<Core> core_;
};

// Text keys in code-unit order (a prefix first); inserting an existing key replaces its value.
template <class V>
class OrderedMap {
 public:
  void Insert(const std::string& key, V value) { map_[key] = std::move(value); }
  bool Contains(const std::string& key) const { return map_.count(key) != 0; }
  // Value for `key`, or a default-constructed V (nullptr for pointers) when absent.
  V ValueForKey(const std::string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? V() : it->second;
  }
  bool Remove(const std::string& key) { return map_.erase(key) != 0; }
  void Clear() { map_.clear(); }
  size_t Count() const { return map_.size(); }
  auto begin() const { return map_.begin(); }
  auto end() const { return map_.end(); }

 private:
  std::map<std::string, V> map_;
};

}  // namespace platform
