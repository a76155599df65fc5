# Settings records read back from the registry and the branding file under Wine.
if(KES_WINDOWS)
  kes_test(settings_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/settings_test.rc
    LIBS app)
endif()
