# The bitmap menu benchmark (bench/menus), a Windows program on the program's menu resources.
if(KES_WINDOWS)
  add_executable(menus_bench ${PROJECT_SOURCE_DIR}/bench/menus/MenusBench.cpp ${PROJECT_SOURCE_DIR}/res/menus.rc)
  target_link_libraries(menus_bench PRIVATE menus)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/res/menus.rc PROPERTIES OBJECT_DEPENDS
    "${PROJECT_SOURCE_DIR}/res/menus_res.h;${PROJECT_SOURCE_DIR}/res/tree_toolbar.bmp;${PROJECT_SOURCE_DIR}/res/tools_toolbar.bmp")
endif()
