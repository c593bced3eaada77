
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/coins/bench/bath_bench.cpp" "CMakeFiles/pawlour_bench.dir/bench/bath_bench.cpp.o" "gcc" "CMakeFiles/pawlour_bench.dir/bench/bath_bench.cpp.o.d"
  "/work/wt/coins/bench/physics_bench.cpp" "CMakeFiles/pawlour_bench.dir/bench/physics_bench.cpp.o" "gcc" "CMakeFiles/pawlour_bench.dir/bench/physics_bench.cpp.o.d"
  "/work/wt/coins/bench/present_bench.cpp" "CMakeFiles/pawlour_bench.dir/bench/present_bench.cpp.o" "gcc" "CMakeFiles/pawlour_bench.dir/bench/present_bench.cpp.o.d"
  "/work/wt/coins/bench/runtime_bench.cpp" "CMakeFiles/pawlour_bench.dir/bench/runtime_bench.cpp.o" "gcc" "CMakeFiles/pawlour_bench.dir/bench/runtime_bench.cpp.o.d"
  "/work/wt/coins/bench/scene_load_bench.cpp" "CMakeFiles/pawlour_bench.dir/bench/scene_load_bench.cpp.o" "gcc" "CMakeFiles/pawlour_bench.dir/bench/scene_load_bench.cpp.o.d"
  "/work/wt/coins/bench/tween_bench.cpp" "CMakeFiles/pawlour_bench.dir/bench/tween_bench.cpp.o" "gcc" "CMakeFiles/pawlour_bench.dir/bench/tween_bench.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
