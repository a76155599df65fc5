# The Customize View sheet, its Filters, Columns and General pages and the new-view wizard's pages.
if(KES_WINDOWS)
  target_sources(app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoldItemListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnsPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CustomizeViewPropSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FiltersPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GeneralPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NewViewPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewWelcome.cpp)
endif()
