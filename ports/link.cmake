# The TCP link of a virtual port: its logic (platform-free), and its sockets and reader thread
# (Windows Sockets), driven by the port's status window.
target_sources(ports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TcpLinkCore.cpp)
if(KES_WINDOWS)
  target_sources(ports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TcpLink.cpp)
  # The message values are the program's one table.
  target_link_libraries(ports PUBLIC base_core ws2_32)
endif()
