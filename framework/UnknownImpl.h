// The reference count and QueryInterface of a COM object that this program implements itself.
#pragma once

#include <windows.h>
#include <unknwn.h>

// Implements IUnknown for an object with the interfaces Interfaces. The count starts at one,
// the creator's reference; the last Release deletes the object. The object names the interfaces
// it answers in FindInterface; QueryInterface adds the reference for the caller.
template <class... Interfaces>
class CUnknownImpl : public Interfaces... {
 public:
  CUnknownImpl() = default;
  CUnknownImpl(const CUnknownImpl&) = delete;
  CUnknownImpl& operator=(const CUnknownImpl&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = FindInterface(riid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_refs)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return ULONG(left);
  }

 protected:
  // Only Release ends the object; derived destructors may stay private.
  virtual ~CUnknownImpl() = default;
  // The pointer of the interface riid (cast from this), or NULL when the object has none.
  virtual void* FindInterface(REFIID riid) = 0;

 private:
  LONG m_refs = 1;
};
