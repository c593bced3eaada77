// The process-wide grooming counters. A plain object, not a component: it belongs to no
// scene, so its counters keep their values across scene loads until a scene controller
// resets them. Nothing here is saved.
#pragma once

namespace pawlour {

class GameManager {
public:
    /// The single instance, made on first use with every counter at its initial value.
    [[nodiscard]] static GameManager& Instance();

    bool itemselect = false;  ///< no operation reads or writes it
    int bubblecount = 0;      ///< shampoo bubbles touched by the sponge; 11 finishes it
    int pimplecount = 0;      ///< pimples removed; 5 finishes the remover
    int removercount = 0;     ///< brow hairs removed; 10 finishes the tweezers
    int brush1count = 0;      ///< face patches done by brush 1; 15 finishes it
    int brush2count = 0;      ///< eye patches done by brush 2; 28 finishes it
    int brush3count = 0;      ///< face patches done by brush 3; 15 finishes it
    int shawercount = 1;      ///< which use of the spa shower comes next: 1, 2 or 3

private:
    GameManager() = default;
    static GameManager* instance;  ///< made on the first read of Instance, never destroyed
};

}  // namespace pawlour
