// A hash lookup by key over a catalogue list that the analysis's parsers only append to. The parsers ask
// for every record whether an id is known; a walk of the list each time made an analysis of a large
// catalogue quadratic in its object count.
//
// The lookup follows its list by itself: the entries appended since the last question are added to it,
// and a list that was emptied or replaced since (CList::Generation) is indexed anew, so no caller has to
// tell it when a list changes. Entries changed in place are not seen: the keyed lists are only appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/List.h"

// Every lookup, so that the analysis can free them all when it ends (the lists they follow then stay
// as they are until the next analysis, which indexes them anew).
class ListLookupBase {
 public:
  ListLookupBase() { Registry().push_back(this); }
  virtual ~ListLookupBase() {
    std::vector<ListLookupBase*>& all = Registry();
    for (size_t k = 0; k < all.size(); ++k)
      if (all[k] == this) {
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
  }
  ListLookupBase(const ListLookupBase&) = delete;
  ListLookupBase& operator=(const ListLookupBase&) = delete;
  virtual void Forget() = 0;

  static void ForgetAll() {
    for (ListLookupBase* lookup : Registry()) lookup->Forget();
  }

 private:
  static std::vector<ListLookupBase*>& Registry() {
    static std::vector<ListLookupBase*> all;
    return all;
  }
};

template <typename T, typename Key, Key (*KeyOf)(const T&)>
class ListLookup : public ListLookupBase {
 public:
  // Positions in list of the entries whose key is key, in list order; null when there is none. Valid
  // until the next question.
  const std::vector<size_t>* Find(const CList<T>& list, const Key& key) {
    Follow(list);
    auto found = m_positions.find(key);
    return found == m_positions.end() ? nullptr : &found->second;
  }

  // The first entry of list with this key, or null.
  const T* First(const CList<T>& list, const Key& key) {
    const std::vector<size_t>* at = Find(list, key);
    return at ? &list.GetAt(at->front()) : nullptr;
  }

  bool Contains(const CList<T>& list, const Key& key) { return Find(list, key) != nullptr; }

  // Frees the index; the next question builds it again.
  void Forget() override {
    std::unordered_map<Key, std::vector<size_t>>().swap(m_positions);
    m_list = nullptr;
    m_indexed = 0;
  }

 private:
  void Follow(const CList<T>& list) {
    const size_t count = list.GetCount();
    if (&list != m_list || list.Generation() != m_generation || count < m_indexed) {
      m_positions.clear();
      m_indexed = 0;
      m_list = &list;
      m_generation = list.Generation();
    }
    for (; m_indexed < count; ++m_indexed) m_positions[KeyOf(list.GetAt(m_indexed))].push_back(m_indexed);
  }

  std::unordered_map<Key, std::vector<size_t>> m_positions;
  const CList<T>* m_list = nullptr;  // the list indexed
  size_t m_generation = 0;           // its generation when indexing began
  size_t m_indexed = 0;              // its entries already in m_positions
};
