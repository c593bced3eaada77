
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/coins/ads/rewarded_video.cpp" "CMakeFiles/pawlour_core.dir/ads/rewarded_video.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/ads/rewarded_video.cpp.o.d"
  "/work/wt/coins/economy/score_handling.cpp" "CMakeFiles/pawlour_core.dir/economy/score_handling.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/economy/score_handling.cpp.o.d"
  "/work/wt/coins/effects/looping_tweens.cpp" "CMakeFiles/pawlour_core.dir/effects/looping_tweens.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/effects/looping_tweens.cpp.o.d"
  "/work/wt/coins/effects/splash_tween_helpers.cpp" "CMakeFiles/pawlour_core.dir/effects/splash_tween_helpers.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/effects/splash_tween_helpers.cpp.o.d"
  "/work/wt/coins/effects/timed_effects.cpp" "CMakeFiles/pawlour_core.dir/effects/timed_effects.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/effects/timed_effects.cpp.o.d"
  "/work/wt/coins/interaction/all_trigger.cpp" "CMakeFiles/pawlour_core.dir/interaction/all_trigger.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/interaction/all_trigger.cpp.o.d"
  "/work/wt/coins/interaction/dg.cpp" "CMakeFiles/pawlour_core.dir/interaction/dg.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/interaction/dg.cpp.o.d"
  "/work/wt/coins/interaction/dg1.cpp" "CMakeFiles/pawlour_core.dir/interaction/dg1.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/interaction/dg1.cpp.o.d"
  "/work/wt/coins/interaction/game_manager.cpp" "CMakeFiles/pawlour_core.dir/interaction/game_manager.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/interaction/game_manager.cpp.o.d"
  "/work/wt/coins/interaction/wash_triggers.cpp" "CMakeFiles/pawlour_core.dir/interaction/wash_triggers.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/interaction/wash_triggers.cpp.o.d"
  "/work/wt/coins/minigames/balloon.cpp" "CMakeFiles/pawlour_core.dir/minigames/balloon.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/minigames/balloon.cpp.o.d"
  "/work/wt/coins/minigames/mini_game1.cpp" "CMakeFiles/pawlour_core.dir/minigames/mini_game1.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/minigames/mini_game1.cpp.o.d"
  "/work/wt/coins/platform/assets.cpp" "CMakeFiles/pawlour_core.dir/platform/assets.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/assets.cpp.o.d"
  "/work/wt/coins/platform/components.cpp" "CMakeFiles/pawlour_core.dir/platform/components.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/components.cpp.o.d"
  "/work/wt/coins/platform/input.cpp" "CMakeFiles/pawlour_core.dir/platform/input.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/input.cpp.o.d"
  "/work/wt/coins/platform/log.cpp" "CMakeFiles/pawlour_core.dir/platform/log.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/log.cpp.o.d"
  "/work/wt/coins/platform/math.cpp" "CMakeFiles/pawlour_core.dir/platform/math.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/math.cpp.o.d"
  "/work/wt/coins/platform/object.cpp" "CMakeFiles/pawlour_core.dir/platform/object.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/object.cpp.o.d"
  "/work/wt/coins/platform/physics.cpp" "CMakeFiles/pawlour_core.dir/platform/physics.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/physics.cpp.o.d"
  "/work/wt/coins/platform/random.cpp" "CMakeFiles/pawlour_core.dir/platform/random.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/random.cpp.o.d"
  "/work/wt/coins/platform/registry.cpp" "CMakeFiles/pawlour_core.dir/platform/registry.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/registry.cpp.o.d"
  "/work/wt/coins/platform/runtime.cpp" "CMakeFiles/pawlour_core.dir/platform/runtime.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/runtime.cpp.o.d"
  "/work/wt/coins/platform/scene_catalogue.cpp" "CMakeFiles/pawlour_core.dir/platform/scene_catalogue.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/scene_catalogue.cpp.o.d"
  "/work/wt/coins/platform/scene_loader.cpp" "CMakeFiles/pawlour_core.dir/platform/scene_loader.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/scene_loader.cpp.o.d"
  "/work/wt/coins/platform/sequence.cpp" "CMakeFiles/pawlour_core.dir/platform/sequence.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/sequence.cpp.o.d"
  "/work/wt/coins/platform/settings.cpp" "CMakeFiles/pawlour_core.dir/platform/settings.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/settings.cpp.o.d"
  "/work/wt/coins/platform/tween.cpp" "CMakeFiles/pawlour_core.dir/platform/tween.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/platform/tween.cpp.o.d"
  "/work/wt/coins/scenes/bath_rows.cpp" "CMakeFiles/pawlour_core.dir/scenes/bath_rows.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/scenes/bath_rows.cpp.o.d"
  "/work/wt/coins/scenes/bath_scene.cpp" "CMakeFiles/pawlour_core.dir/scenes/bath_scene.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/scenes/bath_scene.cpp.o.d"
  "/work/wt/coins/shell/scene_completion.cpp" "CMakeFiles/pawlour_core.dir/shell/scene_completion.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/shell/scene_completion.cpp.o.d"
  "/work/wt/coins/shell/scene_finish.cpp" "CMakeFiles/pawlour_core.dir/shell/scene_finish.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/shell/scene_finish.cpp.o.d"
  "/work/wt/coins/shell/sound_sets.cpp" "CMakeFiles/pawlour_core.dir/shell/sound_sets.cpp.o" "gcc" "CMakeFiles/pawlour_core.dir/shell/sound_sets.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
