# The developer scripts: deps.sh stops only what its own install started (in namespaces of its
# own, skipped where none can be made); run.sh without a display says how to go on and stops;
# the layering check reports what is planted in a copy of the tree.
if(NOT KES_WINDOWS)
  add_test(NAME deps_script_tests COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deps_test.sh)
  set_tests_properties(deps_script_tests PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
  add_test(NAME run_script_tests COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_test.sh)
  set_tests_properties(run_script_tests PROPERTIES TIMEOUT 60)
endif()
# The layering check fails on a planted violation of each kind and passes on the tree as it is
# (once, in the native tree under the address sanitizer).
if(NOT KES_WINDOWS AND NOT KES_SANITIZER STREQUAL "thread")
  add_test(NAME layers_check_tests COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/check_layers_test.py)
  set_tests_properties(layers_check_tests PROPERTIES TIMEOUT 120)
endif()
