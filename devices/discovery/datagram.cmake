# The datagram functions of the search, on Windows Sockets.
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Datagram.cpp)
  target_link_libraries(devices PUBLIC framework base_core ws2_32)
endif()
