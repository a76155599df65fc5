// The new port's flags and TCP port text.
#include "NewPortSettings.h"

#include "PortDialogLogic.h"
#include "VirtualPortTypes.h"

NewPortSettings BuildNewPortSettings(int serverPort, bool rfc2217, bool connectAtStart, bool strictBaud) {
  NewPortSettings s{0, VirtualPortTcpPort(serverPort, rfc2217)};
  if (rfc2217) s.flags |= PORTFLAG_RFC2217;
  if (connectAtStart) s.flags |= PORTFLAG_AUTOSTART;
  if (strictBaud) s.flags |= PORTFLAG_STRICTBAUD;
  return s;
}
