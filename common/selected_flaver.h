// The number that the Selection scene's numbered next button passed last: the scene it
// opens ("Shapes") may pick what it shows by it. It lives here, apart from the Selection
// scene's controller, so that the scene it opens reads it without including menu code;
// `SelectionScene::SelectedFlaver` is this value. Process-wide: it keeps its value across
// scene loads for the life of the process and is never saved.
#pragma once

namespace pawlour::selection {

/// 1 until the first numbered next; then the number it passed.
inline int SelectedFlaver = 1;

}  // namespace pawlour::selection
