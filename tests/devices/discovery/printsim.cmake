# The print-server simulator, driven over loopback UDP by a native test with the reply decoder.
if(NOT KES_WINDOWS)
  kes_test(printsim_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintSimTest.cpp LIBS devices_core TIMEOUT 300)
  target_compile_definitions(printsim_tests PRIVATE PRINTSIM_PATH="$<TARGET_FILE:printsim>")
  add_dependencies(printsim_tests printsim)
endif()
if(KES_WINDOWS)
  kes_test(printsim_wine_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintSimWineTest.cpp LIBS devices_core ws2_32
    TIMEOUT 300)
  target_compile_definitions(printsim_wine_tests PRIVATE KES_PRINTSIM_PATH="${KES_PRINTSIM_PATH}")
  add_dependencies(printsim_wine_tests printsim)
endif()
