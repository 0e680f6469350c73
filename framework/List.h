// CList: the ordered list the catalogue and the work lists are kept in. Append at the tail, remove all,
// count, walk head to tail; the index access is for walks that need a position.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class CList {
 public:
  CList() = default;
  CList(const CList& other) : m_items(other.m_items) {}
  CList(CList&& other) noexcept : m_items(std::move(other.m_items)) { ++other.m_generation; }
  CList& operator=(const CList& other) {
    m_items = other.m_items;
    ++m_generation;
    return *this;
  }
  CList& operator=(CList&& other) noexcept {
    m_items = std::move(other.m_items);
    ++m_generation;
    ++other.m_generation;
    return *this;
  }

  void AddTail(const T& item) { m_items.push_back(item); }
  void RemoveAll() {
    m_items.clear();
    ++m_generation;
  }
  // Changes whenever the list is emptied or replaced, so that an index kept beside it can tell a list
  // filled again from one that only grew.
  size_t Generation() const { return m_generation; }
  size_t GetCount() const { return m_items.size(); }
  bool IsEmpty() const { return m_items.empty(); }
  const T& GetAt(size_t index) const { return m_items[index]; }
  T& GetAt(size_t index) { return m_items[index]; }
  const T& GetHead() const { return m_items.front(); }
  const T& GetTail() const { return m_items.back(); }

  typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_items.end(); }
  typename std::vector<T>::iterator begin() { return m_items.begin(); }
  typename std::vector<T>::iterator end() { return m_items.end(); }

 private:
  std::vector<T> m_items;
  size_t m_generation = 0;
};
