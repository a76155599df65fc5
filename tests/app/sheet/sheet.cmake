# The Customize View sheet and the new-view wizard as real windows under Wine, driven by a
# second thread, against the real registry.
if(KES_WINDOWS)
  kes_test(sheet_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SheetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetPagesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_test.rc
    LIBS app)
  target_include_directories(sheet_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
