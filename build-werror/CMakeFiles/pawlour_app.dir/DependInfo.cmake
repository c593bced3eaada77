
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/coins/app/audio.cpp" "CMakeFiles/pawlour_app.dir/app/audio.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/audio.cpp.o.d"
  "/work/wt/coins/app/game.cpp" "CMakeFiles/pawlour_app.dir/app/game.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/game.cpp.o.d"
  "/work/wt/coins/app/options.cpp" "CMakeFiles/pawlour_app.dir/app/options.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/options.cpp.o.d"
  "/work/wt/coins/app/output_file.cpp" "CMakeFiles/pawlour_app.dir/app/output_file.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/output_file.cpp.o.d"
  "/work/wt/coins/app/painter.cpp" "CMakeFiles/pawlour_app.dir/app/painter.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/painter.cpp.o.d"
  "/work/wt/coins/app/particles.cpp" "CMakeFiles/pawlour_app.dir/app/particles.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/particles.cpp.o.d"
  "/work/wt/coins/app/replay.cpp" "CMakeFiles/pawlour_app.dir/app/replay.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/replay.cpp.o.d"
  "/work/wt/coins/app/screenshot.cpp" "CMakeFiles/pawlour_app.dir/app/screenshot.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/screenshot.cpp.o.d"
  "/work/wt/coins/app/state_dump.cpp" "CMakeFiles/pawlour_app.dir/app/state_dump.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/state_dump.cpp.o.d"
  "/work/wt/coins/app/textures.cpp" "CMakeFiles/pawlour_app.dir/app/textures.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/textures.cpp.o.d"
  "/work/wt/coins/app/view.cpp" "CMakeFiles/pawlour_app.dir/app/view.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/view.cpp.o.d"
  "/work/wt/coins/app/window.cpp" "CMakeFiles/pawlour_app.dir/app/window.cpp.o" "gcc" "CMakeFiles/pawlour_app.dir/app/window.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
