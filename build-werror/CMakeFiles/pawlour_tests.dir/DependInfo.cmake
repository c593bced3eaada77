
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/coins/tests/app_audio_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/app_audio_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/app_audio_test.cpp.o.d"
  "/work/wt/coins/tests/app_draw_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/app_draw_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/app_draw_test.cpp.o.d"
  "/work/wt/coins/tests/app_input_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/app_input_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/app_input_test.cpp.o.d"
  "/work/wt/coins/tests/app_replay_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/app_replay_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/app_replay_test.cpp.o.d"
  "/work/wt/coins/tests/balloon_pop_demo_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/balloon_pop_demo_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/balloon_pop_demo_test.cpp.o.d"
  "/work/wt/coins/tests/balloon_pop_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/balloon_pop_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/balloon_pop_test.cpp.o.d"
  "/work/wt/coins/tests/bath_demo_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/bath_demo_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/bath_demo_test.cpp.o.d"
  "/work/wt/coins/tests/bath_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/bath_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/bath_test.cpp.o.d"
  "/work/wt/coins/tests/completion_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/completion_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/completion_test.cpp.o.d"
  "/work/wt/coins/tests/components_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/components_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/components_test.cpp.o.d"
  "/work/wt/coins/tests/dg_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/dg_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/dg_test.cpp.o.d"
  "/work/wt/coins/tests/effects_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/effects_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/effects_test.cpp.o.d"
  "/work/wt/coins/tests/input_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/input_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/input_test.cpp.o.d"
  "/work/wt/coins/tests/physics_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/physics_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/physics_test.cpp.o.d"
  "/work/wt/coins/tests/runtime_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/runtime_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/runtime_test.cpp.o.d"
  "/work/wt/coins/tests/scene_loader_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/scene_loader_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/scene_loader_test.cpp.o.d"
  "/work/wt/coins/tests/scene_trace_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/scene_trace_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/scene_trace_test.cpp.o.d"
  "/work/wt/coins/tests/score_handling_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/score_handling_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/score_handling_test.cpp.o.d"
  "/work/wt/coins/tests/settings_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/settings_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/settings_test.cpp.o.d"
  "/work/wt/coins/tests/state_dump_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/state_dump_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/state_dump_test.cpp.o.d"
  "/work/wt/coins/tests/tween_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/tween_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/tween_test.cpp.o.d"
  "/work/wt/coins/tests/wash_trigger_test.cpp" "CMakeFiles/pawlour_tests.dir/tests/wash_trigger_test.cpp.o" "gcc" "CMakeFiles/pawlour_tests.dir/tests/wash_trigger_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
