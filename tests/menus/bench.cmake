# The bitmap menu benchmark (bench/menus), a Windows program on the program's menu resources.
if(KES_WINDOWS)
  add_executable(menus_bench ${PROJECT_SOURCE_DIR}/bench/menus/MenusBench.cpp ${PROJECT_SOURCE_DIR}/res/menus.rc)
  target_link_libraries(menus_bench PRIVATE menus)
endif()
