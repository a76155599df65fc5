// The end of the program with a virtual port whose link is open: the port closes while Windows
// Sockets still runs, so its link ends cleanly, quickly and without an error message.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "NetworkEnv.h"
#include "PleaseWaitDlg.h"
#include "PortTestApp.h"
#include "Shutdown.h"
#include "VirtualPortTable.h"
#include "VspStubFixture.h"

namespace {

CPortTestApp theApp("KesShutdownTest");
VspStub stub;

}  // namespace

TEST(Shutdown, AnOpenLinkClosesBeforeWindowsSocketsEnds) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  theApp.UseRegistry();
  theApp.ClearRegistry();
  PortMessages::Get().Install(IDOK);
  ASSERT_TRUE(stub.Load());
  // The test's own start of Windows Sockets keeps its sockets usable after the program's ends.
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  int networkStarted = 1;
  theNetworkEnv.Initialize();

  // The server end of the link: a listener of the test's own on loopback.
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(listener, INVALID_SOCKET);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  int length = sizeof at;
  getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
  const std::string port = std::to_string(ntohs(at.sin_port));

  CVirtualPortTable* table = new CVirtualPortTable;
  CPleaseWaitDlg* wait = nullptr;
  ASSERT_EQ(table->CreatePort(7, "02:4B:45:00:00:07", 0, "127.0.0.1", port.c_str(), 0, TRUE), 0);
  ASSERT_TRUE(stub.AppOpen("COM7", TRUE));  // an application opens COM7: the link connects
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(listener, &ready);
  timeval tenSeconds = {10, 0};
  ASSERT_EQ(select(0, &ready, nullptr, nullptr, &tenSeconds), 1);
  SOCKET server = accept(listener, nullptr, nullptr);
  ASSERT_NE(server, INVALID_SOCKET);

  const DWORD t0 = GetTickCount();
  ShutDownPortsThenNetwork(table, wait, networkStarted);
  const DWORD elapsed = GetTickCount() - t0;
  EXPECT_LT(elapsed, 10000u);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(networkStarted, 0);
  EXPECT_TRUE(PortMessages::Get().Texts().empty());  // no "Error ... communicating" box
  // The server sees the link end.
  char byte;
  EXPECT_EQ(recv(server, &byte, 1, 0), 0);
  closesocket(server);
  closesocket(listener);
  WSACleanup();
  stub.AppOpen("COM7", FALSE);
  theApp.ClearRegistry();
  OleUninitialize();
  std::printf("port and network shut down in %lu ms\n", elapsed);
}
