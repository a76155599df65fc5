# The framework's windows, dialogs, threads, settings and command routing, under Wine.
if(KES_WINDOWS)
  kes_test(framework_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ThreadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CommandRouteTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DocTemplateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PropertySheetTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ListViewTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlBarsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/GdiTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SplitterTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/RegistryKeyTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FrameworkTest.rc
    LIBS framework)
  target_include_directories(framework_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
