# The reader's block hand-over against a plain socket peer on loopback (127.0.93.1).
if(KES_WINDOWS)
  kes_test(link_handover_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkHandOverTest.cpp LIBS ports TIMEOUT 120)
  target_link_libraries(link_handover_tests PRIVATE base_core)
endif()
