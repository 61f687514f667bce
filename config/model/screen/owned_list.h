#pragma once
// The owned-list pattern of the configuration model: Add appends and takes ownership, Delete frees
// one item, Clear frees all, Get lends an item, Count counts; a bad index raises the list error and
// changes nothing.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kav::cfg {

// "List index out of bounds (<index>)".
class EListError : public std::out_of_range {
  public:
    explicit EListError(std::int64_t index)
        : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};

template <class T>
class OwnedList {
  public:
    // Appends the item; returns its index.
    int Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    void Delete(int index) {
        Check(index);
        items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    T& Get(int index) const {
        Check(index);
        return *items_[static_cast<std::size_t>(index)];
    }
    int Count() const { return static_cast<int>(items_.size()); }

    // Replaces the items by new copies of `source`'s, in order, each made by T's Assign.
    template <class... Args>
    void AssignCopies(const OwnedList& source, Args&&... args) {
        std::vector<std::unique_ptr<T>> copies;
        copies.reserve(source.items_.size());
        for (const auto& item : source.items_) {
            auto copy = std::make_unique<T>(args...);
            copy->Assign(*item);
            copies.push_back(std::move(copy));
        }
        items_ = std::move(copies);
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    void Check(int index) const {
        if (index < 0 || index >= Count()) throw EListError(index);
    }
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace kav::cfg
