// Growable arrays of the framework: object pointers (not owned), strings and plain numbers.
#pragma once

#include <stdexcept>
#include <vector>

#include "AfxTypes.h"
#include "CString.h"
#include "Object.h"

// One implementation for all element types. Indexes outside the array: GetAt gives a default
// element, SetAt and RemoveAt ignore what lies outside, ElementAt throws std::out_of_range.
// InsertAt and SetAtGrow past the end grow the array first, as callers expect.
template <class T, class ARG = const T&>
class CTypedArray : public CObject {
 public:
  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_data.empty(); }
  void SetSize(int nNewSize, int nGrowBy = -1) {
    (void)nGrowBy;
    m_data.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0, T());
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  T GetAt(int nIndex) const { return InRange(nIndex) ? m_data[static_cast<size_t>(nIndex)] : T(); }
  void SetAt(int nIndex, ARG newElement) {
    if (InRange(nIndex)) m_data[static_cast<size_t>(nIndex)] = newElement;
  }
  T& ElementAt(int nIndex) {
    if (!InRange(nIndex)) throw std::out_of_range("array index");
    return m_data[static_cast<size_t>(nIndex)];
  }
  const T& ElementAt(int nIndex) const {
    if (!InRange(nIndex)) throw std::out_of_range("array index");
    return m_data[static_cast<size_t>(nIndex)];
  }
  T& operator[](int nIndex) { return ElementAt(nIndex); }
  T operator[](int nIndex) const { return GetAt(nIndex); }
  const T* GetData() const { return m_data.data(); }
  T* GetData() { return m_data.data(); }

  void SetAtGrow(int nIndex, ARG newElement) {
    if (nIndex < 0) return;
    if (nIndex >= GetSize()) SetSize(nIndex + 1);
    m_data[static_cast<size_t>(nIndex)] = newElement;
  }
  int Add(ARG newElement) {
    m_data.push_back(newElement);
    return GetUpperBound();
  }
  int Append(const CTypedArray& src) {
    int first = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return first;
  }
  void Copy(const CTypedArray& src) {
    if (&src != this) m_data = src.m_data;
  }
  void InsertAt(int nIndex, ARG newElement, int nCount = 1) {
    if (nIndex < 0 || nCount <= 0) return;
    if (nIndex > GetSize()) SetSize(nIndex);
    T copy = newElement;  // the element may live inside this array
    m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), copy);
  }
  void InsertAt(int nStartIndex, const CTypedArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0) return;
    if (nStartIndex > GetSize()) SetSize(nStartIndex);
    std::vector<T> copy = pNewArray->m_data;
    m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
  }
  void RemoveAt(int nIndex, int nCount = 1) {
    if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize()) return;
    int end = nIndex + (nCount > GetSize() - nIndex ? GetSize() - nIndex : nCount);
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + end);
  }

 private:
  bool InRange(int nIndex) const { return nIndex >= 0 && nIndex < GetSize(); }
  std::vector<T> m_data;
};

// Holds CObject pointers; deleting the objects stays with the owner of the array.
class CObArray : public CTypedArray<CObject*, CObject*> {};
class CPtrArray : public CTypedArray<void*, void*> {};
class CDWordArray : public CTypedArray<DWORD, DWORD> {};
class CWordArray : public CTypedArray<WORD, WORD> {};
class CByteArray : public CTypedArray<BYTE, BYTE> {};
class CUIntArray : public CTypedArray<UINT, UINT> {};
class CStringArray : public CTypedArray<CString, const CString&> {
 public:
  int Add(const char* psz) { return CTypedArray::Add(CString(psz)); }
  int Add(const CString& s) { return CTypedArray::Add(s); }
};
