# The main frame's rules that need no window, natively and under Wine.
kes_test(app_frame_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameRulesTest.cpp LIBS app_core)
