# The "Please Wait" window and its wait for a window message.
if(KES_WINDOWS)
  target_sources(devices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PleaseWaitDlg.cpp)
  target_link_libraries(devices PUBLIC framework base_core)
endif()
