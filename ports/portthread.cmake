# One user-interface thread per virtual port, and its status window hosting the control.
if(KES_WINDOWS)
  target_sources(ports PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VirtualPortThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VirtualPortDlg.cpp)
  target_link_libraries(ports PUBLIC base_core)
  target_link_libraries(ports PUBLIC framework comdlg32)
endif()
