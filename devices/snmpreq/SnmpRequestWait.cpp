// A session's wait on the device's "Please Wait" window: the library notifies the window, and
// the window's wait pumps messages until the notification, Cancel or the time-out.
#include "PleaseWaitDlg.h"
#include "SnmpRequest.h"

namespace {

class CPleaseWaitWaiter : public CSnmpWaiter {
 public:
  explicit CPleaseWaitWaiter(CPleaseWaitDlg* window) : m_window(window) {}
  SnmpWindowHandle GetNotifyWindow() override { return m_window->GetSafeHwnd(); }
  void LoadStatusText(unsigned int stringId, int onlyIfDefault) override {
    m_window->LoadStatusText(stringId, onlyIfDefault);
  }
  int WaitForMessage(int messageId, int timeoutMs) override {
    return m_window->WaitForMessage(messageId, timeoutMs);
  }

 private:
  CPleaseWaitDlg* m_window;
};

static_assert(kSnmpWaitCancelled == kWaitCancelled && kSnmpWaitTimedOut == kWaitTimedOut,
              "the session reads the window's wait results");

}  // namespace

CSnmpSession::CSnmpSession(DeviceTarget* target, int& error)
    : CSnmpSession(target, nullptr, error) {
  if (!target || !target->owner) return;  // error is already the start failure
  m_waiter = m_ownedWaiter = new CPleaseWaitWaiter(target->owner);
  error = kSnmpOk;
  Open(error);
}
