# The TCP link of a virtual port against a plain socket peer on loopback (127.0.92.1).
if(KES_WINDOWS)
  kes_test(tcp_link_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TcpLinkTest.cpp LIBS ports TIMEOUT 300)
  target_link_libraries(tcp_link_tests PRIVATE base_core)
endif()
