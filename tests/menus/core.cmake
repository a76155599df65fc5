# The menus' platform-free parts: template reading and mnemonic choice (both builds; natively
# under the sanitizers), and a fuzz target for the template reader.
kes_test(menus_core_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTemplateTest.cpp LIBS menus_core)
# Its templates carry the shell's command ids.
target_include_directories(menus_core_tests PRIVATE ${PROJECT_SOURCE_DIR}/res)
kes_fuzzer(menu_template_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTemplateFuzz.cpp LIBS menus_core
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/seeds)
