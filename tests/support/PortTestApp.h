// Test helpers for the virtual ports under Wine: an application object with a registry key of
// the test's own and a recorder of the port threads' messages (their waits: MessagePump.h).
#pragma once

#include "AfxWin.h"

#include <mutex>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "RegistryTestKey.h"
#include "VirtualPortDlg.h"

// The application object of a test executable; its settings live under
// HKEY_CURRENT_USER\Software\<company>\PortTests.
class CPortTestApp : public CWinApp {
 public:
  explicit CPortTestApp(const char* company) : CWinApp("PortTests"), m_company(company) {}
  void UseRegistry() { SetRegistryKey(m_company); }
  // Removes everything the test wrote under its company key.
  void ClearRegistry() {
    DeleteRegistryTree(HKEY_CURRENT_USER, std::string("Software\\") + m_company);
  }

 private:
  const char* m_company;
};

// Messages that port threads would have shown, with the answer the test wants.
class PortMessages {
 public:
  static PortMessages& Get() {
    static PortMessages messages;
    return messages;
  }
  static int Hook(const char* text, UINT type) {
    PortMessages& m = Get();
    std::lock_guard<std::mutex> lock(m.m_lock);
    m.m_texts.push_back(text ? text : "");
    (void)type;
    return m.m_answer;
  }
  void Install(int answer = IDOK) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_answer = answer;
    m_texts.clear();
    SetPortMessageHook(&PortMessages::Hook);
  }
  void Answer(int answer) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_answer = answer;
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_texts;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_texts.clear();
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_texts;
  int m_answer = IDOK;
};
